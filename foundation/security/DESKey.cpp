#include "foundation/security/DESKey.h"

#include "foundation/security/DESUtil.h"
#include "foundation/security/KeyAsset.h"

namespace VornPlugin::Security {

// The default forms live here, beside the asset, so that DESUtil.cpp itself needs nothing from the
// engine and the config tool can compile it on its own.
std::string DESUtil::DefaultEncrypt(const std::string& text) {
    const KeyPair pair = KeyAsset::Load(DESKey::DEFAULT_NAME);
    return Encrypt(text, pair.key, pair.iv);
}

std::string DESUtil::DefaultDecrypt(const std::string& text) {
    const KeyPair pair = KeyAsset::Load(DESKey::DEFAULT_NAME);
    return Decrypt(text, pair.key, pair.iv);
}

Bytes DESUtil::DefaultEncrypt(const Bytes& bytes) {
    const KeyPair pair = KeyAsset::Load(DESKey::DEFAULT_NAME);
    return Encrypt(bytes, pair.key, pair.iv);
}

Bytes DESUtil::DefaultDecrypt(const Bytes& bytes) {
    const KeyPair pair = KeyAsset::Load(DESKey::DEFAULT_NAME);
    return Decrypt(bytes, pair.key, pair.iv);
}

} // namespace VornPlugin::Security
