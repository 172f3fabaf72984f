// IndexSignature: the publisher's signature on an update reply. The back end signs the compact JSON
// text (no spaces, members in the order sent, as the game's JSON writer writes it) of the reply's
// "P" object without its "Sig" member, with Ed25519; "Sig" holds the 64-byte signature in Base64.
#pragma once

#include "foundation/json/Json.h"

#include <string>

namespace VornPlugin::Update {

class IndexSignature {
public:
    // The text that is signed: P's compact JSON text without "Sig". P itself is not changed.
    static std::string SignedText(const VornPlugin::Data::Json::JObjectPtr& p);
    // True when P carries a valid "Sig" by the key (an Ed25519 public key as PEM text). A key that
    // cannot be read verifies nothing; `why` says what failed.
    static bool Verify(const VornPlugin::Data::Json::JObjectPtr& p, const std::string& publicKeyPem, std::string& why);
};

} // namespace VornPlugin::Update
