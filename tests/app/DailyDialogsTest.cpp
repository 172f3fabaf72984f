// The sign-in, wheel, multiplier and wallpaper dialogs in the running program, worked by taps only:
// what each collects, spends or unlocks is saved, and the next start on the same data folder shows
// it again. Also the dialogs' frames in each language at a phone and a tablet shape.
#include "AppTestSupport.h"

#include "screens/common/ScreenPorts.h"
#include "screens/dialogs/DailyDialogs.h"
#include "screens/dialogs/WallpaperDialog.h"
#include "screens/money/MoneyDialogs.h"

#include "common/FakePorts.h"

#include "game/DailySignModule.h"
#include "game/LuckyTurnModule.h"
#include "game/SUtility.h"

#include "engine/input/Input.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <ctime>
#include <vector>

using namespace apptest;
using VornPlugin::LanguageEnum;

namespace {

// Time comes from the fixture's own clock, so a test reaches another day by adding seconds to now.
// A second call of Start acts as a restart: values read after it come from what was saved, and
// pointers to dialogs taken before it have to be fetched again.
class DailyDialogsTest : public AppFixture {
protected:
    // Nothing is booted here, because each test picks the moment, and some the shape and language,
    // through Start. The clock must be in place before that, as start-up already decides by the
    // day whether the sign-in dialog opens.
    void SetUp() override {
        closeStartSignIn = false;
        // Noon of a fixed day, so that "tomorrow" is one step of the clock away.
        std::tm noon = testsupport::LocalTime(2026, 6, 10, 12);
        // mktime reads the fields as local time. Noon plus 86400 seconds falls on the next date
        // even where a daylight saving change moves the hour.
        now = static_cast<int64_t>(std::mktime(&noon));
        SUtility::Clock = [this] { return now; };
    }
    // The base tears down first, so whatever asks the time during it still gets the fixed day. The
    // clock has to go afterwards because its lambda holds this fixture.
    void TearDown() override {
        AppFixture::TearDown();
        SUtility::Clock = nullptr;
    }

    // Starts (or starts again) on the same data folder and waits for the menu.
    void Start(int w = 720, int h = 1280, LanguageEnum lang = LanguageEnum::en) {
        // A failed ASSERT in a helper leaves the helper, not the test that called it, so a test
        // still has to check the dialog pointers it reads next.
        ASSERT_TRUE(Boot(w, h, lang)) << "the main menu did not appear";
    }
    // An object of a dialog by path from its root.
    static GameObject* In(Component* dialog, const std::string& path) {
        // Both a null dialog and a path that leads nowhere give null, which lets callers report
        // the path instead of crashing.
        Transform* t = dialog ? dialog->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    // Taps an object of a dialog once its entrance has landed.
    void TapIn(Component* dialog, const std::string& path) {
        GameObject* go = In(dialog, path);
        ASSERT_NE(go, nullptr) << path;
        Tap(go);
        // One frame lets the tap take effect, such as a dialog closing, before the test looks at
        // the result.
        Frames(1);
    }
    // Taps a main-menu button and lets the dialog it opens drop in.
    void Open(const std::string& button) {
        Tap(Menu(button));
        Seconds(0.5f);
    }
    void CloseTop() {
        // Goes through the menu's stack, not through a close button, and takes off one dialog at a
        // time: with the multiplier dialog over the wheel, two calls are needed to reach the menu.
        ModMenu::Ins->Back(true);
        Frames(1);
    }
    // A text that is not wired up reads as "(none)", so a comparison fails with a readable message
    // instead of dereferencing null.
    static std::string TextOf(const Ref<Text>& text) { return text ? text->text() : std::string("(none)"); }
    static int Coins() { return Economy()->Coin; }
    static int Diamonds() { return Economy()->Diamond; }

    // Seconds since the epoch. It stands still while frames run, so no amount of simulated play
    // carries a test over midnight.
    int64_t now = 0;
};

// The sums to follow: day 1 pays 30, day 2 pays 40 doubled to 80, so the player ends 110 coins
// above the starting amount with two days counted.
TEST_F(DailyDialogsTest, SignInCollectsPlainlyThenDoubledOnTheNextDayAndKeepsItAcrossRestarts) {
    Start();
    DailySignDialog* dialog = DailySignDialog::Ins;
    ASSERT_NE(dialog, nullptr) << "a fresh game opens the sign-in dialog";
    Seconds(0.5f);
    ASSERT_EQ(dialog->SignItems.size(), 7u);
    EXPECT_EQ(dialog->todayItem, dialog->SignItems[0].Get());
    EXPECT_EQ(TextOf(dialog->SignItems[0]->txtDayNum), "Day 1");
    EXPECT_EQ(TextOf(dialog->SignItems[6]->txtCount), "+30");
    const int coins = Coins();
    TapIn(dialog, "Content/BG/Buttons/SignBtn");
    // The plain button has paid by the next frame, unlike the video button further down, which is
    // waited for.
    EXPECT_EQ(Coins(), coins + 30);
    EXPECT_FALSE(dialog->goSignBtn->activeSelf());
    EXPECT_TRUE(dialog->goSigntip->activeSelf());
    EXPECT_TRUE(dialog->SignItems[0]->goSigned->activeSelf());

    // The same day again: nothing opens by itself, and the dialog shows day 1 collected.
    Start();
    EXPECT_EQ(DailySignDialog::Ins, nullptr);
    EXPECT_EQ(Coins(), coins + 30);
    Open("BottomBar/BtnSign");
    dialog = DailySignDialog::Ins;
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->SignItems[0]->goSigned->activeSelf());
    EXPECT_FALSE(dialog->SignItems[1]->goSigned->activeSelf());
    EXPECT_FALSE(dialog->goSignBtn->activeSelf());
    // With today's reward taken no entry counts as today's, so the pointer is null and does not
    // stay on day 1.
    EXPECT_EQ(dialog->todayItem, nullptr);

