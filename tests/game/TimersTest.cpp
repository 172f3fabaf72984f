// The game clock's timers and delays, and the stamp and number formatters.
#include "RulesTestSupport.h"

#include "game/SUtility.h"
#include "game/Utility.h"

#include "engine/core/GameObject.h"

using namespace rulestest;

namespace {

// Drives a Utility component by hand: Check moves the time on and runs one update, and the
// callbacks made by Note write their names to fired, so a test can compare both which timers ran
// and in what order.
class Timers : public EngineFixture {
protected:
    void SetUp() override {
        // The base set-up restarts the engine, so it has to come before the object is created.
        EngineFixture::SetUp();
        clock = engine::GameObject::Create("Utility")->AddComponent<Utility>();
    }
    void TearDown() override {
        // Tests install clocks that refer to their own local variables, which are gone by now; the
        // clock is dropped before the engine shuts down.
        SUtility::Clock = nullptr;
        EngineFixture::TearDown();
    }
    // The default of 1.5 s is longer than the spacing between checks, so a plain Check() gets past
    // it.
    void Check(float after = 1.5f) {
        engine::Time::BeginFrame(after);
        clock->UpdateTime();
    }
    Utility* clock = nullptr;
    std::vector<std::string> fired;
    Utility::TimerCallback Note(const std::string& name) {
        // The owner and the name together identify the callback; RemoveTimer and RemoveUpdateTimer
        // are given the same pair to find it.
        return {this, name, [this, name] { fired.push_back(name); }};
    }
};

TEST_F(Timers, DueStampTimersFireOldestFirstInOneCheckAndAreRemoved) {
    int64_t now = 1'000'000;
    // The clock reads now by reference, so changing the variable moves the stamp time without any
    // waiting.
    SUtility::Clock = [&now] { return now; };
    clock->AddTimer(now + 30, Note("c"));
    clock->AddTimer(now + 10, Note("a"));
    clock->AddTimer(now + 20, Note("b"));
    clock->AddTimer(now + 20, Note("b2")); // combined with the one already there
    clock->AddTimer(now + 99, Note("later"));
    clock->AddTimer(now + 40, Note("gone"));
    clock->RemoveTimer(now + 40, this, "gone");
    Check();
    EXPECT_TRUE(fired.empty());
    // The time is now 1,000,030: the stamps at +10 and +20 have passed and the one at +30 is
    // exactly due, which already counts. Timers sharing a stamp run in the order they were added.
    now += 30;
    Check();
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "b2", "c"}));
    // Only the +99 timer remains, so removing the sole callback at +40 took its entry away too.
    EXPECT_EQ(clock->listTimer.size(), 1u);
    Check();
    EXPECT_EQ(fired.size(), 4u);
}

TEST_F(Timers, ChecksComeAboutOnceASecondAndARepeatingTimerFiresAtTheFirst) {
    clock->AddUpdateTimer(1.0f, Note("each"));
    clock->AddUpdateTimer(2.5f, Note("slow"));
    Check(0.5f); // too soon for a check
    EXPECT_TRUE(fired.empty());
    Check(0.7f);
    EXPECT_EQ(fired, (std::vector<std::string>{"each"})); // 1.2 s since start, > its interval
    fired.clear();
    Check(1.1f); // 2.3 s
    Check(1.1f); // 3.4 s: the slow one is due too; shorter intervals first
    EXPECT_EQ(fired, (std::vector<std::string>{"each", "each", "slow"}));
    clock->RemoveUpdateTimer(1.0f, this, "each");
    // The interval's entry goes with its last callback, and a second removal must cope with
    // finding no entry.
    EXPECT_EQ(clock->listUpdateTimer.count(1.0f), 0u);
    clock->RemoveUpdateTimer(1.0f, this, "each"); // nothing left: no change
}

TEST_F(Timers, ADelayStandsStillWhileTheGameIsStopped) {
    int done = 0;
    engine::Time::SetTimeScale(0.0f);
    clock->Delay([&] { ++done; }, 0.2f);
    // Thirty frames are 0.5 s, well over the 0.2 s delay, yet at scale 0 none of it counts; the
    // same number at scale 1 completes it once.
    Frames(30);
    EXPECT_EQ(done, 0);
    engine::Time::SetTimeScale(1.0f);
    Frames(30);
    EXPECT_EQ(done, 1);
    clock->Delay(nullptr, 0.1f); // no callback: nothing to call
    // Ten frames are about 0.17 s, so the 0.1 s delay really runs out with no callback set.
    Frames(10);
}

