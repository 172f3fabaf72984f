// KeyAsset: reads a cipher's key and vector from a key asset among the resources, a JSON text
// {"key": "...", "iv": "..."}. The values are settings of the build, shipped with the resources.
#pragma once

#include <string>

namespace VornPlugin::Security {

struct KeyPair {
    std::string key;
    std::string iv;
};

class KeyAsset {
public:
    // Loads the asset by resource name on every call (the resource cache keeps the text); a missing
    // asset or one without both texts raises CryptoException.
    static KeyPair Load(const std::string& assetName);
    // The key pair in a key asset's text; raises CryptoException when it is not one.
    static KeyPair Parse(const std::string& assetName, const std::string& text);
};

} // namespace VornPlugin::Security
