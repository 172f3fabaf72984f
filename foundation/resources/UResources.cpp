#include "foundation/resources/UResources.h"

#include "foundation/resources/ResManager.h"

#include "engine/core/Log.h"

namespace VornPlugin::Update {

std::shared_ptr<void> UResources::Load(const std::string& path, std::type_index type) {
    auto found = ResManager::Ins().Load(path, type);
    if (found.object && found.type != type)
        throw ResourceTypeError("resource \"" + path + "\" was loaded as another type");
    return found.object;
}

void UResources::LoadAsync(const std::string& path, std::type_index type,
                           std::function<void(std::shared_ptr<void>)> callback) {
    ResManager::Ins().LoadAsync(path, type,
                                [path, type, callback = std::move(callback)](const ResManager::CachedObject& found) {
                                    if (!callback) return;
                                    if (found.object && found.type != type) {
                                        ResManager::WarnTypeMismatch(path);
                                        callback(nullptr);
                                        return;
                                    }
                                    callback(found.object);
                                });
}

bool UResources::ReqScene(const std::string& sceneName) { return ResManager::Ins().ReqScene(sceneName); }

void UResources::ReqSceneAsync(const std::string& sceneName, std::function<void(bool)> callback) {
    ResManager::Ins().ReqSceneAsync(sceneName, std::move(callback));
}

AssetRequest UResources::LoadStreamingAsset(const std::string& path) {
    return ResManager::Ins().LoadStreamingAsset(path);
}

void UResources::LoadStreamingAssetAsync(const std::string& path, std::function<void(const AssetRequest&)> callback) {
    ResManager::Ins().LoadStreamingAssetAsync(path, std::move(callback));
}

std::optional<std::filesystem::path> UResources::ReqFile(const std::string& name) {
    return ResManager::Ins().ReqFile(name);
}

AssetRequest UResources::LoadAsset(const std::string& dir, const std::string& url) {
    return ResManager::Ins().LoadAsset(dir, url);
}

void UResources::LoadAssetAsync(const std::string& dir, const std::string& url,
                                std::function<void(const AssetRequest&)> callback) {
    ResManager::Ins().LoadAssetAsync(dir, url, std::move(callback));
}

namespace {
// The picture of a finished request; a cached copy that does not decode is removed so the next load
// fetches it again.
std::optional<engine::PixelBuffer> Picture(const std::string& dir, const std::string& url, const AssetRequest& req,
                                           bool* brokenCopy) {
    *brokenCopy = false;
    if (!req.IsOk()) return std::nullopt;
    auto picture = engine::PixelBuffer::Decode(req.bytes, url);
    if (!picture && req.url.rfind("file://", 0) == 0 && req.url != url) {
        engine::Log::Warning("LoadPictureAsset: the cached copy of " + url + " does not decode; fetching it again");
        UResources::RemoveAsset(dir, url);
        *brokenCopy = true;
    }
    return picture;
}
} // namespace

std::optional<engine::PixelBuffer> UResources::LoadPictureAsset(const std::string& dir, const std::string& url) {
    bool broken = false;
    auto picture = Picture(dir, url, LoadAsset(dir, url), &broken);
    if (broken) picture = Picture(dir, url, LoadAsset(dir, url), &broken);
    return picture;
}

void UResources::LoadPictureAssetAsync(const std::string& dir, const std::string& url,
                                       std::function<void(std::optional<engine::PixelBuffer>)> callback) {
    LoadAssetAsync(dir, url, [dir, url, callback = std::move(callback)](const AssetRequest& req) {
        bool broken = false;
        auto picture = Picture(dir, url, req, &broken);
        if (!broken) {
            if (callback) callback(std::move(picture));
            return;
        }
        LoadAssetAsync(dir, url, [dir, url, callback](const AssetRequest& again) {
            bool stillBroken = false;
            if (callback) callback(Picture(dir, url, again, &stillBroken));
        });
    });
}

bool UResources::SaveAsset(const std::string& dir, const std::string& url, const AssetRequest& request) {
    return ResManager::Ins().SaveAsset(dir, url, request);
}

bool UResources::RemoveAsset(const std::string& dir, const std::string& url) {
    return ResManager::Ins().RemoveAsset(dir, url);
}

} // namespace VornPlugin::Update
