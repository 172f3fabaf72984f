// The main menu and the start module in the running program: the menu appears after start-up,
// the level list and its cells, the wallpaper panel and the others drawer, the switches, the
// free-diamonds marker, the pricing without purchases; and the start module's own rules (the
// language it starts in, when an update check is due, when a patch restarts the game).
#include "AppTestSupport.h"

#include "screens/board/GameBoard.h"
#include "screens/audio/Volumes.h"
#include "screens/common/ScreenPorts.h"
#include "screens/dialogs/WallpaperDialog.h"
#include "screens/money/MoneyDialogs.h"
#include "screens/start/StartLanguage.h"
#include "services/update/PatchStage.h"
#include "services/update/UpdateManager.h"
#include "services/AdsModule.h"

#include "common/FakePorts.h"

#include "game/DailySignModule.h"
#include "game/Defines.h"
#include "game/SUtility.h"
#include "game/Wallpaper.h"

#include "foundation/resources/ResManager.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VertexHelper.h"

#include <cmath>
#include <vector>

using namespace apptest;
using VornPlugin::LanguageEnum;

// ---- start module rules ----

TEST(StartLanguageTest, StoredChoiceThenSystemThenEnglish) {
    // A stored language the game can read decides alone: "fr" with a Chinese system gives English,
    // not Chinese, because French is not shipped. The system language counts when nothing is
    // stored or the stored text cannot be read, and it too falls back to English if it is not
    // shipped.
    struct Case {
        std::optional<std::string> stored;
        LanguageEnum system;
        LanguageEnum want;
    };
    const std::vector<Case> cases = {
        {"EN", LanguageEnum::zh, LanguageEnum::en}, // any letter case
        {"zht", LanguageEnum::en, LanguageEnum::zht},
        {"1000", LanguageEnum::en, LanguageEnum::zh}, // the stored code
        {"fr", LanguageEnum::zh, LanguageEnum::en},   // a language the game does not ship
        {"1234", LanguageEnum::zh, LanguageEnum::en}, // a code no language has
        {std::nullopt, LanguageEnum::zht, LanguageEnum::zht},
        {"garbage", LanguageEnum::zh, LanguageEnum::zh}, // unreadable: as if unset
        {"unkonwn", LanguageEnum::zht, LanguageEnum::zht},
        {std::nullopt, LanguageEnum::fr, LanguageEnum::en},
        {std::nullopt, LanguageEnum::unkonwn, LanguageEnum::en},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartLanguage::Choose(c.stored, c.system), c.want) << (c.stored ? *c.stored : "(unset)");
    }
}

// The first argument is the present time, the second that of the last passed check. Three hours
// are 10800 seconds and the limit itself is not yet due, so 11800 against 1000 is refused and
// 11801 accepted.
TEST(StartModuleTest, UpdateCheckIsDueOnlyAfterThreeHours) {
    EXPECT_FALSE(ModMenu::IsUpdateDue(1000 + 10800, 1000));
    EXPECT_TRUE(ModMenu::IsUpdateDue(1000 + 10801, 1000));
    EXPECT_FALSE(ModMenu::IsUpdateDue(1000, 1000));
}

TEST(MainBoardRulesTest, LevelListStartsEightLevelsBeforeTheHighestUnlocked) {
    // The start is the highest unlocked level minus eight, but at least 1: 20 gives 12, 10 gives
    // 2, and both 9 and 1 give 1.
    const std::vector<std::pair<int, int>> cases = {{1, 1}, {9, 1}, {10, 2}, {20, 12}, {120, 112}};
    for (auto [unlocked, start] : cases) EXPECT_EQ(MainBoard::LevelListStart(unlocked), start) << unlocked;
}

// ---- the running program ----

class MainMenuTest : public AppFixture {
protected:
    void SetUp() override { ASSERT_TRUE(Boot()) << "the main menu did not appear"; }

    // Read through MainBoard::Ins at each call, so it follows the menu after a new boot. It must
    // not be called while the board is shown, because Ins is null then.
    VornUI::SimpleScroller* LevelList() const { return MainBoard::Ins->scrLevel.Get(); }
    // The cell showing a level (1-based) once the list shows it.
    LevelItem* LevelCell(int level) const {
        // Levels count from 1 and list items from 0, so level 13 is item 12. The result is null
        // when that item is out of view.
        auto* holder = LevelList()->GetCellViewsHolderIfVisible(level - 1);
        return holder && holder->root ? holder->root->GetComponent<LevelItem>() : nullptr;
    }
    void OpenLevelPanel() {
        Tap(Menu("Button"));
        // The panel has to be active and its list filled before cells can be asked for.
        Frames(2);
    }

