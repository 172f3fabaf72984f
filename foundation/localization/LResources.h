// LResources: loads resources language-first. Each call looks under the current language's folder
// ("zh/UI/Menu/ShopDialog") and falls back to the plain path ("UI/Menu/ShopDialog"); the loader
// underneath is UResources, so downloaded files win in both places.
#pragma once

#include "engine/io/Resources.h"
#include "foundation/localization/Localization.h"
#include "foundation/resources/ResManager.h"
#include "foundation/resources/UResources.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

namespace VornPlugin {

class LResources {
public:
    using AssetRequest = Update::AssetRequest;

    // The resource in the language folder, else at the plain path, else null.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        const std::string& prefix = Localization::CurrentPath();
        if (!prefix.empty() && MayExist(prefix + path, typeid(T))) {
            if (auto found = Update::UResources::Load<T>(prefix + path)) return found;
        }
        return Update::UResources::Load<T>(path);
    }

    // The same on a later frame; onDone gets the language folder's resource, or whatever the plain
    // path gives (null when neither has it).
    template <class T>
    static void LoadAsync(const std::string& path, std::function<void(std::shared_ptr<T>)> onDone) {
        const std::string& prefix = Localization::CurrentPath();
        if (prefix.empty() || !MayExist(prefix + path, typeid(T))) {
            Update::UResources::LoadAsync<T>(path, std::move(onDone));
            return;
        }
        Update::UResources::LoadAsync<T>(prefix + path,
                                         [path, onDone = std::move(onDone)](std::shared_ptr<T> found) mutable {
                                             if (found) {
                                                 if (onDone) onDone(std::move(found));
                                                 return;
                                             }
                                             Update::UResources::LoadAsync<T>(path, std::move(onDone));
                                         });
    }

    // The streaming asset in the language folder; when that read fails, the plain path's read,
    // whatever it holds (check its error).
    static AssetRequest LoadStreamingAsset(const std::string& path);
    // The same on a later frame.
    static void LoadStreamingAssetAsync(const std::string& path, std::function<void(const AssetRequest&)> onDone);

    // The downloaded file for the language path, else for the plain path.
    static std::optional<std::filesystem::path> ReqFile(const std::string& path);

    // False when no loader could answer the path: nothing cached, downloaded or built in under it.
    // Most resources have no copy in a language folder, and asking for one anyway would log a
    // miss for every screen the game opens.
    static bool MayExist(const std::string& path, std::type_index type);
};

} // namespace VornPlugin
