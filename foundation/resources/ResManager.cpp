/*
 * Finds assets, scenes, streaming files and web files, preferring downloaded or cached copies.
 * ReadDownloadDir fills DownloadedFiles, which the loaders consult by key. Asynchronous loads of
 * one path or scene share a queue of callbacks that a Finish method answers together. A requested
 * scene leaves its bundle in CachedSceneBundles, where the scene source installed by Awake reads
 * it until a loaded scene clears it. Web fetches are written to the URL cache, and Update enforces
 * the deadlines of the asynchronous ones. Work deferred through Later holds only a weak pointer to
 * self_, which Detach resets.
 */
#include "foundation/resources/ResManager.h"

#include "foundation/resources/UrlCache.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/io/StreamingAssets.h"
#include "engine/net/WebRequest.h"

#include <utility>

namespace VornPlugin::Update {

namespace {

// "UI/Atlas/Icon" gives "Icon"; a path ending in a slash gives an empty name.
std::string LastElement(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

AssetRequest FromResult(std::string url, engine::StreamingAssetResult result) {
    AssetRequest req;
    req.url = std::move(url);
    req.error = std::move(result.error);
    req.text = std::move(result.text);
    req.bytes = std::move(result.bytes);
    return req;
}

// The bytes of a downloaded bundle file; nothing (with the reason) when it cannot be read or is
// larger than any bundle within the limits could be, so that such a file is never read into memory.
std::optional<std::string> ReadBundleFile(const std::filesystem::path& file, std::string& why) {
    const std::uint64_t limit = AssetBundle::Limits().maxBundleBytes;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // Stored entries and the archive's own records add a little to what the entries hold.
    if (!ec && size > limit + limit / 8 + 64 * 1024) {
        why = "file " + file.filename().string() + " holds " + std::to_string(size) + " bytes, more than a bundle may";
        return std::nullopt;
    }
    auto bytes = engine::File::ReadAll(file);
    if (!bytes) why = "file " + file.filename().string() + " cannot be read";
    return bytes;
}

// Runs `work` on a later frame unless the manager is gone by then.
void Later(const std::shared_ptr<ResManager*>& self, std::function<void(ResManager&)> work) {
    // The posted job holds a weak pointer, so it neither keeps the manager's token alive nor
    // touches a destroyed manager. Work dropped this way answers no callback.
    std::weak_ptr<ResManager*> weak = self;
    engine::MainThreadQueue::Post([weak, work = std::move(work)] {
        if (auto alive = weak.lock()) work(**alive);
    });
}

} // namespace

// Creates the manager on first use, and again after DestroyInstance. The object outlives scene
// changes, so downloads and caches are shared by all scenes.
ResManager& ResManager::Ins() {
    if (_ins == nullptr) {
        auto* object = engine::GameObject::Create(AUTO_OBJECT_NAME);
        engine::Object::DontDestroyOnLoad(object);
        // A new root is active, so Awake runs inside AddComponent and makes it the instance.
        object->AddComponent<ResManager>();
    }
    return *_ins;
}

void ResManager::DestroyInstance() {
    if (_ins != nullptr) engine::Object::DestroyImmediate(_ins->gameObject());
    _ins = nullptr;
}

std::string ResManager::FullDownloadDir() {
    // Trailing slashes go first. The folder constant is then appended as it is, so any separator
    // between the two has to come from that constant.
    std::string root = engine::Paths::PersistentDataPath().string();
    while (!root.empty() && root.back() == '/') root.pop_back();
    return root + DOWNLOAD_DIR_NAME;
}

void ResManager::Awake() {
    _ins = this;
    // The token has to exist before the listener and the scene source below are installed, since
    // both reach the manager through it.
    self_ = std::make_shared<ResManager*>(this);
    ReadDownloadDir();
    std::weak_ptr<ResManager*> weak = self_;
    sceneLoadedToken_ = engine::SceneManager::AddSceneLoadedListener([weak](const engine::Scene&) {
        if (auto alive = weak.lock()) (*alive)->OnSceneLoaded();
    });
    // A scene prepared from a downloaded bundle is built from the bundle's copy.
    engine::SceneManager::SetSceneSource([weak](const std::string& name) -> std::string {
        // Three cases end at the built-in scene: the manager is gone, no bundle is recorded for
        // the name, or the bundle no longer lists the scene.
        if (auto alive = weak.lock()) {
            if (auto text = (*alive)->SceneFromBundle(name)) return *text;
        }
        return BuiltInScene(name);
    });
}

void ResManager::OnDestroy() { Detach(); }

ResManager::~ResManager() { Detach(); }

// Runs from OnDestroy and again from the destructor. The empty self_ turns the second run, or a
// run without an Awake before it, into a no-op.
void ResManager::Detach() {
    if (!self_) return;
    // Work already posted for later frames finds nothing to run on.
    self_.reset();
    engine::SceneManager::RemoveSceneLoadedListener(sceneLoadedToken_);
    // Only the current instance gives the scene source back; if another manager has taken over
    // since, its source and _ins stay as they are.
    if (_ins == this) {
        engine::SceneManager::SetSceneSource(&BuiltInScene);
        _ins = nullptr;
    }
}

// A missing scene gives an empty string, not an error.
std::string ResManager::BuiltInScene(const std::string& name) {
    auto asset = engine::Resources::Load<engine::TextAsset>(SCENE_FOLDER + name);
    return asset ? asset->text : std::string();
}

// Downloaded files lie in one flat folder, so each '/' of a resource path is replaced by DIR_SPLIT
// to form the file name that is looked up.
std::string ResManager::ResourceKey(const std::string& path) {
    std::string key;
    key.reserve(path.size() + 8);
    for (char c : path) {
        if (c == '/')
            key += DIR_SPLIT;
        else
            key += c;
    }
    return key;
}

std::string ResManager::StreamingAssetKey(const std::string& path) {
    // The folder goes, then the last extension: "sub/Config.json" and "Config.txt" both give "Config".
    return AssetBundle::StemOf(path);
}

void ResManager::WarnTypeMismatch(const std::string& path) {
    engine::Log::Warning("LoadAsync: resource \"" + path + "\" is being loaded as another type");
}

// Starts over from what is on disk. The caches must go too, or objects and scenes from earlier
// files would hide the new ones. Loads still under way lose their queue here, so their callbacks
// are not called.
void ResManager::ReadDownloadDir() {
    DownloadedFiles.clear();
    CachedObjects.clear();
    CachedSceneBundles.clear();
    AsyncLoadingQueue.clear();
    AsyncLoadingSceneQueue.clear();
    const std::filesystem::path dir = FullDownloadDir();
    if (!engine::File::DirectoryExists(dir)) {
        engine::File::CreateDirectories(dir);
        return;
    }
    for (const auto& name : engine::File::ListFiles(dir)) {
        // Only plain files: a link could point anywhere on the device.
        std::error_code ec;
        // When the status cannot be read, the type is not regular and the name is skipped; the
        // error code only keeps the call from throwing.
        if (!IsUsableDownloadName(name) ||
            !std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / name, ec)))
            continue;
        DownloadedFiles[name] = dir / name;
    }
}