    // The next day offers day 2; the video pays it twice.
    now += DailySignModule::ONE_DAY_SECONDS;
    // The day is judged while the game starts, so the clock is moved before the restart.
    Start();
    dialog = DailySignDialog::Ins;
    ASSERT_NE(dialog, nullptr);
    Seconds(0.5f);
    EXPECT_EQ(dialog->todayItem, dialog->SignItems[1].Get());
    TapIn(dialog, "Content/BG/Buttons/AdsBtn");
    // The reward comes after the video and not with the tap, hence a wait of up to five seconds
    // for the total of 110.
    ASSERT_TRUE(RunUntil([&] { return Coins() == coins + 30 + 80; }, 5.0f)) << "coins " << Coins();
    EXPECT_FALSE(dialog->goSignBtn->activeSelf());
    EXPECT_TRUE(dialog->SignItems[1]->goSigned->activeSelf());

    // Still the second day, so no dialog opens by itself, and both the coins and the day count
    // have to come from the save.
    Start();
    EXPECT_EQ(DailySignDialog::Ins, nullptr);
    EXPECT_EQ(Coins(), coins + 30 + 80);
    EXPECT_EQ(Client::Ins->Sign()->DayNum, 2);
}

// Each spin follows one order: the turn is counted and the slot drawn, the wheel moves, and the
// reward is paid once it rests. The checks in the loop are placed along that order.
TEST_F(DailyDialogsTest, WheelStopsOnTheDrawnSlotThreeTimesThenRefusesAndKeepsItsTurns) {
    Start();
    // The sign-in dialog of a fresh game lies over the menu and has to go before the bottom bar is
    // used.
    CloseTop();
    Open("BottomBar/BtnTurn");
    LuckyTurnDialog* wheel = LuckyTurnDialog::Ins;
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(TextOf(wheel->txtFreeTimes), "Free spins today: 3/3");
    EXPECT_EQ(TextOf(wheel->txtUpgradeTimes), "x1.0");
    std::vector<std::string> tips;
    // Declared after the vector it writes to, so it is destroyed first.
    testsupport::TipSpy spy(ScreenPorts::Dialogs(), tips);
    for (int turn = 1; turn <= 3; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        const int coins = Coins(), diamonds = Diamonds();
        const float from = wheel->startAngle;
        TapIn(wheel, "Content/BG/AdsButton");
        ASSERT_TRUE(RunUntil([&] { return wheel->isStarted; }, 5.0f));
        // The slot is fixed as soon as the spin starts. It is kept here to be compared with where
        // the wheel comes to rest.
        const int slot = wheel->currentIndex;
        ASSERT_GE(slot, 0);
        EXPECT_EQ(Client::Ins->LuckyTurn()->TodayTurnTimes, turn) << "counted before the wheel moves";
        // The close button refuses while the wheel turns.
        TapIn(wheel, "Content/BG/Close");
        EXPECT_EQ(LuckyTurnDialog::Ins, wheel);
        // Two seconds in, the wheel must have left its starting angle but still be turning. The
        // wait below leaves it three more seconds to stop.
        Seconds(2.0f);
        const float midway = wheel->goCircle->localEulerAngles().z;
        EXPECT_NE(midway, from);
        ASSERT_TRUE(RunUntil([&] { return !wheel->isStarted; }, 3.0f));
        // At rest on the drawn slot, and the next spin starts from there.
        const float rest = wheel->goCircle->localEulerAngles().z;
        const float want = wheel->_sectorsAngles[static_cast<std::size_t>(slot)];
        // The remainder drops whole turns from the difference: a rest of 315 against a wanted -45
        // differs by 360, which becomes 0. A rest of 359.995 against 0 becomes -0.005 and passes
        // too.
        EXPECT_NEAR(std::remainder(rest - want, 360.0f), 0.0f, 0.01f) << "rest " << rest << " slot " << slot;
        EXPECT_FLOAT_EQ(wheel->startAngle, want);
        const LuckyTurnItemData& data = Client::Ins->LuckyTurn()->arrTurnData[static_cast<std::size_t>(slot)];
        // A slot pays in one currency, so the other must stay unchanged. The multiplier is still
        // x1.0, which makes the slot's own Count the expected amount.
        const bool coin = data.CurrencyType == CurrencyType::Coin;
        EXPECT_EQ(Coins() - coins, coin ? data.Count : 0);
        EXPECT_EQ(Diamonds() - diamonds, coin ? 0 : data.Count);
        EXPECT_EQ(TextOf(wheel->txtFreeTimes), "Free spins today: " + std::to_string(3 - turn) + "/3");
    }
    const int coins = Coins(), diamonds = Diamonds();
    // Tips raised during the three spins are dropped, so that the refusal must be the single one
    // left.
    tips.clear();
    TapIn(wheel, "Content/BG/AdsButton");
    Seconds(0.5f);
    EXPECT_FALSE(wheel->isStarted);
    EXPECT_EQ(tips, std::vector<std::string>{"No spins left today. Come back tomorrow!"});

    Start();
    CloseTop();
    // The clock has not moved, so it is the same day and the restart must not hand the spins back.
    EXPECT_EQ(Client::Ins->LuckyTurn()->TodayTurnTimes, 3);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Diamonds(), diamonds);
    Open("BottomBar/BtnTurn");
    ASSERT_NE(LuckyTurnDialog::Ins, nullptr);
    EXPECT_EQ(TextOf(LuckyTurnDialog::Ins->txtFreeTimes), "Free spins today: 0/3");
    EXPECT_FLOAT_EQ(LuckyTurnDialog::Ins->startAngle, 0.0f) << "each opening starts at rest";
}

