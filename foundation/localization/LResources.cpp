#include "foundation/localization/LResources.h"

namespace VornPlugin {

using Update::UResources;

LResources::AssetRequest LResources::LoadStreamingAsset(const std::string& path) {
    const std::string& prefix = Localization::CurrentPath();
    if (!prefix.empty()) {
        AssetRequest read = UResources::LoadStreamingAsset(prefix + path);
        if (read.error.empty()) return read;
    }
    return UResources::LoadStreamingAsset(path);
}

void LResources::LoadStreamingAssetAsync(const std::string& path,
                                         std::function<void(const AssetRequest&)> onDone) {
    const std::string& prefix = Localization::CurrentPath();
    if (prefix.empty()) {
        UResources::LoadStreamingAssetAsync(path, std::move(onDone));
        return;
    }
    UResources::LoadStreamingAssetAsync(
        prefix + path, [path, onDone = std::move(onDone)](const AssetRequest& read) mutable {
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
