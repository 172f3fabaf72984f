// Cipher, digest and Base64 results against OpenSSL's command-line tool, and the edge rules of the
// zero-padded AES and PKCS#7 DES forms.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "foundation/security/AESUtil.h"
#include "foundation/security/Base64.h"
#include "foundation/security/CryptoProvider.h"
#include "foundation/security/DESUtil.h"
#include "foundation/security/MD5Util.h"

using namespace VornPlugin::Security;

namespace {

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct CipherCase {
    std::string key;
    std::string iv;
    std::string plain;
    std::string base64;
};

// Expected values from the command-line tool, with the text zero-padded to 16 bytes by hand:
//   { printf '%s' TEXT; head -c PAD /dev/zero; } |
//     openssl enc -aes-BITS-cbc -nopad -K HEX(KEY) -iv HEX(IV) -base64 -A
const CipherCase AES_CASES[] = {
    {"0123456789abcdef", "fedcba9876543210", "hello", "HtsO5gRwNQBua8vlXwDMMQ=="},
    {"0123456789abcdef", "fedcba9876543210", "ABCDEFGHIJKLMNOP", "tA3vGvFBk/MNgPDI9GHNyg=="},
    {"0123456789abcdef", "fedcba9876543210", "ABCDEFGHIJKLMNOPQ", "tA3vGvFBk/MNgPDI9GHNyphHS1V+s580CPXl8PnQEJU="},
    {"0123456789abcdef", "fedcba9876543210", "你好，世界", "Dkf0gr7jxPTJiKoas5diyg=="},
    {"0123456789abcdefghijklmn", "fedcba9876543210", "Triple Tiles", "xYJUtaqDJKFocmlb9tU9jQ=="},
    {"0123456789abcdefghijklmnopqrstuv", "fedcba9876543210", "{\"lang\":\"en\"}", "LqgkpvjiY57N8kP256orvw=="},
};

// printf '%s' TEXT |
//   openssl enc -des-cbc -provider legacy -provider default -K HEX(KEY) -iv HEX(IV) -base64 -A
const CipherCase DES_CASES[] = {
    {"12345678", "abcdefgh", "", "WCm8Y3ZhCYk="},
    {"12345678", "abcdefgh", "hello", "ejEcumGIUj4="},
    {"12345678", "abcdefgh", "12345678", "UUNQKpO/V5PqIT6UtCEilA=="},
    {"12345678", "abcdefgh", "你好，世界", "jYWrxA1RqWWCHFtD2uUVcg=="},
    {"12345678", "abcdefgh", "{\"Version\":\"1.0\",\"VersionCode\":3}",
     "CQBWQZlvKeO2QtcSDD+zSiMC1KISfUzqQhu1p73YERXZzysZmH1C7g=="},
};

} // namespace

TEST(AESUtilTest, MatchesOpenSslWithZeroPadding) {
    for (const auto& c : AES_CASES) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(AESUtil::Encrypt(c.plain, c.key, c.iv), c.base64);
        EXPECT_EQ(AESUtil::Decrypt(c.base64, c.key, c.iv), c.plain);
        // The byte forms carry the same Base64 text as bytes.
        EXPECT_EQ(AESUtil::Encrypt(B(c.plain), c.key, c.iv), B(c.base64));
        EXPECT_EQ(AESUtil::Decrypt(B(c.base64), c.key, c.iv), B(c.plain));
    }
}

TEST(DESUtilTest, MatchesOpenSslWithPkcs7) {
    for (const auto& c : DES_CASES) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(DESUtil::Encrypt(c.plain, c.key, c.iv), c.base64);
        EXPECT_EQ(DESUtil::Decrypt(c.base64, c.key, c.iv), c.plain);
        // The byte forms are raw: no Base64 on either side.
        const Bytes raw = Base64::Decode(c.base64);
        EXPECT_EQ(DESUtil::Encrypt(B(c.plain), c.key, c.iv), raw);
        EXPECT_EQ(DESUtil::Decrypt(raw, c.key, c.iv), B(c.plain));
    }
}