// The turn is spent when the spin starts and the reward is paid when it ends. Closing in between
// therefore costs the turn and pays nothing, and the save has to agree.
TEST_F(DailyDialogsTest, ASpinCutShortByTheBackKeyGrantsNothingAndKeepsItsTurnUsed) {
    Start();
    CloseTop();
    Open("BottomBar/BtnTurn");
    LuckyTurnDialog* wheel = LuckyTurnDialog::Ins;
    ASSERT_NE(wheel, nullptr);
    const int coins = Coins(), diamonds = Diamonds();
    TapIn(wheel, "Content/BG/AdsButton");
    ASSERT_TRUE(RunUntil([&] { return wheel->isStarted; }, 5.0f));
    // A second tap while the wheel turns starts nothing.
    TapIn(wheel, "Content/BG/AdsButton");
    Seconds(0.5f);
    EXPECT_EQ(Client::Ins->LuckyTurn()->TodayTurnTimes, 1);
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) testsupport::SendKey(type, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, DT);
    // The frames run here have no input step of their own, so the key's edge is cleared by hand.
    // Otherwise the same press would be seen again in the next frames.
    Input::NextFrame();
    Frames(2);
    EXPECT_EQ(LuckyTurnDialog::Ins, nullptr);
    // The module keeps its own spinning mark apart from the dialog, and closing the dialog has to
    // clear it as well.
    EXPECT_FALSE(Client::Ins->LuckyTurn()->IsSpinning());
    // Waits out the longest possible spin, so a reward still on its way would have arrived before
    // the balances are compared.
    Seconds(LuckyTurnDialog::maxLerpRotationTime);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Diamonds(), diamonds);

    Start();
    EXPECT_EQ(Client::Ins->LuckyTurn()->TodayTurnTimes, 1);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Diamonds(), diamonds);
}

