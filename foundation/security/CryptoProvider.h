// CryptoProvider: the library context the ciphers and digests are fetched from. Single DES lives in
// OpenSSL's legacy provider, so that one is loaded beside the default provider, once, in a context of
// our own (the HTTP stack keeps the process-wide default context to itself).
#pragma once

#include <string>

#include "foundation/security/CryptoException.h"

struct evp_cipher_st;
struct evp_md_st;

namespace VornPlugin::Security {

class CryptoProvider {
public:
    // AES-CBC for a key of 16, 24 or 32 bytes; raises CryptoException for any other length.
    static const evp_cipher_st* AesCbc(std::size_t keyLength);
    // DES-CBC; raises CryptoException saying why when the legacy provider could not be loaded.
    static const evp_cipher_st* DesCbc();
    static const evp_md_st* Md5();
    // True when single DES can be used (the legacy provider is present).
    static bool HasLegacyProvider();
};

namespace detail {
// Plain text from decrypted bytes: invalid UTF-8 sequences become U+FFFD, as a UTF-8 decoder that
// replaces rather than rejects would read them.
std::string BytesToText(const Bytes& bytes);
// The last OpenSSL error queue entry as text (and the queue cleared), for exception messages.
std::string OpenSslError();
} // namespace detail

} // namespace VornPlugin::Security