TEST(MD5UtilTest, MatchesOpenSsl) {
    // printf '%s' TEXT | openssl md5 -r
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"你好", "7eca689f0d3389d9dea66ae112e5cfd7"},
    };
    for (const auto& [text, digest] : cases) {
        EXPECT_EQ(MD5Util::GetMD5(text), digest) << text;
        EXPECT_EQ(MD5Util::GetMD5(B(text)), digest) << text;
    }
}

TEST(MD5UtilTest, FileDigestAndCaseInsensitiveCompare) {
    const auto path = std::filesystem::temp_directory_path() / ("md5util_" + std::to_string(::getpid()));
    { std::ofstream(path, std::ios::binary) << "message digest"; }
    EXPECT_EQ(MD5Util::GetMD5ForFile(path), "f96b697d7cb7938d525a2f31aaf161d0");
    std::filesystem::remove(path);
    EXPECT_THROW(MD5Util::GetMD5ForFile(path), CryptoException);

    EXPECT_TRUE(MD5Util::EqualIgnoreCase("f96b697d7cb7938d525a2f31aaf161d0", "F96B697D7CB7938D525A2F31AAF161D0"));
    EXPECT_FALSE(MD5Util::EqualIgnoreCase("f96b697d", "f96b697e"));
    EXPECT_FALSE(MD5Util::EqualIgnoreCase("abc", "abcd"));
}

TEST(Base64Test, MatchesOpenSslAndRejectsBadText) {
    // printf '%s' TEXT | openssl base64 -A
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"你好", "5L2g5aW9"},
    };
    for (const auto& [plain, text] : cases) {
        EXPECT_EQ(Base64::Encode(plain), text);
        EXPECT_EQ(Base64::Decode(text), B(plain));
    }
    EXPECT_EQ(Base64::Decode(" Zm9v\r\nYmFy \t"), B("foobar")); // line breaks and spaces are skipped
    for (const char* bad : {"Zm9", "Zm9v!", "Zg=a", "Z===", "Zm=v", "====", "Zg==Zg=="}) {
        EXPECT_THROW(Base64::Decode(bad), CryptoException) << bad;
    }
}

TEST(AESUtilTest, CiphertextLengthFollowsBlocks) {
    const std::string key = "0123456789abcdef", iv = "fedcba9876543210";
    EXPECT_EQ(AESUtil::Encrypt(std::string(16, 'x'), key, iv).size(), 24u);
    EXPECT_EQ(AESUtil::Encrypt(std::string(17, 'x'), key, iv).size(), 44u);
    EXPECT_EQ(AESUtil::Encrypt(std::string(), key, iv), "");
}

// Zero padding cannot tell padding from data: an empty or all-zero plaintext comes back as nothing
// rather than an error, and trailing zero bytes of binary data are lost.
TEST(AESUtilTest, EmptyAndAllZeroPlaintextDecryptToEmpty) {
    const std::string key = "0123456789abcdef", iv = "fedcba9876543210";
    EXPECT_EQ(AESUtil::Decrypt(std::string(), key, iv), "");
    EXPECT_EQ(AESUtil::Decrypt(Bytes{}, key, iv), Bytes{});
    for (std::size_t zeros : {1u, 16u, 33u}) {
        const Bytes cipher = AESUtil::Encrypt(Bytes(zeros, 0), key, iv);
        EXPECT_EQ(AESUtil::Decrypt(cipher, key, iv), Bytes{}) << zeros;
    }
    const Bytes tail{1, 2, 0, 0};
    EXPECT_EQ(AESUtil::Decrypt(AESUtil::Encrypt(tail, key, iv), key, iv), (Bytes{1, 2}));
}

