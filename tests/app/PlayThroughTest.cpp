// The game played end to end as a person would, only through taps at window pixels: a fresh
// player starts on the main menu, plays and wins level 1, goes on to level 2, fills the store
// with single blocks until the level is lost, takes the dialogs that follow, goes home, and finds
// the won level's stars and the unlocked level again after the program starts anew.
#include "AppTestSupport.h"
#include "common/FakePorts.h"

#include "screens/common/ScreenPorts.h"
#include "screens/board/BlockItemView.h"
#include "screens/board/GameBoard.h"
#include "screens/dialogs/GuideDialog.h"
#include "screens/dialogs/LevelDialogs.h"

#include "services/VornGameCenter.h"

#include "game/LevelData.h"
#include "game/SaveData.h"

#include "engine/net/WebRequest.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace apptest;

class PlayThroughTest : public AppFixture {
protected:
    void TearDown() override {
        spy_.reset();
        AppFixture::TearDown();
    }

    // Waits for the board to take taps: the floors have flown in and the clock runs.
    bool WaitForPlay() {
        return RunUntil(
            [] { return GameBoard::Ins && !GameBoard::Ins->IsFlying() && Client::Ins->Level()->IsLevelStart; }, 8.0f);
    }
    // A new player's first level opens the guide once the floors have landed: it plays one loop,
    // then a tap anywhere closes it and the clock starts.
    bool CloseFirstGuide() {
        if (!RunUntil([] { return GameBoard::Ins && !GameBoard::Ins->IsFlying() && FindInScene<GuideDialog>(); }, 8.0f))
            return false;
        Seconds(7.0f);
        TapPixel({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f});
        Frames(2);
        return FindInScene<GuideDialog>() == nullptr && WaitForPlay();
    }
    // Taps a view where it is drawn and lets the pick fly and land.
    void TapView(const BlockItemView* view) {
        TapPixel(GameBoard::Ins->ScreenPixelOf(view));
        RunUntil([] { return Client::Ins->Level()->isAllBlocksFlyEnd(); }, 3.0f);
        Seconds(0.35f);
    }
    void Press(GameObject* screen, const std::string& method) {
        ASSERT_NE(screen, nullptr) << method;
        Button* b = ButtonFor(screen, method);
        ASSERT_NE(b, nullptr) << method;
        Tap(b->transform());
    }

    // A tap that adds a face the store does not hold yet, when there is one in reach.
    const BlockItemView* SinglePick(const std::vector<BlockItemView*>& views) {
        auto store = StoreFaces(*Levels());
        for (const BlockItemView* v : views)
            if (!store.count(v->data->Type)) return v;
        // Every face in reach already waits: take the one with the fewest in the store.
        const BlockItemView* best = nullptr;
        for (const BlockItemView* v : views)
            if (!best || store[v->data->Type] < store[best->data->Type]) best = v;
        return best;
    }

    std::vector<std::string> tips;
    std::unique_ptr<testsupport::TipSpy> spy_ = std::make_unique<testsupport::TipSpy>(ScreenPorts::Dialogs(), tips);
};

