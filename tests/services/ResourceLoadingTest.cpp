// The patched resource loader: downloaded files win over built-in assets, bundles, async sharing,
// streaming assets and the URL cache.
#include "services/ClientTestSupport.h"
#include "common/TlsTestServer.h"

#include "foundation/resources/AssetBundle.h"
#include "foundation/resources/ResManager.h"
#include "foundation/resources/UResources.h"
#include "foundation/resources/UrlCache.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/net/WebRequest.h"
#include "engine/render/PixelBuffer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace VornPlugin::Update;
using testsupport::TempDir;
using testsupport::WriteBundle;
using testsupport::WriteFile;

namespace {

// A resource type whose decoder counts its calls, to show how often a file is really decoded.
struct CountedAsset {
    std::string text;
};
int g_decodes = 0;

void RegisterCountedAsset() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Resources::RegisterLoader<CountedAsset>({".cnt"}, [](const std::string&, const std::string& bytes) {
        ++g_decodes;
        return std::make_shared<CountedAsset>(CountedAsset{bytes});
    });
}

class ResourceLoading : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCountedAsset();
        g_decodes = 0;
        engine::Paths::SetAssetRoots({assets_.Path()});
        engine::Paths::SetPersistentDataPath(data_.Path());
        engine::Resources::UnloadAll();
        engine::MainThreadQueue::Clear();
        ResManager::DestroyInstance();
    }
    void TearDown() override {
        ResManager::DestroyInstance();
        engine::MainThreadQueue::Clear();
        engine::Resources::UnloadAll();
        engine::Paths::ResetAssetRoots();
        engine::Paths::SetPersistentDataPath({});
        engine::File::FailNthOperation(0);
    }
    std::filesystem::path Download(const std::string& name) const { return data_ / ("Update/" + name); }
    void BuiltIn(const std::string& relative, const std::string& bytes) const {
        WriteFile(assets_ / ("Resources/" + relative), bytes);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::MainThreadQueue::Drain();
    }

    TempDir assets_{"assets"};
    TempDir data_{"data"};
};

TEST_F(ResourceLoading, DownloadedBundleWinsAndIsCachedWhileBuiltInIsReadEachTime) {
    BuiltIn("UI/Atlas/Icon.json", "built-in");
    WriteBundle(Download("UI_!_Atlas_!_Icon"), {{"Icon.json", "patched"}, {"Other.json", "x"}});
    ResManager::Ins().ReadDownloadDir();

    auto first = UResources::Load<engine::TextAsset>("UI/Atlas/Icon");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, "patched");
    // The cached object is answered without touching the file again.
    std::filesystem::remove(Download("UI_!_Atlas_!_Icon"));
    EXPECT_EQ(UResources::Load<engine::TextAsset>("UI/Atlas/Icon"), first);

    // Without the download the built-in copy is answered (and this layer keeps no copy of it).
    std::filesystem::remove_all(data_ / "Update");
    ResManager::Ins().ReadDownloadDir();
    auto a = UResources::Load<engine::TextAsset>("UI/Atlas/Icon");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text, "built-in");
    EXPECT_TRUE(ResManager::Ins().CachedObjects.empty());
}

TEST_F(ResourceLoading, BundleWithoutTheAssetOrNotABundleGivesNullEvenWithABuiltInCopy) {
    BuiltIn("UI/Atlas/Icon.json", "built-in");
    BuiltIn("Data.json", "{}");
    WriteBundle(Download("UI_!_Atlas_!_Icon"), {{"Atlas.json", "wrong name"}, {"Icon.png", "wrong type"}});
    WriteFile(Download("Data"), "this is not a zip archive");
    ResManager::Ins().ReadDownloadDir();

    EXPECT_EQ(UResources::Load<engine::TextAsset>("UI/Atlas/Icon"), nullptr);
    EXPECT_EQ(UResources::Load<engine::TextAsset>("Data"), nullptr);
    EXPECT_TRUE(ResManager::Ins().CachedObjects.empty());
}

