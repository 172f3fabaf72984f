#include "foundation/security/AESKey.h"

#include "foundation/security/AESUtil.h"
#include "foundation/security/KeyAsset.h"

namespace VornPlugin::Security {

// The default forms live here, beside the asset, so that AESUtil.cpp itself needs nothing from the
// engine and build tools can compile it on its own.
std::string AESUtil::DefaultEncrypt(const std::string& text) {
    const KeyPair pair = KeyAsset::Load(AESKey::DEFAULT_NAME);
    return Encrypt(text, pair.key, pair.iv);
}

std::string AESUtil::DefaultDecrypt(const std::string& text) {
    const KeyPair pair = KeyAsset::Load(AESKey::DEFAULT_NAME);
    return Decrypt(text, pair.key, pair.iv);
}

} // namespace VornPlugin::Security
