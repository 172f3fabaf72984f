// Daily sign-in and the lucky wheel under a chosen local time: the cycle, missed and repeated days,
// turns and the multiplier, the weighted draw, and the red-dot marks they drive.
#include "RulesTestSupport.h"

#include "game/DailySignModule.h"
#include "game/GameRandom.h"
#include "game/LuckyTurnModule.h"
#include "game/NotifyMark.h"
#include "game/SUtility.h"

#include "foundation/json/Json.h"

#include <array>

using namespace rulestest;
using VornPlugin::Data::Json::JObject;

namespace {

// Runs the sign-in and wheel modules against a clock that the tests set by hand. The clock reads
// the fixture's stamp, so moving the stamp changes the local time the modules see. At only moves
// the clock, while NextDay also makes the economy check for a new day, which clears the turns and
// lights the marks. A module can be loaded again from another saved document to start over. The
// last two tests use bare notify marks without a client.
class DailyRules : public ClientShellFixture {
protected:
    void SetUp() override {
        ClientShellFixture::SetUp();
        // Set before the economy loads, because loading stores the end of the current day by this
        // clock.
        SUtility::Clock = [this] { return now; };
        At(2026, 12, 1, 10);
        game.Init(nullptr, JObject::Parse("{}"), nullptr);
        sign = &client->Add<DailySignModule>();
        wheel = &client->Add<LuckyTurnModule>();
    }
    void TearDown() override {
        SUtility::Clock = nullptr;
        ClientShellFixture::TearDown();
    }
    void At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
        now = SUtility::Stamp_TimeToStamp(testsupport::LocalTime(year, month, day, hour, minute, second));
    }
    // Moves the clock to 10:00 a number of days on and lets the economy notice the new day.
    void NextDay(int days = 1) {
        // Going through calendar fields instead of adding 86400 seconds keeps the local hour at 10
        // even if a day is shorter or longer.
        std::tm t = SUtility::Stamp_StampToTime(now);
        t.tm_mday += days;
        t.tm_hour = 10;
        now = SUtility::Stamp_TimeToStamp(t);
        game.isTomorrow();
    }
    void LoadSign(const std::string& saved) { sign->Init(nullptr, JObject::Parse(saved), nullptr); }
    void LoadWheel(const std::string& saved) { wheel->Init(nullptr, JObject::Parse(saved), nullptr); }

    int64_t now = 0;
    DailySignModule* sign = nullptr;
    LuckyTurnModule* wheel = nullptr;
};

TEST_F(DailyRules, SevenDaysInARowPayTheCycleThenItStartsAgain) {
    LoadSign("{}");
    const std::array<std::pair<int, int>, 7> paid = {{{30, 0}, {40, 0}, {0, 15}, {60, 0}, {70, 0}, {80, 0}, {0, 30}}};
    for (int day = 1; day <= 7; ++day) {
        SCOPED_TRACE(day);
        if (day > 1) NextDay();
        sign->CheckSign();
        EXPECT_EQ(sign->DailyStatus(), DailyStatus::CanGet);
        EXPECT_TRUE(sign->NotifyMark.IsNotify());
        const int coins = game.Coin, diamonds = game.Diamond;
        const SignItemData* reward = sign->Sign(false);
        ASSERT_NE(reward, nullptr);
        // The returned item is the day just paid and the module's count moves to the same number,
        // so a count of 3 means day 4 is next.
        EXPECT_EQ(reward->DayNum, day);
        EXPECT_EQ(game.Coin - coins, paid[day - 1].first);
        EXPECT_EQ(game.Diamond - diamonds, paid[day - 1].second);
        EXPECT_EQ(sign->DayNum, day);
        EXPECT_EQ(sign->LastSignTime, now);
        EXPECT_EQ(sign->DailyStatus(), DailyStatus::AlreadyGet);
        EXPECT_FALSE(sign->NotifyMark.IsNotify());
    }
    sign->CheckSign();
    EXPECT_EQ(sign->DayNum, 7) << "the count stays on the day of the seventh collection";

    NextDay();
    EXPECT_TRUE(sign->NotifyMark.IsNotify()) << "the day change lights the dot again";
    // A full cycle is wound back by the first check on a new day: 7 becomes 0, and the next
    // collection pays day 1.
    sign->CheckSign();
    EXPECT_EQ(sign->DayNum, 0);
    EXPECT_EQ(sign->Sign(false)->DayNum, 1);
    EXPECT_EQ(sign->ToJsonKey(), "ModDailySign");
    const auto saved = sign->ToJsonValue();
    EXPECT_EQ(saved->Keys(), (std::vector<std::string>{"LastSignTime", "DayNum"}));
    EXPECT_EQ(saved->Find("LastSignTime")->OptLong(0), now);
    EXPECT_EQ(saved->Find("DayNum")->OptInt(0), 1);
}

