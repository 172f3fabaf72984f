// ResManager: the loader behind UResources, a component on its own object that survives scene loads.
// It indexes the download folder once, answers each request from a downloaded file when one matches
// the request's key, and otherwise from the built-in assets.
#pragma once

#include "foundation/resources/AssetBundle.h"
#include "foundation/resources/AssetRequest.h"

#include "engine/core/Behaviour.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {
class WebRequest;
} // namespace engine

namespace VornPlugin::Update {

class ResManager : public engine::Behaviour {
public:
    // The longest a blocking LoadAsset waits for a remote address.
    static constexpr double FETCH_WAIT_SECONDS = 30.0;
    // The longest an asynchronous fetch of a remote address may take before it is given up with
    // the error "TimeOut" (a setting; tests shorten it).
    static inline float FetchTimeoutSeconds = 20.0f;

    static constexpr const char* DOWNLOAD_DIR_NAME = "/Update/";
    static constexpr const char* DIR_SPLIT = "_!_";

    // An object loaded from a downloaded bundle, with the type it was loaded as.
    struct CachedObject {
        std::type_index type = typeid(void);
        std::shared_ptr<void> object;
    };
    using ObjectCallback = std::function<void(const CachedObject&)>;
    using SceneCallback = std::function<void(bool)>;

    // The object Ins() makes when there is no instance.
    static constexpr const char* AUTO_OBJECT_NAME = "ResManager(AUTO)";

    // The instance; made on first use on an object of its own, kept across scene loads.
    static ResManager& Ins();
    // Destroys the instance at once (tests; the next Ins() makes a fresh one that reads the folder again).
    static void DestroyInstance();
    // The persistent data folder followed by "/Update/".
    static std::string FullDownloadDir();

    ResManager() = default;
    ~ResManager() override;

    // The first one made becomes the instance and reads the download folder.
    void Awake() override;
    void OnDestroy() override;
    // Gives up the remote fetches that ran past their time.
    void Update() override;

    // Reads the download folder again and forgets every cache and every waiting callback.
    void ReadDownloadDir();

    CachedObject Load(const std::string& path, std::type_index type);
    // The same, with the reason a downloaded file gave nothing in *why instead of the log (a caller
    // that falls back to the built-in copy says so itself, in one line).
    CachedObject Load(const std::string& path, std::type_index type, std::string* why);
    void LoadAsync(const std::string& path, std::type_index type, ObjectCallback callback);

    bool ReqScene(const std::string& sceneName);
    void ReqSceneAsync(const std::string& sceneName, SceneCallback callback);
    // The scene template text from a prepared downloaded bundle (for the scene loader), if any.
    std::optional<std::string> SceneFromBundle(const std::string& sceneName) const;

    std::string GetUpdatedStreamingAssetPath(const std::string& path) const;
    AssetRequest LoadStreamingAsset(const std::string& path) const;
    void LoadStreamingAssetAsync(const std::string& path, std::function<void(const AssetRequest&)> callback);

    std::optional<std::filesystem::path> ReqFile(const std::string& name) const;

    AssetRequest LoadAsset(const std::string& dir, const std::string& url) const;
    void LoadAssetAsync(const std::string& dir, const std::string& url,
                        std::function<void(const AssetRequest&)> callback);
    bool SaveAsset(const std::string& dir, const std::string& url, const AssetRequest& request);
    bool RemoveAsset(const std::string& dir, const std::string& url);

    // The engine calls this after every scene load: scene bundles are unloaded now (their objects
    // live on) and the caches emptied a frame later.
    void OnSceneLoaded();

    // Logs that an asynchronous caller asked for a path under way as another type.
    static void WarnTypeMismatch(const std::string& path);

    // Whether a name listed in the download folder is a finished download the loader may use: hidden
    // names (but ".patchIndex") and the ".part" and ".tmp" names of downloads under way are not.
    static bool IsUsableDownloadName(const std::string& name);

    // Keys of the download table.
    static std::string ResourceKey(const std::string& path);
    static std::string StreamingAssetKey(const std::string& path);

    std::map<std::string, std::filesystem::path> DownloadedFiles;
    std::map<std::string, CachedObject> CachedObjects;
    std::map<std::string, std::shared_ptr<AssetBundle>> CachedSceneBundles;

    using ObjectQueue = std::deque<ObjectCallback>;
    using SceneQueue = std::deque<SceneCallback>;
    std::map<std::string, std::shared_ptr<ObjectQueue>> AsyncLoadingQueue;
    std::map<std::string, std::shared_ptr<SceneQueue>> AsyncLoadingSceneQueue;

    // Built-in scenes are templates under the resources' "Scenes" folder.
    static constexpr const char* SCENE_FOLDER = "Scenes/";

private:
    static inline ResManager* _ins = nullptr;
    void Detach();
    static std::string BuiltInScene(const std::string& name);
    std::optional<std::filesystem::path> Downloaded(const std::string& key) const;
    CachedObject LoadFromBundleBytes(const std::string& path, std::type_index type, const std::string& bytes,
                                     const char* context, std::string* why = nullptr) const;
    void RecordSceneBundle(const std::string& sceneName, const std::string& bytes);
    bool CanLoadScene(const std::string& sceneName) const;
    void FinishAsync(const std::string& path, const std::shared_ptr<ObjectQueue>& queue, const CachedObject& result);
    void FinishSceneAsync(const std::string& sceneName, const std::shared_ptr<SceneQueue>& queue);

    // A remote fetch under way, and what answers its caller when it runs out of time.
    struct PendingFetch {
        std::shared_ptr<engine::WebRequest> web;
        float deadline = 0.0f;
        std::function<void()> giveUp;
    };
    std::vector<PendingFetch> fetches_;

    // Work posted to later frames holds this weakly, so a dropped manager is never touched.
    std::shared_ptr<ResManager*> self_;
    std::uint64_t sceneLoadedToken_ = 0;
};

} // namespace VornPlugin::Update
