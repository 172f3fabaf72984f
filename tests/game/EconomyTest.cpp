// The economy: balances, props, wallpapers, the remove-ads purchase, the saved member and the
// change of day under an injected clock.
#include "RulesTestSupport.h"

#include "game/SUtility.h"
#include "game/Utility.h"

#include "foundation/json/Json.h"

#include "engine/core/GameObject.h"

using namespace rulestest;
using VornPlugin::Data::Json::JObject;

namespace {

// Checks the economy by loading a saved document, making a call and comparing the fields
// afterwards. Load runs Init again on the same module, so each case in a loop starts from fresh
// values. Balance changes, wallpaper changes and the day change are announced through static
// events, which the tests count with named listeners. The day-change test is the one that replaces
// the clock and drives the economy through the timer in Utility.
class Economy : public ClientShellFixture {
protected:
    void Load(const std::string& saved) { game.Init(nullptr, JObject::Parse(saved), nullptr); }
    void TearDown() override {
        // The day-change test's clock refers to one of its local variables, so it must not stay
        // set after that test.
        SUtility::Clock = nullptr;
        ClientShellFixture::TearDown();
    }
};

TEST_F(Economy, AFirstRunStartsWithTenOfEachPropAndTheFreeWallpaper) {
    Load("{}");
    EXPECT_EQ(game.Coin, 0);
    EXPECT_EQ(game.Diamond, 0);
    EXPECT_EQ(game.Prop_RevokeNum, 10);
    EXPECT_EQ(game.Prop_MagicNum, 10);
    EXPECT_EQ(game.Prop_ShufflingNum, 10);
    EXPECT_EQ(game.CurrentPaperIndex, 0);
    ASSERT_EQ(game.listWallpaperInfos.size(), 23u);
    EXPECT_FALSE(game.listWallpaperInfos[0].IsLock);
    for (size_t i = 1; i < 23; ++i) EXPECT_TRUE(game.listWallpaperInfos[i].IsLock) << i;
    EXPECT_EQ(game.TodayTime235959, SUtility::Stamp_Today_23_59_59());
    EXPECT_TRUE(game.IsFirstPraise);
    EXPECT_EQ(game.ToJsonKey(), "ModGame");
    EXPECT_EQ(game.ToJsonValue()->Keys(),
              (std::vector<std::string>{"Coin", "Diamond", "IsNoADS", "TodayTime235959", "IsFirstPraise",
                                        "StampFirstPraise", "IsAlreadyPraise", "Prop_RevokeNum", "Prop_MagicNum",
                                        "Prop_ShufflingNum", "WallpaperInfo", "CurrentPaperIndex"}));
}

TEST_F(Economy, SpendingMoreThanTheBalanceIsRefusedAndChangesNothing) {
    struct Case {
        int coins, type, num;
        bool isCost, ok;
        int coinsAfter, revoke, magic, shuffle;
    };
    // A prop costs 30 coins. Three cost 90, so 89 is refused with nothing taken, while 90 is
    // enough and leaves 0. With isCost false, two props are given at a balance of 0.
    const std::vector<Case> cases = {
        {89, 1, 3, true, false, 89, 10, 10, 10}, {90, 1, 3, true, true, 0, 13, 10, 10},
        {30, 2, 1, true, true, 0, 10, 11, 10},   {0, 3, 2, false, true, 0, 10, 10, 12},
        {60, 4, 2, true, true, 0, 10, 10, 10},
    };
    for (const Case& c : cases) {
        Load("{}");
        game.Coin = c.coins;
        EXPECT_EQ(game.BuyProp(c.type, c.num, c.isCost), c.ok);
        EXPECT_EQ(game.Coin, c.coinsAfter);
        EXPECT_EQ(game.Prop_RevokeNum, c.revoke);
        EXPECT_EQ(game.Prop_MagicNum, c.magic);
        EXPECT_EQ(game.Prop_ShufflingNum, c.shuffle);
    }
    game.Diamond = 120;
    EXPECT_FALSE(game.UseDiamond(121));
    EXPECT_TRUE(game.UseDiamond(120));
    EXPECT_EQ(game.Diamond, 0);
    EXPECT_FALSE(game.UseCoin(1));
}

TEST_F(Economy, GainsShowATipPlayASoundAndTellTheScreens) {
    Load("{}");
    int refreshes = 0;
    GameModule::EventOnRefreshCoinDiamond.Register(
        EventListener::Named(this, "r", [&](ClientEvent&, const EventArgs&) { ++refreshes; }));
    game.AddCoin(50);
    game.AddDiamond(5);
    game.UseCoin(20);
    EXPECT_EQ(game.Coin, 30);
    EXPECT_EQ(game.Diamond, 5);
    // The two gains each give a tip and a sound; spending gives neither. All three calls change a
    // balance, so the refresh count is 3.
    EXPECT_EQ(Calls("Tip "), 2);
    EXPECT_EQ(Calls("Sound GetCoin"), 2);
    EXPECT_EQ(refreshes, 3);
}

TEST_F(Economy, RemovingAdsPaysItsDiamondsOnceEvenWhenRestoredAgain) {
    Load("{}");
    game.RemoveAds();
    // The repeated call still hides the banner, hence the two calls counted below, but the
    // diamonds are paid only while IsNoADS is false.
    game.RemoveAds();
    EXPECT_TRUE(game.IsNoADS);
    EXPECT_EQ(game.Diamond, GameModule::REMOVE_ADS_DIAMOND);
    EXPECT_FALSE(game.listWallpaperInfos[1].IsLock); // the remove-ads wallpaper
    EXPECT_TRUE(game.listWallpaperInfos[2].IsLock);
    EXPECT_EQ(Calls("HideBanner"), 2);
    // A saved no-ads state does not pay either.
    Load(R"({"ModGame":{"IsNoADS":true,"Diamond":7}})");
    game.RemoveAds();
    EXPECT_EQ(game.Diamond, 7);
}

TEST_F(Economy, WallpapersUnlockForTheirPrice) {
    struct Case {
        int index, coins, diamonds;
        bool result, lockedAfter;
        int coinsAfter, diamondsAfter;
    };
    // Buy returns true when nothing was bought, either for lack of money or because the wallpaper
    // was already unlocked, and false after a purchase. Wallpaper 5 costs 300 coins and 21 costs
    // 1666. Wallpaper 15 costs 120 diamonds, so 500 coins do not help, and 1 is free.
    const std::vector<Case> cases = {
        {5, 299, 0, true, true, 299, 0},      {5, 300, 0, false, false, 0, 0},  {1, 0, 0, false, false, 0, 0},
        {15, 500, 119, true, true, 500, 119}, {15, 0, 120, false, false, 0, 0}, {21, 1666, 0, false, false, 0, 0},
        {0, 50, 0, true, false, 50, 0}, // already unlocked: nothing taken
    };
    for (const Case& c : cases) {
        Load("{}");
        game.Coin = c.coins;
        game.Diamond = c.diamonds;
        WallpaperInfo& info = game.listWallpaperInfos[static_cast<size_t>(c.index)];
        EXPECT_EQ(info.Buy(game), c.result) << c.index;
        EXPECT_EQ(info.IsLock, c.lockedAfter) << c.index;
        EXPECT_EQ(game.Coin, c.coinsAfter) << c.index;
        EXPECT_EQ(game.Diamond, c.diamondsAfter) << c.index;
    }
}

TEST_F(Economy, SavedWallpapersApplyOnlyByTheirIndexAndTheChoiceMustBeOwned) {
    // A key must be wholly a number from 0 to 22 to name a wallpaper, so "abc", "-1", "23" and
    // "7x" are passed over and 7 stays locked. Key "4" is valid, but its empty member leaves the
    // lock as it was.
    Load(R"({"ModGame":{"WallpaperInfo":{"3":{"IsLock":false},"abc":{"IsLock":false},"-1":{"IsLock":false},
        "23":{"IsLock":false},"7x":{"IsLock":false},"0":{"IsLock":true},"4":{}},"CurrentPaperIndex":3}})");
    EXPECT_FALSE(game.listWallpaperInfos[3].IsLock);
    EXPECT_TRUE(game.listWallpaperInfos[0].IsLock) << "member 0 names wallpaper 0";
    EXPECT_TRUE(game.listWallpaperInfos[4].IsLock);
    EXPECT_TRUE(game.listWallpaperInfos[7].IsLock);
    EXPECT_TRUE(game.listWallpaperInfos[22].IsLock);
    // The choice of 3 holds because the same document unlocks 3, so the locks must be applied
    // before the choice is judged.
    EXPECT_EQ(game.CurrentPaperIndex, 3);

    // Wallpaper 5 exists but is locked, and the others lie outside the list. The choice falls back
    // to 0, the free one.
    for (const char* index : {"5", "23", "-1", "99"}) {
        Load(std::string(R"({"ModGame":{"CurrentPaperIndex":)") + index + "}}");
        EXPECT_EQ(game.CurrentPaperIndex, 0) << index;
    }
}