    // Whether the desktop host has a rewarded video ready (its settings file, read at each call).
    void VideoReady(bool ready) const {
        // An empty object leaves the setting at its default, which is ready. As the host reads the
        // file at each call, a change works without a restart.
        testsupport::WriteFile(data.Path() / "DesktopHost.json", ready ? "{}" : R"({"VideoAdsReady": false})");
    }
    // The one wallpaper dialog open, or null.
    static WallpaperDialog* OpenWallpaperDialog() {
        for (GameObject* root : GameObject::GetRootObjects())
            if (auto* d = root->GetComponentInChildren<WallpaperDialog>()) return d;
        return nullptr;
    }
};

TEST_F(MainMenuTest, StartsOnTheMenuWithTheFirstWallpaperAndTheTextsOfTheLanguage) {
    EXPECT_TRUE(Client::IsInited());
    ASSERT_NE(Wallpaper::Ins, nullptr);
    GameObject* picture = Wallpaper::Ins->rawWallPaper.Get();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->activeSelf());
    auto* raw = picture->GetComponent<RawImage>();
    ASSERT_NE(raw, nullptr);
    ASSERT_NE(raw->texture(), nullptr);
    // The texture name ends in the wallpaper's index, which is how these tests tell which picture
    // is shown. A fresh game has index 0.
    EXPECT_EQ(raw->texture()->name, "Main_WallPaper_0");
    EXPECT_EQ(Menu("Content/Main/Btn_Play/Text")->GetComponent<Text>()->text(), "Play");
    EXPECT_EQ(Menu("Button/Text")->GetComponent<Text>()->text(), "Levels");
    EXPECT_FALSE(Menu("LevelPanel")->activeSelf());
    EXPECT_TRUE(Menu("Content/Main")->activeSelf());
    SaveFrame("menu_main_en.png");
}

TEST_F(MainMenuTest, ChangingTheWallpaperRepaintsTheMenu) {
    // Unlocked directly, so that the change of picture is tested without a purchase.
    Economy()->listWallpaperInfos[3].IsLock = false;
    Economy()->ChangeWallpaper(3);
    Frames(1);
    EXPECT_EQ(Wallpaper::Ins->rawWallPaper->GetComponent<RawImage>()->texture()->name, "Main_WallPaper_3");
}

TEST_F(MainMenuTest, PlayOpensTheBoardOnTheHighestUnlockedLevel) {
    // Set in memory after the boot: Play has to read the highest level when it is tapped, not when
    // the menu was built.
    Levels()->UnlockMaxLevel = 3;
    Tap(Menu("Content/Main/Btn_Play"));
    Frames(2);
    EXPECT_EQ(MainBoard::Ins, nullptr);
    ASSERT_NE(GameBoard::Ins, nullptr);
    EXPECT_EQ(Levels()->CurrentLevel, 3);
}

// Uses raw pointer events because Tap would press and release in one go, and the sizes in between
// are what matters here. All calls pass the same pointer id, so they count as one pointer.
TEST_F(MainMenuTest, PlayButtonShrinksWhilePressedAndComesBackWhenThePointerLeaves) {
    Transform* play = Menu("Content/Main/Btn_Play")->transform();
    const Vector3 rest = play->localScale();
    const Vector2 px = PixelOf(play);
    // Pixel positions and pointer events count their y from opposite edges, so it is flipped: on a
    // screen 1280 high, 200 becomes 1080.
    const Vector2 on{px.x, static_cast<float>(Screen::height()) - px.y};
    const Vector2 off{1, 1};
    Events()->PointerMove(-1, on);
    Events()->PointerDown(-1, on);
    Seconds(0.2f);
    EXPECT_NEAR(play->localScale().x, 0.95f, 1e-3);
    EXPECT_NEAR(play->localScale().y, 0.95f, 1e-3);
    Events()->PointerMove(-1, off);
    // The pointer is still held down here. Leaving the button alone must bring the size back,
    // without waiting for the release.
    Seconds(0.2f);
    EXPECT_NEAR(play->localScale().x, rest.x, 1e-3);
    Events()->PointerUp(-1, off);
    Frames(2);
    EXPECT_NE(MainBoard::Ins, nullptr) << "released away from the button: no click";
    EXPECT_NEAR(play->localScale().x, rest.x, 1e-3);
}