TEST_F(PlayThroughTest, WinLoseAndComeBack) {
    // ---- a new player: the main menu ----
    ASSERT_TRUE(Boot()) << "the main menu did not appear";
    EXPECT_EQ(Levels()->UnlockMaxLevel, 1);
    Tap(Menu("Content/Main/Btn_Play"));
    Frames(1);
    ASSERT_NE(GameBoard::Ins, nullptr);
    EXPECT_EQ(MainBoard::Ins, nullptr);
    EXPECT_EQ(Levels()->CurrentLevel, 1);

    // ---- level 1: the floors fly in, then every tap clears towards a win ----
    bool sawFlying = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            sawFlying = sawFlying || GameBoard::Ins->IsFlying();
            return !GameBoard::Ins->IsFlying();
        },
        8.0f));
    EXPECT_TRUE(sawFlying) << "the floors did not fly in";
    ASSERT_TRUE(CloseFirstGuide()) << "the first level's guide did not open, or did not close on a tap";
    int taps = 0;
    while (!FindInScene<GameWinDialog>() && taps < 400) {
        ASSERT_EQ(FindInScene<GameFailedPreDialog>(), nullptr) << "level 1 was lost after " << taps << " taps";
        auto views = GameBoard::Ins->PickableViews();
        ASSERT_FALSE(views.empty()) << "nothing to tap on a board that is not won";
        TapView(WinningPick(*Levels(), views));
        ++taps;
    }
    GameWinDialog* win = FindInScene<GameWinDialog>();
    ASSERT_NE(win, nullptr) << "level 1 was not won";
    const int stars = Levels()->GetStars();
    Seconds(3 * GameWinDialog::STAR_TIME + 0.3f);
    int shown = 0;
    for (auto& star : win->goStars) shown += star && star->activeSelf() ? 1 : 0;
    EXPECT_GE(stars, 1);
    EXPECT_EQ(shown, stars) << "the win dialog shows the wrong number of stars";
    SaveFrame("play_win_en.png");

    // ---- level 2: singles until the store is full ----
    Press(win->gameObject(), "BtnNextLevel");
    ASSERT_TRUE(WaitForPlay());
    EXPECT_EQ(Levels()->CurrentLevel, 2);
    taps = 0;
    while (!FindInScene<GameFailedPreDialog>() && taps < 20) {
        ASSERT_EQ(FindInScene<GameWinDialog>(), nullptr);
        auto views = GameBoard::Ins->PickableViews();
        ASSERT_FALSE(views.empty());
        TapView(SinglePick(views));
        ++taps;
    }
    GameFailedPreDialog* second = FindInScene<GameFailedPreDialog>();
    ASSERT_NE(second, nullptr) << "a full store did not lose the level";
    EXPECT_EQ(Levels()->listStoreBlockData.size(), static_cast<std::size_t>(LevelModule::MAX_STORE_NUM));
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the second chance does not stop the level";
    SaveFrame("play_second_chance_en.png");

    // The second chance's undos come from a rewarded video (the desktop stand-in pays out); lose again.
    Press(second->gameObject(), "BtnExtra");
    Seconds(3.0f);
    ASSERT_EQ(FindInScene<GameFailedPreDialog>(), nullptr) << "the rewarded video did not close the second chance";
    EXPECT_LT(Levels()->listStoreBlockData.size(), static_cast<std::size_t>(LevelModule::MAX_STORE_NUM));
    taps = 0;
    while (!FindInScene<GameFailedDialog>() && taps < 20) {
        ASSERT_EQ(FindInScene<GameFailedPreDialog>(), nullptr) << "a second loss offered the second chance again";
        auto views = GameBoard::Ins->PickableViews();
        ASSERT_FALSE(views.empty());
        TapView(SinglePick(views));
        ++taps;
    }
    GameFailedDialog* failed = FindInScene<GameFailedDialog>();
    ASSERT_NE(failed, nullptr) << "a further loss did not open the failure dialog";
    SaveFrame("play_failed_en.png");
    Press(failed->gameObject(), "BtnRePlay");

    // ---- replay, then home through the pause dialog ----
    ASSERT_TRUE(WaitForPlay());
    EXPECT_EQ(Levels()->CurrentLevel, 2);
    EXPECT_TRUE(Levels()->listStoreBlockData.empty());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Press(GameBoard::Ins->gameObject(), "BtnPause");
    Frames(2);
    GamePauseDialog* pause = FindInScene<GamePauseDialog>();
    ASSERT_NE(pause, nullptr);
    Press(pause->gameObject(), "BtnToMainBoard");
    ASSERT_TRUE(RunUntil([] { return MainBoard::Ins != nullptr; }, 2.0f));
    Frames(2);
    EXPECT_EQ(GameBoard::Ins, nullptr);
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // ---- the save holds the won level's stars and the unlocked level ----
    auto document = SaveData::Load();
    ASSERT_NE(document, nullptr);
    auto level = document->Item("ModLevel");
    ASSERT_TRUE(level && level->IsObject());
    EXPECT_EQ(level->Item("UnlockMaxLevel")->OptInt(0), 2);
    EXPECT_EQ(level->Item("LevelInfo")->Item("1")->Item("Stars")->OptInt(-1), stars);

    // ---- a new run shows them in the level list ----
    ASSERT_TRUE(Boot()) << "the main menu did not appear after the restart";
    EXPECT_EQ(Levels()->UnlockMaxLevel, 2);
    Tap(Menu("Button"));
    Frames(2);
    auto* list = MainBoard::Ins->scrLevel.Get();
    auto cell = [&](int lv) -> LevelItem* {
        auto* holder = list->GetCellViewsHolderIfVisible(lv - 1);
        return holder && holder->root ? holder->root->GetComponent<LevelItem>() : nullptr;
    };
    ASSERT_NE(cell(1), nullptr);
    int litStars = 0;
    for (auto& s : cell(1)->goStars) litStars += s->activeSelf() ? 1 : 0;
    EXPECT_EQ(litStars, stars);
    EXPECT_TRUE(cell(1)->goPass->activeSelf());
    ASSERT_NE(cell(2), nullptr);
    EXPECT_FALSE(cell(2)->goLock->activeSelf());
    EXPECT_FALSE(cell(2)->goPass->activeSelf());
    ASSERT_NE(cell(3), nullptr);
    EXPECT_TRUE(cell(3)->goLock->activeSelf());
    EXPECT_EQ(MainBoard::Ins->txtStarsNum->text(),
              std::to_string(stars) + "/" + std::to_string(Levels()->TotalStars()));
}

// With the network up but the back end unreachable (nothing listens at its address), the game starts
// to the menu and a level plays to its win; the failed reports are logged, one line each.
TEST_F(PlayThroughTest, AnUnreachableBackEndNeitherBlocksNorBreaksTheGame) {
    engine::WebRequest::Settings().reachability = 1;
    VornPlugin::VornGameCenter::VornGameCenter::Settings().BaseURL = "https://127.0.0.1:1";
    testsupport::LogCapture log(engine::LogLevel::Warning);
    ASSERT_TRUE(Boot()) << "the main menu did not appear";
    Tap(Menu("Content/Main/Btn_Play"));
    ASSERT_TRUE(CloseFirstGuide());
    int taps = 0;
    while (!FindInScene<GameWinDialog>() && taps < 400) {
        auto views = GameBoard::Ins->PickableViews();
        ASSERT_FALSE(views.empty());
        TapView(WinningPick(*Levels(), views));
        ++taps;
    }
    EXPECT_NE(FindInScene<GameWinDialog>(), nullptr) << "level 1 was not won";
    const int failures = log.Count(engine::LogLevel::Error, "Report failed");
    EXPECT_GE(failures, 1);
    EXPECT_LE(failures, 3) << "a failed report is retried after a pause, not every frame";
    engine::WebRequest::Settings().reachability = 0;
    VornPlugin::VornGameCenter::VornGameCenter::Settings() = {};
}
