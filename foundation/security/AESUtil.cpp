/*
 * Turns text or bytes into the Base64 of AES-CBC ciphertext and back. Encryption pads with zeros,
 * runs the cipher and then encodes; decryption decodes, runs the cipher and then strips the
 * trailing zeros. Both directions meet in RunCbc, which checks the key length, vector and input
 * size and keeps nothing between calls.
 */
#include "foundation/security/AESUtil.h"

#include <memory>

#include <openssl/evp.h>

#include "foundation/security/Base64.h"
#include "foundation/security/CryptoProvider.h"

namespace VornPlugin::Security {

namespace {

// The AES block is 16 bytes for all three key lengths, and a CBC vector is one block long.
constexpr std::size_t BLOCK = 16;

// Lets unique_ptr free the context on every way out of RunCbc, the throws included.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Runs CBC over whole blocks with OpenSSL's padding switched off: zero padding is applied and removed
// by the callers.
Bytes RunCbc(const Bytes& input, const std::string& key, const std::string& iv, bool encrypt) {
    // The cipher is borrowed from CryptoProvider, so it is not freed here. A bad key length
    // already raises in this call.
    const EVP_CIPHER* cipher = CryptoProvider::AesCbc(key.size());
    if (iv.size() != BLOCK) {
        throw CryptoException("AES vector must be 16 bytes, not " + std::to_string(iv.size()));
    }
    // EncryptRaw has padded its input by now, so only a ciphertext can fail this test: 20 bytes
    // leave a remainder of 4.
    if (input.size() % BLOCK != 0) {
        throw CryptoException("AES ciphertext is not a whole number of 16-byte blocks");
    }
    // Placed after the key and vector checks, so a bad key raises even for empty input.
    if (input.empty()) return {};
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw CryptoException("could not create an AES context: " + detail::OpenSslError());
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    // OpenSSL pads by default, and a 16-byte plaintext would then give 32 bytes. Padding is set
    // after the init call because it applies to a context already set up.
    if (EVP_CipherInit_ex2(ctx.get(), cipher, k, v, encrypt ? 1 : 0, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
        throw CryptoException("AES set-up failed: " + detail::OpenSslError());
    }
    Bytes output(input.size() + BLOCK);
    int written = 0;
    int last = 0;
    // The size test must stay first: it guards the cast to int in the update call.
    if (input.size() > static_cast<std::size_t>(INT32_MAX - BLOCK) ||
        EVP_CipherUpdate(ctx.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), output.data() + written, &last) != 1) {
        throw CryptoException("AES failed: " + detail::OpenSslError());
    }
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

// The argument is a copy, so padding leaves the caller's bytes alone: 20 bytes grow to (20 + 15) /
// 16 * 16 = 32.
Bytes EncryptRaw(Bytes plain, const std::string& key, const std::string& iv) {
    // Zero padding: nothing is added to a whole number of blocks, so the empty plaintext stays empty.
    plain.resize((plain.size() + BLOCK - 1) / BLOCK * BLOCK, 0);
    return RunCbc(plain, key, iv, true);
}

Bytes DecryptRaw(const Bytes& cipherText, const std::string& key, const std::string& iv) {
    Bytes plain = RunCbc(cipherText, key, iv, false);
    // Zero padding cannot be told from plaintext zeros, so every trailing zero goes. An all-zero
    // plaintext simply becomes empty.
    while (!plain.empty() && plain.back() == 0) plain.pop_back();
    return plain;
}

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

} // namespace

std::string AESUtil::Encrypt(const std::string& text, const std::string& key, const std::string& iv) {
    return Base64::Encode(EncryptRaw(ToBytes(text), key, iv));
}

Bytes AESUtil::Encrypt(const Bytes& bytes, const std::string& key, const std::string& iv) {
    return ToBytes(Base64::Encode(EncryptRaw(bytes, key, iv)));
}

std::string AESUtil::Decrypt(const std::string& text, const std::string& key, const std::string& iv) {
    return detail::BytesToText(DecryptRaw(Base64::Decode(text), key, iv));
}

// The view reads the caller's bytes in place as Base64 characters; it is needed only until Decode
// returns.
Bytes AESUtil::Decrypt(const Bytes& bytes, const std::string& key, const std::string& iv) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return DecryptRaw(Base64::Decode(text), key, iv);
}

} // namespace VornPlugin::Security