TEST_F(ResourceLoading, PathCachedAsAnotherTypeThrowsATypeError) {
    WriteBundle(Download("Sounds_!_Click"), {{"Click.cnt", "c"}});
    ResManager::Ins().ReadDownloadDir();
    auto click = UResources::Load<CountedAsset>("Sounds/Click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(UResources::Load("Sounds/Click", typeid(CountedAsset)), click);
    EXPECT_THROW(UResources::Load<engine::TextAsset>("Sounds/Click"), ResourceTypeError);
    EXPECT_THROW(UResources::Load("Sounds/Click", typeid(engine::TextAsset)), ResourceTypeError);
    std::shared_ptr<engine::TextAsset> other = std::make_shared<engine::TextAsset>();
    UResources::LoadAsync<engine::TextAsset>("Sounds/Click", [&](std::shared_ptr<engine::TextAsset> a) { other = a; });
    EXPECT_EQ(other, nullptr); // answered at once from the cache, but not as another type
}

TEST_F(ResourceLoading, ConcurrentAsyncLoadsOfOnePathShareOneLoadAndAnswerInCallOrder) {
    WriteBundle(Download("UI_!_Icon"), {{"Icon.cnt", "icon"}});
    BuiltIn("Plain.cnt", "plain");
    ResManager::Ins().ReadDownloadDir();

    for (const std::string path : {"UI/Icon", "Plain"}) {
        SCOPED_TRACE(path);
        g_decodes = 0;
        engine::Resources::UnloadAll();
        std::vector<std::pair<int, std::shared_ptr<CountedAsset>>> answers;
        for (int i = 0; i < 3; ++i)
            UResources::LoadAsync<CountedAsset>(
                path, [&answers, i](std::shared_ptr<CountedAsset> a) { answers.emplace_back(i, a); });
        EXPECT_TRUE(answers.empty()) << "answered inside the call";
        EXPECT_EQ(ResManager::Ins().AsyncLoadingQueue.size(), 1u);
        Frames(3);
        ASSERT_EQ(answers.size(), 3u);
        EXPECT_EQ(g_decodes, 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(answers[i].first, i);
            ASSERT_NE(answers[i].second, nullptr);
            EXPECT_EQ(answers[i].second, answers[0].second);
        }
        EXPECT_TRUE(ResManager::Ins().AsyncLoadingQueue.empty());
    }

    // Once cached, a downloaded object is handed over inside the call.
    bool answered = false;
    UResources::LoadAsync<CountedAsset>("UI/Icon", [&](std::shared_ptr<CountedAsset> a) { answered = a != nullptr; });
    EXPECT_TRUE(answered);
}

TEST_F(ResourceLoading, ReadingTheFolderAgainDropsWaitingCallbacks) {
    WriteBundle(Download("UI_!_Icon"), {{"Icon.cnt", "icon"}});
    ResManager::Ins().ReadDownloadDir();
    int calls = 0;
    UResources::LoadAsync<CountedAsset>("UI/Icon", [&](std::shared_ptr<CountedAsset>) { ++calls; });
    ResManager::Ins().ReadDownloadDir();
    Frames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(ResManager::Ins().CachedObjects.empty());
}

TEST_F(ResourceLoading, MissingDownloadFolderIsCreatedAndLeavesEveryTableEmpty) {
    ASSERT_FALSE(std::filesystem::exists(data_ / "Update"));
    auto& manager = ResManager::Ins();
    EXPECT_EQ(manager.gameObject()->name, "ResManager(AUTO)");
    EXPECT_TRUE(manager.gameObject()->IsDontDestroyOnLoad());
    EXPECT_TRUE(std::filesystem::is_directory(data_ / "Update"));
    EXPECT_TRUE(manager.DownloadedFiles.empty());
    EXPECT_TRUE(manager.CachedObjects.empty());
    EXPECT_TRUE(manager.CachedSceneBundles.empty());
    EXPECT_EQ(ResManager::FullDownloadDir(), data_.Path().string() + "/Update/");
    EXPECT_FALSE(UResources::ReqFile(".patchIndex").has_value());
}

TEST_F(ResourceLoading, OnlyFinishedPlainFilesDirectlyInTheFolderAreDownloads) {
    for (const char* name :
         {"Config", ".patchIndex", "UI_!_Atlas_!_Icon", ".hidden", "Data.part", "Data.tmp", ".Data.part", "sub/Menu"})
        WriteFile(Download(name), "x");
    WriteFile(data_ / "outside", "x");
    std::filesystem::create_symlink(data_ / "outside", Download("Linked"));
    ResManager::Ins().ReadDownloadDir();
    std::vector<std::string> names;
    for (const auto& [name, path] : ResManager::Ins().DownloadedFiles) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{".patchIndex", "Config", "UI_!_Atlas_!_Icon"}));
}

