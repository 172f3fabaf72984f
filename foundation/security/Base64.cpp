/*
 * Converts between bytes and Base64 text on top of OpenSSL's block coder. Decoding does its own
 * filtering and checking first, so OpenSSL sees only whole groups of four characters, and then
 * trims the filler bytes that "=" stands for.
 */
#include "foundation/security/Base64.h"

#include <cstdint>

#include <openssl/evp.h>

#include "foundation/security/CryptoProvider.h"

namespace VornPlugin::Security {

namespace {

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

std::string Base64::Encode(std::string_view bytes) {
    if (bytes.empty()) return {};
    // Three bytes become four characters, and OpenSSL counts the result in an int, so the limit is
    // set on the input.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX / 4 * 3 - 3)) {
        throw CryptoException("data too large for Base64");
    }
    // The extra character is for the NUL that EVP_EncodeBlock appends. For 5 bytes this reserves 4
    // * 2 + 1 = 9, and the resize below cuts it to 8.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

std::string Base64::Encode(const Bytes& bytes) {
    return Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Bytes Base64::Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    std::size_t padding = 0;
    for (char c : text) {
        if (IsSpace(c)) continue;
        if (c == '=') {
            // After the first "=" only more "=" or white space may follow, so "QQ=A" is refused at
            // the "A".
            ++padding;
        } else if (!IsAlphabet(c) || padding > 0) {
            throw CryptoException("not valid Base64 text (unexpected character)");
        }
        clean.push_back(c);
    }
    // "QQ=" fails on its length; "A===" has a good length but fails on its three "=".
    if (clean.size() % 4 != 0 || padding > 2) {
        throw CryptoException("not valid Base64 text (length is not a multiple of four)");
    }
    if (clean.empty()) return {};
    if (clean.size() > static_cast<std::size_t>(INT32_MAX)) throw CryptoException("Base64 text too large");
    Bytes bytes(clean.size() / 4 * 3);
    const int written = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                                        static_cast<int>(clean.size()));
    if (written < 0) throw CryptoException("not valid Base64 text: " + detail::OpenSslError());
    // OpenSSL counts "=" as zero bits and still reports three bytes per group: "QQ==" gives 3,
    // less 2, so one byte. At least one group and at most two "=" keep the subtraction from going
    // below zero.
    bytes.resize(static_cast<std::size_t>(written) - padding);
    return bytes;
}

} // namespace VornPlugin::Security
