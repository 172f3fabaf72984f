/*
 * Fetches the AES, DES and MD5 algorithms once into a private OpenSSL context and lends out
 * pointers to them. A failed set-up is kept as text rather than thrown, and the accessors raise it
 * whenever the algorithm is asked for, so a missing legacy provider costs only DES. The helpers at
 * the end turn OpenSSL's error queue into a message and decrypted bytes into valid UTF-8.
 */
#include "foundation/security/CryptoProvider.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

namespace VornPlugin::Security {

namespace {

// Everything fetched once, on first use; the fetched algorithms are immutable and can be shared.
struct Providers {
    OSSL_LIB_CTX* context = nullptr;
    OSSL_PROVIDER* defaultProvider = nullptr;
    OSSL_PROVIDER* legacyProvider = nullptr;
    EVP_CIPHER* aes128 = nullptr;
    EVP_CIPHER* aes192 = nullptr;
    EVP_CIPHER* aes256 = nullptr;
    EVP_CIPHER* des = nullptr;
    EVP_MD* md5 = nullptr;
    // Set when the context or default provider failed; no algorithm was fetched then.
    std::string setupError;
    // Set when only DES is unavailable; AES and MD5 are not affected.
    std::string legacyError;

    // Records OpenSSL failures instead of throwing them, because a static object whose constructor
    // throws would be built again on the next call.
    Providers() {
        context = OSSL_LIB_CTX_new();
        if (context == nullptr) {
            setupError = "could not create a crypto library context: " + detail::OpenSslError();
            return;
        }
        defaultProvider = OSSL_PROVIDER_load(context, "default");
        if (defaultProvider == nullptr) {
            setupError = "OpenSSL's default provider could not be loaded: " + detail::OpenSslError();
            return;
        }
        // A failed fetch just leaves a null pointer here; Require reports it once that algorithm
        // is wanted.
        aes128 = EVP_CIPHER_fetch(context, "AES-128-CBC", nullptr);
        aes192 = EVP_CIPHER_fetch(context, "AES-192-CBC", nullptr);
        aes256 = EVP_CIPHER_fetch(context, "AES-256-CBC", nullptr);
        md5 = EVP_MD_fetch(context, "MD5", nullptr);
        // Loaded after the AES and MD5 fetches, so the early return below leaves those ready for
        // use.
        legacyProvider = OSSL_PROVIDER_load(context, "legacy");
        if (legacyProvider == nullptr) {
            legacyError = "DES-CBC needs OpenSSL's legacy provider (ossl-modules/legacy.so), which could "
                          "not be loaded: " +
                          detail::OpenSslError();
            return;
        }
        des = EVP_CIPHER_fetch(context, "DES-CBC", nullptr);
        if (des == nullptr) {
            legacyError = "DES-CBC is not offered by OpenSSL's legacy provider: " + detail::OpenSslError();
        }
        // Drops entries left by a failed AES or MD5 fetch, which a later message could otherwise
        // quote. The early returns have already emptied the queue through OpenSslError.
        ERR_clear_error();
    }

    // Releases in reverse order of dependence: algorithms, then the providers that supply them,
    // then the context. The free calls accept null, so a half-finished set-up is released the same
    // way.
    ~Providers() {
        EVP_CIPHER_free(aes128);
        EVP_CIPHER_free(aes192);
        EVP_CIPHER_free(aes256);
        EVP_CIPHER_free(des);
        EVP_MD_free(md5);
        if (legacyProvider != nullptr) OSSL_PROVIDER_unload(legacyProvider);
        if (defaultProvider != nullptr) OSSL_PROVIDER_unload(defaultProvider);
        OSSL_LIB_CTX_free(context);
    }

