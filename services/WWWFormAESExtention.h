// WWWFormAESExtention: web form fields whose values (and, with AddFieldAESAll, names) travel as the
// Base64 text of their AES ciphertext under the default key and vector.
#pragma once

#include "engine/net/WebRequest.h"

#include <string>

namespace VornPlugin::Security {

class WWWFormAESExtention {
public:
    static void AddFieldAES(engine::WWWForm& form, const std::string& fieldName, const std::string& value);
    static void AddFieldAESAll(engine::WWWForm& form, const std::string& fieldName, const std::string& value);
};

} // namespace VornPlugin::Security
