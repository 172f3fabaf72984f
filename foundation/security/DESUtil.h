// DESUtil: single DES in CBC mode with PKCS#7 padding; the text form is Base64, the byte form raw.
// Used for the build's Config.json and the patch index (default key).
#pragma once

#include <string>

#include "foundation/security/CryptoException.h"

namespace VornPlugin::Security {

class DESUtil {
public:
    // key and iv: 8 characters each, taken as ASCII (a character above 127 counts as one "?").
    // Errors, a wrong key included (its padding almost never checks out), raise CryptoException.

    // Base64 text of the ciphertext of the text's UTF-8 bytes; the empty text gives one block.
    static std::string Encrypt(const std::string& text, const std::string& key, const std::string& iv);
    // The plaintext of Base64 text, read as UTF-8.
    static std::string Decrypt(const std::string& text, const std::string& key, const std::string& iv);
    // Raw ciphertext bytes, no Base64.
    static Bytes Encrypt(const Bytes& bytes, const std::string& key, const std::string& iv);
    // Raw plaintext bytes of raw ciphertext bytes.
    static Bytes Decrypt(const Bytes& bytes, const std::string& key, const std::string& iv);

    // The same with the key and vector of the "DESKey" asset.
    static std::string DefaultEncrypt(const std::string& text);
    static std::string DefaultDecrypt(const std::string& text);
    static Bytes DefaultEncrypt(const Bytes& bytes);
    static Bytes DefaultDecrypt(const Bytes& bytes);
};

} // namespace VornPlugin::Security