// Accepts "Menu" and ".patchIndex" but refuses "Menu.part", "Menu.tmp" and other names starting
// with a dot. The empty name is refused first, which makes reading name[0] valid.
bool ResManager::IsUsableDownloadName(const std::string& name) {
    auto endsWith = [&name](std::string_view tail) {
        return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (name.empty() || endsWith(".part") || endsWith(".tmp")) return false;
    return name[0] != '.' || name == ".patchIndex";
}

std::optional<std::filesystem::path> ResManager::Downloaded(const std::string& key) const {
    auto it = DownloadedFiles.find(key);
    if (it == DownloadedFiles.end()) return std::nullopt;
    return it->second;
}

// Opens the bundle, finds the asset by the last element of the path and decodes it as `type`. An
// empty result means failure. With `why` given, the reason goes there for the caller to report;
// without it, a bad bundle or a missing asset is logged under `context`.
ResManager::CachedObject ResManager::LoadFromBundleBytes(const std::string& path, std::type_index type,
                                                         const std::string& bytes, const char* context,
                                                         std::string* why) const {
    auto report = [&](const std::string& reason) {
        if (why != nullptr)
            *why = reason;
        else
            engine::Log::Warning(std::string(context) + ": downloaded " + reason);
    };
    std::string error;
    auto bundle = AssetBundle::LoadFromMemory(bytes, &error);
    if (!bundle) {
        report("file for \"" + path + "\" is not a bundle (" + error + ")");
        return {};
    }
    const std::string assetName = LastElement(path);
    CachedObject result;
    // The extensions known for the type narrow the search, so an image and a text of the same stem
    // can share one bundle.
    if (auto entry = bundle->FindAsset(assetName, engine::Resources::ExtensionsOf(type))) {
        const auto dot = entry->find_last_of('.');
        const std::string ext = dot == std::string::npos ? std::string() : entry->substr(dot);
        auto content = bundle->ReadEntry(*entry);
        auto object = content ? engine::Resources::DecodeUntyped(type, path, ext, *content) : nullptr;
        if (object)
            result = CachedObject{type, std::move(object)};
        else if (why != nullptr)
            *why = "bundle for \"" + path + "\" holds an asset \"" + assetName + "\" that does not decode";
    } else {
        report("bundle for \"" + path + "\" has no asset \"" + assetName + "\"");
    }
    // The decoded object no longer needs the bundle, so its bytes are dropped before returning.
    bundle->Unload();
    return result;
}

ResManager::CachedObject ResManager::Load(const std::string& path, std::type_index type) {
    return Load(path, type, nullptr);
}

ResManager::CachedObject ResManager::Load(const std::string& path, std::type_index type, std::string* why) {
    // The cache is keyed by path alone, so the object found may have been loaded as another type;
    // the type recorded in CachedObject tells the caller which.
    if (auto it = CachedObjects.find(path); it != CachedObjects.end()) return it->second;
    auto file = Downloaded(ResourceKey(path));
    if (!file) {
        // Built-in resources are not put into CachedObjects here; only assets from downloaded
        // bundles are.
        auto object = engine::Resources::LoadUntyped(path, type);
        if (!object) return {};
        return CachedObject{type, std::move(object)};
    }
    std::string reason;
    auto bytes = ReadBundleFile(*file, reason);
    if (!bytes) {
        if (why != nullptr)
            *why = reason;
        else
            engine::Log::Warning("Load: downloaded " + reason);
        return {};
    }
    // A downloaded bundle replaces the built-in resource outright: a bundle without the asset means
    // the patch removed it, so the built-in copy is not tried.
    auto result = LoadFromBundleBytes(path, type, *bytes, "Load", why);
    // Failures are not cached, so the next call reads the file again.
    if (result.object) CachedObjects[path] = result;
    return result;
}

// Answers at once from the cache, before returning. Otherwise the first request for a path starts
// the load, and later ones only join its queue, so the file is read and decoded once for all of
// them.
void ResManager::LoadAsync(const std::string& path, std::type_index type, ObjectCallback callback) {
    if (auto it = CachedObjects.find(path); it != CachedObjects.end()) {
        if (callback) callback(it->second);
        return;
    }
    if (auto it = AsyncLoadingQueue.find(path); it != AsyncLoadingQueue.end()) {
        it->second->push_back(std::move(callback));
        return;
    }
    auto queue = std::make_shared<ObjectQueue>();
    queue->push_back(std::move(callback));
    // Entered before the load starts, because FinishAsync answers only a queue it finds under this
    // path.
    AsyncLoadingQueue[path] = queue;

    auto file = Downloaded(ResourceKey(path));
    if (!file) {
        std::weak_ptr<ResManager*> weak = self_;
        // The lambda holds the queue itself, so FinishAsync can tell this load from a newer one
        // for the same path. A null object still answers the callbacks, with an empty result.
        engine::Resources::LoadAsyncUntyped(path, type, [weak, path, type, queue](std::shared_ptr<void> object) {
            auto alive = weak.lock();
            if (!alive) return;
            CachedObject result;
            if (object) result = CachedObject{type, std::move(object)};
            (*alive)->FinishAsync(path, queue, result);
        });
        return;
    }
    // The bytes are read now; opening the bundle and decoding the asset each take a frame, as the
    // engine's asynchronous bundle loads do.
    std::string reason;
    auto bytes = ReadBundleFile(*file, reason);
    if (!bytes) engine::Log::Warning("LoadAsync: downloaded " + reason);
    // An empty string stands for a failed read. The load still goes through both frames, so
    // callers get their empty result later and not inside this call.
    auto shared = std::make_shared<std::string>(bytes ? std::move(*bytes) : std::string());
    Later(self_, [path, type, queue, shared](ResManager& self) {
        Later(self.self_, [path, type, queue, shared](ResManager& self) {
            CachedObject result;
            if (!shared->empty()) result = self.LoadFromBundleBytes(path, type, *shared, "LoadAsync");
            // Nothing is cached once no load is queued for the path, and an object that Load
            // cached in the meantime is kept.
            if (result.object && self.AsyncLoadingQueue.count(path) != 0 && self.CachedObjects.count(path) == 0)
                self.CachedObjects[path] = result;
            self.FinishAsync(path, queue, result);
        });
    });
}

void ResManager::FinishAsync(const std::string& path, const std::shared_ptr<ObjectQueue>& queue,
                             const CachedObject& result) {
    auto it = AsyncLoadingQueue.find(path);
    // A queue dropped by ReadDownloadDir (or replaced by a newer load) is not answered.
    if (it == AsyncLoadingQueue.end() || it->second != queue) return;
    // Removed before the callbacks run: one that asks for the same path again then starts a new
    // queue instead of growing the vector being walked. The caller's shared pointer keeps this
    // queue alive until the loop ends.
    AsyncLoadingQueue.erase(it);
    for (auto& callback : *queue)
        if (callback) callback(result);
}

// Keeps the whole bundle open, unlike LoadFromBundleBytes, because the scene text is read later,
// when the engine asks the scene source for it. A bundle without a scene of this name is not
// recorded.
void ResManager::RecordSceneBundle(const std::string& sceneName, const std::string& bytes) {
    std::string why;
    auto bundle = AssetBundle::LoadFromMemory(bytes, &why);
    if (!bundle) {
        engine::Log::Warning("ReqScene: downloaded file \"" + sceneName + "\" is not a bundle (" + why + ")");
        return;
    }
    for (const auto& scene : bundle->GetAllScenePaths()) {
        if (AssetBundle::StemOf(scene) == sceneName) {
            CachedSceneBundles[sceneName] = bundle;
            return;
        }
    }
    engine::Log::Warning("ReqScene: downloaded bundle \"" + sceneName + "\" holds no scene of that name");
}

// True for a recorded bundle or a built-in scene file; the scene itself is not parsed here.
bool ResManager::CanLoadScene(const std::string& sceneName) const {
    if (CachedSceneBundles.count(sceneName) != 0) return true;
    return engine::Resources::ResolveFile(SCENE_FOLDER + sceneName, {".json"}).has_value();
}

std::optional<std::string> ResManager::SceneFromBundle(const std::string& sceneName) const {
    auto it = CachedSceneBundles.find(sceneName);
    if (it == CachedSceneBundles.end()) return std::nullopt;
    for (const auto& scene : it->second->GetAllScenePaths())
        if (AssetBundle::StemOf(scene) == sceneName) return it->second->ReadEntry(scene);
    return std::nullopt;
}

// Prepares a scene and tells whether it can be loaded. The scene name is the download key as it
// stands, without ResourceKey. A bad download only logs a warning: the answer then depends on the
// built-in scene, whereas Load does not fall back.
bool ResManager::ReqScene(const std::string& sceneName) {
    if (CachedSceneBundles.count(sceneName) == 0) {
        if (auto file = Downloaded(sceneName)) {
            std::string reason;
            if (auto bytes = ReadBundleFile(*file, reason))
                RecordSceneBundle(sceneName, *bytes);
            else
                engine::Log::Warning("ReqScene: downloaded " + reason);
        }
    }
    return CanLoadScene(sceneName);
}

void ResManager::ReqSceneAsync(const std::string& sceneName, SceneCallback callback) {
    auto file = Downloaded(sceneName);
    // With the bundle already recorded or nothing downloaded there is nothing to wait for, so the
    // callback runs before this method returns.
    if (CachedSceneBundles.count(sceneName) != 0 || !file) {
        if (callback) callback(CanLoadScene(sceneName));
        return;
    }
    if (auto it = AsyncLoadingSceneQueue.find(sceneName); it != AsyncLoadingSceneQueue.end()) {
        it->second->push_back(std::move(callback));
        return;
    }
    auto queue = std::make_shared<SceneQueue>();
    queue->push_back(std::move(callback));
    AsyncLoadingSceneQueue[sceneName] = queue;
    std::string reason;
    auto bytes = ReadBundleFile(*file, reason);
    if (!bytes) engine::Log::Warning("ReqSceneAsync: downloaded " + reason);
    auto shared = std::make_shared<std::string>(bytes ? std::move(*bytes) : std::string());
    Later(self_, [sceneName, queue, shared](ResManager& self) {
        auto it = self.AsyncLoadingSceneQueue.find(sceneName);
        // If ReadDownloadDir dropped this request, its old bytes must not be recorded as the
        // scene's bundle.
        if (it == self.AsyncLoadingSceneQueue.end() || it->second != queue) return;
        // ReqScene may have recorded the bundle while this request waited; that one stays.
        if (!shared->empty() && self.CachedSceneBundles.count(sceneName) == 0)
            self.RecordSceneBundle(sceneName, *shared);
        self.FinishSceneAsync(sceneName, queue);
    });
}

void ResManager::FinishSceneAsync(const std::string& sceneName, const std::shared_ptr<SceneQueue>& queue) {
    auto it = AsyncLoadingSceneQueue.find(sceneName);
    if (it == AsyncLoadingSceneQueue.end() || it->second != queue) return;
    AsyncLoadingSceneQueue.erase(it);
    // Asked once, so all callbacks in the queue get the same answer.
    const bool answer = CanLoadScene(sceneName);
    for (auto& callback : *queue)
        if (callback) callback(answer);
}

std::string ResManager::GetUpdatedStreamingAssetPath(const std::string& path) const {
    if (auto file = Downloaded(StreamingAssetKey(path))) return "file://" + file->string();
    const std::string local = engine::StreamingAssets::PathOf(path).string();
    if (local.find("://") != std::string::npos) return local;
    return "file://" + local;
}

AssetRequest ResManager::LoadStreamingAsset(const std::string& path) const {
    const std::string url = GetUpdatedStreamingAssetPath(path);
    // Repeats the lookup made for the address, so the url reported and the bytes read belong to
    // the same file.
    if (auto file = Downloaded(StreamingAssetKey(path)))
        return FromResult(url, engine::StreamingAssets::ReadFile(*file));
    return FromResult(url, engine::StreamingAssets::Read(path));
}

void ResManager::LoadStreamingAssetAsync(const std::string& path, std::function<void(const AssetRequest&)> callback) {
    const std::string url = GetUpdatedStreamingAssetPath(path);
    auto answer = [url, callback = std::move(callback)](engine::StreamingAssetResult result) {
        if (callback) callback(FromResult(url, std::move(result)));
    };
    if (auto file = Downloaded(StreamingAssetKey(path)))
        engine::StreamingAssets::ReadFileAsync(*file, std::move(answer));
    else
        engine::StreamingAssets::ReadAsync(path, std::move(answer));
}

std::optional<std::filesystem::path> ResManager::ReqFile(const std::string& name) const { return Downloaded(name); }

namespace {

bool IsRemote(const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }

AssetRequest FromWeb(engine::WebRequest& web) {
    AssetRequest req;
    req.url = web.url();
    req.error = web.error();
    // Bytes and text are copied only on success, so a failed request carries its error and no
    // partial body.
    if (req.error.empty()) {
        req.bytes = web.bytes();
        req.text = web.text();
    }
    return req;
}

// A fetched copy goes into the cache at once, written whole or not at all.
// The cached copy of url, kept once: an interrupted write must never leave a truncated image that
// later runs would take as cached.
bool WriteCached(const std::string& dir, const std::string& url, const std::string& bytes) {
    const std::string cached = UrlCache::PathOf(dir, url);
    // An existing copy is not compared or overwritten: the first one saved for an address stays
    // until RemoveAsset deletes it.
    if (engine::File::Exists(cached)) return true;
    if (!engine::File::WriteAtomic(cached, bytes)) {
        engine::Log::Exception("SaveAsset: cannot write " + cached + " for " + url);
        return false;
    }
    return true;
}

void KeepFetched(const std::string& dir, const std::string& url, const AssetRequest& req) {
    if (!req.IsOk()) {
        engine::Log::Warning("LoadAsset: cannot fetch " + url + ": " + req.error);
        return;
    }
    // A failed write is only logged; the caller still gets the fetched bytes, and the next load
    // fetches them again.
    WriteCached(dir, url, req.bytes);
}

// Reads a local address; remote addresses are fetched by the callers below.
AssetRequest ReadAddress(const std::string& url) {
    constexpr std::string_view FILE_SCHEME = "file://";
    if (url.rfind(FILE_SCHEME, 0) == 0) {
        std::string local = url.substr(FILE_SCHEME.size());
        // "file:///x" and "file:////x" both name the absolute path "/x".
        while (local.size() > 1 && local[0] == '/' && local[1] == '/') local.erase(0, 1);
        return FromResult(url, engine::StreamingAssets::ReadFile(local));
    }
    AssetRequest req;
    req.url = url;
    req.error = "no cached copy of " + url;
    return req;
}

} // namespace

AssetRequest ResManager::LoadAsset(const std::string& dir, const std::string& url) const {
    const std::string cached = UrlCache::PathOf(dir, url);
    if (engine::File::Exists(cached) || !IsRemote(url))
        return ReadAddress(engine::File::Exists(cached) ? "file:///" + cached : url);
    // Blocking, as the callers ask; the request's own time-outs bound the wait.
    auto web = engine::WebRequest::Get(url);
    // A request still running after FETCH_WAIT_SECONDS is aborted before its result is read.
    if (!web->WaitDone(FETCH_WAIT_SECONDS)) web->Abort();
    AssetRequest req = FromWeb(*web);
    KeepFetched(dir, url, req);
    return req;
}

// Fetches a remote address that has no cached copy and answers when the request completes or its
// deadline passes. Other addresses are read on a later turn of the main-thread queue, so the
// callback does not run inside this call.
void ResManager::LoadAssetAsync(const std::string& dir, const std::string& url,
                                std::function<void(const AssetRequest&)> callback) {
    const std::string cached = UrlCache::PathOf(dir, url);
    if (!engine::File::Exists(cached) && IsRemote(url)) {
        auto web = engine::WebRequest::Get(url);
        // Exactly one answer: the finished request, or the time-out.
        auto answer = std::make_shared<std::function<void(const AssetRequest&)>>(std::move(callback));
        web->OnCompleted([dir, url, answer](engine::WebRequest& done) {
            auto callback = std::exchange(*answer, nullptr);
            AssetRequest req = FromWeb(done);
            KeepFetched(dir, url, req);
            if (callback) callback(req);
        });
        // The entry holds the request together with its deadline and time-out answer, for Update
        // to check.
        fetches_.push_back({web, engine::Time::realtimeSinceStartup() + FetchTimeoutSeconds, [url, answer] {
                                auto callback = std::exchange(*answer, nullptr);
                                AssetRequest req;
                                req.url = url;
                                req.error = "TimeOut";
                                engine::Log::Warning("LoadAsset: cannot fetch " + url + ": TimeOut");
                                if (callback) callback(req);
                            }});
        return;
    }
    const std::string address = engine::File::Exists(cached) ? "file:///" + cached : url;
    // Captures no manager, so this answer arrives even if the manager is destroyed first.
    engine::MainThreadQueue::Post([address, callback = std::move(callback)] {
        if (callback) callback(ReadAddress(address));
    });
}

void ResManager::Update() {
    if (fetches_.empty()) return;
    const float now = engine::Time::realtimeSinceStartup();
    std::vector<PendingFetch> overdue;
    std::erase_if(fetches_, [&](PendingFetch& fetch) {
        // A finished request is answered by its OnCompleted handler, so here it is only forgotten.
        if (fetch.web->isDone()) return true;
        // With a deadline of 42.0 a frame at 41.9 keeps waiting, and one at 42.0 gives up.
        if (now < fetch.deadline) return false;
        overdue.push_back(std::move(fetch));
        return true;
    });
    // Answered after the walk: a caller may start another fetch from its callback.
    for (PendingFetch& fetch : overdue) {
        fetch.web->Abort();
        fetch.giveUp();
    }
}

// Saving again for the same address returns true but keeps the earlier bytes; to replace them,
// call RemoveAsset first.
bool ResManager::SaveAsset(const std::string& dir, const std::string& url, const AssetRequest& request) {
    return WriteCached(dir, url, request.bytes);
}

bool ResManager::RemoveAsset(const std::string& dir, const std::string& url) {
    const std::string cached = UrlCache::PathOf(dir, url);
    // Nothing to delete counts as success, so removing twice does no harm.
    if (!engine::File::Exists(cached)) return true;
    return engine::File::Remove(cached);
}

// Runs after each scene load. The bundles drop their bytes at once, since the scene's text has
// been read by then, while the maps are emptied on a later frame. Until that frame Load still
// answers from CachedObjects; afterwards downloaded assets are read and decoded again.
void ResManager::OnSceneLoaded() {
    for (auto& [name, bundle] : CachedSceneBundles)
        if (bundle) bundle->Unload();
    Later(self_, [](ResManager& self) {
        self.CachedObjects.clear();
        self.CachedSceneBundles.clear();
    });
}

} // namespace VornPlugin::Update
