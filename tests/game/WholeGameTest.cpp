// The shipped levels played through the real client: a level from its deal to its win, saved,
// and the program started again; and the day change saving under an injected clock.
#include "ClientTestSupport.h"

#include "tools/levelgen/LevelPlayer.h"

#include "game/GameModule.h"
#include "game/LevelModule.h"
#include "game/SUtility.h"
#include "game/Utility.h"

#include "foundation/io/CacheFile.h"
#include "foundation/resources/ResManager.h"

#include "engine/core/GameObject.h"

#include <filesystem>
#include <functional>

namespace {

// Plays built-in levels in a started client, takes the program state down and up again within one
// process, and checks what the save files bring back. Run builds the scene and the client; Restart
// ends the engine and clears static instances but leaves data_ alone, so a Run after a Restart
// reads what the run before it wrote. The tests steer the client through that folder and the
// static SUtility::Clock, and judge it by its models, the captured logs and the saved JSON.
class WholeGame : public clienttest::ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        // The shipped levels, not the fixture's stand-in tables.
        std::filesystem::remove(assets_ / "Resources/Data.json");
    }
    void TearDown() override {
        // The clock set by the midnight test refers to a local of the test body, which is gone by
        // now, so it is cleared before the base tears the client down.
        SUtility::Clock = nullptr;
        ClientFixture::TearDown();
    }
    // A new run of the program on the same data folder: the scene holds the game clock.
    Client* Run() {
        engine::GameObject::Create("Utility")->AddComponent<Utility>();
        Client* client = StartClient();
        EXPECT_TRUE(Client::IsInited());
        return client;
    }
    void Restart() {
        // Statics outlive the engine here, where a new process would begin with fresh ones, so
        // each is reset by hand before the engine is started again.
        engine::Application::Shutdown();
        Client::Ins = nullptr;
        engine::Resources::UnloadAll();
        VornPlugin::CacheFile::ResetRootDir();
        VornPlugin::Update::ResManager::DestroyInstance();
        engine::ApplicationOptions options;
        options.headless = true;
        engine::Application::Init(options);
    }
};

TEST_F(WholeGame, AWonLevelAndTheEconomyComeBackAfterARestart) {
    Client* client = Run();
    ASSERT_NE(client->Level(), nullptr);
    EXPECT_GE(client->Level()->LevelCount(), 100);
    client->Game()->AddCoin(40);
    ASSERT_TRUE(client->Game()->BuyProp(1, 1, true));

    levelgen::PlayOptions options;
    options.recordWin = true;
    options.keepLevel = true;
    bool won = false;
    // Not each deal can be won by the player, so seeds 1 to 19 are tried up to the first win. A
    // lost deal is reset before the next, while the won one stays in place for the checks below.
    for (uint64_t seed = 1; seed < 20 && !won; ++seed) {
        won = levelgen::PlayDeal(*client->Level(), 1, seed, options).won;
        if (!won) client->Level()->ResetLevel();
    }
    ASSERT_TRUE(won);
    EXPECT_EQ(client->Level()->BlocksNum(), 0);
    EXPECT_TRUE(client->Level()->listStoreBlockData.empty());
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "[Save Data]"));
    client->Level()->ResetLevel();

    Restart();
    client = Run();
    // Winning level 1 opens level 2 without stars and leaves level 3 locked, hence an
    // UnlockMaxLevel of 2.
    EXPECT_EQ(client->Level()->GetLevelInfo(1)->StarsCount, 3); // no time went by: full clock
    EXPECT_EQ(client->Level()->GetLevelInfo(2)->StarsCount, 0);
    EXPECT_TRUE(client->Level()->GetLevelInfo(3)->IsLock());
    EXPECT_EQ(client->Level()->UnlockMaxLevel, 2);
    EXPECT_EQ(client->Game()->Coin, 10);
    EXPECT_EQ(client->Game()->Prop_RevokeNum, 11);
    EXPECT_EQ(client->Game()->Prop_MagicNum, 10);
}

// Progress of a player far into the game: 50 levels open, the first 49 won with three stars.
std::string FiftyLevelsSave() {
    std::string infos;
    for (int n = 1; n <= 50; ++n)
        infos += (n > 1 ? "," : "") + ("\"" + std::to_string(n) + "\":{\"Stars\":") + (n < 50 ? "3" : "0") + "}";
    return R"({"ModLevel":{"LevelInfo":{)" + infos + R"(},"UnlockMaxLevel":50}})";
}