TEST_F(Timers, TheClockTicksTheModulesOnlyOnceTheClientHasStarted) {
    int64_t now = 1'000'000;
    SUtility::Clock = [&now] { return now; };
    clock->AddTimer(now, Note("due"));
    // Ninety frames are 1.5 s, enough for a check, and the timer is already due, so only the
    // absent client holds it back. The other timer tests avoid this condition by calling
    // UpdateTime directly.
    Frames(90);
    EXPECT_TRUE(fired.empty()); // no client
}

TEST_F(Timers, NoAdvertisementsAfterTheNoAdsPurchase) {
    Client* client = Client::Create();
    GameModule& game = client->Add<GameModule>();
    // AddModulesTo returns the fake advertisement module; with no video ready, the last step takes
    // the tip path.
    ports.AddModulesTo(*client).videoReady = false;
    int started = 0, finished = 0;
    game.IsNoADS = true;
    Utility::ShowInter(
        "", [&] { ++started; }, [&] { ++finished; });
    Utility::Ads_ShowBanner();
    EXPECT_EQ(Calls("ShowInter") + Calls("ShowBanner"), 0);
    // With advertisements off neither callback runs, so a caller cannot count on the finished
    // callback to carry on.
    EXPECT_EQ(started + finished, 0);
    game.IsNoADS = false;
    Utility::ShowInter("", nullptr, nullptr);
    Utility::Ads_ShowBanner();
    EXPECT_EQ(Calls("ShowInter") + Calls("ShowBanner"), 2);
    // No video ready: a tip, no video.
    Utility::Ads_ShowVideo([&] { ++finished; }, "", nullptr);
    EXPECT_EQ(Calls("ShowVideo"), 0);
    EXPECT_EQ(Calls("Tip "), 1);
}

TEST(StampText, SecondsAndBigNumbersAreWrittenAsTheScreensShowThem) {
    // Zero gives an empty text, fractions are cut off (59.9 shows 59), and the hours part appears
    // only from 3600 s.
    const std::vector<std::pair<float, std::string>> times = {
        {0.0f, ""},         {59.9f, "00:59"},      {120.0f, "02:00"},
        {3599.0f, "59:59"}, {3600.0f, "01:00:00"}, {86399.0f, "23:59:59"}};
    for (const auto& [seconds, text] : times) EXPECT_EQ(SUtility::Kit_NumToTime(seconds), text) << seconds;
    struct Big {
        double number;
        int decimals;
        std::string text;
    };
    // Exact halves go to the even neighbour: 998.5 gives 998, 999.5 gives 1000, 1.25K gives 1.2K
    // and 2.5M gives 2M. The suffix follows the number before rounding, so 999.5 stays "1000" and
    // not "1K". Trailing zeros are dropped, as in "1K" with two decimals.
    const std::vector<Big> numbers = {{999.5, 1, "1000"}, {998.5, 1, "998"}, {1500, 1, "1.5K"},    {1000, 2, "1K"},
                                      {1250, 1, "1.2K"},  {2.5e6, 0, "2M"},  {3.25e9, 2, "3.25B"}, {1e12, 1, "1T"},
                                      {4e15, 1, "4AA"},   {2e26, 1, "2AE"},  {12, 3, "12"}};
    for (const Big& b : numbers) EXPECT_EQ(SUtility::Kit_FormatBigNum(b.number, b.decimals), b.text) << b.number;
}

