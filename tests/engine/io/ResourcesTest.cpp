/*
 * Checks how named assets are located, decoded, cached and reported, with two fixture folders as
 * the asset roots. Each test starts with an emptied cache and main-thread queue and with the
 * loaders for Thing registered afresh, because roots, cache, queue and loader registry are shared
 * static state. Requests go in by type and extensionless path, and the tests compare the returned
 * pointer, its contents and the captured log lines. Asynchronous loads need a drain of the queue
 * before their answers can be seen.
 */
#include "engine/io/Resources.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/io/Paths.h"
#include "IoTestSupport.h"

using engine::LogLevel;
using engine::MainThreadQueue;
using engine::Paths;
using engine::Resources;
using engine::TextAsset;
using namespace iotest;

namespace {

// A type of another engine folder, loaded from ".thing" first and ".alt" second.
struct Thing {
    std::string path;
    std::string bytes;
    std::string extensionSeen;
};

void RegisterThingLoaders() {
    Resources::RegisterLoader<Thing>({".thing"}, [](const std::string& path, const std::string& bytes) {
        // The content "bad" stands for a file that is found and read but does not decode. The
        // extension stored in the result is fixed per loader, so a test can tell which of the two
        // ran.
        return bytes == "bad" ? nullptr : std::make_shared<Thing>(Thing{path, bytes, ".thing"});
    });
    // Registered without its dot, while the tests expect ".alt" back from ExtensionsOf, so this
    // also covers the adding of the dot.
    Resources::RegisterLoader<Thing>({"alt"}, [](const std::string& path, const std::string& bytes) {
        return std::make_shared<Thing>(Thing{path, bytes, ".alt"});
    });
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the tests on precedence expect rootA to be tried before rootB.
        Paths::SetAssetRoots({FixtureRoot("rootA"), FixtureRoot("rootB")});
        Resources::UnloadAll();
        MainThreadQueue::Clear();
        // Runs before each test, so within one process the same extensions are registered
        // repeatedly. That must replace the old loader, not append a second: the ExtensionsOf
        // check expects exactly two entries, and one test swaps in a ".thing" loader that accepts
        // "bad", which this call undoes.
        RegisterThingLoaders();
    }
    void TearDown() override {
        Resources::UnloadAll();
        MainThreadQueue::Clear();
        Paths::ResetAssetRoots();
    }
};

} // namespace

TEST_F(ResourcesTest, RootsAreSearchedInOrderAndTheFirstFileWins) {
    struct Case {
        const char* path;
        const char* text; // nullptr: a miss
    } cases[] = {
        {"Shared", "from A"},                      // in both roots: the first root wins
        {"UI/OnlyB", "only in B"},                 // only in the second root
        {"UI/Menu/GameBoard", "{\"menu\": true}"}, // nested, another extension of the same type
        {"Bom", "with mark"},                      // the byte-order mark is not part of the text
        {"Nowhere", nullptr},
        {"UI/Menu", nullptr}, // a folder is no asset
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        std::shared_ptr<TextAsset> asset = Resources::Load<TextAsset>(c.path);
        if (c.text == nullptr) {
            EXPECT_EQ(asset, nullptr);
            // A miss must log one warning that names the requested path, while a hit must log
            // nothing at any level.
            EXPECT_EQ(log.Count(LogLevel::Warning), 1);
            EXPECT_TRUE(log.Contains(c.path));
        } else {
            ASSERT_NE(asset, nullptr);
            EXPECT_EQ(asset->text, c.text);
            EXPECT_EQ(log.Total(), 0);
        }
    }
    // The name is the last part of the path, without its folders or extension.
    EXPECT_EQ(Resources::Load<TextAsset>("UI/Menu/GameBoard")->name, "GameBoard");
}

TEST_F(ResourcesTest, CacheKeepsOneObjectPerTypeAndPathUntilUnloadAll) {
    auto first = Resources::Load<TextAsset>("Shared");
    ASSERT_NE(first, nullptr);
    // Comparing shared_ptr values compares addresses, so this proves the same object came back,
    // not just equal text.
    EXPECT_EQ(Resources::Load<TextAsset>("Shared"), first);
    EXPECT_NE(Resources::Load<TextAsset>("UI/OnlyB"), first);

    // The same path as another type is another asset, read from that type's files.
    auto thing = Resources::Load<Thing>("Both");
    ASSERT_NE(thing, nullptr);
    // The Thing cached under "Both" must not answer here; a cache keyed by path alone would hand
    // back an object of the wrong type.
    EXPECT_EQ(Resources::Load<TextAsset>("Both"), nullptr);

    Resources::UnloadAll();
    auto again = Resources::Load<TextAsset>("Shared");
    ASSERT_NE(again, nullptr);
    // The test still holds the first object, so its address cannot be reused and a different
    // pointer proves a real reload.
    EXPECT_NE(again, first);
    EXPECT_EQ(first->text, "from A") << "an asset held elsewhere outlives the cache";
}

