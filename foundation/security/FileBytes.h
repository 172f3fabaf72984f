// Whole-file reads and atomic writes for the cipher file helpers, raising CryptoException on failure.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace VornPlugin::Security::detail {

// The file's bytes; a missing or unreadable file raises CryptoException.
std::string ReadFileBytes(const std::filesystem::path& path);
// The same with a leading UTF-8 byte-order mark dropped (text files written by other tools).
std::string ReadFileText(const std::filesystem::path& path);
// Replaces the file atomically; a failed write raises CryptoException and leaves the old file.
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

} // namespace VornPlugin::Security::detail
