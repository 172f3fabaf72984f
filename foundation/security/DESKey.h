// DESKey: the key asset of the DES cipher. "DESKey" among the resources holds the default key and
// vector (8 characters each) of Config.json and the patch index.
#pragma once

#include <string>

namespace VornPlugin::Security {

class DESKey {
public:
    static constexpr const char* DEFAULT_NAME = "DESKey";

    std::string key;
    std::string iv;

    // The fields of the named asset, loaded on every call; a missing asset raises CryptoException.
    static std::string Key(const std::string& assetName);
    static std::string IV(const std::string& assetName);
    static std::string DefaultKey() { return Key(DEFAULT_NAME); }
    static std::string DefaultIV() { return IV(DEFAULT_NAME); }
};

} // namespace VornPlugin::Security