TEST_F(DailyDialogsTest, MultiplierIsBoughtForFiveDiamondsAndKeptAcrossARestart) {
    Start();
    CloseTop();
    // Nine diamonds pay for exactly one step: 9 - 5 leaves 4, which is below the price of 5 for
    // the second attempt.
    Economy()->Diamond = 9;
    Open("BottomBar/BtnTurn");
    ASSERT_NE(LuckyTurnDialog::Ins, nullptr);
    TapIn(LuckyTurnDialog::Ins, "Content/BG/UpgradeButton");
    Seconds(0.5f);
    auto* upgrade = Find<LuckyTurnUpgradeDialog>();
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(TextOf(upgrade->txtBefore), "1");
    EXPECT_EQ(TextOf(upgrade->txtAfter), "1.5");
    EXPECT_EQ(TextOf(upgrade->txtCost), "x5");
    TapIn(upgrade, "Content/BG/OK");
    Frames(1);
    EXPECT_EQ(Find<LuckyTurnUpgradeDialog>(), nullptr) << "closed after buying";
    EXPECT_EQ(Diamonds(), 4);
    // The wheel dialog stayed open underneath and must show the new multiplier without being
    // opened again.
    EXPECT_EQ(TextOf(LuckyTurnDialog::Ins->txtUpgradeTimes), "x1.5");

    // Four diamonds are not enough: a tip, and the dialog stays.
    std::vector<std::string> tips;
    testsupport::TipSpy spy(ScreenPorts::Dialogs(), tips);
    TapIn(LuckyTurnDialog::Ins, "Content/BG/UpgradeButton");
    Seconds(0.5f);
    // Buying closed the first dialog, so the old pointer is stale and the new dialog has to be
    // looked up.
    upgrade = Find<LuckyTurnUpgradeDialog>();
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(TextOf(upgrade->txtBefore), "1.5");
    TapIn(upgrade, "Content/BG/OK");
    EXPECT_EQ(tips, std::vector<std::string>{"Not enough diamonds."});
    EXPECT_NE(Find<LuckyTurnUpgradeDialog>(), nullptr);
    EXPECT_EQ(Diamonds(), 4);

    Start();
    EXPECT_FLOAT_EQ(Client::Ins->LuckyTurn()->UpgradeTimes, 1.5f);
    EXPECT_EQ(Diamonds(), 4);
}

TEST_F(DailyDialogsTest, WallpaperIsBoughtForCoinsAndStaysUnlockedAfterARestart) {
    Start();
    CloseTop();
    // Enough for one of the two purchases tried below: 350 - 300 leaves 50, which does not cover
    // wallpaper 6.
    Economy()->Coin = 350;
    Tap(Menu("BottomBar/BtnWallPaper"));
    Seconds(0.6f);
    // Gives null for a cell outside the visible part of the list. It is asked anew at each use,
    // since a refresh of the list may change which object shows an index.
    auto cellOf = [](int index) -> PaperlItem* {
        auto* holder = MainBoard::Ins->scrPaper->GetCellViewsHolderIfVisible(index);
        return holder && holder->root ? holder->root->GetComponent<PaperlItem>() : nullptr;
    };
    std::vector<std::string> tips;
    testsupport::TipSpy spy(ScreenPorts::Dialogs(), tips);

    // Wallpaper 5 costs 300 coins.
    ASSERT_NE(cellOf(5), nullptr);
    Tap(cellOf(5)->transform());
    Seconds(0.5f);
    auto* dialog = Find<WallpaperDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TextOf(dialog->txtCount), "300");
    EXPECT_TRUE(dialog->goOKCost->activeSelf());
    EXPECT_FALSE(dialog->goOKAds->activeSelf());
    TapIn(dialog, "Content/BG/BottomBtn/OK_Cost");
    Frames(1);
    EXPECT_EQ(Find<WallpaperDialog>(), nullptr);
    EXPECT_EQ(Coins(), 50);
    EXPECT_FALSE(Economy()->listWallpaperInfos[5].IsLock);
    EXPECT_FALSE(cellOf(5)->goLock->activeSelf()) << "the panel was not refreshed";
    EXPECT_EQ(tips, std::vector<std::string>{"Purchase successful!"});

    // Wallpaper 6 is out of reach: the coin dialog is offered over the wallpaper dialog.
    tips.clear();
    Tap(cellOf(6)->transform());
    Seconds(0.5f);
    ASSERT_NE(Find<WallpaperDialog>(), nullptr);
    TapIn(Find<WallpaperDialog>(), "Content/BG/BottomBtn/OK_Cost");
    EXPECT_EQ(tips, std::vector<std::string>{"Not enough coins."});
    Frames(1);
    EXPECT_NE(Find<AddCoinDialog>(), nullptr);
    EXPECT_NE(Find<WallpaperDialog>(), nullptr);
    // A refused purchase must leave the lock as it was, in memory here and in the save after the
    // restart.
    EXPECT_TRUE(Economy()->listWallpaperInfos[6].IsLock);

    Start();
    EXPECT_FALSE(Economy()->listWallpaperInfos[5].IsLock);
    EXPECT_TRUE(Economy()->listWallpaperInfos[6].IsLock);
    EXPECT_EQ(Coins(), 50);
}