TEST_F(ResourceLoading, ADownloadLargerThanAnyBundleCouldBeIsNotRead) {
    const BundleLimits saved = AssetBundle::Limits();
    AssetBundle::Limits().maxBundleBytes = 1024;
    WriteFile(Download("UI_!_Atlas_!_Icon"), std::string(200 * 1024, 'x'));
    WriteFile(Download("Menu"), std::string(200 * 1024, 'x'));
    ResManager::Ins().ReadDownloadDir();
    testsupport::LogCapture log(engine::LogLevel::Warning);
    EXPECT_EQ(UResources::Load<engine::TextAsset>("UI/Atlas/Icon"), nullptr);
    EXPECT_FALSE(UResources::ReqScene("Menu"));
    AssetBundle::Limits() = saved;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "204800 bytes, more than a bundle may"), 2);
}

TEST_F(ResourceLoading, DownloadedFileStandsInForStreamingAssetsOfTheSameStem) {
    WriteFile(assets_ / "StreamingAssets/Config.json", "shipped");
    WriteFile(assets_ / "StreamingAssets/language.txt", "en");
    auto shipped = UResources::LoadStreamingAsset("Config.json");
    EXPECT_TRUE(shipped.IsOk());
    EXPECT_EQ(shipped.text, "shipped");

    WriteFile(Download("Config"), "patched");
    WriteFile(Download(".patchIndex"), "index");
    ResManager::Ins().ReadDownloadDir();
    for (const std::string path : {"Config.json", "Config.txt", "sub/Config.bytes"}) {
        SCOPED_TRACE(path);
        auto req = UResources::LoadStreamingAsset(path);
        EXPECT_TRUE(req.IsOk()) << req.error;
        EXPECT_EQ(req.text, "patched");
        EXPECT_EQ(req.url, "file://" + Download("Config").string());
    }
    EXPECT_EQ(UResources::LoadStreamingAsset("language.txt").text, "en");
    EXPECT_FALSE(UResources::LoadStreamingAsset("missing.txt").IsOk());
    ASSERT_TRUE(UResources::ReqFile(".patchIndex").has_value());
    EXPECT_EQ(*UResources::ReqFile(".patchIndex"), Download(".patchIndex"));

    std::string asyncText;
    UResources::LoadStreamingAssetAsync("Config.json", [&](const AssetRequest& r) { asyncText = r.text; });
    EXPECT_EQ(asyncText, "");
    Frames(2);
    EXPECT_EQ(asyncText, "patched");
}

TEST_F(ResourceLoading, ScenesComeFromDownloadedBundlesOrTheBuiltInFolder) {
    BuiltIn("Scenes/Menu.json", "{}");
    WriteBundle(Download("Game"), {{"Scenes/Game.scene", "{\"name\":\"Game\"}"}});
    WriteBundle(Download("Shop"), {{"Scenes/NotShop.scene", "{}"}});
    ResManager::Ins().ReadDownloadDir();

    EXPECT_TRUE(UResources::ReqScene("Menu"));
    EXPECT_FALSE(UResources::ReqScene("Nowhere"));
    EXPECT_FALSE(UResources::ReqScene("Shop")); // the bundle holds no scene of that name
    EXPECT_TRUE(UResources::ReqScene("Game"));
    EXPECT_EQ(ResManager::Ins().SceneFromBundle("Game").value_or(""), "{\"name\":\"Game\"}");

    ResManager::Ins().ReadDownloadDir();
    std::vector<bool> answers;
    for (int i = 0; i < 2; ++i) UResources::ReqSceneAsync("Game", [&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty());
    Frames(1);
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));

    // After a scene load the bundles go at once and the caches a frame later.
    ResManager::Ins().OnSceneLoaded();
    EXPECT_TRUE(ResManager::Ins().CachedSceneBundles.at("Game")->IsUnloaded());
    Frames(1);
    EXPECT_TRUE(ResManager::Ins().CachedSceneBundles.empty());
}