TEST_F(MainMenuTest, LevelPanelShowsStarsAndJumpsNearTheHighestUnlockedLevel) {
    LevelModule* levels = Levels();
    levels->UnlockMaxLevel = 20;
    // Levels 1 to 19 have two stars and level 20 none, which gives the list a passed, an open and
    // a locked level close together.
    for (int level = 1; level <= 20; ++level) levels->GetLevelInfo(level)->StarsCount = level < 20 ? 2 : 0;
    OpenLevelPanel();
    EXPECT_TRUE(Menu("LevelPanel")->activeSelf());
    EXPECT_FALSE(Menu("Content/Main")->activeSelf());
    EXPECT_EQ(MainBoard::Ins->txtStarsNum->text(),
              std::to_string(levels->OwnStars()) + "/" + std::to_string(levels->TotalStars()));
    EXPECT_EQ(LevelList()->GetItemsCount(), levels->LevelCount());

    // Item 12 (level 13) starts the viewport: its row lies at the top.
    LevelItem* first = LevelCell(13);
    ASSERT_NE(first, nullptr);
    Vector3 cell[4], view[4];
    // Corner 1 is the top left one, so comparing its y for the cell and the viewport shows that
    // the row lies flush with the top. The list start for 20 unlocked levels is item 12, hence
    // level 13.
    static_cast<RectTransform*>(first->transform())->GetWorldCorners(cell);
    LevelList()->viewport->GetWorldCorners(view);
    EXPECT_NEAR(cell[1].y, view[1].y, 1.0f);
    SaveFrame("menu_levels_en.png");

    // A passed level: its number, two stars, the passed mark; the highest: open, no mark.
    LevelItem* passed = LevelCell(19);
    ASSERT_NE(passed, nullptr);
    EXPECT_EQ(passed->txtLevel->text(), "19");
    // The stars count from 0: the second is lit and the third dark, which means exactly two.
    EXPECT_TRUE(passed->goStars[1]->activeSelf());
    EXPECT_FALSE(passed->goStars[2]->activeSelf());
    EXPECT_TRUE(passed->goPass->activeSelf());
    EXPECT_FALSE(passed->goLock->activeSelf());
    LevelItem* open = LevelCell(20);
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->goPass->activeSelf());
    // An open level shows its row of stars even with none earned, while a locked one hides the
    // row.
    EXPECT_TRUE(open->goStarParent->activeSelf());
    LevelItem* locked = LevelCell(21);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->goLock->activeSelf());
    EXPECT_FALSE(locked->goStarParent->activeSelf());

    Tap(Menu("LevelPanel/Panel/BtnClose"));
    Frames(1);
    EXPECT_FALSE(Menu("LevelPanel")->activeSelf());
    EXPECT_TRUE(Menu("Content/Main")->activeSelf());
}

TEST_F(MainMenuTest, AWheelNotchMovesTheLevelListAboutThreeRows) {
    OpenLevelPanel();
    RectTransform* content = LevelList()->content.Get();
    // The distance from one row to the next is the cell's height plus the gap. With a distance of
    // 100, the list would have to move between 250 and 350.
    const float row =
        static_cast<RectTransform*>(LevelList()->cellTemplate->transform())->sizeDelta().y + LevelList()->spacing.y;
    const float before = content->anchoredPosition().y;
    Vector2 at = PixelOf(LevelList()->viewport.Get());
    // The y is flipped as for the other pointer events. The negative step scrolls towards later
    // levels, which moves the content up and makes its y grow.
    Events()->Scroll({at.x, static_cast<float>(Screen::height()) - at.y}, {0.0f, -UISystem::WHEEL_STEP});
    Frames(1);
    const float moved = content->anchoredPosition().y - before;
    EXPECT_GT(moved, 2.5f * row);
    EXPECT_LT(moved, 3.5f * row);
}

// A highest unlocked level normally carries no passed mark, as level 20 shows above. The last
// level has no successor that could be unlocked after it, so it gets the mark at once, even with
// no stars.
TEST_F(MainMenuTest, LastLevelShowsPassedAsSoonAsItIsUnlocked) {
    LevelModule* levels = Levels();
    const int last = levels->LevelCount();
    levels->UnlockMaxLevel = last;
    for (int level = 1; level <= last; ++level) levels->GetLevelInfo(level)->StarsCount = level < last ? 1 : 0;
    OpenLevelPanel();
    // ScrollTo takes an item index, so the last level is last - 1. Cells out of view cannot be
    // looked up.
    LevelList()->ScrollTo(last - 1);
    Frames(1);
    LevelItem* cell = LevelCell(last);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->goPass->activeSelf());
    LevelItem* before = LevelCell(last - 1);
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(before->goPass->activeSelf());
}

