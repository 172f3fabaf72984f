/*
 * Works out the folders for assets and for the player's data from one shared state behind a mutex,
 * together with the environment. Asset queries copy the root list under the lock and extend the
 * copy, so callers hold no reference into the shared state. The data folder is worked out again on
 * each request: the override if one is set, otherwise XDG_DATA_HOME, the home folder or the
 * working folder, in that order.
 */
#include "engine/io/Paths.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

#include <pwd.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* GAME_FOLDER_NAME = "tripletiles";

// With neither macro defined the list is empty, and StreamingAssetsPath then answers a bare
// relative "StreamingAssets".
std::vector<fs::path> BuiltInAssetRoots() {
    std::vector<fs::path> roots;
#ifdef GAME_SOURCE_ASSETS
    roots.emplace_back(GAME_SOURCE_ASSETS);
#endif
#ifdef GAME_BUILD_ASSETS
    roots.emplace_back(GAME_BUILD_ASSETS);
#endif
    return roots;
}

// The mutex guards the other fields and is not recursive, so code that holds it must not call a
// Paths method that locks it again.
struct PathState {
    std::mutex mutex;
    std::vector<fs::path> assetRoots = BuiltInAssetRoots();
    fs::path persistentOverride;
    std::set<fs::path> reportedFailures;
};

PathState& State() {
    static PathState state;
    return state;
}

fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return fs::path(home);
    // No usable HOME (a service account, a stripped environment): ask the user database.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when it has no fixed size, hence the fallback. The buffer holds the
    // strings that entry points to, so pw_dir must be copied into a path before the buffer goes
    // away.
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return fs::path(found->pw_dir);
    }
    // An empty path means no absolute home was found; DefaultPersistentDataPath then uses the
    // working folder.
    return {};
}

} // namespace

void Paths::SetAssetRoots(std::vector<fs::path> roots) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().assetRoots = std::move(roots);
}

std::vector<fs::path> Paths::AssetRoots() {
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().assetRoots;
}

void Paths::ResetAssetRoots() { SetAssetRoots(BuiltInAssetRoots()); }

std::vector<fs::path> Paths::ResourceRoots() {
    std::vector<fs::path> roots = AssetRoots();
    for (auto& root : roots) root /= "Resources";
    return roots;
}

std::vector<fs::path> Paths::StreamingAssetsPaths() {
    std::vector<fs::path> roots = AssetRoots();
    for (auto& root : roots) root /= "StreamingAssets";
    return roots;
}

fs::path Paths::StreamingAssetsPath() {
    std::vector<fs::path> roots = StreamingAssetsPaths();
    return roots.empty() ? fs::path("StreamingAssets") : roots.front();
}

fs::path Paths::DefaultPersistentDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return fs::path(xdg) / GAME_FOLDER_NAME;
    }
    fs::path home = HomeFolder();
    if (home.empty()) return fs::current_path() / GAME_FOLDER_NAME;
    return home / ".local" / "share" / GAME_FOLDER_NAME;
}

fs::path Paths::PersistentDataPath() {
    fs::path path;
    {
        // Locked just for the copy: the folder creation below runs without the lock, and the error
        // branch can take it again without deadlocking.
        std::lock_guard<std::mutex> lock(State().mutex);
        path = State().persistentOverride;
    }
    if (path.empty()) path = DefaultPersistentDataPath();
    std::error_code ec;
    if (!fs::is_directory(path, ec)) {
        fs::create_directories(path, ec);
        if (ec) {
            std::lock_guard<std::mutex> lock(State().mutex);
            // insert answers true in second for a path not yet in the set. Entries are never
            // erased, so a folder that fails again later stays silent.
            if (State().reportedFailures.insert(path).second) {
                Log::Error("Paths: cannot create the data folder " + path.string() + ": " + ec.message());
            }
        }
    }
    return path;
}

void Paths::SetPersistentDataPath(fs::path path) {
    // Kept absolute so that a later change of the working folder cannot move the player's data.
    std::error_code ec;
    if (!path.empty() && path.is_relative()) {
        fs::path absolute = fs::absolute(path, ec);
        // If the absolute form cannot be computed, the relative path is stored as given.
        if (!ec) path = std::move(absolute);
    }
    std::lock_guard<std::mutex> lock(State().mutex);
    State().persistentOverride = std::move(path);
}

} // namespace engine
