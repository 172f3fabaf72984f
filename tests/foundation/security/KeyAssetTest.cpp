// The shipped key assets, how a key asset's text is read, and the cipher try-out components.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "foundation/json/Json.h"
#include "foundation/security/AESTest.h"

#include "foundation/security/AESKey.h"
#include "foundation/security/AESUtil.h"
#include "foundation/security/CryptoException.h"
#include "foundation/security/DESKey.h"
#include "foundation/security/DESUtil.h"
#include "foundation/security/KeyAsset.h"

using namespace VornPlugin::Security;

// Checks the default keys in use by the ciphers, then how key text is parsed, then two components
// driven by hand on a game object. The default calls are compared with explicit ones given the
// same key and vector, so a default taken from elsewhere would show. The component test collects
// log lines through a listener and reads them by position, so the order of its calls decides which
// index holds which result.
TEST(KeyAssetTest, ShippedKeysFitTheirCiphers) {
    const std::string aesKey = AESKey::DefaultKey();
    EXPECT_TRUE(aesKey.size() == 16 || aesKey.size() == 24 || aesKey.size() == 32) << aesKey.size();
    EXPECT_EQ(AESKey::DefaultIV().size(), 16u);
    EXPECT_EQ(DESKey::DefaultKey().size(), 8u);
    EXPECT_EQ(DESKey::DefaultIV().size(), 8u);
    EXPECT_EQ(AESKey::Key(AESKey::DEFAULT_NAME), aesKey);

    EXPECT_EQ(AESUtil::DefaultDecrypt(AESUtil::DefaultEncrypt("UDID-1234")), "UDID-1234");
    EXPECT_EQ(AESUtil::DefaultEncrypt("UDID-1234"), AESUtil::Encrypt("UDID-1234", aesKey, AESKey::DefaultIV()));
    EXPECT_EQ(DESUtil::DefaultDecrypt(DESUtil::DefaultEncrypt("{\"TVMode\":true}")), "{\"TVMode\":true}");
    // 255 cannot occur in UTF-8 and 0 ends a C string, so these bytes come back whole only if the
    // byte form does not pass through text.
    const Bytes raw{0, 1, 2, 255};
    EXPECT_EQ(DESUtil::DefaultDecrypt(DESUtil::DefaultEncrypt(raw)), raw);
}

TEST(KeyAssetTest, MissingAssetRaises) {
    EXPECT_THROW(AESKey::Key("NoSuchKeyAsset"), CryptoException);
    EXPECT_THROW(DESKey::IV("NoSuchKeyAsset"), CryptoException);
}

TEST(KeyAssetTest, ParseNeedsBothTexts) {
    // The members stand in reverse order beside an unknown one: they are found by name, and extras
    // are ignored.
    const KeyPair pair = KeyAsset::Parse("T", R"({"iv": "v", "key": "k", "note": 1})");
    EXPECT_EQ(pair.key, "k");
    EXPECT_EQ(pair.iv, "v");
    // A numeric key is refused, not turned into the text "12345678", and null does not count as an
    // empty text.
    for (const char* bad : {"", "not json", "[1, 2]", R"({"key": "k"})", R"({"key": 12345678, "iv": "v"})",
                            R"({"key": "k", "iv": null})"}) {
        EXPECT_THROW(KeyAsset::Parse("T", bad), CryptoException) << bad;
    }
}

TEST(CipherTestComponentTest, OperationsLogTimeThenResult) {
    std::vector<std::string> lines;
    const auto token =
        engine::Log::AddListener([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    engine::GameObject* object = engine::GameObject::Create("CipherTests");
    auto* aes = object->AddComponent<AESTest>();
    aes->toEncry = R"({"lang":"en"})";
    aes->Encry();
    // Encry leaves its result in toDecry, so the Decry that follows works on it without further
    // set-up.
    EXPECT_EQ(aes->toDecry, AESUtil::DefaultEncrypt(aes->toEncry));
    EXPECT_NO_THROW(aes->Decry());
    // This text enciphers and deciphers without trouble; the exception comes from parsing the
    // result as JSON.
    aes->toDecry = AESUtil::DefaultEncrypt("{broken");
    EXPECT_THROW(aes->Decry(), VornPlugin::Data::Json::JsonException);

    auto* des = object->AddComponent<DESTest>();
    des->key = "12345678";
    des->iv = "abcdefgh";
    des->toEncry = "hello";
    des->toDecry = "ejEcumGIUj4=";
    des->Encry();
    des->Decry();
    // The listener refers to the local vector, so it is removed before that goes out of scope, and
    // before the destruction below could add lines to the count.
    engine::Log::RemoveListener(token);
    engine::Object::DestroyImmediate(object);

    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0].rfind("AESTest.Encry: ", 0), 0u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), " ms");
    EXPECT_EQ(lines[1], AESUtil::DefaultEncrypt(R"({"lang":"en"})"));
    EXPECT_EQ(lines[3], R"({"lang":"en"})");
    EXPECT_EQ(lines[6].rfind("DESTest.Encry: ", 0), 0u);
    EXPECT_EQ(lines[7], "ejEcumGIUj4=");
    EXPECT_EQ(lines[9], "hello");
}
