/*
 * Computes MD5 digests of text, bytes and files as lower-case hex and compares digests without
 * regard to case. Md5 runs a single digest: construction starts it, Update may be called
 * repeatedly, and HexDigest ends it.
 */
#include "foundation/security/MD5Util.h"

#include <fstream>
#include <memory>

#include <openssl/evp.h>

#include "foundation/security/CryptoProvider.h"

namespace VornPlugin::Security {

namespace {

struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

class Md5 {
public:
    Md5() : ctx_(EVP_MD_CTX_new()) {
        if (!ctx_ || EVP_DigestInit_ex2(ctx_.get(), CryptoProvider::Md5(), nullptr) != 1) {
            throw CryptoException("MD5 set-up failed: " + detail::OpenSslError());
        }
    }

    void Update(const void* data, std::size_t size) {
        // Skipping empty pieces keeps the possibly null pointer of an empty buffer away from
        // OpenSSL.
        if (size > 0 && EVP_DigestUpdate(ctx_.get(), data, size) != 1) {
            throw CryptoException("MD5 failed: " + detail::OpenSslError());
        }
    }

    // Finishes the digest, so call it once and last.
    std::string HexDigest() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (EVP_DigestFinal_ex(ctx_.get(), digest, &length) != 1) {
            throw CryptoException("MD5 failed: " + detail::OpenSslError());
        }
        static constexpr char HEX[] = "0123456789abcdef";
        std::string text;
        text.reserve(length * 2);
        for (unsigned int i = 0; i < length; ++i) {
            // High half first: the byte 0xAF becomes "af".
            text.push_back(HEX[digest[i] >> 4]);
            text.push_back(HEX[digest[i] & 0x0F]);
        }
        return text;
    }

private:
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx_;
};

// Folds ASCII letters only, whatever the locale.
char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

std::string MD5Util::GetMD5(std::string_view text) {
    Md5 md5;
    md5.Update(text.data(), text.size());
    return md5.HexDigest();
}

std::string MD5Util::GetMD5(const Bytes& bytes) {
    Md5 md5;
    md5.Update(bytes.data(), bytes.size());
    return md5.HexDigest();
}

std::string MD5Util::GetMD5ForFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CryptoException("cannot open " + path.string() + " for its MD5");
    Md5 md5;
    char buffer[64 * 1024];
    // The last read usually comes up short and ends the loop, but its bytes are still hashed
    // through gcount: 150000 bytes arrive as 65536, 65536 and 18928.
    while (in) {
        in.read(buffer, sizeof buffer);
        md5.Update(buffer, static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end also puts the stream in a failed state, so only bad() tells a read error
    // from a normal finish.
    if (in.bad()) throw CryptoException("cannot read " + path.string() + " for its MD5");
    return md5.HexDigest();
}

bool MD5Util::EqualIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

} // namespace VornPlugin::Security
