#include "services/WWWFormAESExtention.h"

#include "foundation/security/AESUtil.h"

namespace VornPlugin::Security {

void WWWFormAESExtention::AddFieldAES(engine::WWWForm& form, const std::string& fieldName, const std::string& value) {
    form.AddField(fieldName, AESUtil::DefaultEncrypt(value));
}

void WWWFormAESExtention::AddFieldAESAll(engine::WWWForm& form, const std::string& fieldName,
                                         const std::string& value) {
    form.AddField(AESUtil::DefaultEncrypt(fieldName), AESUtil::DefaultEncrypt(value));
}

} // namespace VornPlugin::Security