    Providers(const Providers&) = delete;
    Providers& operator=(const Providers&) = delete;
};

// The language makes this first-use construction thread-safe. The object lives until the program
// exits, and the pointers lent out are valid no longer than that.
const Providers& Get() {
    static const Providers providers;
    return providers;
}

// Passes a fetched pointer through or raises. The set-up error is tested first because it is the
// cause of the null pointers and says more than the algorithm's name.
template <class T>
T* Require(T* algorithm, const char* name) {
    const Providers& p = Get();
    if (!p.setupError.empty()) throw CryptoException(p.setupError);
    if (algorithm == nullptr) throw CryptoException(std::string(name) + " is not available from OpenSSL");
    return algorithm;
}

} // namespace

const evp_cipher_st* CryptoProvider::AesCbc(std::size_t keyLength) {
    const Providers& p = Get();
    switch (keyLength) {
    case 16: return Require(p.aes128, "AES-128-CBC");
    case 24: return Require(p.aes192, "AES-192-CBC");
    case 32: return Require(p.aes256, "AES-256-CBC");
    default: throw CryptoException("AES key must be 16, 24 or 32 bytes, not " + std::to_string(keyLength));
    }
}

// The stored errors are tested before Require so that the exception gives the reason DES is
// missing, not just its name.
const evp_cipher_st* CryptoProvider::DesCbc() {
    const Providers& p = Get();
    if (!p.setupError.empty()) throw CryptoException(p.setupError);
    if (!p.legacyError.empty()) throw CryptoException(p.legacyError);
    return Require(p.des, "DES-CBC");
}

const evp_md_st* CryptoProvider::Md5() { return Require(Get().md5, "MD5"); }

// Tests the same conditions on which DesCbc raises, so true means that DesCbc will return a
// cipher.
bool CryptoProvider::HasLegacyProvider() {
    const Providers& p = Get();
    return p.setupError.empty() && p.legacyError.empty() && p.des != nullptr;
}

namespace detail {

std::string OpenSslError() {
    unsigned long code = ERR_get_error();
    unsigned long last = code;
    // ERR_get_error removes the oldest entry of the calling thread's queue, so the loop ends with
    // the newest in last and the queue empty.
    while (code != 0) {
        last = code;
        code = ERR_get_error();
    }
    if (last == 0) return "no detail from OpenSSL";
    char buffer[256];
    ERR_error_string_n(last, buffer, sizeof buffer);
    return buffer;
}

// Copies valid UTF-8 sequences and replaces the rest. For E2 82 41, the lead byte asks for three
// bytes, 82 fits and 41 does not, so E2 82 becomes one U+FFFD and 41 is then read as "A".
std::string BytesToText(const Bytes& bytes) {
    static constexpr const char* REPLACEMENT = "\xEF\xBF\xBD";
    std::string text;
    text.reserve(bytes.size());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const std::uint8_t b = bytes[i];
        if (b < 0x80) {
            text.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint8_t low = 0x80, high = 0xBF; // allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) low = 0xA0;  // no overlong forms
            if (b == 0xED) high = 0x9F; // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            // A smaller second byte would be an overlong form of a character below U+10000.
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F; // nothing above U+10FFFF
        }
        // The length is still 0 for bytes that cannot start a sequence: 80 to C1 and F5 to FF.
        if (length == 0) {
            text += REPLACEMENT;
            ++i;
            continue;
        }
        // Take the longest valid prefix; a broken sequence is replaced once and reading resumes at
        // the first byte that did not fit.
        std::size_t taken = 1;
        // The second bound stops at the end of the input, so a sequence cut short there is
        // replaced once.
        while (taken < length && i + taken < n) {
            const std::uint8_t c = bytes[i + taken];
            const bool ok = taken == 1 ? (c >= low && c <= high) : (c >= 0x80 && c <= 0xBF);
            if (!ok) break;
            ++taken;
        }
        if (taken == length) {
            text.append(reinterpret_cast<const char*>(bytes.data() + i), length);
        } else {
            text += REPLACEMENT;
        }
        // At least the lead byte is taken, so the loop moves forward on each pass.
        i += taken;
    }
    return text;
}

} // namespace detail

} // namespace VornPlugin::Security