TEST_F(MainMenuTest, LockedLevelOnlyShakesOnceForTwoTaps) {
    OpenLevelPanel();
    LevelItem* locked = LevelCell(5);
    ASSERT_NE(locked, nullptr);
    // A fresh game has this level locked. Checked first, since a tap on an open level would leave
    // the menu.
    ASSERT_TRUE(locked->Info->IsLock());
    const Vector3 home = locked->transform()->localPosition();
    Tap(locked->transform());
    ASSERT_NE(locked->tw, nullptr);
    TweenPtr first = locked->tw;
    // The second tap falls inside the first shake, which must still be the one running afterwards.
    // By 1.1 seconds after the first tap it has ended and the cell's tween is null again.
    Seconds(0.3f);
    Tap(locked->transform());
    EXPECT_EQ(locked->tw, first) << "a second shake started during the first";
    EXPECT_NE(MainBoard::Ins, nullptr);
    EXPECT_EQ(GameBoard::Ins, nullptr);
    Seconds(0.8f);
    EXPECT_EQ(locked->tw, nullptr);
    // Compared exactly: a small offset left by each shake would make the cell wander with repeated
    // taps.
    EXPECT_EQ(locked->transform()->localPosition(), home);
    Tap(locked->transform());
    EXPECT_NE(locked->tw, nullptr) << "a tap after the shake shakes again";
}

TEST_F(MainMenuTest, UnlockedLevelCellOpensThatLevel) {
    // The highest level is 4 but the cell tapped is 2, so opening the highest level as Play does
    // would fail the check below.
    Levels()->UnlockMaxLevel = 4;
    Levels()->GetLevelInfo(2)->StarsCount = 3;
    OpenLevelPanel();
    LevelItem* cell = LevelCell(2);
    ASSERT_NE(cell, nullptr);
    Tap(cell->transform());
    Frames(2);
    EXPECT_EQ(MainBoard::Ins, nullptr);
    ASSERT_NE(GameBoard::Ins, nullptr);
    EXPECT_EQ(Levels()->CurrentLevel, 2);
}

TEST_F(MainMenuTest, WallpaperPanelSlidesInAndOut) {
    MainBoard* menu = MainBoard::Ins;
    RectTransform* panel = menu->rectWallpaper.Get();
    const float closed = menu->closedPosition;
    EXPECT_FLOAT_EQ(panel->localPosition().x, closed);
    Tap(Menu("BottomBar/BtnWallPaper"));
    // The state changes with the tap, while the backdrop waits for the end of the slide. The two
    // waits, 0.25 and 0.35 seconds, look once during the move and once after it.
    EXPECT_TRUE(menu->isWallpaperOpen);
    EXPECT_FALSE(menu->goWallpaperBack->activeSelf());
    Seconds(0.25f);
    EXPECT_FALSE(menu->goWallpaperBack->activeSelf()) << "shown before the move completed";
    Seconds(0.35f);
    // Open means moved left by the panel's own width from the closed position.
    EXPECT_NEAR(panel->localPosition().x, closed - panel->rect().width, 0.01f);
    EXPECT_TRUE(menu->goWallpaperBack->activeSelf());
    EXPECT_EQ(menu->scrPaper->GetItemsCount(), WallpaperInfo::COUNT);
    // The whole panel is on screen once open, centred, with a title and a close button.
    Vector3 c[4];
    static_cast<RectTransform*>(Menu("WallpaperPanel/Panel")->transform())->GetWorldCorners(c);
    const float left = RectTransformUtility::WorldToScreenPoint(c[0]).x;
    const float right = RectTransformUtility::WorldToScreenPoint(c[2]).x;
    EXPECT_GE(left, 0.0f);
    EXPECT_LE(right, static_cast<float>(Screen::width()) + 0.5f);
    // The space left of the panel equals the space right of it, so it is centred. Corner 0 gives
    // the left edge and corner 2 the right one.
    EXPECT_NEAR(left, static_cast<float>(Screen::width()) - right, 0.5f);
    ASSERT_NE(Menu("WallpaperPanel/Panel/Title/Text"), nullptr);
    ASSERT_NE(Menu("WallpaperPanel/Panel/BtnClose"), nullptr);
    SaveFrame("menu_wallpapers_en.png");

    // Tapping beside the panel closes it again.
    TapPixel({20.0f, 640.0f});
    EXPECT_FALSE(menu->isWallpaperOpen);
    // On closing, the backdrop goes at once and does not wait for the slide, the reverse of
    // opening.
    EXPECT_FALSE(menu->goWallpaperBack->activeSelf());
    Seconds(0.6f);
    EXPECT_NEAR(panel->localPosition().x, closed, 0.01f);

    // So does its close button.
    Tap(Menu("BottomBar/BtnWallPaper"));
    // The panel has to come to rest before its close button is tapped, as the tap aims at where
    // the button is now.
    Seconds(0.6f);
    Tap(Menu("WallpaperPanel/Panel/BtnClose"));
    EXPECT_FALSE(menu->isWallpaperOpen);
    Seconds(0.6f);
    EXPECT_NEAR(panel->localPosition().x, closed, 0.01f);
}

