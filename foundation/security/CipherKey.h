// CipherKey: the fields and accessors shared by the cipher key assets (AESKey, DESKey); Self names
// its default asset in DEFAULT_NAME.
#pragma once

#include <string>

#include "foundation/security/KeyAsset.h"

namespace VornPlugin::Security {

template <class Self>
class CipherKey {
public:
    std::string key;
    std::string iv;

    // The fields of the named asset, loaded on every call; a missing asset raises CryptoException.
    static std::string Key(const std::string& assetName) { return KeyAsset::Load(assetName).key; }
    static std::string IV(const std::string& assetName) { return KeyAsset::Load(assetName).iv; }
    static std::string DefaultKey() { return Key(Self::DEFAULT_NAME); }
    static std::string DefaultIV() { return IV(Self::DEFAULT_NAME); }
};

} // namespace VornPlugin::Security
