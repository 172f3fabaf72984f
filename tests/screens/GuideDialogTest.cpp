// The first-play guide over the board: when it opens by itself, the rules button paging through
// every demonstration, the level clock standing still under it, and a demonstration's loop.
#include "BoardTestSupport.h"

#include "screens/dialogs/GuideDialog.h"

#include "foundation/localization/LocalizedUtil.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace boardtest {
namespace {

// Every level is the same free row of nine.
std::string GuideTables() {
    std::vector<LevelSpec> levels;
    for (int level = 1; level <= 21; ++level) levels.push_back({level, {1}, 3});
    return TablesText({{1, 1, Cells(5, 5, 1, 9)}}, levels);
}

const char* const PAGE_KEYS[] = {"UI_GUIDEDIALOG_ONUISHOWARGS", "UI_GUIDEDIALOG_ONUISHOWARGS_1",
                                 "UI_GUIDEDIALOG_ONUISHOWARGS_2", "UI_GUIDEDIALOG_ONUISHOWARGS_3"};

class GuideDialogTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        dismissGuides = false;
        LoadTables(GuideTables());
    }
    // The shown guide, or null.
    static GuideDialog* Shown() {
        GuideDialog* d = Find<GuideDialog>();
        return d != nullptr && d->gameObject()->activeInHierarchy() ? d : nullptr;
    }
    // Which page is up (0 to 3) and that it is the only one; nullopt when none.
    static std::optional<int> ActivePage(GuideDialog* d) {
        std::optional<int> page;
        for (std::size_t i = 0; i < d->Guides.size(); ++i)
            if (d->Guides[i] && d->Guides[i]->gameObject()->activeSelf()) {
                EXPECT_FALSE(page.has_value()) << "two pages up";
                page = static_cast<int>(i);
            }
        return page;
    }
    // Steps until the floors have landed (the guide, when due, is then up and holds the clock).
    static void WaitLanded() {
        for (float t = 0; t < 6.0f && (GameBoard::Ins == nullptr || GameBoard::Ins->IsFlying()); t += DT) Frames(1);
    }
    void TapMiddle() { TapPixel({Screen::width() * 0.5f, Screen::height() * 0.5f}); }
    static bool Near(Vector3 a, Vector3 b) { return std::fabs(a.x - b.x) < 1.0f && std::fabs(a.y - b.y) < 1.0f; }
};

TEST_F(GuideDialogTest, OpensByItselfOnlyWhileItsLevelIsTheHighestUnlocked) {
    struct Case {
        int level;
        int unlockMax;
        int page; // -1: no guide
    };
    const Case cases[] = {{1, 1, 0},   {1, 2, -1},   {5, 5, -1},  {10, 10, 1}, {10, 11, -1},
                          {15, 15, 2}, {15, 16, -1}, {20, 20, 3}, {20, 21, -1}};
    for (const Case& c : cases) {
        rules.UnlockMaxLevel = c.unlockMax;
        Play(c.level);
        WaitLanded();
        Frames(2);
        GuideDialog* d = Shown();
        if (c.page < 0) {
            EXPECT_EQ(d, nullptr) << "level " << c.level << " unlocked " << c.unlockMax;
        } else if (d == nullptr) {
            ADD_FAILURE() << "no guide at level " << c.level;
        } else {
            EXPECT_EQ(ActivePage(d), c.page) << c.level;
            EXPECT_FALSE(d->IsManual);
            EXPECT_EQ(d->txtDes->text(), VornPlugin::LocalizedUtil::T(PAGE_KEYS[c.page]));
            stack->Back(true);
        }
        stack->Back(true);
        rules.ResetLevel();
        Frames(1);
    }
}

TEST_F(GuideDialogTest, FirstLevelGuideStopsTheClockAndClosesOnATapAfterOneLoop) {
    Play(1);
    WaitLanded();
    Frames(2);
    GuideDialog* d = Shown();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(rules.IsLevelStart);
    const float clock = rules.LeftOverTime;
    // The first loop plays out before a tap is taken.
    Seconds(2.0f);
    TapMiddle();
    Frames(1);
    ASSERT_EQ(Shown(), d);
    EXPECT_EQ(rules.LeftOverTime, clock);
    Seconds(5.0f);
    TapMiddle();
    Frames(2);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_TRUE(rules.IsLevelStart);
    Seconds(1.0f);
    EXPECT_LT(rules.LeftOverTime, clock);

    // A replay deals the level again: the guide does not come back once the level was passed.
    rules.UnlockMaxLevel = 2;
    rules.RePlayLevel();
    Seconds(1.0f);
    WaitLanded();
    Frames(2);
    EXPECT_EQ(Shown(), nullptr);
}

