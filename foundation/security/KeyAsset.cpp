/*
 * Turns a JSON text resource into a key pair: Load finds the asset and Parse checks its contents.
 * Failures found here name the asset.
 */
#include "foundation/security/KeyAsset.h"

#include "engine/io/Resources.h"
#include "foundation/json/Json.h"
#include "foundation/security/CryptoException.h"

namespace VornPlugin::Security {

using namespace VornPlugin::Data::Json;

KeyPair KeyAsset::Parse(const std::string& assetName, const std::string& text) {
    JObjectPtr object;
    try {
        object = JObject::Parse(text);
    } catch (const JsonException& e) {
        // Translated so that callers need to catch only the one error type of the ciphers.
        throw CryptoException("key asset \"" + assetName + "\" is not JSON: " + e.what());
    }
    if (!object) throw CryptoException("key asset \"" + assetName + "\" is not a JSON object");
    KeyPair pair;
    const JTokenPtr key = (*object)["key"];
    const JTokenPtr iv = (*object)["iv"];
    // A number such as 12345678 is refused, not converted. Lengths are not checked here; the
    // ciphers do that when the pair is used.
    if (!key->IsString() || !iv->IsString()) {
        throw CryptoException("key asset \"" + assetName + "\" needs the texts \"key\" and \"iv\"");
    }
    pair.key = key->AsString();
    pair.iv = iv->AsString();
    return pair;
}

KeyPair KeyAsset::Load(const std::string& assetName) {
    const auto asset = engine::Resources::Load<engine::TextAsset>(assetName);
    if (!asset) throw CryptoException("key asset \"" + assetName + "\" not found among the resources");
    return Parse(assetName, asset->text);
}

} // namespace VornPlugin::Security