TEST(StampText, DayStampsSpanTheLocalDay) {
    std::tm noon{};
    noon.tm_year = 2026 - 1900;
    // tm_mon counts from 0, so 5 is June.
    noon.tm_mon = 5;
    noon.tm_mday = 15;
    noon.tm_hour = 12;
    const int64_t stamp = SUtility::Stamp_TimeToStamp(noon);
    // The day's last stamp is 23:59:59 and not the next midnight, hence one second less than a
    // full day.
    EXPECT_EQ(SUtility::Stamp_Date_23_59_59(noon) - SUtility::Stamp_Date_00_00_00(noon), SUtility::ONE_DAY_SECONDS - 1);
    const std::tm back = SUtility::Stamp_StampToTime(stamp);
    EXPECT_EQ(back.tm_mday, 15);
    EXPECT_EQ(back.tm_hour, 12);
    SUtility::Clock = [stamp] { return stamp; };
    EXPECT_EQ(SUtility::Stamp_Today_00_00_00(), SUtility::Stamp_Date_00_00_00(noon));
    // A plain TEST has no fixture to reset the clock, so it is done here.
    SUtility::Clock = nullptr;
}

} // namespace

#include "game/DateTimeExt.h"

namespace {

TEST(DateTimeExtStamps, TheBaseIsEightInTheMorningOfTheEpochsDay) {
    std::tm base{};
    base.tm_year = 70;
    base.tm_mday = 1;
    base.tm_hour = 8;
    EXPECT_EQ(DateTimeExt::ToTimeStamp(base), 0);
    EXPECT_EQ(DateTimeExt::ToTimeStamp(DateTimeExt::BaseDataTime), 0);
    // Weekdays run from Monday as 1 to Sunday as 7, unlike tm_wday, where Sunday is 0; 1 January
    // 1970 was a Thursday.
    EXPECT_EQ(DateTimeExt::GetDayOfWeek(DateTimeExt::BaseDataTime), 4);
    // One day and one hour after the 08:00 base is 09:00 on 2 January. That day's midnight lies 8
    // hours before the base hour, so its stamp is 86400 - 28800 = 57600.
    const std::tm back = DateTimeExt::ToDateTime(86400 + 3600);
    EXPECT_EQ(back.tm_mday, 2);
    EXPECT_EQ(back.tm_hour, 9);
    EXPECT_EQ(DateTimeExt::GetDayStart(86400 + 3600), 86400 - 8 * 3600);
    const std::vector<std::pair<int, int>> days = {
        {27, 7}, {28, 1}, {2, 5}}; // 27 and 28 Dec 2026: Sunday, Monday; 2 Jan 2026: Friday
    for (const auto& [day, weekday] : days) {
        std::tm date{};
        date.tm_year = 2026 - 1900;
        date.tm_mon = day == 2 ? 0 : 11;
        date.tm_mday = day;
        // tm_wday was left at 0 in the date, so the answer has to be worked out from year, month
        // and day.
        EXPECT_EQ(DateTimeExt::GetDayOfWeek(date), weekday) << day;
    }
    EXPECT_FALSE(DateTimeExt::GetTimestampFromString("12-30").has_value());
    EXPECT_FALSE(DateTimeExt::GetTimestampFromString("a:30").has_value());
    const auto half = DateTimeExt::GetTimestampFromString("12:30");
    ASSERT_TRUE(half.has_value());
    // A bare "hour:minute" is taken as a time today: 12:30 lies 45,000 s after the day's start.
    EXPECT_EQ(*half - DateTimeExt::GetDayStart(DateTimeExt::Now()), 12 * 3600 + 30 * 60);
}

} // namespace

#include "engine/core/Transform.h"

namespace {

using DialogDropIn = rulestest::EngineFixture;

TEST_F(DialogDropIn, FallsIntoPlaceWhileTheGameIsStoppedThenCallsBack) {
    auto* content = engine::GameObject::Create("content");
    int done = 0;
    // At scale 0 the animation can only advance on real time, so a dialog still opens while the
    // game is stopped.
    engine::Time::SetTimeScale(0.0f);
    SUtility::UI_DialogAnimation_1(content->transform(), [&] { ++done; });
    EXPECT_GT(content->transform()->localPosition().y, 0.0f);
    Frames(18); // 0.3 s: at the low point
    EXPECT_NEAR(content->transform()->localPosition().y, -100.0f, 1.0f);
    EXPECT_EQ(done, 0);
    // Twelve more frames bring the total to 0.5 s: the content has risen from the low point to
    // exactly 0, and the callback has run once.
    Frames(12);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(content->transform()->localPosition().y, 0.0f);
    engine::Time::SetTimeScale(1.0f);
}

} // namespace
