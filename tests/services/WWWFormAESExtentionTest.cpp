// Encrypted web form fields: what is added, and that the default key reads it back.
#include "services/WWWFormAESExtention.h"

#include "foundation/security/AESUtil.h"

#include <gtest/gtest.h>

using VornPlugin::Security::AESUtil;
using VornPlugin::Security::WWWFormAESExtention;

// AddFieldAES leaves the name readable and encrypts the value, while AddFieldAESAll encrypts both.
// The unencrypted field comes first, so the others sit at 1 to 3.
TEST(WWWFormAESExtentionTest, ValuesAndOptionallyNamesTravelEncrypted) {
    engine::WWWForm form;
    form.AddField("plain", "1");
    WWWFormAESExtention::AddFieldAES(form, "uid", "player 7");
    WWWFormAESExtention::AddFieldAESAll(form, "pass", "s3cret");
    WWWFormAESExtention::AddFieldAES(form, "empty", "");
    const auto& fields = form.Fields();
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[1].first, "uid");
    EXPECT_NE(fields[1].second, "player 7");
    EXPECT_EQ(AESUtil::DefaultDecrypt(fields[1].second), "player 7");
    EXPECT_EQ(AESUtil::DefaultDecrypt(fields[2].first), "pass");
    EXPECT_EQ(AESUtil::DefaultDecrypt(fields[2].second), "s3cret");
    // Encryption here has no random part, so a field can be compared with a freshly encrypted text
    // as well as decrypted.
    EXPECT_EQ(fields[2].second, AESUtil::DefaultEncrypt("s3cret")) << "the same text gives the same field";
    EXPECT_EQ(fields[3].second, "") << "the empty text stays empty";
}