TEST_F(DailyRules, AMissedDayKeepsTheCycleWhereItWas) {
    struct Case {
        const char* what;
        std::tm last;
        DailyStatus status;
    };
    // Today is 2026-12-10.
    const std::vector<Case> cases = {
        {"yesterday at midnight", testsupport::LocalTime(2026, 12, 9, 0, 0, 0), DailyStatus::CanGet},
        {"one second before that", testsupport::LocalTime(2026, 12, 8, 23, 59, 59), DailyStatus::Break},
        {"several days ago", testsupport::LocalTime(2026, 12, 3, 18), DailyStatus::Break},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        At(2026, 12, 10, 9);
        LoadSign(R"({"ModDailySign": {"LastSignTime": )" + std::to_string(SUtility::Stamp_TimeToStamp(c.last)) +
                 R"(, "DayNum": 3}})");
        // The line between CanGet and Break is midnight at the start of yesterday, not 24 hours
        // ago. At 09:00 on the 10th, a collection at 00:00:00 on the 9th is 33 hours old and still
        // counts as yesterday's.
        EXPECT_EQ(sign->DailyStatus(), c.status);
        EXPECT_TRUE(sign->IsCanSign());
        EXPECT_TRUE(sign->NotifyMark.IsNotify());
        // Break changes the status but not the count: with 3 saved, day 4 comes next in each case.
        EXPECT_EQ(sign->Sign(false)->DayNum, 4);
    }
}

TEST_F(DailyRules, OneCollectionADayAndNoneFromAClockSetBack) {
    LoadSign("{}");
    sign->Sign(false);
    At(2026, 12, 1, 23, 59, 59);
    EXPECT_EQ(sign->DailyStatus(), DailyStatus::AlreadyGet);
    EXPECT_FALSE(sign->IsCanSign());

    // The clock goes back two days: the collection stands as today's, nothing more is offered.
    At(2026, 11, 29, 12);
    // The saved stamp, 1 December, now lies ahead of the clock. A stamp later than today counts as
    // collected today.
    EXPECT_EQ(sign->DailyStatus(), DailyStatus::AlreadyGet);
    // Moving the clock with At does not refresh the mark, so it is worked out again before it is
    // read.
    sign->CheckNotify();
    EXPECT_FALSE(sign->NotifyMark.IsNotify());

    At(2026, 12, 2, 0, 0, 0);
    EXPECT_EQ(sign->DailyStatus(), DailyStatus::CanGet);

    // With the cycle complete and collected today, a call that slips past the callers pays nothing.
    LoadSign(R"({"ModDailySign": {"LastSignTime": )" + std::to_string(now) + R"(, "DayNum": 7}})");
    const int coins = game.Coin, diamonds = game.Diamond;
    // The stamp is today's, so the count of 7 has not been wound back and there is no eighth day
    // to pay. Null tells the caller so.
    EXPECT_EQ(sign->Sign(true), nullptr);
    EXPECT_EQ(game.Coin, coins);
    EXPECT_EQ(game.Diamond, diamonds);
    EXPECT_EQ(sign->DayNum, 7);
}

TEST_F(DailyRules, AWatchedVideoDoublesTheDaysReward) {
    LoadSign("{}");
    sign->Sign(true);
    EXPECT_EQ(game.Coin, 60);
    NextDay();
    sign->Sign(false);
    NextDay();
    // Day 3 pays 15 diamonds, doubled to 30. The coins stay at 60 + 40 = 100, since the doubling
    // belongs to one call and did not carry over to day 2.
    sign->Sign(true);
    EXPECT_EQ(game.Coin, 100);
    EXPECT_EQ(game.Diamond, 30);
}

