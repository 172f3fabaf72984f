// Frames of the board and its dialogs as a player sees them, at the phone and tablet shapes and in
// English and simplified Chinese. Each frame is checked for a drawn board; with BOARD_SHOTS set to a
// folder the frames are also written there as PNGs to be looked at.
#include "BoardTestSupport.h"

#include "engine/render/PixelBuffer.h"

#include <cstdlib>
#include <filesystem>
#include <map>

namespace boardtest {
namespace {

struct Shape {
    const char* name;
    int w, h;
};
struct Lang {
    const char* name;
    VornPlugin::LanguageEnum lang;
};

class BoardScreenshots : public BoardFixture, public ::testing::WithParamInterface<std::tuple<Shape, Lang>> {
protected:
    void SetUp() override {
        auto [shape, lang] = GetParam();
        Open(shape.w, shape.h);
        SetLanguage(lang.lang);
        LoadShippedTables();
        game.CurrentPaperIndex = 3;
    }
    // Draws the frame, checks it is not blank and writes it when asked.
    void Shot(const std::string& what) {
        auto [shape, lang] = GetParam();
        UISystem::RenderFrame(*device);
        PixelBuffer frame = device->ReadPixels();
        std::map<std::uint32_t, int> colours;
        for (int y = 0; y < frame.height; y += 16)
            for (int x = 0; x < frame.width; x += 16) {
                PixelRGBA p = frame.GetPixel(x, y);
                colours[(p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4)]++;
            }
        EXPECT_GT(colours.size(), 20u) << what << " looks blank";
        if (const char* dir = std::getenv("BOARD_SHOTS")) {
            std::filesystem::create_directories(dir);
            std::string file = std::string(dir) + "/" + what + "_" + shape.name + "_" + lang.name + ".png";
            EXPECT_TRUE(device->SavePNG(file)) << file;
        }
    }
    void PlayUntilWon(GameBoard* board) {
        for (int step = 0; step < 400 && !Find<GameWinDialog>(); ++step) {
            std::map<BlockType, int> inStore;
            for (BlockData* b : rules.listStoreBlockData) inStore[b->Type]++;
            BlockItemView* best = nullptr;
            int score = -1;
            for (BlockItemView* v : board->PickableViews())
                if (inStore[v->data->Type] > score) best = v, score = inStore[v->data->Type];
            if (best) TapPixel(board->ScreenPixelOf(best));
            Seconds(0.3f);
        }
    }
};

TEST_P(BoardScreenshots, BoardWinAndPause) {
    // Mid-level: a few faces waiting in the store.
    dismissGuides = false;
    GameBoard* board = Play(20);
    ASSERT_NE(board, nullptr);
    for (float t = 0; t < 6.0f && board->IsFlying(); t += DT) Frames(1);
    // Level 20 opens the shuffle's guide first.
    Seconds(0.6f);
    ASSERT_NE(Find<GuideDialog>(), nullptr);
    Shot("guide");
    stack->Back(true);
    Frames(2);
    std::map<BlockType, int> picked;
    for (int i = 0; i < 4; ++i) {
        for (BlockItemView* v : board->PickableViews()) {
            if (picked[v->data->Type]++ > 0) continue;
            TapPixel(board->ScreenPixelOf(v));
            break;
        }
        Seconds(0.2f);
    }
    Seconds(1.0f);
    EXPECT_EQ(rules.listStoreBlockData.size(), 4u);
    Shot("board");

    TapObject(board->transform()->Find("TopUI/Top/Pause"));
    Seconds(0.6f);
    ASSERT_NE(Find<GamePauseDialog>(), nullptr);
    Shot("pause");
    Find<GamePauseDialog>()->BtnContinue();
    Frames(2);

    // The other dialogs over the same board, for their texts.
    struct Other {
        const char* name;
        void (*show)();
    };
    for (Other d : {Other{"chance", &GameFailedPreDialog::Show}, Other{"failed", &GameFailedDialog::Show},
                    Other{"praise", &PraiseDialog::Show}}) {
        d.show();
        Seconds(0.6f);
        Shot(d.name);
        stack->Back(true);
        Frames(2);
    }

    rules.ResetLevel();
    rules.InitLevel(1);
    board->ResetData();
    board->InitData();
    WaitFlyIn();
    PlayUntilWon(board);
    ASSERT_NE(Find<GameWinDialog>(), nullptr);
    Seconds(2.0f);
    Shot("win");
}

// Both languages on the design shape; the taller phone and the tablet once each.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BoardScreenshots,
    ::testing::Values(std::make_tuple(Shape{"phone", 720, 1280}, Lang{"en", VornPlugin::LanguageEnum::en}),
                      std::make_tuple(Shape{"phone", 720, 1280}, Lang{"zh", VornPlugin::LanguageEnum::zh}),
                      std::make_tuple(Shape{"tall", 720, 1560}, Lang{"en", VornPlugin::LanguageEnum::en}),
                      std::make_tuple(Shape{"tablet", 900, 1200}, Lang{"zh", VornPlugin::LanguageEnum::zh})),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name; });

} // namespace
} // namespace boardtest
