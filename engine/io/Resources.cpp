/*
 * Turns a resource path and a C++ type into a decoded asset by trying the type's loaders against
 * each resource root. One function-local state holds the loader lists and the cache without a
 * lock, which is why calls must stay on one thread. Plain, quiet and deferred loads all end in
 * Find, which goes through cache, path check, loader list and disk in that order. Decoding of
 * bytes already in memory shares RunLoader with Find but leaves the cache alone.
 */
#include "engine/io/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <unordered_map>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct LoaderEntry {
    std::string extension; // with the leading dot
    Resources::UntypedLoader loader;
    std::size_t headBytes = 0; // read only this much of a file; 0: all of it
};

// The cache key pairs type and path, so one path can be held once per asset type. A
// shared_ptr<void> still runs the right destructor, because the deleter was fixed when the loader
// made the object.
struct ResourceState {
    std::unordered_map<std::type_index, std::vector<LoaderEntry>> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
};

// "png" becomes ".png" and ".png" stays. An empty extension stays empty and so matches a file
// named exactly like the resource path.
std::string NormalizeExtension(std::string extension) {
    if (!extension.empty() && extension.front() != '.') extension.insert(extension.begin(), '.');
    return extension;
}

std::string StripByteOrderMark(const std::string& bytes) {
    // The casts matter where char is signed: 0xEF would then compare as -17 and never match.
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF) {
        return bytes.substr(3);
    }
    return bytes;
}

std::string LastElement(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Takes the state as a parameter because State() calls this while its static is still being built;
// calling State() from here would re-enter that initialisation.
void AddLoader(ResourceState& state, std::type_index type, std::vector<std::string> extensions,
               Resources::UntypedLoader loader, std::size_t headBytes) {
    auto& list = state.loaders[type];
    for (std::string& raw : extensions) {
        std::string extension = NormalizeExtension(std::move(raw));
        bool replaced = false;
        for (auto& entry : list) {
            // A replaced entry keeps its place in the list, so replacing a loader doesn't change
            // the search order.
            if (entry.extension == extension) {
                entry.loader = loader;
                entry.headBytes = headBytes;
                replaced = true;
            }
        }
        if (!replaced) list.push_back({extension, loader, headBytes});
    }
}

// The first `count` bytes of the file (fewer when it is shorter); nullopt, logged, when it cannot be read.
std::optional<std::string> ReadHead(const fs::path& file, std::size_t count) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(count, '\0');
    if (in) in.read(bytes.data(), static_cast<std::streamsize>(count));
    // Reading past the end sets eof as well as fail, so a short file passes: 10 bytes with a count
    // of 64 ends as a 10-byte string. A file that did not open has fail without eof and is
    // reported.
    if (!in && !in.eof()) {
        Log::Warning("Resources: cannot read " + file.string());
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Built on first use, so registration works however early it runs, and the text loader is in place
// before other loaders are added. With Data.txt and Data.json in the same root, a TextAsset comes
// from Data.txt.
ResourceState& State() {
    static ResourceState state = [] {
        ResourceState initial;
        AddLoader(
            initial, typeid(TextAsset), {".txt", ".json", ".bytes"},
            [](const std::string& path, const std::string& bytes) -> std::shared_ptr<void> {
                return std::make_shared<TextAsset>(TextAsset{LastElement(path), StripByteOrderMark(bytes)});
            },
            0);
        return initial;
    }();
    return state;
}

std::string TypeName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled != nullptr) ? demangled : type.name();
    // __cxa_demangle allocates its result with malloc, so it is released with free; null is fine
    // there.
    std::free(demangled);
    return name;
}

// Resource paths are relative and stay inside the resource folders.
bool IsSafeResourcePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    // Compares whole path elements: "a/../b" is refused, while "a..b" passes.
    for (const auto& element : fs::path(path)) {
        if (element == "..") return false;
    }
    return true;
}

// Returns a copy, so a loader that registers further loaders while it runs cannot invalidate the
// list a caller is looping over.
std::vector<LoaderEntry> LoadersOf(std::type_index type) {
    auto& loaders = State().loaders;
    auto it = loaders.find(type);
    return it == loaders.end() ? std::vector<LoaderEntry>{} : it->second;
}

std::shared_ptr<void> RunLoader(const LoaderEntry& entry, std::type_index type, const std::string& path,
                                const std::string& bytes, const std::string& source) {
    std::shared_ptr<void> asset;
    try {
        asset = entry.loader(path, bytes);
    } catch (const std::exception& e) {
        Log::Warning("Resources: cannot decode " + source + " as " + TypeName(type) + ": " + e.what());
        // Returning here keeps a throwing loader to one warning; the check below covers a loader
        // that returned null.
        return nullptr;
    }
    if (!asset) Log::Warning("Resources: cannot decode " + source + " as " + TypeName(type));
    return asset;
}

} // namespace