TEST_F(DailyRules, SavedCountsOutsideTheirRangesAreBroughtBack) {
    struct Case {
        std::string sign, wheel;
        int dayNum, turns;
        float upgrade;
    };
    // Empty text leaves the member out, which gives the defaults. Day counts are held to 0..7,
    // turns to 0..3 and the multiplier to 1..3, so 12 becomes 7, 9 becomes 3 and 40 becomes 3. A
    // value of the wrong kind, such as null or "x", reads as 0; 2.5 is in range and is kept.
    const std::vector<Case> cases = {
        {"", "", 0, 0, 1.0f},
        {R"({"DayNum": 12, "LastSignTime": NOW})", R"({"TodayTurnTimes": 9, "UpgradeTimes": 40})", 7, 3, 3.0f},
        {R"({"DayNum": -4})", R"({"TodayTurnTimes": -1, "UpgradeTimes": 0.25})", 0, 0, 1.0f},
        {R"({"DayNum": null})", R"({"TodayTurnTimes": "x", "UpgradeTimes": 2.5})", 0, 0, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sign + c.wheel);
        std::string doc = "{";
        if (!c.sign.empty()) doc += "\"ModDailySign\": " + c.sign;
        // The current stamp is filled in here. It makes the full count of 7 today's, so the cycle
        // is not yet due to start again.
        if (auto at = doc.find("NOW"); at != std::string::npos) doc.replace(at, 3, std::to_string(now));
        // The comma is written with the wheel member, so a case with a wheel text needs a sign
        // text too.
        if (!c.wheel.empty()) doc += ", \"ModLuckyTurn\": " + c.wheel;
        doc += "}";
        LoadSign(doc);
        LoadWheel(doc);
        EXPECT_EQ(sign->DayNum, c.dayNum);
        EXPECT_EQ(wheel->TodayTurnTimes, c.turns);
        EXPECT_FLOAT_EQ(wheel->UpgradeTimes, c.upgrade);
    }
    EXPECT_EQ(wheel->ToJsonKey(), "ModLuckyTurn");
    EXPECT_EQ(wheel->ToJsonValue()->Keys(),
              (std::vector<std::string>{"TodayTurnTimes", "LastTurnTime", "UpgradeTimes"}));
}

TEST_F(DailyRules, ThreeTurnsADayAndTheFourthIsRefused) {
    LoadWheel("{}");
    for (int turn = 1; turn <= 3; ++turn) {
        SCOPED_TRACE(turn);
        EXPECT_TRUE(wheel->NotifyMark.IsNotify());
        const int slot = wheel->BeginSpin();
        EXPECT_GE(slot, 0);
        EXPECT_EQ(wheel->BeginSpin(), -1) << "no second spin while one runs";
        // The turn is counted when the spin starts, before anything is paid, and the refused
        // second start has not added to it.
        EXPECT_EQ(wheel->TodayTurnTimes, turn);
        EXPECT_EQ(wheel->LastTurnTime, now);
        // The slot is fixed by BeginSpin; EndSpin returns the table entry for it and ends the
        // spin, so a second call finds nothing to pay.
        EXPECT_EQ(wheel->EndSpin(), &wheel->arrTurnData[static_cast<size_t>(slot)]);
        EXPECT_EQ(wheel->EndSpin(), nullptr);
    }
    EXPECT_FALSE(wheel->NotifyMark.IsNotify());
    EXPECT_FALSE(wheel->IsCanTurn());
    EXPECT_EQ(wheel->BeginSpin(), -1);
    EXPECT_EQ(wheel->TodayTurnTimes, 3);

    NextDay();
    EXPECT_EQ(wheel->TodayTurnTimes, 0);
    EXPECT_TRUE(wheel->NotifyMark.IsNotify());
    EXPECT_GE(wheel->BeginSpin(), 0);
}

