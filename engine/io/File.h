// File: whole-file reads and crash-safe writes for the player's data, with a hook that makes the
// Nth file operation fail so tests can show that no failed write loses anything.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class File {
public:
    // The whole file as bytes. Missing file: nullopt, nothing logged. Any other failure (not a
    // regular file, unreadable): nullopt and one logged error.
    static std::optional<std::string> ReadAll(const std::filesystem::path& path);

    // True for an existing regular file (symlinks followed). Never fails, never counted by the hook.
    static bool Exists(const std::filesystem::path& path);
    // True for an existing folder.
    static bool DirectoryExists(const std::filesystem::path& path);

    // Replaces the file with the bytes so that a crash or failure at any point leaves either the old
    // file or the new one, never a mix: a temporary file in the same folder, written, flushed and
    // synced, renamed over the old file, then the folder synced. Missing parent folders are created.
    // Any failure up to the rename: false, one logged error, the temporary file removed and the old
    // file untouched. After the rename the new file is in place: a failed folder sync answers true
    // with one logged warning that durability of the rename could not be confirmed.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes);

    // Removes what a WriteAtomic of `name` in `folder` left behind when the program was killed in
    // the middle: the regular files named "." + name + ".tmp" and six letters or digits, nothing
    // else. Logs one line per removed file; answers how many were removed. Not counted.
    static int RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& name);

    // Deletes a file (or an empty folder). A missing file counts as removed. Not logged.
    static bool Remove(const std::filesystem::path& path);
    // Deletes a folder with everything in it. False when it is missing or on failure. Not logged.
    static bool RemoveDirectory(const std::filesystem::path& path);
    // Renames, replacing a file at the destination. Not logged.
    static bool Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // Where a damaged file is kept: `first` ("SaveData.corrupt") when that name is free, else the
    // first free one of "<first>.1", "<first>.2", ... A name taken by anything (a folder too) is not
    // free. Never fails, not counted by the hook.
    static std::filesystem::path FreeName(const std::filesystem::path& first);
    // Moves a damaged file to FreeName(first) without ever replacing what is there (another run
    // taking the name in between moves it on to the next one). The name it now has, or nullopt on
    // failure. Not logged; counted as one operation.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                                          const std::filesystem::path& first);
    // Creates the folder and every missing parent; true when it exists afterwards. Not logged.
    static bool CreateDirectories(const std::filesystem::path& path);
    // Names of the regular files directly inside the folder, sorted by byte order. A missing or
    // unreadable folder gives an empty list. Not logged.
    static std::vector<std::string> ListFiles(const std::filesystem::path& folder);

    // Test hook: the Nth counted file operation from now fails, and so do the `count` - 1 after it;
    // then the hook is off. 0 turns the hook off. Counted: every step of ReadAll, WriteAtomic (folder creation, temporary
    // file creation, write, sync, close, rename, folder sync), Remove, RemoveDirectory, Rename,
    // CreateDirectories and ListFiles.
    static void FailNthOperation(int n, int count = 1);
    // Test seam: the folder sync after the rename (takes the folder's descriptor, answers 0 or an
    // errno value); nullptr puts back the real fsync.
    using FolderSync = int (*)(int folderFd);
    static void SetFolderSyncForTest(FolderSync sync);
    // True while an armed failure has not fired yet.
    static bool FailurePending();
    // Counted operations since the program started (tests size their fault loops with it).
    static std::uint64_t OperationCount();
};

} // namespace engine