TEST_F(ResourcesTest, LoaderRegistryPicksByExtensionRootFirst) {
    struct Case {
        const char* path;
        const char* extension;
        const char* bytes;
    } cases[] = {
        {"Both", ".thing", "thing in A"}, // one root holds both: registration order decides
        {"Mixed", ".alt", "alt in A"},    // an earlier root beats an earlier extension
    };
    // For "Mixed", rootA is tried with ".thing" and then ".alt", which hits, so the Mixed.thing in
    // rootB is not reached. Looping over extensions first and roots second would give the opposite
    // answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto thing = Resources::Load<Thing>(c.path);
        ASSERT_NE(thing, nullptr);
        EXPECT_EQ(thing->extensionSeen, c.extension);
        EXPECT_EQ(thing->bytes, c.bytes);
        EXPECT_EQ(thing->path, c.path);
    }
    EXPECT_EQ(Resources::ExtensionsOf(typeid(Thing)), (std::vector<std::string>{".thing", ".alt"}));
    EXPECT_EQ(Resources::ResolveFile("Mixed", {".thing", ".alt"}), FixtureRoot("rootA") / "Resources" / "Mixed.alt");
    // With ".thing" as the only extension offered, rootA has no match and the search moves on to
    // rootB.
    EXPECT_EQ(Resources::ResolveFile("Mixed", {".thing"}), FixtureRoot("rootB") / "Resources" / "Mixed.thing");
    EXPECT_EQ(Resources::ResolveFile("Nowhere", {".txt"}), std::nullopt);
}

TEST_F(ResourcesTest, FailuresGiveNullOneWarningAndNothingCached) {
    struct Unregistered {};
    struct Case {
        const char* what;
        // Wrapping each load in a function returning bool lets one table cover requests for
        // different asset types.
        std::function<bool()> load; // true when the load gave nullptr
    } cases[] = {
        {"a file that does not decode", [] { return Resources::Load<Thing>("Broken") == nullptr; }},
        {"a type with no loader", [] { return Resources::Load<Unregistered>("Shared") == nullptr; }},
        {"a path leaving the folder",
         [] { return Resources::Load<TextAsset>("../rootB/Resources/Shared") == nullptr; }},
        {"an absolute path", [] { return Resources::Load<TextAsset>("/etc/hostname") == nullptr; }},
        {"an empty path", [] { return Resources::Load<TextAsset>("") == nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_TRUE(c.load());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        // Together with the count above, this rules out extra lines at any other level.
        EXPECT_EQ(log.Total(), 1);
    }
    // The broken file in the first root hides the good one behind it rather than mixing roots,
    // and is tried again (not remembered as missing) once it has been mended.
    Resources::RegisterLoader<Thing>({".thing"}, [](const std::string& path, const std::string& bytes) {
        return std::make_shared<Thing>(Thing{path, bytes, ".thing"});
    });
    auto mended = Resources::Load<Thing>("Broken");
    ASSERT_NE(mended, nullptr);
    EXPECT_EQ(mended->bytes, "bad");
}

TEST_F(ResourcesTest, TryLoadProbesQuietlyButStillReportsBrokenFiles) {
    LogCapture log;
    // A path with no file is an ordinary answer for TryLoad, so unlike Load it must leave the log
    // empty.
    EXPECT_EQ(Resources::TryLoad<TextAsset>("zh/Shared"), nullptr);
    EXPECT_EQ(log.Total(), 0);
    auto found = Resources::TryLoad<TextAsset>("Shared");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, Resources::Load<TextAsset>("Shared")) << "one cache for both";
    EXPECT_EQ(Resources::TryLoad<Thing>("Broken"), nullptr);
    // The capture spans the whole test, so this one warning is the undecodable file's; the quiet
    // miss and the good loads added none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(ResourcesTest, ThrowingLoaderIsAMissNotACrash) {
    struct Fragile {};
    // The type is local to this test, so its throwing loader cannot affect the others. It takes
    // ".txt" so that "Shared" is found and the loader really gets called.
    Resources::RegisterLoader<Fragile>({".txt"},
                                       [](const std::string&, const std::string&) -> std::shared_ptr<Fragile> {
                                           throw std::runtime_error("truncated header");
                                       });
    LogCapture log;
    EXPECT_EQ(Resources::Load<Fragile>("Shared"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // The text of the exception has to reach the log, or the cause of the miss would be lost.
    EXPECT_TRUE(log.Contains("truncated header"));
}

TEST_F(ResourcesTest, LoadAsyncAnswersOnALaterDrain) {
    std::vector<std::string> answers;
    // The callbacks hold the vector by reference, so they must run before this test returns or be
    // dropped without running, as the Clear in TearDown does.
    Resources::LoadAsync<TextAsset>(
        "Shared", [&](std::shared_ptr<TextAsset> asset) { answers.push_back(asset ? asset->text : "null"); });
    Resources::LoadAsync<TextAsset>(
        "Nowhere", [&](std::shared_ptr<TextAsset> asset) { answers.push_back(asset ? asset->text : "null"); });
    Resources::LoadAsync<TextAsset>("Shared", nullptr); // a missing callback is skipped
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    MainThreadQueue::Drain();
    // The miss is answered with a null asset instead of being left out, and the answers keep the
    // order of the calls.
    EXPECT_EQ(answers, (std::vector<std::string>{"from A", "null"}));
}

TEST_F(ResourcesTest, DecodeUsesTheLoaderOfTheExtension) {
    // Decode is given the bytes directly; the path only labels the result. The extension is
    // accepted without its dot here and with it in the call below.
    auto thing = Resources::Decode<Thing>("UI/Atlas/Icon", "alt", "raw");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->extensionSeen, ".alt");
    auto text = Resources::Decode<TextAsset>("UI/Atlas/Icon", ".json", "{}");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->name, "Icon");
    LogCapture log;
    // TextAsset has no loader for ".png", which ends like any failed load: nullptr and one
    // warning.
    EXPECT_EQ(Resources::Decode<TextAsset>("Icon", ".png", "x"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}