TEST_F(MainMenuTest, WallpaperCellsChooseUnlockedAndOfferLockedOnes) {
    MainBoard* menu = MainBoard::Ins;
    Economy()->listWallpaperInfos[2].IsLock = false;
    Tap(Menu("BottomBar/BtnWallPaper"));
    Seconds(0.6f);
    auto cellOf = [&](int index) -> PaperlItem* {
        auto* holder = menu->scrPaper->GetCellViewsHolderIfVisible(index);
        return holder && holder->root ? holder->root->GetComponent<PaperlItem>() : nullptr;
    };
    ASSERT_NE(cellOf(0), nullptr);
    EXPECT_TRUE(cellOf(0)->goSelect->activeSelf());
    EXPECT_FALSE(cellOf(0)->goLock->activeSelf());
    EXPECT_TRUE(cellOf(5)->goLock->activeSelf());
    ASSERT_NE(cellOf(5)->imgWallPaper->sprite(), nullptr);
    // The picture is checked by its path, whose number is the index of the wallpaper in the list.
    EXPECT_EQ(cellOf(5)->imgWallPaper->spritePath(), "UI/Atlas/Icon/Icon_WallPaper_5");

    Tap(cellOf(2)->transform());
    Frames(1);
    // An unlocked wallpaper is taken by the tap itself, with no dialog. The mark has to move from
    // cell 0 to cell 2 while both stay on screen.
    EXPECT_EQ(Economy()->CurrentPaperIndex, 2);
    EXPECT_TRUE(cellOf(2)->goSelect->activeSelf());
    EXPECT_FALSE(cellOf(0)->goSelect->activeSelf()) << "the visible cells were not redrawn";
    EXPECT_EQ(Wallpaper::Ins->rawWallPaper->GetComponent<RawImage>()->texture()->name, "Main_WallPaper_2");

    Tap(cellOf(5)->transform());
    Frames(1);
    ASSERT_NE(OpenWallpaperDialog(), nullptr);
    // The dialog holds the address of the economy's own entry, not a copy, so unlocking through it
    // changes the list the cells are drawn from.
    EXPECT_EQ(OpenWallpaperDialog()->Info, &Economy()->listWallpaperInfos[5]);
    EXPECT_EQ(Economy()->CurrentPaperIndex, 2);
}

// The cell is built by hand with just a picture that has no sprite, and its other references stay
// unset. UpdateCell must get through that and still take over the wallpaper's data.
TEST_F(MainMenuTest, WallpaperCellWithoutAPictureInItsTemplateStaysEmpty) {
    GameObject* cell = GameObject::Create("Cell", std::make_unique<RectTransform>());
    auto* item = cell->AddComponent<PaperlItem>();
    GameObject* picture = GameObject::Create("Img", std::make_unique<RectTransform>(), cell->transform());
    item->imgWallPaper = picture->AddComponent<Image>();
    VornUI::SimpleViewHolder holder;
    // The any holds a plain pointer to WallpaperInfo. An any_cast needs the exact type, so a
    // pointer to const or the object itself would not do.
    item->UpdateCell(holder, std::any(&Economy()->listWallpaperInfos[4]));
    EXPECT_EQ(item->imgWallPaper->sprite(), nullptr);
    EXPECT_EQ(item->Info, &Economy()->listWallpaperInfos[4]);
}

TEST_F(MainMenuTest, OthersDrawerOpensAndClosesWithItsArrow) {
    MainBoard* menu = MainBoard::Ins;
    RectTransform* drawer = menu->rectOthers.Get();
    const float height = drawer->rect().height;
    // Closed, the drawer sits one full height below its open position, which is 0.
    EXPECT_FLOAT_EQ(drawer->localPosition().y, -height);
    Tap(Menu("BottomBar/BtnOthers"));
    Seconds(0.6f);
    EXPECT_TRUE(menu->isOthersOpen);
    EXPECT_NEAR(drawer->localPosition().y, 0.0f, 0.01f);
    EXPECT_NEAR(menu->trsOthersIcon->localEulerAngles().z, 90.0f, 0.1f);
    SaveFrame("menu_others_en.png");
    Tap(Menu("BottomBar/BtnOthers"));
    Seconds(0.6f);
    EXPECT_FALSE(menu->isOthersOpen);
    EXPECT_NEAR(drawer->localPosition().y, -height, 0.01f);
    // Folds the angle into one turn, so that an arrow reported at 360 degrees counts as being back
    // at 0.
    EXPECT_NEAR(std::fmod(menu->trsOthersIcon->localEulerAngles().z + 360.0f, 360.0f), 0.0f, 0.1f);
}