TEST_F(DailyRules, ASpinCutShortGrantsNothingAndUsesItsTurn) {
    LoadWheel("{}");
    game.Diamond = 5;
    wheel->Upgrade();
    ASSERT_GE(wheel->BeginSpin(), 0);
    const int coins = game.Coin, diamonds = game.Diamond;
    // DropSpin forgets the running spin but gives back neither the turn nor the multiplier.
    wheel->DropSpin();
    EXPECT_EQ(wheel->EndSpin(), nullptr);
    EXPECT_EQ(game.Coin, coins);
    EXPECT_EQ(game.Diamond, diamonds);
    EXPECT_EQ(wheel->TodayTurnTimes, 1);
    EXPECT_FLOAT_EQ(wheel->UpgradeTimes, 1.5f) << "the unused multiplier waits for the next reward";
}

TEST_F(DailyRules, TheMultiplierPaysOnceThenFallsBackToOne) {
    struct Case {
        int upgrades, slot, coins, diamonds;
    };
    // A step adds 0.5 up to 3.0, and the fraction of a reward is dropped. One step on slot 0 gives
    // 5 * 1.5 = 7.5 and pays 7; three give 12.5 and pay 12. Four steps reach the top, 88 * 3 =
    // 264, and nine stay there, 66 * 3 = 198.
    const std::vector<Case> cases = {
        {0, 1, 20, 0}, {1, 0, 0, 7}, {3, 0, 0, 12}, {4, 2, 0, 264}, {9, 5, 198, 0},
    };
    LoadWheel("{}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upgrades);
        game.Coin = 0;
        game.Diamond = LuckyTurnModule::UPGRADE_COST * c.upgrades;
        for (int i = 0; i < c.upgrades; ++i) wheel->Upgrade();
        // The balance was set to the exact price of the steps. It must be 0 here so that the
        // diamonds read below are the reward alone.
        EXPECT_EQ(game.Diamond, 0);
        EXPECT_EQ(wheel->GetReward(c.slot), &wheel->arrTurnData[static_cast<size_t>(c.slot)]);
        EXPECT_EQ(game.Coin, c.coins);
        EXPECT_EQ(game.Diamond, c.diamonds);
        EXPECT_FLOAT_EQ(wheel->UpgradeTimes, 1.0f);
    }
    EXPECT_EQ(wheel->GetReward(6), nullptr);

    game.Diamond = 5;
    wheel->Upgrade();
    NextDay();
    EXPECT_FLOAT_EQ(wheel->UpgradeTimes, 1.0f) << "a step not used by the day change is lost";
    EXPECT_EQ(game.Diamond, 0);
}

TEST_F(DailyRules, TheDrawFollowsTheSlotWeights) {
    LoadWheel("{}");
    // The running totals of the weights are 20, 60, 61, 71, 101 and 106, and a number belongs to
    // the first slot whose total is above it. So 59 falls in slot 1, 60 in slot 2 and 61 in slot
    // 3. Valid numbers are 0 to 105; 106 and -1 have no slot.
    const std::vector<std::pair<int, int>> ranges = {{0, 0},  {19, 0},  {20, 1},  {59, 1},  {60, 2},   {61, 3}, {70, 3},
                                                     {71, 4}, {100, 4}, {101, 5}, {105, 5}, {106, -1}, {-1, -1}};
    for (const auto& [r, slot] : ranges) EXPECT_EQ(wheel->SlotOf(r), slot) << r;
    ASSERT_EQ(wheel->TotalProbability(), 106);

    // Chi-square over six slots (five degrees of freedom): above 35.9 happens by chance less than
    // once in a million runs.
    constexpr int DRAWS = 60000;
    GameRandom::Seed(20261231);
    std::array<int, LuckyTurnModule::SLOTS> counts{};
    for (int i = 0; i < DRAWS; ++i) {
        const int slot = wheel->GetRandomValue();
        // Stops the test on -1, which would otherwise index far outside the counts.
        ASSERT_GE(slot, 0);
        ++counts[static_cast<size_t>(slot)];
    }
    double chi2 = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        // Slot 2 has weight 1 and is expected 60000 / 106, about 566 times, enough for the
        // chi-square approximation to hold.
        const double expected = DRAWS * wheel->arrTurnData[i].Probability / 106.0;
        chi2 += (counts[i] - expected) * (counts[i] - expected) / expected;
    }
    EXPECT_LT(chi2, 35.9);
}

