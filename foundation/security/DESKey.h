// DESKey: the key asset of the DES cipher. "DESKey" among the resources holds the default key and
// vector (8 characters each) of Config.json and the patch index.
#pragma once

#include "foundation/security/CipherKey.h"

namespace VornPlugin::Security {

class DESKey : public CipherKey<DESKey> {
public:
    static constexpr const char* DEFAULT_NAME = "DESKey";
};

} // namespace VornPlugin::Security