TEST_F(MainMenuTest, MusicAndSoundSwitchesSetTheVolumesAndTheirPictures) {
    MainBoard* menu = MainBoard::Ins;
    Tap(Menu("BottomBar/BtnOthers"));
    // The switches sit in the drawer and can be tapped once it is open.
    Seconds(0.6f);
    Tap(menu->togMusic->transform());
    EXPECT_FALSE(menu->togMusic->isOn());
    EXPECT_EQ(Volumes::Music(), 0.0f);
    EXPECT_FALSE(menu->goMusicOn->activeSelf());
    EXPECT_TRUE(menu->goMusicOff->activeSelf());
    EXPECT_EQ(Volumes::Sound(), 1.0f) << "the sound switch moved with the music one";
    Tap(menu->togSound->transform());
    EXPECT_EQ(Volumes::Sound(), 0.0f);
    EXPECT_TRUE(menu->goSoundOff->activeSelf());

    // A new menu reads the switches from the volumes.
    ASSERT_TRUE(Boot());
    // The boot built a new menu, so the menu pointer from above must not be used any more and the
    // checks go through MainBoard::Ins.
    EXPECT_FALSE(MainBoard::Ins->togMusic->isOn());
    EXPECT_TRUE(MainBoard::Ins->goMusicOff->activeSelf());
    EXPECT_FALSE(MainBoard::Ins->goSoundOn->activeSelf());
}

TEST_F(MainMenuTest, PurchasesSwitchDecidesTheRemoveAdsButtonAndTheCoinWallpaper) {
    Client::Ins->Config.SupportIAP = false;
    // The setting is changed while the menu is up, and one frame is enough for the button to
    // follow.
    Frames(1);
    EXPECT_FALSE(Menu("BottomBar/OthersMask/Others/BtnRemoveAds")->activeSelf());
    // Without purchases this wallpaper could not be had through the remove-ads offer, so it costs
    // 100 coins instead. The price table and the player's list both have to say so, and the lock
    // has to stay.
    const WallpaperData& one = Economy()->listWallpaperInfos[1].Data;
    EXPECT_EQ(one.Type, CurrencyType::Coin);
    EXPECT_EQ(one.Count, 100);
    EXPECT_EQ(Economy()->arrWallpaperDatas[1].Type, CurrencyType::Coin);
    EXPECT_TRUE(Economy()->listWallpaperInfos[1].IsLock) << "re-pricing unlocked it";

    Client::Ins->Config.SupportIAP = true;
    Economy()->IsNoADS = true; // shown also for a player who owns it
    Frames(1);
    EXPECT_TRUE(Menu("BottomBar/OthersMask/Others/BtnRemoveAds")->activeSelf());

    Client::Ins->Config.SupportCDKey = false;
    Frames(1);
    EXPECT_FALSE(Menu("BottomBar/OthersMask/Others/BtnRedeem")->activeSelf());
    Client::Ins->Config.SupportCDKey = true;
    Frames(1);
    EXPECT_TRUE(Menu("BottomBar/OthersMask/Others/BtnRedeem")->activeSelf());
}

TEST_F(MainMenuTest, FreeDiamondMarkerFirstChangesTenSecondsAfterTheMenuShows) {
    MainBoard* menu = MainBoard::Ins;
    // Set to "ready" by hand with no video to be had, so the loop turns it off.
    VideoReady(false);
    menu->goRedPoint->SetActive(true);
    // Tilted by hand, so the check below can tell that turning the marker off also sets the button
    // straight.
    menu->twrotBtnAd->transform()->SetLocalEulerAngles({0.0f, 0.0f, 10.0f});
    // The waits add up to 9.5 and then 10.1 seconds, one on each side of the ten-second mark.
    Seconds(9.5f);
    EXPECT_TRUE(menu->goRedPoint->activeSelf());
    Seconds(0.6f);
    EXPECT_FALSE(menu->goRedPoint->activeSelf());
    EXPECT_EQ(menu->twrotBtnAd->transform()->localRotation(), Quaternion::identity());
    EXPECT_FALSE(menu->IsAdWobbling());
    // Once a video is ready the next check turns the marker on again.
    VideoReady(true);
    // A little over one more period, so the next check has surely run.
    Seconds(10.1f);
    EXPECT_TRUE(menu->goRedPoint->activeSelf());
    // And the button wobbles, 12 degrees either way.
    ASSERT_TRUE(menu->IsAdWobbling());
    float widest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        // DeltaAngle gives the short way round: 348 degrees counts as -12, and its absolute value
        // as 12. Without it a swing to the other side would look like a huge angle.
        widest =
            std::max(widest, std::fabs(Mathf::DeltaAngle(0.0f, menu->twrotBtnAd->transform()->localEulerAngles().z)));
    }
    EXPECT_NEAR(widest, 12.0f, 1.0f);
}

