/*
 * Tries each request under the current language's prefix first, then under the plain path. An
 * empty prefix skips the first try. For streaming assets the error text of the first read decides
 * whether the second is made; for files it is an empty optional.
 */
#include "foundation/localization/LResources.h"

namespace VornPlugin {

using Update::ResManager;
using Update::UResources;

// The two map lookups come before the file search and ignore type, so a true result does not
// promise that a load as T succeeds.
bool LResources::MayExist(const std::string& path, std::type_index type) {
    ResManager& manager = ResManager::Ins();
    if (manager.CachedObjects.count(path) > 0) return true;
    if (manager.DownloadedFiles.count(ResManager::ResourceKey(path)) > 0) return true;
    return engine::Resources::ResolveFile(path, engine::Resources::ExtensionsOf(type)).has_value();
}

LResources::AssetRequest LResources::LoadStreamingAsset(const std::string& path) {
    const std::string& prefix = Localization::CurrentPath();
    if (!prefix.empty()) {
        AssetRequest read = UResources::LoadStreamingAsset(prefix + path);
        if (read.error.empty()) return read;
    }
    return UResources::LoadStreamingAsset(path);
}

void LResources::LoadStreamingAssetAsync(const std::string& path, std::function<void(const AssetRequest&)> onDone) {
    const std::string& prefix = Localization::CurrentPath();
    if (prefix.empty()) {
        UResources::LoadStreamingAssetAsync(path, std::move(onDone));
        return;
    }
    // The callback keeps its own copy of path, since the caller's string may be gone by then. It
    // is mutable so that the fallback can move onDone onward.
    UResources::LoadStreamingAssetAsync(prefix + path,
                                        [path, onDone = std::move(onDone)](const AssetRequest& read) mutable {
                                            if (read.error.empty()) {
                                                if (onDone) onDone(read);
                                                return;
                                            }
                                            UResources::LoadStreamingAssetAsync(path, std::move(onDone));
                                        });
}

std::optional<std::filesystem::path> LResources::ReqFile(const std::string& path) {
    const std::string& prefix = Localization::CurrentPath();
    if (!prefix.empty()) {
        if (auto file = UResources::ReqFile(prefix + path)) return file;
    }
    return UResources::ReqFile(path);
}

} // namespace VornPlugin
