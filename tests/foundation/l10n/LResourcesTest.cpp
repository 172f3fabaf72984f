// Language-first loading: the language's folder first, the plain path after it.
#include "L10nTestSupport.h"

#include "engine/io/TextAsset.h"
#include "foundation/localization/LResources.h"

#include <gtest/gtest.h>

using namespace VornPlugin;
using l10ntest::LoaderGuard;

namespace {

// Checks that LResources looks in the folder of the current language first and then at the plain
// path, for resources, streaming assets and downloaded files alike. The fixture's guard points the
// loaders at the test assets and gives them an empty download folder. Tests set the language,
// load, and compare the text inside the asset, which tells which copy was found. Asynchronous
// answers arrive only when the main-thread queue is drained, so those tests call DrainAll before
// they look.
class LResourcesTest : public ::testing::Test {
protected:
    LResourcesTest() : guard_(l10ntest::FixtureAssets()) {}

    static std::string TextOf(const std::shared_ptr<engine::TextAsset>& asset) {
        return asset ? asset->text : std::string("<none>");
    }

    LoaderGuard guard_;
};

} // namespace

TEST_F(LResourcesTest, LoadTriesTheLanguageFolderThenThePlainPath) {
    // ShopDialog has a zh copy and a plain one, so en falls through to the plain text. The unkonwn
    // language has no folder at all, and a path found in neither place gives a null asset.
    const struct {
        LanguageEnum lang;
        const char* path;
        const char* expected;
    } cases[] = {
        {LanguageEnum::zh, "UI/Menu/ShopDialog", "{\"from\": \"zh\"}\n"},
        {LanguageEnum::en, "UI/Menu/ShopDialog", "{\"from\": \"plain\"}\n"},
        {LanguageEnum::unkonwn, "UI/Menu/ShopDialog", "{\"from\": \"plain\"}\n"},
        {LanguageEnum::zh, "UI/Menu/OnlyPlain", "{\"from\": \"plain only\"}\n"},
        {LanguageEnum::zh, "UI/Menu/Nowhere", "<none>"},
    };
    for (const auto& c : cases) {
        Localization::SetLanguage(c.lang);
        EXPECT_EQ(TextOf(LResources::Load<engine::TextAsset>(c.path)), c.expected)
            << LanguageName(c.lang) << " " << c.path;
    }
}

TEST_F(LResourcesTest, AResourceWithoutALanguageCopyLogsNoMissForTheLanguageFolder) {
    Localization::SetLanguage(LanguageEnum::zh);
    l10ntest::LogRecorder log;
    EXPECT_NE(LResources::Load<engine::TextAsset>("UI/Menu/OnlyPlain"), nullptr);
    // Proves that the asynchronous load really ran and found the asset; otherwise the missing
    // warnings below would say nothing.
    bool answered = false;
    LResources::LoadAsync<engine::TextAsset>(
        "UI/Menu/OnlyPlain", [&](std::shared_ptr<engine::TextAsset> asset) { answered = asset != nullptr; });
    l10ntest::DrainAll();
    EXPECT_TRUE(answered);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "zh/"), 0);
}

TEST_F(LResourcesTest, EachCallReadsTheLanguageOfThatMoment) {
    Localization::SetLanguage(LanguageEnum::zh);
    const auto zh = LResources::Load<engine::TextAsset>("UI/Menu/ShopDialog");
    Localization::SetLanguage(LanguageEnum::en);
    // The path is the same as for zh, so an asset already loaded for one language must not be
    // handed out for another.
    const auto en = LResources::Load<engine::TextAsset>("UI/Menu/ShopDialog");
    EXPECT_EQ(TextOf(zh), "{\"from\": \"zh\"}\n");
    EXPECT_EQ(TextOf(en), "{\"from\": \"plain\"}\n");
}

TEST_F(LResourcesTest, LoadAsyncFallsBackToThePlainPathOnALaterFrame) {
    Localization::SetLanguage(LanguageEnum::zh);
    std::vector<std::string> answers;
    for (const char* path : {"UI/Menu/ShopDialog", "UI/Menu/OnlyPlain", "UI/Menu/Nowhere"}) {
        LResources::LoadAsync<engine::TextAsset>(
            path, [&answers](std::shared_ptr<engine::TextAsset> asset) { answers.push_back(TextOf(asset)); });
    }
    l10ntest::DrainAll();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], "{\"from\": \"zh\"}\n");
    EXPECT_EQ(answers[1], "{\"from\": \"plain only\"}\n");
    // A failed load still calls back, with a null asset, and does not leave its caller waiting.
    EXPECT_EQ(answers[2], "<none>");
}

TEST_F(LResourcesTest, StreamingAssetsAreReadLanguageFirst) {
    Localization::SetLanguage(LanguageEnum::zh);
    EXPECT_EQ(LResources::LoadStreamingAsset("hello.txt").text, "zh hello");
    Localization::SetLanguage(LanguageEnum::zht);
    EXPECT_EQ(LResources::LoadStreamingAsset("hello.txt").text, "plain hello");

    // Missing in both places: the plain path's answer, error and all.
    const auto missing = LResources::LoadStreamingAsset("nothing.txt");
    EXPECT_FALSE(missing.error.empty());
    // The error is the one for the plain path, so a caller does not see the failed try in the
    // language folder.
    EXPECT_EQ(missing.error, Update::UResources::LoadStreamingAsset("nothing.txt").error);

    std::vector<std::string> answers;
    Localization::SetLanguage(LanguageEnum::zh);
    LResources::LoadStreamingAssetAsync("hello.txt",
                                        [&](const LResources::AssetRequest& r) { answers.push_back(r.text); });
    // The language changes while the first request is still queued. That request answers "zh
    // hello" all the same, because the language is read when the call is made and not when it
    // completes.
    Localization::SetLanguage(LanguageEnum::en);
    LResources::LoadStreamingAssetAsync("hello.txt",
                                        [&](const LResources::AssetRequest& r) { answers.push_back(r.text); });
    LResources::LoadStreamingAssetAsync(
        "nothing.txt", [&](const LResources::AssetRequest& r) { answers.push_back(r.error.empty() ? "ok" : "error"); });
    l10ntest::DrainAll();
    EXPECT_EQ(answers, (std::vector<std::string>{"zh hello", "plain hello", "error"}));
}

TEST_F(LResourcesTest, ReqFileFallsBackToThePlainName) {
    const auto dir = std::filesystem::path(Update::ResManager::FullDownloadDir());
    l10ntest::WriteFile(dir / "notes.txt", "downloaded");
    // Drops the ResManager instance and the caches, so the lookups below start with the file
    // already in place.
    LoaderGuard::Fresh();

    for (LanguageEnum lang : {LanguageEnum::zh, LanguageEnum::unkonwn}) {
        Localization::SetLanguage(lang);
        const auto notes = LResources::ReqFile("notes.txt");
        // Must stop the test on failure, since the next line reads through the optional.
        ASSERT_TRUE(notes.has_value()) << LanguageName(lang);
        EXPECT_EQ(notes->filename(), "notes.txt");
        EXPECT_FALSE(LResources::ReqFile("missing.txt").has_value());
    }
}
