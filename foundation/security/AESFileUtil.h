// AESFileUtil: AESUtil applied to whole files (Base64 text inside). Writes replace the file
// atomically; any file error raises CryptoException.
#pragma once

#include <filesystem>
#include <string>

#include "foundation/security/CryptoException.h"

namespace VornPlugin::Security {

class AESFileUtil {
public:
    static void WriteAllText(const std::filesystem::path& path, const std::string& text,
                             const std::string& key, const std::string& iv);
    static std::string ReadAllText(const std::filesystem::path& path, const std::string& key, const std::string& iv);
    static void WriteAllBytes(const std::filesystem::path& path, const Bytes& bytes,
                              const std::string& key, const std::string& iv);
    static Bytes ReadAllBytes(const std::filesystem::path& path, const std::string& key, const std::string& iv);
};

} // namespace VornPlugin::Security