TEST(AESUtilTest, RejectsBadKeysAndCiphertext) {
    const std::string key = "0123456789abcdef", iv = "fedcba9876543210";
    const std::string good = AESUtil::Encrypt("hello", key, iv);
    struct Case {
        const char* what;
        std::string text, key, iv;
    };
    const Case cases[] = {
        {"15-byte key", good, "0123456789abcde", iv},
        {"33-byte key", good, std::string(33, 'k'), iv},
        {"15-byte vector", good, key, "fedcba987654321"},
        {"not Base64", "not base64!", key, iv},
        {"one byte short of a block", Base64::Encode(std::string(15, 'x')), key, iv},
        {"a block and a bit", Base64::Encode(std::string(17, 'x')), key, iv},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(AESUtil::Decrypt(c.text, c.key, c.iv), CryptoException) << c.what;
    }
    EXPECT_THROW(AESUtil::Encrypt("hello", "short", iv), CryptoException);
    // A 16-character key of multi-byte characters is 48 bytes, and so no AES key.
    EXPECT_THROW(AESUtil::Encrypt("hello", "钥钥钥钥钥钥钥钥钥钥钥钥钥钥钥钥", iv), CryptoException);
}

TEST(AESUtilTest, WrongKeyGivesGarbageNotAnError) {
    const std::string iv = "fedcba9876543210";
    const std::string cipher = AESUtil::Encrypt("a secret text", "0123456789abcdef", iv);
    std::string garbage;
    ASSERT_NO_THROW(garbage = AESUtil::Decrypt(cipher, "fedcba9876543210", iv));
    EXPECT_NE(garbage, "a secret text");
}

TEST(DESUtilTest, RejectsBadKeysPaddingAndBlocks) {
    const std::string key = "12345678", iv = "abcdefgh";
    const std::string good = DESUtil::Encrypt("hello", key, iv);
    ASSERT_EQ(good, "ejEcumGIUj4=");
    struct Case {
        const char* what;
        std::string text, key, iv;
    };
    const Case cases[] = {
        {"7-byte key", good, "1234567", iv},
        {"9-byte vector", good, key, "abcdefghi"},
        {"wrong key (padding does not check out)", good, "87654321", iv},
        {"not Base64", "ejEc*mGIUj4=", key, iv},
        {"empty ciphertext", "", key, iv},
        {"not whole blocks", Base64::Encode(std::string(12, 'x')), key, iv},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(DESUtil::Decrypt(c.text, c.key, c.iv), CryptoException) << c.what;
    }
    EXPECT_THROW(DESUtil::Decrypt(Bytes{1, 2, 3}, key, iv), CryptoException);
}

TEST(DESUtilTest, NonAsciiKeyCharactersCountAsQuestionMarks) {
    const std::string iv = "abcdefgh";
    EXPECT_EQ(DESUtil::Encrypt("hello", "1234567é", iv), DESUtil::Encrypt("hello", "1234567?", iv));
    EXPECT_EQ(DESUtil::Encrypt("hello", "12345钥78", iv), DESUtil::Encrypt("hello", "12345?78", iv));
    // A four-byte character is still one character.
    EXPECT_EQ(DESUtil::Encrypt("hello", "1234567😀", iv), DESUtil::Encrypt("hello", "1234567?", iv));
}

// Decrypted text is read as UTF-8 the forgiving way: each broken sequence becomes U+FFFD, so a wrong
// key never hands invalid UTF-8 to the JSON writer or the screen.
TEST(CryptoTextTest, InvalidUtf8BecomesReplacementCharacters) {
    const std::string R = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"\xE4\xBD\xA0\xF0\x9F\x98\x80", "\xE4\xBD\xA0\xF0\x9F\x98\x80"}, // valid 3- and 4-byte forms kept
        {"\xFF", R},
        {"a\xC3", "a" + R},                  // cut off at the end
        {"\xE4\xBDx", R + "x"},              // cut off before an ASCII byte
        {"\xC0\xAF", R + R},                 // overlong form
        {"\xED\xA0\x80", R + R + R},         // UTF-16 surrogate
        {"\xF4\x90\x80\x80", R + R + R + R}, // above U+10FFFF
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(detail::BytesToText(Bytes(bytes.begin(), bytes.end())), text);
    }
}

TEST(CryptoProviderTest, LegacyProviderIsLoaded) { EXPECT_TRUE(CryptoProvider::HasLegacyProvider()); }
