// CipherFileUtil: a cipher's string and byte forms applied to whole files, shared by the AES and DES
// file helpers. Writes replace the file atomically; any file error raises CryptoException.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "foundation/security/CryptoException.h"
#include "foundation/security/FileBytes.h"

namespace VornPlugin::Security {

// Cipher is a class with static Encrypt/Decrypt over std::string (Base64 text) and over Bytes.
template <class Cipher>
class CipherFileUtil {
public:
    static void WriteAllText(const std::filesystem::path& path, const std::string& text, const std::string& key,
                             const std::string& iv) {
        detail::WriteFileBytes(path, Cipher::Encrypt(text, key, iv));
    }

    static std::string ReadAllText(const std::filesystem::path& path, const std::string& key, const std::string& iv) {
        return Cipher::Decrypt(detail::ReadFileText(path), key, iv);
    }

    static void WriteAllBytes(const std::filesystem::path& path, const Bytes& bytes, const std::string& key,
                              const std::string& iv) {
        const Bytes cipher = Cipher::Encrypt(bytes, key, iv);
        detail::WriteFileBytes(path, std::string_view(reinterpret_cast<const char*>(cipher.data()), cipher.size()));
    }

    static Bytes ReadAllBytes(const std::filesystem::path& path, const std::string& key, const std::string& iv) {
        const std::string bytes = detail::ReadFileBytes(path);
        return Cipher::Decrypt(Bytes(bytes.begin(), bytes.end()), key, iv);
    }
};

} // namespace VornPlugin::Security
