// AESKey: the key asset of the AES cipher. "AESKey" among the resources holds the default key (32
// characters: AES-256) and vector (16 characters) of the encrypted preferences.
#pragma once

#include <string>

namespace VornPlugin::Security {

class AESKey {
public:
    static constexpr const char* DEFAULT_NAME = "AESKey";

    std::string key;
    std::string iv;

    // The fields of the named asset, loaded on every call; a missing asset raises CryptoException.
    static std::string Key(const std::string& assetName);
    static std::string IV(const std::string& assetName);
    static std::string DefaultKey() { return Key(DEFAULT_NAME); }
    static std::string DefaultIV() { return IV(DEFAULT_NAME); }
};

} // namespace VornPlugin::Security
