// DESFileUtil: DESUtil applied to whole files: text files hold the Base64 text form, byte files the
// raw ciphertext. Writes replace the file atomically; any file error raises CryptoException.
#pragma once

#include <filesystem>
#include <string>

#include "foundation/security/CipherFileUtil.h"
#include "foundation/security/DESUtil.h"

namespace VornPlugin::Security {

class DESFileUtil : public CipherFileUtil<DESUtil> {
public:
    // The text forms with the "DESKey" asset's key and vector.
    static void DefaultWrite(const std::filesystem::path& path, const std::string& text);
    static std::string DefaultRead(const std::filesystem::path& path);
    // Enciphers a clear text file into a Base64 ciphertext file, and back.
    static void DefaultEncrypt(const std::filesystem::path& source, const std::filesystem::path& target);
    static void DefaultDecrypt(const std::filesystem::path& source, const std::filesystem::path& target);
};

} // namespace VornPlugin::Security
