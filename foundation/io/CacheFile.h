// CacheFile: whole files under the persistent data folder, named relative to it ("SaveData",
// "Update/.patchIndex"). Writes are atomic, so a crash never leaves a half-written file behind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VornPlugin {

class CacheFile {
public:
    // The persistent data folder followed by "/", taken from the engine on first use.
    static const std::string& RootDir();
    // Takes the folder from the engine again (tests that move the persistent folder).
    static void ResetRootDir();

    // Writes the text (UTF-8, no byte-order mark) or bytes, replacing any earlier file; missing
    // folders are created. False after any failure, which is logged as an error; the earlier file is
    // then untouched.
    static bool Save(const std::string& name, std::string_view text);
    static bool Save(const std::string& name, const std::vector<std::uint8_t>& bytes);

    // The whole file as text (a UTF-8 byte-order mark removed). Sets text to nothing first; false
    // when there is no file (nothing logged) or after a failure (logged as an error).
    static bool Read(const std::string& name, std::optional<std::string>& text);

    // Deletes the file; a missing file counts as deleted. Failures are not logged.
    static bool DeleteFile(const std::string& name);
    // Deletes the folder and everything in it; false when it is missing or on failure. Not logged.
    static bool DeleteDir(const std::string& name);
    static bool IsFileExist(const std::string& name);
    static bool IsDirExist(const std::string& name);
    // Empties the whole persistent folder (saved game and patches included); failures are ignored.
    static void Clear();

    // RootDir() + name.
    static std::string PathOf(const std::string& name);
};

} // namespace VornPlugin
