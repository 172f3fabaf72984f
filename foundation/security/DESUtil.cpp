/*
 * Encrypts and decrypts with single DES in CBC mode, leaving the padding to OpenSSL. The four
 * forms all go through Run, which reduces key and vector to ASCII, checks the sizes and runs the
 * cipher. The text forms add Base64 around it and repair decrypted text to valid UTF-8.
 */
#include "foundation/security/DESUtil.h"

#include <cstdint>
#include <memory>

#include <openssl/evp.h>

#include "foundation/security/Base64.h"
#include "foundation/security/CryptoProvider.h"

namespace VornPlugin::Security {

namespace {

// DES block, key and vector are all 8 bytes, so this one constant checks all three.
constexpr std::size_t BLOCK = 8;

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// ASCII bytes of a UTF-8 string: each character above 127 (a whole multi-byte sequence, or a stray
// byte) becomes one "?".
std::string AsciiBytes(const std::string& text) {
    std::string ascii;
    ascii.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        if (b < 0x80) {
            ascii.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        ascii.push_back('?');
        // The lead byte states the length, but only continuation bytes really present are skipped:
        // C3 A9 gives one "?", while E2 followed by "A" gives "?A".
        std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        std::size_t step = 1;
        while (step < length && i + step < text.size() && (static_cast<std::uint8_t>(text[i + step]) & 0xC0) == 0x80) {
            ++step;
        }
        i += step;
    }
    return ascii;
}

Bytes Run(const Bytes& input, const std::string& keyText, const std::string& ivText, bool encrypt) {
    // Converted before the length checks, so characters are counted and not UTF-8 bytes:
    // "pässword" is 9 bytes but becomes the 8-byte "p?ssword".
    const std::string key = AsciiBytes(keyText);
    const std::string iv = AsciiBytes(ivText);
    if (key.size() != BLOCK) throw CryptoException("DES key must be 8 bytes, not " + std::to_string(key.size()));
    if (iv.size() != BLOCK) throw CryptoException("DES vector must be 8 bytes, not " + std::to_string(iv.size()));
    // Empty input is refused only for decryption, since padding makes even an empty plaintext one
    // full block.
    if (!encrypt && (input.empty() || input.size() % BLOCK != 0)) {
        throw CryptoException("DES ciphertext is not a whole number of 8-byte blocks");
    }
    // Keeps the input length, and the output with its padding block, within the int that OpenSSL
    // counts in.
    if (input.size() > static_cast<std::size_t>(INT32_MAX - 2 * BLOCK)) throw CryptoException("DES input too large");
    const EVP_CIPHER* cipher = CryptoProvider::DesCbc();
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw CryptoException("could not create a DES context: " + detail::OpenSslError());
    if (EVP_CipherInit_ex2(ctx.get(), cipher, reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0, nullptr) != 1) {
        throw CryptoException("DES set-up failed: " + detail::OpenSslError());
    }
    // Padding adds 1 to 8 bytes, so one spare block is enough: 5 bytes become 8, and 8 become 16.
    Bytes output(input.size() + BLOCK);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
        throw CryptoException("DES failed: " + detail::OpenSslError());
    }
    int last = 0;
    // When decrypting, the update call holds back the last block, and its padding is checked only
    // here.
    if (EVP_CipherFinal_ex(ctx.get(), output.data() + written, &last) != 1) {
        // Called only to empty the error queue, so that this failure does not turn up in a later
        // message.
        detail::OpenSslError();
        throw CryptoException("DES ciphertext has bad padding (wrong key or damaged data)");
    }
    // The two counts add up to the real length: encrypting 12 bytes writes 8 in the update and 8
    // in the final call.
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

} // namespace

std::string DESUtil::Encrypt(const std::string& text, const std::string& key, const std::string& iv) {
    return Base64::Encode(Run(Bytes(text.begin(), text.end()), key, iv, true));
}

std::string DESUtil::Decrypt(const std::string& text, const std::string& key, const std::string& iv) {
    return detail::BytesToText(Run(Base64::Decode(text), key, iv, false));
}

Bytes DESUtil::Encrypt(const Bytes& bytes, const std::string& key, const std::string& iv) {
    return Run(bytes, key, iv, true);
}

Bytes DESUtil::Decrypt(const Bytes& bytes, const std::string& key, const std::string& iv) {
    return Run(bytes, key, iv, false);
}

} // namespace VornPlugin::Security
