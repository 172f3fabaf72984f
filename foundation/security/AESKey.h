// AESKey: the key asset of the AES cipher. "AESKey" among the resources holds the default key (32
// characters: AES-256) and vector (16 characters) of the encrypted preferences.
#pragma once

#include "foundation/security/CipherKey.h"

namespace VornPlugin::Security {

class AESKey : public CipherKey<AESKey> {
public:
    static constexpr const char* DEFAULT_NAME = "AESKey";
};

} // namespace VornPlugin::Security
