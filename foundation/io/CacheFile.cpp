/*
 * Maps relative names to paths under one root folder and passes whole-file operations on them to
 * the engine. The root is worked out on first use and shared by every call until ResetRootDir
 * drops it. Save and Read log their failures, while the delete and existence calls just return the
 * engine's answer.
 */
#include "foundation/io/CacheFile.h"

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"

#include <filesystem>

namespace VornPlugin {

namespace {

std::optional<std::string>& Root() {
    static std::optional<std::string> root;
    return root;
}

} // namespace

const std::string& CacheFile::RootDir() {
    auto& root = Root();
    if (!root) {
        // Trailing slashes are stripped before one is added, so "/data//" becomes "/data/" and
        // PathOf can simply append the name.
        std::string dir = engine::Paths::PersistentDataPath().string();
        while (!dir.empty() && dir.back() == '/') dir.pop_back();
        root = dir + "/";
    }
    return *root;
}

void CacheFile::ResetRootDir() { Root().reset(); }

std::string CacheFile::PathOf(const std::string& name) { return RootDir() + name; }

bool CacheFile::Save(const std::string& name, std::string_view text) {
    const std::string path = PathOf(name);
    if (!engine::File::WriteAtomic(path, text)) {
        engine::Log::Error("CacheFile: cannot save " + path);
        return false;
    }
    return true;
}

bool CacheFile::Save(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // Views the bytes as characters without converting them; the explicit length keeps zero bytes
    // in the data.
    return Save(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool CacheFile::Read(const std::string& name, std::optional<std::string>& text) {
    text.reset();
    const std::string path = PathOf(name);
    if (!engine::File::Exists(path)) return false;
    auto bytes = engine::File::ReadAll(path);
    if (!bytes) {
        engine::Log::Error("CacheFile: cannot read " + path);
        return false;
    }
    // The casts matter where char is signed, since 0xEF would then compare as a negative number. A
    // file holding only the mark yields empty text and true.
    if (bytes->size() >= 3 && static_cast<unsigned char>((*bytes)[0]) == 0xEF &&
        static_cast<unsigned char>((*bytes)[1]) == 0xBB && static_cast<unsigned char>((*bytes)[2]) == 0xBF)
        bytes->erase(0, 3);
    text = std::move(*bytes);
    return true;
}

bool CacheFile::DeleteFile(const std::string& name) { return engine::File::Remove(PathOf(name)); }

bool CacheFile::DeleteDir(const std::string& name) { return engine::File::RemoveDirectory(PathOf(name)); }

bool CacheFile::IsFileExist(const std::string& name) { return engine::File::Exists(PathOf(name)); }

bool CacheFile::IsDirExist(const std::string& name) { return engine::File::DirectoryExists(PathOf(name)); }

void CacheFile::Clear() {
    // A copy of the path, used both to remove the folder and to create it again empty.
    const std::string root = RootDir();
    engine::File::RemoveDirectory(root);
    engine::File::CreateDirectories(root);
}

} // namespace VornPlugin