// Every text of a dialog fits its box in the language shown (a wrapped text included).
void ExpectTextsFit(Component* dialog, const std::string& what) {
    for (Text* text : dialog->GetComponentsInChildren<Text>()) {
        // Hidden and empty texts are passed over, as nothing of them is seen.
        if (!text->isActiveAndEnabled() || text->text().empty()) continue;
        Rect box = text->rectTransform()->rect();
        // Height is what is compared, since a text that wraps grows downwards. Half a unit is
        // allowed for rounding: a box 40 high accepts 40.5 and refuses 41.
        EXPECT_LE(text->preferredHeight(), box.height + 0.5f) << what << ": \"" << text->text() << "\"";
    }
}

// Two shapes in three languages make six starts, and each saves five pictures, named like
// dialog_sign_en_phone.png.
TEST_F(DailyDialogsTest, DialogsInEachLanguageAtAPhoneAndATabletShape) {
    struct Shape {
        const char* name;
        int w, h;
    };
    const Shape shapes[] = {{"phone", 360, 780}, {"tablet", 600, 800}};
    const std::pair<LanguageEnum, const char*> langs[] = {
        {LanguageEnum::en, "en"}, {LanguageEnum::zh, "zh"}, {LanguageEnum::zht, "zht"}};
    for (const Shape& shape : shapes) {
        for (auto [lang, code] : langs) {
            const std::string tag = std::string("_") + code + "_" + shape.name + ".png";
            SCOPED_TRACE(tag);
            // No reward is collected in this test, so the sign-in dialog opens by itself at each
            // of the six starts although they share a data folder.
            Start(shape.w, shape.h, lang);
            Seconds(0.5f);
            ASSERT_NE(DailySignDialog::Ins, nullptr);
            ExpectTextsFit(DailySignDialog::Ins, "sign-in");
            SaveFrame("dialog_sign" + tag);
            CloseTop();
            Open("BottomBar/BtnTurn");
            ASSERT_NE(LuckyTurnDialog::Ins, nullptr);
            ExpectTextsFit(LuckyTurnDialog::Ins, "wheel");
            SaveFrame("dialog_wheel" + tag);
            TapIn(LuckyTurnDialog::Ins, "Content/BG/UpgradeButton");
            Seconds(0.5f);
            ASSERT_NE(Find<LuckyTurnUpgradeDialog>(), nullptr);
            ExpectTextsFit(Find<LuckyTurnUpgradeDialog>(), "multiplier");
            SaveFrame("dialog_upgrade" + tag);
            // The first call closes the multiplier dialog, the second the wheel below it.
            CloseTop();
            CloseTop();
            // Locked by hand, so the dialog has something to offer whatever the save holds.
            Economy()->listWallpaperInfos[20].IsLock = true;
            WallpaperDialog::Show(&Economy()->listWallpaperInfos[20]);
            Seconds(0.5f);
            ASSERT_NE(Find<WallpaperDialog>(), nullptr);
            ExpectTextsFit(Find<WallpaperDialog>(), "wallpaper");
            SaveFrame("dialog_wallpaper" + tag);
            CloseTop();
            // The wallpaper that comes with the remove-ads purchase points to it instead of a price.
            WallpaperInfo adsPaper(WallpaperData{1, CurrencyType::Ads, 0});
            // The dialog is given the address of a local object, so it has to be closed by the
            // CloseTop below, before the loop body ends and the object is gone.
            WallpaperDialog::Show(&adsPaper);
            Seconds(0.5f);
            ASSERT_NE(Find<WallpaperDialog>(), nullptr);
            EXPECT_TRUE(Find<WallpaperDialog>()->goOKAds->activeSelf());
            ExpectTextsFit(Find<WallpaperDialog>(), "remove-ads wallpaper");
            SaveFrame("dialog_wallpaper_ads" + tag);
            CloseTop();
        }
    }
}

} // namespace
