// The board's templates build cleanly: every type, field, path and bound method they name exists.
#include "BoardTestSupport.h"

#include "engine/core/Template.h"

namespace boardtest {
namespace {

TEST_F(BoardFixture, BoardAndDialogTemplatesBuildWithoutProblems) {
    for (const char* path :
         {GameBoard::TEMPLATE, GameWinDialog::TEMPLATE, GameFailedPreDialog::TEMPLATE, GameFailedDialog::TEMPLATE,
          GamePauseDialog::TEMPLATE, PraiseDialog::TEMPLATE, GameBoard::FLOWER_EFFECT}) {
        auto tmpl = Template::Load(path);
        ASSERT_NE(tmpl, nullptr) << path;
        EXPECT_EQ(Template::Check(*tmpl->json()), std::vector<std::string>{}) << path;
    }
    // As many floor layers as the largest shipped level has floors.
    LoadShippedTables();
    std::size_t most = 0;
    for (LevelData* level : rules.GetLevelDatas()) most = std::max(most, level->Blocks.size());
    GameBoard* board = Play(1);
    ASSERT_NE(board, nullptr);
    EXPECT_GE(board->trsFloor.size(), most);
}

} // namespace
} // namespace boardtest