TEST_F(Economy, TheSavedMemberComesBackAsItWas) {
    Load(R"({"ModGame":{"Coin":12,"Diamond":34,"IsNoADS":true,"TodayTime235959":1700000000,"IsFirstPraise":false,
        "StampFirstPraise":4102444800,"IsAlreadyPraise":true,"Prop_RevokeNum":1,"Prop_MagicNum":2,"Prop_ShufflingNum":3,
        "WallpaperInfo":{"2":{"IsLock":false}},"CurrentPaperIndex":2}})");
    const std::string saved = game.ToJsonValue()->ToString();
    GameModule again;
    again.Init(nullptr, JObject::Parse(R"({"ModGame":)" + saved + "}"), nullptr);
    // Comparing the whole text covers the saved fields together, among them the long-past
    // TodayTime235959, which loading must not replace.
    EXPECT_EQ(again.ToJsonValue()->ToString(), saved);
    EXPECT_EQ(again.Coin, 12);
    EXPECT_FALSE(again.IsFirstPraise); // the prompt's stamp lies in the future
    EXPECT_EQ(again.CurrentPaperIndex, 2);
    // Three days after the prompt's stamp the prompt may come again.
    Load(R"({"ModGame":{"IsFirstPraise":false,"StampFirstPraise":0}})");
    // The saved false is overruled on loading, since a stamp of 0 is far more than three days
    // back.
    EXPECT_TRUE(game.IsFirstPraise);
}

