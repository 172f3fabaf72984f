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

namespace {

class WholeGame : public clienttest::ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        // The shipped levels, not the fixture's stand-in tables.
        std::filesystem::remove(assets_ / "Resources/Data.json");
    }
    void TearDown() override {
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
    EXPECT_EQ(client->Level()->GetLevelInfo(1)->StarsCount, 3); // no time went by: full clock
    EXPECT_EQ(client->Level()->GetLevelInfo(2)->StarsCount, 0);
    EXPECT_TRUE(client->Level()->GetLevelInfo(3)->IsLock());
    EXPECT_EQ(client->Level()->UnlockMaxLevel, 2);
    EXPECT_EQ(client->Game()->Coin, 10);
    EXPECT_EQ(client->Game()->Prop_RevokeNum, 11);
    EXPECT_EQ(client->Game()->Prop_MagicNum, 10);
}

TEST_F(WholeGame, MidnightIsNoticedOnceAndSaved) {
    std::tm evening = testsupport::LocalTime(2026, 12, 31, 23, 59, 50);
    int64_t now = SUtility::Stamp_TimeToStamp(evening);
    SUtility::Clock = [&now] { return now; };
    Client* client = Run();
    int days = 0;
    GameModule::EventOnTomorrow.Register(
        EventListener::Named(this, "day", [&](ClientEvent&, const EventArgs&) { ++days; }));
    Frames(150);
    EXPECT_EQ(days, 0);
    EXPECT_FALSE(std::filesystem::exists(data_ / "SaveData"));
    now += 20; // past local midnight
    Frames(150);
    EXPECT_EQ(days, 1);
    EXPECT_TRUE(std::filesystem::exists(data_ / "SaveData"));
    const auto saved = VornPlugin::Data::Json::JObject::Parse(SavedText());
    EXPECT_EQ(saved->Item("ModGame")->Item("TodayTime235959")->AsLong(), SUtility::Stamp_Today_23_59_59());
    Frames(300);
    EXPECT_EQ(days, 1);
    (void)client;
}

} // namespace