// The level progress of a save file: the open level and how many levels have stars.
std::pair<int, int> SavedProgress(const std::filesystem::path& file) {
    auto level = VornPlugin::Data::Json::JObject::Parse(testsupport::ReadFile(file))->Item("ModLevel");
    int starred = 0;
    // The comparison binds tighter than +=, so a level adds 1 or 0, not its stars: the save built
    // above gives {50, 49}, as level 50 has none.
    for (const auto& [name, info] : *level->Item("LevelInfo")->AsObject()) starred += info->Item("Stars")->AsInt() > 0;
    return {level->Item("UnlockMaxLevel")->AsInt(), starred};
}

TEST_F(WholeGame, ADownloadedDataThatCannotBeUsedIsIgnoredAndNeverLowersTheProgress) {
    std::string badRow = testsupport::ReadFile(std::filesystem::path(GAME_SOURCE_ASSETS) / "Resources/Data.json");
    const std::string firstLevel = R"([1,1,18,"1,2",3])";
    // Guards the replace below, which would throw on npos if the shipped row for level 1 ever
    // changed.
    ASSERT_NE(badRow.find(firstLevel), std::string::npos);
    badRow.replace(badRow.find(firstLevel), firstLevel.size(), R"([1,1,18,"1,99999",3])");
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> write;
    };
    const std::vector<Case> cases = {
        {"a zip header alone", [](const auto& path) { testsupport::WriteFile(path, std::string("PK\x03\x04", 4)); }},
        {"a bundle without the tables",
         [](const auto& path) {
             testsupport::WriteBundle(path, {{"Other.json", "{}"}});
         }},
        {"tables that do not parse",
         [](const auto& path) {
             testsupport::WriteBundle(path, {{"Data.json", "{\"Le"}});
         }},
        {"a level naming a missing floor",
         [&badRow](const auto& path) {
             testsupport::WriteBundle(path, {{"Data.json", badRow}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leftovers of the case before, above all its backup, could otherwise supply the progress
        // that this case has to keep.
        for (const char* name : {"SaveData", "SaveData.bak", "Update"}) std::filesystem::remove_all(data_ / name);
        testsupport::WriteFile(data_ / "SaveData", FiftyLevelsSave());
        c.write(data_ / "Update/Data");
        // The first run loads the hand-written save, the second the one that the first wrote, so
        // progress lost while saving would show as well.
        for (int run = 0; run < 2; ++run) {
            Restart();
            // Cleared after the restart so that the count below covers the lines of one start.
            logs.clear();
            Client* client = Run();
            ASSERT_NE(client->Level(), nullptr);
            EXPECT_GE(client->Level()->LevelCount(), 100) << "the built-in levels are played";
            EXPECT_EQ(client->Level()->UnlockMaxLevel, 50);
            // One line says the download is not used.
            EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                                    [](const auto& l) { return l.second.find("\"Data\"") != std::string::npos; }),
                      1);
            client->SaveData();
        }
        EXPECT_EQ(SavedProgress(data_ / "SaveData"), std::make_pair(50, 49));
        EXPECT_EQ(SavedProgress(data_ / "SaveData.bak"), std::make_pair(50, 49));
    }
}

TEST_F(WholeGame, MidnightIsNoticedOnceAndSaved) {
    std::tm evening = testsupport::LocalTime(2026, 12, 31, 23, 59, 50);
    // Ten seconds before midnight. The lambda holds now by reference, so adding to it later moves
    // the client's clock, here to 00:00:10 on 1 January 2027.
    int64_t now = SUtility::Stamp_TimeToStamp(evening);
    SUtility::Clock = [&now] { return now; };
    Client* client = Run();
    int days = 0;
    GameModule::EventOnTomorrow.Register(
        EventListener::Named(this, "day", [&](ClientEvent&, const EventArgs&) { ++days; }));
    Frames(150);
    EXPECT_EQ(days, 0);
    // No save may exist yet; otherwise the file found after midnight would not prove that the day
    // change wrote it.
    EXPECT_FALSE(std::filesystem::exists(data_ / "SaveData"));
    now += 20; // past local midnight
    Frames(150);
    EXPECT_EQ(days, 1);
    EXPECT_TRUE(std::filesystem::exists(data_ / "SaveData"));
    const auto saved = VornPlugin::Data::Json::JObject::Parse(SavedText());
    EXPECT_EQ(saved->Item("ModGame")->Item("TodayTime235959")->AsLong(), SUtility::Stamp_Today_23_59_59());
    // More frames on the same new day must not raise the event again.
    Frames(300);
    EXPECT_EQ(days, 1);
    (void)client;
}

} // namespace
