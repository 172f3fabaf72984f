// MD5Util: MD5 digests as 32 lower-case hexadecimal digits, for hashed preference names and for
// checking downloaded patch files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "foundation/security/CryptoException.h"

namespace VornPlugin::Security {

class MD5Util {
public:
    // The digest of the text's UTF-8 bytes.
    static std::string GetMD5(std::string_view text);
    static std::string GetMD5(const std::string& text) { return GetMD5(std::string_view(text)); }
    static std::string GetMD5(const char* text) { return GetMD5(std::string_view(text)); }
    static std::string GetMD5(const Bytes& bytes);
    // The digest of the whole file, read in pieces; a file that cannot be read raises CryptoException.
    static std::string GetMD5ForFile(const std::filesystem::path& path);
    // Ordinal comparison ignoring the case of ASCII letters (digest texts are ASCII).
    static bool EqualIgnoreCase(std::string_view a, std::string_view b);
};

} // namespace VornPlugin::Security