TEST_F(DailyRules, TheRulesLightAndClearTheirMarksAndAMenuMarkFollowsThem) {
    LoadSign("{}");
    LoadWheel("{}");
    NotifyMark menu;
    std::vector<bool> seen;
    menu.AddOnChange([&](bool on) { seen.push_back(on); });
    // Both marks are already lit, and linking passes the light up at once. The first link turns
    // the menu on; the second raises its count to 2 without a change to report.
    ASSERT_TRUE(sign->NotifyMark.SetParentNotify(&menu));
    ASSERT_TRUE(wheel->NotifyMark.SetParentNotify(&menu));
    EXPECT_EQ(menu.SubNotifyCount(), 2);

    sign->Sign(false);
    EXPECT_EQ(menu.SubNotifyCount(), 1);
    EXPECT_TRUE(menu.IsNotify());
    for (int i = 0; i < 3; ++i) {
        wheel->BeginSpin();
        wheel->EndSpin();
    }
    EXPECT_EQ(menu.SubNotifyCount(), 0);
    EXPECT_FALSE(menu.IsNotify());

    NextDay();
    EXPECT_EQ(menu.SubNotifyCount(), 2);
    // The first entry comes from adding the listener. On the new day two marks light up, but the
    // menu changes once.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
}

TEST(NotifyMarks, ParentsFollowTheirChildren) {
    NotifyMark parent, a, b;
    std::vector<bool> seen;
    a.SetParentNotify(&parent);
    b.SetParentNotify(&parent);
    parent.AddOnChange([&](bool on) { seen.push_back(on); });
    // Each row holds the child, its new state and the parent's count afterwards. Setting the same
    // child to true twice counts once, and the parent stays lit until the last child is off.
    const std::vector<std::tuple<NotifyMark*, bool, int>> steps = {
        {&a, true, 1}, {&a, true, 1}, {&b, true, 2}, {&a, false, 1}, {&b, false, 0},
    };
    for (const auto& [child, on, count] : steps) {
        child->ChangeNotify(on);
        EXPECT_EQ(parent.SubNotifyCount(), count);
        EXPECT_EQ(parent.IsNotify(), count > 0);
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));

    // A lit mark moved to another parent leaves the first dark and lights the second.
    NotifyMark other;
    a.ChangeNotify(true);
    // The new link replaces the old one, so the light moves from one parent's count to the
    // other's.
    a.SetParentNotify(&other);
    EXPECT_FALSE(parent.IsNotify());
    EXPECT_TRUE(other.IsNotify());
    EXPECT_EQ(a.ParentMarks(), (std::vector<NotifyMark*>{&other}));

    bool late = false;
    other.AddOnChange([&](bool on) { late = on; });
    EXPECT_TRUE(late) << "a listener learns the state at once";
    EXPECT_FALSE(NotifyMark::Flag(nullptr));

    // A mark that goes takes its light with it, and its children keep no link to it.
    {
        NotifyMark lit;
        lit.ChangeNotify(true);
        lit.SetParentNotify(&parent);
        EXPECT_TRUE(parent.IsNotify());
        b.SetParentNotify(&lit);
    }
    EXPECT_FALSE(parent.IsNotify());
    EXPECT_TRUE(b.ParentMarks().empty());

    a.Reset();
    EXPECT_FALSE(other.IsNotify());
    EXPECT_TRUE(a.ParentMarks().empty());
}

TEST(NotifyMarks, ALinkThatWouldMakeALoopIsRefused) {
    NotifyMark top, middle, leaf;
    ASSERT_TRUE(middle.SetParentNotify(&top));
    ASSERT_TRUE(leaf.SetParentNotify(&middle));
    // These cover a link to itself, to a child and to a grandchild, so the whole chain has to be
    // searched. In a loop a light would have no top to stop at.
    for (NotifyMark* below : {&top, &middle, &leaf}) {
        EXPECT_FALSE(top.SetParentNotify(below));
        EXPECT_TRUE(top.ParentMarks().empty());
    }
    // A refused link leaves the old one in place, so middle still has top as its parent.
    EXPECT_FALSE(middle.SetParentNotify(&leaf));
    EXPECT_EQ(middle.ParentMarks(), (std::vector<NotifyMark*>{&top}));
    leaf.ChangeNotify(true);
    EXPECT_TRUE(top.IsNotify()) << "the tree is as it was";
}

} // namespace
