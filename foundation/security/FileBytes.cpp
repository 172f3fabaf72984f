/*
 * Puts the engine's file calls behind exceptions that name the path, so callers need not test an
 * empty optional or a false result.
 */
#include "foundation/security/FileBytes.h"

#include <utility>

#include "engine/io/File.h"
#include "foundation/security/CryptoException.h"

namespace VornPlugin::Security::detail {

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::optional<std::string> bytes = engine::File::ReadAll(path);
    if (!bytes) throw CryptoException("cannot read " + path.string());
    return std::move(*bytes);
}

std::string ReadFileText(const std::filesystem::path& path) {
    std::string text = ReadFileBytes(path);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    if (!engine::File::WriteAtomic(path, bytes)) throw CryptoException("cannot write " + path.string());
}

} // namespace VornPlugin::Security::detail
