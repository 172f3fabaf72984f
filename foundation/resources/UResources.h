// UResources: the one way the game loads resources, scenes and streaming assets by name. A file of the
// matching name in the download folder ("/Update/" under the persistent folder) wins over the copy
// built into the game; beside that it keeps a small on-disk cache of web downloads named by URL hash.
#pragma once

#include "foundation/resources/AssetRequest.h"

#include "engine/render/PixelBuffer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>

namespace VornPlugin::Update {

// Thrown by Load<T> when the path was cached as an object of another type.
class ResourceTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class UResources {
public:
    // The resource at a path without extension ("UI/Atlas/Icon", "Data"), or null. A path cached
    // earlier as another type throws ResourceTypeError.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path);

    // The same for a type known at run time (a template's resource reference); null on a miss.
    static std::shared_ptr<void> Load(const std::string& path, std::type_index type);
    static void LoadAsync(const std::string& path, std::type_index type,
                          std::function<void(std::shared_ptr<void>)> callback);

    // The same on a later frame; concurrent requests for one path share one load and are answered
    // in call order. A cached object is handed over at once, inside the call.
    template <class T>
    static void LoadAsync(const std::string& path, std::function<void(std::shared_ptr<T>)> callback);

    // Opens a downloaded scene bundle of that name if there is one; true when a scene of that name
    // can now be loaded.
    static bool ReqScene(const std::string& sceneName);
    static void ReqSceneAsync(const std::string& sceneName, std::function<void(bool)> callback);

    // Reads a streaming asset ("Config.json", "language.txt"); a downloaded file named like the
    // asset without its extension ("Config") wins. Check `error` on the answer.
    static AssetRequest LoadStreamingAsset(const std::string& path);
    static void LoadStreamingAssetAsync(const std::string& path, std::function<void(const AssetRequest&)> callback);

    // The downloaded file of exactly that name (".patchIndex"), if present.
    static std::optional<std::filesystem::path> ReqFile(const std::string& name);

    // The URL cache: the copy of url kept as dir + hash(url), or url itself when there is none (an
    // http(s) address is fetched and the copy kept, written whole).
    static AssetRequest LoadAsset(const std::string& dir, const std::string& url);
    static void LoadAssetAsync(const std::string& dir, const std::string& url,
                               std::function<void(const AssetRequest&)> callback);
    // A picture through the URL cache: a cached copy that does not decode is removed and the address
    // fetched again. nullopt when no picture could be had.
    static std::optional<engine::PixelBuffer> LoadPictureAsset(const std::string& dir, const std::string& url);
    static void LoadPictureAssetAsync(const std::string& dir, const std::string& url,
                                      std::function<void(std::optional<engine::PixelBuffer>)> callback);
    // Keeps the request's bytes as the cached copy of url (written atomically); true when it is there.
    static bool SaveAsset(const std::string& dir, const std::string& url, const AssetRequest& request);
    static bool RemoveAsset(const std::string& dir, const std::string& url);
};

} // namespace VornPlugin::Update

#include "foundation/resources/UResources.inl"
