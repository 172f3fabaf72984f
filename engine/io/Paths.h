// Paths: where the game finds its assets (resource and streaming-asset folders) and where it keeps
// the player's data (the persistent data folder).
#pragma once

#include <filesystem>
#include <vector>

namespace engine {

class Paths {
public:
    // Asset roots in search order. Default: the checked-in assets, then the ones the build generates.
    static void SetAssetRoots(std::vector<std::filesystem::path> roots);
    static std::vector<std::filesystem::path> AssetRoots();
    // Back to the built-in roots (tests that changed them).
    static void ResetAssetRoots();

    // Each asset root followed by "Resources", in search order.
    static std::vector<std::filesystem::path> ResourceRoots();
    // Each asset root followed by "StreamingAssets", in search order.
    static std::vector<std::filesystem::path> StreamingAssetsPaths();
    // The first root's streaming-assets folder (the platform's "streaming assets folder").
    static std::filesystem::path StreamingAssetsPath();

    // The folder for the player's data; created when asked for if it is missing (a failure to
    // create it is logged once per folder and the path is returned all the same).
    // Default: $XDG_DATA_HOME/tripletiles (an absolute XDG_DATA_HOME only), else
    // ~/.local/share/tripletiles.
    static std::filesystem::path PersistentDataPath();
    // Overrides the folder (--data-dir, tests). An empty path goes back to the default.
    static void SetPersistentDataPath(std::filesystem::path path);
    // The default folder as computed from the environment, without creating it.
    static std::filesystem::path DefaultPersistentDataPath();
};

} // namespace engine