TEST(UrlCacheHash, MatchesTheReferenceValues) {
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {"abc", 1099313834},
        {"", 371857150},
        {"a", 372029373},
        {"abcd", -1664220650},
        {"ab", 1093630535},
        {std::string("ab\0cd", 5), 1093630535}, // a unit 0 ends the walk
        {"https://x.io/2.png", -2115747285},
        {"\xE5\x9B\xBE\xE7\x89\x87.png", 589516548}, // two CJK characters
        {"\xF0\x9F\x98\x80x", 1131360249},           // a surrogate pair
    };
    for (const auto& [text, hash] : cases) EXPECT_EQ(UrlCache::Hash(text), hash) << text;
    EXPECT_EQ(UrlCache::PathOf("/x/", "abc"), "/x/1099313834");
    EXPECT_EQ(UrlCache::PathOf("/x/", "abcd"), "/x/-1664220650");
}

TEST_F(ResourceLoading, UrlCacheSavesOnceLoadsTheCopyAndRemovesIt) {
    const std::string dir = (data_ / "ads/").string();
    const std::string url = "https://cdn.example.com/ad/banner_1.png";
    AssetRequest download;
    download.bytes = std::string("\x89PNG\0\x01", 6);

    EXPECT_FALSE(UResources::LoadAsset(dir, url).IsOk()); // nothing cached, and the tests are offline
    EXPECT_TRUE(UResources::SaveAsset(dir, url, download));
    AssetRequest other;
    other.bytes = "second";
    EXPECT_TRUE(UResources::SaveAsset(dir, url, other)); // already there: not written again
    EXPECT_EQ(testsupport::ReadFile(UrlCache::PathOf(dir, url)), download.bytes);

    auto cached = UResources::LoadAsset(dir, url);
    EXPECT_TRUE(cached.IsOk()) << cached.error;
    EXPECT_EQ(cached.bytes, download.bytes);
    EXPECT_EQ(cached.url, "file:///" + UrlCache::PathOf(dir, url));

    std::string asyncBytes;
    UResources::LoadAssetAsync(dir, url, [&](const AssetRequest& r) { asyncBytes = r.bytes; });
    Frames(1);
    EXPECT_EQ(asyncBytes, download.bytes);

    EXPECT_TRUE(UResources::RemoveAsset(dir, url));
    EXPECT_FALSE(std::filesystem::exists(UrlCache::PathOf(dir, url)));
    EXPECT_TRUE(UResources::RemoveAsset(dir, url)); // nothing to remove
}

// A remote address with no cached copy is fetched, and the copy is kept for the next time, whole.
TEST_F(ResourceLoading, RemoteAddressesAreFetchedOnceAndThenReadFromTheCache) {
    testsupport::TlsTestServer server;
    server.Get("/ad/1.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string("\x89PNG\0one", 8), "image/png");
    });
    server.Get("/ad/2.png",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("two", "image/png"); });
    engine::WebRequest::Settings().caBundle = server.CaPem().string();
    const std::string dir = (data_ / "ads/").string();

    const std::string first = server.Url("/ad/1.png");
    auto fetched = UResources::LoadAsset(dir, first);
    ASSERT_TRUE(fetched.IsOk()) << fetched.error;
    EXPECT_EQ(fetched.bytes, std::string("\x89PNG\0one", 8));
    EXPECT_EQ(testsupport::ReadFile(UrlCache::PathOf(dir, first)), fetched.bytes);

    std::string asyncBytes;
    const std::string second = server.Url("/ad/2.png");
    UResources::LoadAssetAsync(dir, second, [&](const AssetRequest& r) { asyncBytes = r.bytes; });
    for (int i = 0; i < 500 && asyncBytes.empty(); ++i) {
        engine::WebRequest::PollAll(); // the frame's poll
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(asyncBytes, "two");
    EXPECT_TRUE(std::filesystem::exists(UrlCache::PathOf(dir, second)));

    // A missing picture is an error and leaves no copy; with the server gone the copies still load.
    const std::string missing = server.Url("/ad/3.png");
    EXPECT_EQ(UResources::LoadAsset(dir, missing).error, "HTTP 404");
    EXPECT_FALSE(std::filesystem::exists(UrlCache::PathOf(dir, missing)));
    server.Stop();
    EXPECT_EQ(UResources::LoadAsset(dir, first).bytes, fetched.bytes);
    engine::WebRequest::Settings().caBundle.clear();
}

