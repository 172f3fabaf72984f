/*
 * Reads whole files by name from the streaming-assets folders, or by full path, and reports the
 * outcome in a result object instead of logging it. Both readers end in FromBytes or Failure, and
 * the async forms post the same reads to the main-thread queue.
 */
#include "engine/io/StreamingAssets.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"

#include <optional>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Looks only at the name, element by element, without touching the disk; "Levels/1.json" passes
// and "../1.json" does not.
bool IsSafeName(const std::string& fileName) {
    if (fileName.empty() || fileName.front() == '/') return false;
    for (const auto& element : fs::path(fileName)) {
        if (element == "..") return false;
    }
    return true;
}

// Folder order is priority: a file in an earlier folder hides one of the same name in a later
// folder.
std::optional<fs::path> Find(const std::string& fileName) {
    for (const fs::path& folder : Paths::StreamingAssetsPaths()) {
        fs::path candidate = folder / fileName;
        if (File::Exists(candidate)) return candidate;
    }
    return std::nullopt;
}

StreamingAssetResult FromBytes(std::string bytes) {
    StreamingAssetResult result;
    std::size_t skip = (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
                        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF)
                           ? 3
                           : 0;
    // The text is copied out before the bytes are moved away; swapping these lines would leave it
    // empty. A 5-byte file of mark plus "hi" gives text "hi" and all 5 bytes. An empty file is a
    // success with both empty.
    result.text = bytes.substr(skip);
    result.bytes = std::move(bytes);
    return result;
}

// The error must not be empty, because Ok() takes an empty error for success.
StreamingAssetResult Failure(std::string error) {
    StreamingAssetResult result;
    result.error = std::move(error);
    return result;
}

} // namespace

StreamingAssetResult StreamingAssets::Read(const std::string& fileName) {
    if (!IsSafeName(fileName)) return Failure("Invalid streaming asset name \"" + fileName + "\"");
    std::optional<fs::path> path = Find(fileName);
    if (!path) return Failure("Cannot find streaming asset \"" + fileName + "\"");
    std::optional<std::string> bytes = File::ReadAll(*path);
    if (!bytes) return Failure("Cannot read streaming asset \"" + fileName + "\"");
    return FromBytes(std::move(*bytes));
}

void StreamingAssets::ReadAsync(const std::string& fileName, std::function<void(StreamingAssetResult)> callback) {
    // The name is copied into the task, and the file is looked up only when the task runs, so it
    // may appear or vanish in between.
    MainThreadQueue::Post([fileName, callback = std::move(callback)] {
        StreamingAssetResult result = Read(fileName);
        if (callback) callback(std::move(result));
    });
}

// Takes the path as given, with no name check and no folder search.
StreamingAssetResult StreamingAssets::ReadFile(const fs::path& path) {
    if (!File::Exists(path)) return Failure("Cannot find file \"" + path.string() + "\"");
    std::optional<std::string> bytes = File::ReadAll(path);
    if (!bytes) return Failure("Cannot read file \"" + path.string() + "\"");
    return FromBytes(std::move(*bytes));
}

void StreamingAssets::ReadFileAsync(const fs::path& path, std::function<void(StreamingAssetResult)> callback) {
    MainThreadQueue::Post([path, callback = std::move(callback)] {
        StreamingAssetResult result = ReadFile(path);
        if (callback) callback(std::move(result));
    });
}

// Never reports failure: for a refused or missing name the returned path may point at nothing, so
// callers have to check that it exists.
fs::path StreamingAssets::PathOf(const std::string& fileName) {
    if (IsSafeName(fileName)) {
        if (std::optional<fs::path> found = Find(fileName)) return *found;
    }
    return Paths::StreamingAssetsPath() / fileName;
}

} // namespace engine