TEST_F(Economy, ChangingTheWallpaperReportsItAndTellsTheScreens) {
    Load("{}");
    int refreshes = 0;
    GameModule::EventOnRefreshWallPaper.Register(
        EventListener::Named(this, "w", [&](ClientEvent&, const EventArgs&) { ++refreshes; }));
    game.ChangeWallpaper(4);
    EXPECT_EQ(game.CurrentPaperIndex, 4);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Calls("Stat 壁纸解锁情况 更换4号壁纸=1"), 1);
}

TEST_F(Economy, TheVideoCoolDownRunsDownInGameTime) {
    Load("{}");
    game.AdsColdTime = 1.0f;
    EXPECT_FALSE(game.IsCanWatchVideo());
    engine::Time::BeginFrame(0.75f);
    game.Update();
    EXPECT_FLOAT_EQ(game.AdsColdTime, 0.25f);
    // The frame's 0.75 seconds are taken off again. 0.25 - 0.75 would give -0.5, but the wait
    // stops at 0.
    game.Update();
    EXPECT_FLOAT_EQ(game.AdsColdTime, 0.0f);
}

TEST_F(Economy, TheDayChangeFiresOnceWhenLocalMidnightPasses) {
    std::tm evening = testsupport::LocalTime(2026, 12, 30, 23, 59, 58);
    int64_t now = SUtility::Stamp_TimeToStamp(evening);
    SUtility::Clock = [&now] { return now; };

    // Utility must exist before Load, because the economy adds its one-second timer there while
    // loading.
    auto* clock = engine::GameObject::Create("Utility")->AddComponent<Utility>();
    ASSERT_EQ(Utility::Ins, clock);
    Load("{}");
    EXPECT_EQ(game.TodayTime235959, now + 1);
    ASSERT_EQ(clock->listUpdateTimer.count(1.0f), 1u);
    int days = 0;
    GameModule::EventOnTomorrow.Register(
        EventListener::Named(this, "day", [&](ClientEvent&, const EventArgs&) { ++days; }));
    auto check = [&] {
        // A frame of 1.5 seconds is longer than the timer's one second, so the timer is due at
        // each check. The local time moves separately, through now.
        engine::Time::BeginFrame(1.5f);
        clock->UpdateTime();
    };
    check();
    EXPECT_EQ(days, 0);
    now += 3; // 00:00:01 of the next day
    check();
    EXPECT_EQ(days, 1);
    // From 00:00:01 to 23:59:59 is 86398 seconds, one day less 2. With the stored end of day moved
    // on, the next half hour raises no second event.
    EXPECT_EQ(game.TodayTime235959, now + SUtility::ONE_DAY_SECONDS - 2);
    for (int i = 0; i < 3; ++i) {
        now += 600;
        check();
    }
    EXPECT_EQ(days, 1);
    EXPECT_FALSE(game.isTomorrow());
    // A clock set back keeps the stored day.
    now -= 2 * SUtility::ONE_DAY_SECONDS;
    check();
    EXPECT_EQ(days, 1);
    // Leaving the game goes: the timer is removed with the module.
    game.Destroy();
    EXPECT_EQ(clock->listUpdateTimer.count(1.0f), 0u);
}

} // namespace