// Assets already cached stay as the earlier loader made them until UnloadAll.
void Resources::RegisterUntyped(std::type_index type, std::vector<std::string> extensions, UntypedLoader loader,
                                std::size_t headBytes) {
    AddLoader(State(), type, std::move(extensions), std::move(loader), headBytes);
}

// Uses the caller's extensions, not the registered ones, and logs nothing on a miss. Every
// extension is tried in one root before the next root is looked at.
std::optional<fs::path> Resources::ResolveFile(const std::string& path, const std::vector<std::string>& extensions) {
    if (!IsSafeResourcePath(path)) return std::nullopt;
    for (const fs::path& root : Paths::ResourceRoots()) {
        for (const std::string& extension : extensions) {
            fs::path candidate = root / (path + NormalizeExtension(extension));
            if (File::Exists(candidate)) return candidate;
        }
    }
    return std::nullopt;
}

std::vector<std::string> Resources::ExtensionsOf(std::type_index type) {
    std::vector<std::string> extensions;
    for (const auto& entry : LoadersOf(type)) extensions.push_back(entry.extension);
    return extensions;
}

bool Resources::HasLoader(std::type_index type) { return !LoadersOf(type).empty(); }

void Resources::UnloadAll() {
    // Moved out first: an asset's destructor may itself reach back into Resources.
    auto dropped = std::move(State().cache);
    // A moved-from map has unspecified contents, so it is emptied explicitly before any destructor
    // runs. What a destructor loads during the next line goes into this new cache and stays.
    State().cache.clear();
    dropped.clear();
}

std::shared_ptr<void> Resources::LoadUntyped(const std::string& path, std::type_index type) {
    return Find(path, type, false);
}

std::shared_ptr<void> Resources::TryLoadUntyped(const std::string& path, std::type_index type) {
    return Find(path, type, true);
}

std::shared_ptr<void> Resources::Find(const std::string& path, std::type_index type, bool quiet) {
    auto key = std::make_pair(type, path);
    // A hit skips the path check, since only paths that passed it are ever stored. Misses are not
    // stored, so each repeat searches the disk again.
    if (auto it = State().cache.find(key); it != State().cache.end()) return it->second;

    if (!IsSafeResourcePath(path)) {
        Log::Warning("Resources: refused resource path \"" + path + "\"");
        return nullptr;
    }
    std::vector<LoaderEntry> entries = LoadersOf(type);
    if (entries.empty()) {
        Log::Warning("Resources: no loader for " + TypeName(type) + " (\"" + path + "\")");
        return nullptr;
    }
    for (const fs::path& root : Paths::ResourceRoots()) {
        for (const LoaderEntry& entry : entries) {
            fs::path file = root / (path + entry.extension);
            if (!File::Exists(file)) continue;
            std::optional<std::string> bytes =
                entry.headBytes > 0 ? ReadHead(file, entry.headBytes) : File::ReadAll(file);
            // The first existing file decides the result: if it cannot be read or decoded, later
            // extensions and roots are not tried.
            if (!bytes) return nullptr; // logged why
            std::shared_ptr<void> asset = RunLoader(entry, type, path, *bytes, file.string());
            if (asset) State().cache[key] = asset;
            return asset;
        }
    }
    if (!quiet) Log::Warning("Resources: no " + TypeName(type) + " at \"" + path + "\"");
    return nullptr;
}

void Resources::LoadAsyncUntyped(const std::string& path, std::type_index type,
                                 std::function<void(std::shared_ptr<void>)> callback) {
    // Path and type are captured by value because the task outlives this call. The cache is
    // consulted when the task runs, not when it is posted.
    MainThreadQueue::Post([path, type, callback = std::move(callback)] {
        std::shared_ptr<void> asset = LoadUntyped(path, type);
        if (callback) callback(std::move(asset));
    });
}

// Opens no file: the path only goes to the loader and the messages, and an entry's headBytes is
// ignored.
std::shared_ptr<void> Resources::DecodeUntyped(std::type_index type, const std::string& path,
                                               const std::string& extension, const std::string& bytes) {
    std::string wanted = NormalizeExtension(extension);
    for (const LoaderEntry& entry : LoadersOf(type)) {
        if (entry.extension == wanted) return RunLoader(entry, type, path, bytes, "\"" + path + wanted + "\"");
    }
    Log::Warning("Resources: no loader for " + TypeName(type) + " files of type \"" + wanted + "\" (\"" + path + "\")");
    return nullptr;
}

} // namespace engine