TEST_F(GuideDialogTest, RulesButtonPagesThroughEveryDemonstrationAndClosesOnTheFourthTap) {
    GameBoard* board = Play(2);
    WaitFlyIn();
    ASSERT_EQ(Shown(), nullptr);
    Transform* rule = board->transform()->Find("TopUI/Top/Rule");
    ASSERT_NE(rule, nullptr);
    TapObject(rule);
    Frames(2);
    GuideDialog* d = Shown();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->IsManual);
    EXPECT_FALSE(rules.IsLevelStart);
    for (int page = 0; page < 4; ++page) {
        EXPECT_EQ(ActivePage(d), page);
        EXPECT_EQ(d->txtDes->text(), VornPlugin::LocalizedUtil::T(PAGE_KEYS[page]));
        // In the manual mode the close button and the hint are up at once.
        Guide* guide = d->Guides[static_cast<std::size_t>(page)].Get();
        EXPECT_TRUE(guide->goClose->activeSelf());
        EXPECT_FALSE(guide->goMask->activeSelf());
        Seconds(0.5f);
        TapMiddle();
        Frames(2);
    }
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_TRUE(rules.IsLevelStart);
}

TEST_F(GuideDialogTest, FirstLevelDemonstrationPutsItsBlocksBackAndStartsOver) {
    GameBoard* board = Play(2);
    WaitFlyIn();
    board->BtnRule();
    Frames(2);
    GuideDialog* d = Shown();
    ASSERT_NE(d, nullptr);
    Guide* guide = d->Guides[0].Get();
    GuideItem* first = guide->Floor_2_Blocks[6].Get();
    GuideItem* freed = guide->Floor_1_Blocks[1].Get();
    ASSERT_TRUE(first && freed);
    Transform* floor = first->transform()->parent();
    const Vector3 home = first->transform()->position();
    EXPECT_EQ(freed->imgIcon->color(), Color::gray());
    // One loop: 1 s of rest, the steps, and the reset step.
    struct Check {
        float at;
        bool inStore;
    };
    float now = 0.0f;
    for (Check c : {Check{0.9f, false}, Check{1.7f, true}, Check{6.5f, false}, Check{8.1f, true}}) {
        Seconds(c.at - now);
        now = c.at;
        EXPECT_EQ(first->transform()->parent() == guide->trsStoreParent.Get(), c.inStore) << c.at;
        if (c.inStore) {
            EXPECT_TRUE(Near(first->transform()->position(), guide->trsStore[0]->position())) << c.at;
        } else {
            EXPECT_EQ(first->transform()->parent(), floor) << c.at;
            EXPECT_TRUE(Near(first->transform()->position(), home)) << c.at;
            EXPECT_EQ(first->imgBG->transform()->localScale().x, 1.0f) << c.at;
            EXPECT_EQ(freed->imgIcon->color(), Color::gray()) << c.at;
        }
    }
}

} // namespace
} // namespace boardtest

namespace boardtest {
namespace {

struct GuideLang {
    const char* name;
    VornPlugin::LanguageEnum lang;
};

// Every page's texts fit their boxes on a tall phone in each language; with BOARD_SHOTS set to a
// folder the pages are also written there as PNGs to be looked at.
class GuidePagesFit : public BoardFixture, public ::testing::WithParamInterface<GuideLang> {
protected:
    void SetUp() override {
        Open(720, 1560);
        dismissGuides = false;
        SetLanguage(GetParam().lang);
        LoadTables(GuideTables());
    }
    static void ExpectFits(Text* text, const std::string& what) {
        ASSERT_NE(text, nullptr) << what;
        Rect r = text->rectTransform()->rect();
        EXPECT_FALSE(text->text().empty()) << what;
        EXPECT_LE(text->preferredHeight(), r.height + 0.5f) << what << ": " << text->text();
    }
};

TEST_P(GuidePagesFit, EveryPage) {
    GameBoard* board = Play(2);
    WaitFlyIn();
    board->BtnRule();
    Frames(2);
    GuideDialog* d = Find<GuideDialog>();
    ASSERT_NE(d, nullptr);
    for (int page = 0; page < 4; ++page) {
        Seconds(1.6f);
        Guide* guide = d->Guides[static_cast<std::size_t>(page)].Get();
        std::string what = std::string("page ") + std::to_string(page) + " " + GetParam().name;
        ExpectFits(d->txtDes.Get(), what);
        ExpectFits(guide->goDes->GetComponent<Text>(), what);
        if (const char* dir = std::getenv("BOARD_SHOTS")) {
            UISystem::RenderFrame(*device);
            std::filesystem::create_directories(dir);
            std::string file = std::string(dir) + "/guide" + std::to_string(page + 1) + "_" + GetParam().name + ".png";
            EXPECT_TRUE(device->SavePNG(file)) << file;
        }
        d->BtnNext();
        Frames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, GuidePagesFit,
                         ::testing::Values(GuideLang{"en", VornPlugin::LanguageEnum::en},
                                           GuideLang{"zh", VornPlugin::LanguageEnum::zh},
                                           GuideLang{"zht", VornPlugin::LanguageEnum::zht}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace boardtest
