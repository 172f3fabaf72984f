// AESUtil: AES in CBC mode with zero padding, the ciphertext carried as Base64 text. Used for the
// encrypted preferences (default key) and the RPC client's frame encryption (its own key).
#pragma once

#include <string>

#include "foundation/security/CryptoException.h"

namespace VornPlugin::Security {

class AESUtil {
public:
    // key: 16, 24 or 32 UTF-8 bytes; iv: 16 UTF-8 bytes. Errors raise CryptoException.

    // Base64 text of the ciphertext of the text's UTF-8 bytes; the empty text gives the empty text.
    static std::string Encrypt(const std::string& text, const std::string& key, const std::string& iv);
    // The UTF-8 bytes of the Base64 text of the bytes' ciphertext.
    static Bytes Encrypt(const Bytes& bytes, const std::string& key, const std::string& iv);

    // The plaintext of Base64 text, trailing zero bytes removed, read as UTF-8. An empty or all-zero
    // plaintext (the empty text included) gives the empty text. A wrong key is not detected.
    static std::string Decrypt(const std::string& text, const std::string& key, const std::string& iv);
    // The same for the UTF-8 bytes of Base64 text, giving the plaintext bytes.
    static Bytes Decrypt(const Bytes& bytes, const std::string& key, const std::string& iv);

    // The text forms with the key and vector of the "AESKey" asset.
    static std::string DefaultEncrypt(const std::string& text);
    static std::string DefaultDecrypt(const std::string& text);
};

} // namespace VornPlugin::Security