TEST_F(MainMenuTest, FreeDiamondButtonWithoutAVideoShowsATip) {
    std::vector<std::string> tips;
    testsupport::TipSpy spy(ScreenPorts::Dialogs(), tips);
    VideoReady(false);
    Tap(Menu("TopBar/BtnAddDiamond"));
    // The tap has been answered by now, so the setting can be put back before the checks, one of
    // which may leave the test early.
    VideoReady(true);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], "Free diamonds aren't ready yet. Come back soon!");
    Frames(1);
    EXPECT_EQ(ModMenu::Ins->GetComponentInChildren<AddDiamondDialog>(), nullptr);
}

TEST_F(MainMenuTest, FreeDiamondButtonWithAVideoOpensItsDialog) {
    // No settings file is written here, as the host has a video ready by default.
    Tap(Menu("TopBar/BtnAddDiamond"));
    Frames(1);
    EXPECT_NE(ModMenu::Ins->GetComponentInChildren<AddDiamondDialog>(), nullptr);
}

TEST_F(MainMenuTest, DailyButtonsOpenTheirDialogs) {
    Tap(Menu("BottomBar/BtnSign"));
    Frames(1);
    EXPECT_NE(DailySignDialog::Ins, nullptr);
    // The sign-in dialog is closed first, as it would lie over the wheel button.
    ModMenu::Ins->Back(true);
    Frames(1);
    Tap(Menu("BottomBar/BtnTurn"));
    Frames(1);
    EXPECT_NE(LuckyTurnDialog::Ins, nullptr);
}

TEST_F(MainMenuTest, ShowingTheMenuAsksTheSignInRulesWhetherARewardWaits) {
    // Recorded by the fixture during the boot, because the dialog itself is already closed when
    // the test begins.
    EXPECT_TRUE(signInOpenedAtStart);
    // The sign-in badge's dot follows the rules' mark: lit while a reward waits, off once collected.
    GameObject* signDot = Menu("BottomBar/BtnSign/RedPoint");
    ASSERT_NE(signDot, nullptr);
    EXPECT_TRUE(signDot->activeSelf());
    // Once today's reward is collected, showing the menu again opens nothing.
    ASSERT_NE(Client::Ins->Sign()->Sign(false), nullptr);
    Frames(1);
    EXPECT_FALSE(signDot->activeSelf());
    Tap(Menu("Content/Main/Btn_Play"));
    Frames(2);
    // Leaves the board and shows the menu again within the same run, so the sign-in rules are
    // asked a second time without a restart.
    ModMenu::Ins->Back(true);
    MainBoard::Show();
    Frames(1);
    EXPECT_EQ(DailySignDialog::Ins, nullptr);
    EXPECT_FALSE(Client::Ins->Sign()->IsCanSign());
}

// ---- update checks through the start module ----

class StartModuleUpdateTest : public AppFixture {
protected:
    void SetUp() override {
        // The time is static and outlives a boot, so it is cleared before and after each test.
        // Zero stands for no check passed yet.
        ModMenu::passUpdateTime = 0;
        SUtility::Clock = [this] { return now; };
        ASSERT_TRUE(Boot());
    }
    void TearDown() override {
        SUtility::Clock = nullptr;
        ModMenu::passUpdateTime = 0;
        AppFixture::TearDown();
    }
    void Resume() {
        // Resuming is a change of state, so the program has to be paused first for it to count.
        Application::SetPaused(true);
        Application::SetPaused(false);
    }
    // The members of the last check the start module asked for (null while it asked for none).
    static VornPlugin::Data::Json::JObjectPtr LastCheck() {
        // Null both when there is no update manager and when the manager has not been asked to
        // check.
        auto* updates = VornPlugin::Update::UpdateManager::Current();
        return updates ? updates->CustomData : nullptr;
    }
    std::int64_t now = 1700000000;
};

TEST_F(StartModuleUpdateTest, ResumeChecksOnlyAfterAPassedCheckAndThreeHours) {
    ASSERT_NE(VornPlugin::Update::UpdateManager::Current(), nullptr) << "the start takes the version";
    EXPECT_EQ(VornPlugin::Update::UpdateManager::Current()->VersionCode, Client::Ins->Config.VersionCode);
    // The last check time is still 0 here, which would be far more than three hours ago if taken
    // as a time. It must be read as no check at all.
    Resume();
    EXPECT_EQ(LastCheck(), nullptr) << "nothing starts the first check";
    ModMenu::Ins->OnPassUpdate();
    EXPECT_EQ(ModMenu::passUpdateTime, now);
    // Exactly three hours is not enough. The one second added further down makes the check due.
    now += 10800;
    Resume();
    EXPECT_EQ(LastCheck(), nullptr);
    now += 1;
    Resume();
    auto args = LastCheck();
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->Item("appId")->AsString(), Defines::VORN_GAME_CENTER_APPID);
    EXPECT_TRUE(args->Item("pkgType")->IsString());
    EXPECT_FALSE(args->Item("udid")->AsString().empty());
    // The answers of the check are to reach the start module now running.
    EXPECT_EQ(VornPlugin::Update::UpdateManager::Current()->Listener, ModMenu::Ins);
}

