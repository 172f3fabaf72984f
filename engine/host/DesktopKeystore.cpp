/*
 * Seals strings with AES-256-GCM under a key file in the persistent folder and passes them around
 * as Base64 text. Seal creates the key on first use; Open never does, because a new key could not
 * open an older value. The two share one byte layout, nonce, ciphertext, tag, and have to be
 * changed together. Seal reports failure as an empty string, which no sealed value can be, since
 * even empty text yields 28 bytes, or 40 characters.
 */
#include "engine/host/DesktopKeystore.h"

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <sys/stat.h>

#include <memory>
#include <vector>

namespace engine {

namespace {

// The default nonce length for GCM in OpenSSL, which is why no call sets it; another length would
// need one in both Seal and Open.
constexpr int NONCE_BYTES = 12;
constexpr int TAG_BYTES = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string ToBase64(const std::string& bytes) {
    // Four characters for every started group of three bytes, plus one for the terminating zero
    // that EVP_EncodeBlock writes: 28 bytes need 41, and the resize below leaves 40.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

std::optional<std::string> FromBase64(const std::string& text) {
    // Base64 text comes in groups of four, so any other length is rejected before decoding.
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::string out(3 * (text.size() / 4), '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    std::size_t size = static_cast<std::size_t>(n);
    // EVP_DecodeBlock counts the padding as zero bytes.
    if (text.size() >= 1 && text[text.size() - 1] == '=') --size;
    // "QQ==" decodes to 3 bytes by that count; its two padding signs bring the size down to the 1
    // real byte.
    if (text.size() >= 2 && text[text.size() - 2] == '=') --size;
    out.resize(size);
    return out;
}

} // namespace

std::filesystem::path DesktopKeystore::KeyPath() { return Paths::PersistentDataPath() / KEY_FILE; }

std::optional<std::string> DesktopKeystore::Key(bool create) {
    const auto path = KeyPath();
    if (File::Exists(path)) {
        std::optional<std::string> key = File::ReadAll(path);
        // A file of the wrong size is reported but not replaced, even when create is set:
        // overwriting it would end any chance of reading the values sealed with the former key.
        if (!key || key->size() != KEY_BYTES) {
            Log::Error("DesktopKeystore: " + path.string() + " holds no key; protected values cannot be read");
            return std::nullopt;
        }
        // A key file that others can read (copied in by hand) is made private again.
        struct stat info {};
        // The mask 077 picks the group and other bits: mode 0644 leaves 044 and is tightened, 0600
        // leaves 0 and is left alone.
        if (::stat(path.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
            Log::Warning("DesktopKeystore: " + path.string() + " was readable by others; made private");
            ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
        }
        return key;
    }
    if (!create) return std::nullopt;
    std::string key(KEY_BYTES, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(key.size())) != 1) {
        Log::Error("DesktopKeystore: no random bytes for a key");
        return std::nullopt;
    }
    // A new file written atomically is private to the player (0600).
    if (!File::WriteAtomic(path, key)) return std::nullopt;
    ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
    // Returned only after the write succeeded; a value sealed with a key that was never stored
    // could not be opened in a later run.
    return key;
}

std::string DesktopKeystore::Seal(const std::string& plain) {
    const std::optional<std::string> key = Key(true);
    if (!key) return {};
    unsigned char nonce[NONCE_BYTES];
    // A fresh nonce for each value, because GCM loses its protection when one repeats under the
    // same key. It also makes equal texts seal differently.
    if (RAND_bytes(nonce, NONCE_BYTES) != 1) return {};
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    std::vector<unsigned char> out(plain.size() + 16);
    unsigned char tag[TAG_BYTES];
    int n = 0;
    int total = 0;
    // The chain stops at the first failing step. total takes over n before EVP_EncryptFinal_ex
    // overwrites it, and the tag can only be fetched after that call. A 5-byte text gives total 5,
    // and the final step adds 0.
    const bool ok = ctx &&
                    EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                                       reinterpret_cast<const unsigned char*>(key->data()), nonce) == 1 &&
                    EVP_EncryptUpdate(ctx.get(), out.data(), &n, reinterpret_cast<const unsigned char*>(plain.data()),
                                      static_cast<int>(plain.size())) == 1 &&
                    (total = n, EVP_EncryptFinal_ex(ctx.get(), out.data() + total, &n) == 1) &&
                    (total += n, EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TAG_BYTES, tag) == 1);
    if (!ok) {
        Log::Error("DesktopKeystore: sealing failed");
        return {};
    }
    std::string bytes(reinterpret_cast<const char*>(nonce), NONCE_BYTES);
    bytes.append(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(total));
    bytes.append(reinterpret_cast<const char*>(tag), TAG_BYTES);
    return ToBase64(bytes);
}

std::optional<std::string> DesktopKeystore::Open(const std::string& sealed) {
    const std::optional<std::string> bytes = FromBase64(sealed);
    // Exactly 28 bytes is valid and stands for sealed empty text; fewer would make cipherSize
    // negative.
    if (!bytes || bytes->size() < NONCE_BYTES + TAG_BYTES) {
        Log::Warning("DesktopKeystore: a protected value is damaged");
        return std::nullopt;
    }
    const std::optional<std::string> key = Key(false);
    if (!key) {
        Log::Warning("DesktopKeystore: no key for a protected value");
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
    const int cipherSize = static_cast<int>(bytes->size()) - NONCE_BYTES - TAG_BYTES;
    // A copy, because the OpenSSL call takes a non-const pointer while bytes is const.
    std::string tag = bytes->substr(bytes->size() - TAG_BYTES);
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    std::vector<unsigned char> out(static_cast<std::size_t>(cipherSize) + 16);
    int n = 0;
    int total = 0;
    // Decrypted bytes are unverified until EVP_DecryptFinal_ex has compared the tag, so the tag
    // must be set before it and out must not be used unless the whole chain succeeds.
    const bool ok = ctx &&
                    EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                                       reinterpret_cast<const unsigned char*>(key->data()), data) == 1 &&
                    EVP_DecryptUpdate(ctx.get(), out.data(), &n, data + NONCE_BYTES, cipherSize) == 1 &&
                    (total = n, EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TAG_BYTES, tag.data()) == 1) &&
                    EVP_DecryptFinal_ex(ctx.get(), out.data() + total, &n) == 1;
    // A wrong key and altered data both fail the tag check and cannot be told apart here.
    if (!ok) {
        Log::Warning("DesktopKeystore: a protected value does not open with this install's key");
        return std::nullopt;
    }
    total += n;
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(total));
}

} // namespace engine
