// AssetBundle: a downloaded bundle of named assets (a zip archive). Opened from bytes; every entry is
// read into memory at once, so the bundle can be unloaded while the objects made from it live on.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VornPlugin::Update {

// How much a bundle may hold once inflated. The sizes an archive declares are checked before anything
// is inflated, and inflating stops at the limit whatever the archive says.
struct BundleLimits {
    std::uint64_t maxAssetBytes = 64ull << 20;
    std::uint64_t maxBundleBytes = 256ull << 20;
};

class AssetBundle {
public:
    // The limits every bundle opened from now on is held to; tests lower them and put them back.
    static BundleLimits& Limits();

    // Entries with this extension are scene templates.
    static constexpr const char* SCENE_EXTENSION = ".scene";

    // The bundle held in bytes, or null (with the reason in *error) when they are not a readable archive
    // or hold more than the limits allow.
    static std::shared_ptr<AssetBundle> LoadFromMemory(const std::string& bytes, std::string* error = nullptr);

    // Every entry name, folders included ("UI/Atlas/Icon.json"), in archive order.
    const std::vector<std::string>& GetAllAssetNames() const { return names_; }
    // The entry of exactly that name.
    std::optional<std::string> ReadEntry(const std::string& entryName) const;

    // The entry that holds the asset `assetName`: its file name without the last extension equals
    // the name and its extension is one of `extensions` (any extension when the list is empty).
    // Gives the entry's name, or nothing.
    std::optional<std::string> FindAsset(const std::string& assetName,
                                         const std::vector<std::string>& extensions) const;

    // The entry names of the scenes in the bundle.
    std::vector<std::string> GetAllScenePaths() const;

    // Drops the bundle's bytes; objects already made from it are not touched.
    void Unload();
    bool IsUnloaded() const { return unloaded_; }

    // File name of an entry without folder and without its last extension ("a/b/Menu.scene" -> "Menu").
    static std::string StemOf(const std::string& entryName);

private:
    std::vector<std::string> names_;
    std::map<std::string, std::string> entries_;
    bool unloaded_ = false;
};

} // namespace VornPlugin::Update