TEST_F(StartModuleUpdateTest, OnlyAFetchedPatchRestartsTheGameOnTheNextPassedCheck) {
    ModMenu* mod = ModMenu::Ins;
    mod->OnPassUpdate();
    // Gives a wrongly requested restart the chance to happen before the instance is compared.
    Frames(1);
    EXPECT_EQ(ModMenu::Ins, mod) << "a passed check without a patch restarted";
    mod->OnFindPatchUpdate("1.0.1", 2.5f);
    EXPECT_EQ(mod->hasPatch, 1);
    mod->OnPassUpdate();
    // The restart loads the start scene again, whose new stack starts everything afresh.
    ASSERT_TRUE(RunUntil([&] { return ModMenu::Ins && ModMenu::Ins != mod && MainBoard::Ins; }, 10.0f));
    // The mark belongs to the instance, so the new one starts without it. Had it been carried
    // over, the next passed check would restart the game again.
    EXPECT_EQ(ModMenu::Ins->hasPatch, 0);
    EXPECT_TRUE(Client::IsInited());
}

using StartModuleStageTest = AppFixture;

TEST_F(StartModuleStageTest, TheStartFinishesACommittedPatchSetAndDropsAnUnfinishedOne) {
    const std::filesystem::path update = data.Path() / "Update";
    const std::filesystem::path stage = update / VornPlugin::Update::PatchStage::STAGE_DIR_NAME;
    for (const bool committed : {true, false}) {
        SCOPED_TRACE(committed ? "committed" : "unfinished");
        // Clears what the committed round left behind, or the file it moved would still be found
        // in the unfinished round.
        std::filesystem::remove_all(update);
        testsupport::WriteFile(stage / "Probe", "new");
        // This file is what makes a staged set complete. It tells the start to move Probe up into
        // the update folder, and without it the stage is thrown away.
        if (committed) testsupport::WriteFile(stage / ".commit", R"({"Move": ["Probe"], "Delete": []})");
        ASSERT_TRUE(Boot());
        EXPECT_FALSE(std::filesystem::exists(stage));
        EXPECT_EQ(std::filesystem::exists(update / "Probe"), committed);
        // The file on disk and the resource manager's own list must agree, so a dropped file must
        // not be listed as downloaded.
        EXPECT_EQ(VornPlugin::Update::ResManager::Ins().DownloadedFiles.count("Probe"), committed ? 1u : 0u);
    }
}

TEST_F(StartModuleStageTest, TheCheckUpdateFlagStartsOneCheckOnceTheClientIsUp) {
    // A static flag, set before the boot because the start reads it. The start also clears it, so
    // that a later start does not check again.
    ModMenu::CheckUpdateAtStart = true;
    ASSERT_TRUE(Boot());
    auto* updates = VornPlugin::Update::UpdateManager::Current();
    ASSERT_NE(updates, nullptr);
    ASSERT_NE(updates->CustomData, nullptr);
    EXPECT_FALSE(ModMenu::CheckUpdateAtStart);
    EXPECT_EQ(updates->Listener, ModMenu::Ins);
    // Searching backwards from position 0 can match nowhere but at the beginning, so a result of 0
    // means the address starts with that prefix.
    EXPECT_EQ(updates->CheckUpdateUrl.rfind("https://", 0), 0u);
}

// ---- the menu background and the quad split ----

TEST_F(MainMenuTest, BackgroundDimsWhileTheMenuIsAwayAndComesBackWithIt) {
    ASSERT_NE(MainBGManager::Ins, nullptr);
    MainBGManager* bg = MainBGManager::Ins;
    // An empty list would let the loops below pass without checking anything.
    ASSERT_FALSE(bg->hide.empty());
    EXPECT_EQ(bg->word->color(), Color::white());
    Tap(Menu("Content/Main/Btn_Play"));
    Frames(2);
    // The colour stays white and just the opacity drops to 0.58, so coming back means returning to
    // full white.
    EXPECT_EQ(bg->word->color(), Color(1.0f, 1.0f, 1.0f, 0.58f));
    EXPECT_EQ(bg->flower->color(), Color(1.0f, 1.0f, 1.0f, 0.58f));
    for (auto& go : bg->hide) EXPECT_FALSE(go->activeSelf());
    ModMenu::Ins->Back(true);
    MainBoard::Show();
    Frames(1);
    EXPECT_EQ(bg->word->color(), Color::white());
    for (auto& go : bg->hide) EXPECT_TRUE(go->activeSelf());
}