// A cached picture that no longer decodes (a damaged file) is removed and fetched again.
TEST_F(ResourceLoading, ABrokenCachedPictureIsFetchedAgain) {
    const std::string png = engine::PixelBuffer(2, 3, {10, 20, 30, 255}).EncodePNG();
    ASSERT_FALSE(png.empty());
    testsupport::TlsTestServer server;
    int fetches = 0;
    server.Get("/ad/pic.png", [&](const httplib::Request&, httplib::Response& res) {
        ++fetches;
        res.set_content(png, "image/png");
    });
    engine::WebRequest::Settings().caBundle = server.CaPem().string();
    const std::string dir = (data_ / "ads/").string();
    const std::string url = server.Url("/ad/pic.png");

    testsupport::WriteFile(UrlCache::PathOf(dir, url), "not a picture");
    auto picture = UResources::LoadPictureAsset(dir, url);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, 2);
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(testsupport::ReadFile(UrlCache::PathOf(dir, url)), png) << "the good copy replaced the broken one";
    EXPECT_TRUE(UResources::LoadPictureAsset(dir, url).has_value());
    EXPECT_EQ(fetches, 1) << "a good copy is not fetched again";

    testsupport::WriteFile(UrlCache::PathOf(dir, url), "broken again");
    std::optional<engine::PixelBuffer> later;
    bool answered = false;
    UResources::LoadPictureAssetAsync(dir, url, [&](std::optional<engine::PixelBuffer> p) {
        later = std::move(p);
        answered = true;
    });
    for (int i = 0; i < 500 && !answered; ++i) {
        Frames(1);
        engine::WebRequest::PollAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(answered);
    EXPECT_TRUE(later.has_value());
    EXPECT_EQ(fetches, 2);
    engine::WebRequest::Settings().caBundle.clear();
}

TEST_F(ResourceLoading, FailedCacheWriteLeavesNoPartialCopy) {
    const std::string dir = (data_ / "ads/").string();
    const std::string url = "https://x.io/1.png";
    AssetRequest download;
    download.bytes = std::string(4096, 'p');
    const std::string path = UrlCache::PathOf(dir, url);
    int exceptions = 0;
    auto token = engine::Log::AddListener([&](engine::LogLevel level, const std::string&) {
        if (level == engine::LogLevel::Exception) ++exceptions;
    });
    ResManager::Ins(); // its own folder scan must not use up the injected failure
    // Fail each file step in turn until a write gets through: every failure answers false and
    // leaves either no copy or the whole one.
    bool succeeded = false;
    int failures = 0;
    for (int n = 1; n < 40 && !succeeded; ++n) {
        std::filesystem::remove_all(dir);
        exceptions = 0;
        engine::File::FailNthOperation(n);
        const bool ok = UResources::SaveAsset(dir, url, download);
        const bool fired = !engine::File::FailurePending();
        engine::File::FailNthOperation(0);
        if (std::filesystem::exists(path)) {
            EXPECT_EQ(testsupport::ReadFile(path), download.bytes) << "step " << n;
        }
        if (fired && !ok) {
            ++failures;
            EXPECT_EQ(exceptions, 1) << "step " << n;
            // Nothing but the target itself may be left in the folder.
            if (std::filesystem::is_directory(dir)) {
                for (auto& e : std::filesystem::directory_iterator(dir)) {
                    EXPECT_EQ(e.path().string(), path) << "step " << n;
                }
            }
        } else if (!fired) {
            succeeded = ok;
        }
    }
    engine::Log::RemoveListener(token);
    EXPECT_TRUE(succeeded);
    EXPECT_GE(failures, 3);
}

TEST(AssetBundleFormat, RejectsBytesThatAreNotAnArchive) {
    std::string why;
    EXPECT_EQ(AssetBundle::LoadFromMemory("", &why), nullptr);
    EXPECT_EQ(AssetBundle::LoadFromMemory("PK\x03\x04 truncated", &why), nullptr);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(AssetBundle::StemOf("a/b/Menu.scene"), "Menu");
    EXPECT_EQ(AssetBundle::StemOf("Config"), "Config");
    EXPECT_EQ(AssetBundle::StemOf(".patchIndex"), ".patchIndex");
}

} // namespace
