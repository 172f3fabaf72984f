// The play screen's component types: block views, the board, the level-end and pause dialogs.

#include "screens/board/BlockItemView.h"
#include "screens/board/GameBoard.h"
#include "screens/dialogs/LevelDialogs.h"

#include "game/BlockItem.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

// `r` comes from the macro. BlockItemView extends BlockItem, but the base named here is Behaviour,
// and no BlockItem member is listed.
REGISTER_COMPONENT(BlockItemView) {
    r.Base<engine::Behaviour>();
    // Each entry pairs a text name with a member pointer. The compiler checks only the pointer, so
    // renaming a member does not change the text other code looks it up by.
    r.Field("imgIcon", &BlockItemView::imgIcon);
    r.Field("trsImg", &BlockItemView::trsImg);
    r.Method("Tap", &BlockItemView::Tap);
}

REGISTER_COMPONENT(GameBoard) {
    r.Base<engine::Behaviour>();
    // The two grid markers and the two store markers are read once, in Awake, to work out the cell
    // sizes. They have to be set by then; otherwise an error is logged and those sizes are not
    // computed.
    r.Field("LeftBottom", &GameBoard::LeftBottom);
    r.Field("RightTop", &GameBoard::RightTop);
    // The order of this list carries meaning: entry i holds floor i of the level, sets its
    // half-cell shift and decides the side it flies in from.
    r.Field("trsFloor", &GameBoard::trsFloor);
    r.Field("rectStoreLeft", &GameBoard::rectStoreLeft);
    r.Field("rectStoreRight", &GameBoard::rectStoreRight);
    r.Field("trsStore", &GameBoard::trsStore);
    r.Field("trsStoreChild", &GameBoard::trsStoreChild);
    r.Field("trsAbove", &GameBoard::trsAbove);
    r.Field("rawPaper", &GameBoard::rawPaper);
    r.Field("trsTopUI", &GameBoard::trsTopUI);
    r.Field("trsBottomUI", &GameBoard::trsBottomUI);
    // goBlock and goEmpty are copied for every block. The goBlock copy must carry a BlockItemView,
    // or SpawnBlock logs an error and drops both copies.
    r.Field("goBlock", &GameBoard::goBlock);
    r.Field("goEmpty", &GameBoard::goEmpty);
    r.Field("goBlockParent", &GameBoard::goBlockParent);
    r.Field("goMask", &GameBoard::goMask);
    r.Field("sliTime", &GameBoard::sliTime);
    r.Field("txtLevel", &GameBoard::txtLevel);
    // Order counts here too: with two stars left, entries 0 and 1 are shown and entry 2 is hidden.
    // Fewer than three entries leave the stars where the template put them.
    r.Field("goStars", &GameBoard::goStars);
    r.Field("trsRevoke", &GameBoard::trsRevoke);
    r.Field("trsMagic", &GameBoard::trsMagic);
    r.Field("trsShuffling", &GameBoard::trsShuffling);
    r.Field("goRevoke", &GameBoard::goRevoke);
    r.Field("goMagic", &GameBoard::goMagic);
    r.Field("goShuffling", &GameBoard::goShuffling);
    r.Field("txtRevokeNum", &GameBoard::txtRevokeNum);
    r.Field("txtMagicNum", &GameBoard::txtMagicNum);
    r.Field("txtShufflingNum", &GameBoard::txtShufflingNum);
    r.Method("BtnPause", &GameBoard::BtnPause);
    r.Method("BtnRule", &GameBoard::BtnRule);
    r.Method("BtnRevoke", &GameBoard::BtnRevoke);
    r.Method("BtnMagic", &GameBoard::BtnMagic);
    r.Method("BtnShuffling", &GameBoard::BtnShuffling);
    // These two redraw from the current state of the rules and take no arguments, so they can be
    // called again after any change.
    r.Method("RefreshBlocks", &GameBoard::RefreshBlocks);
    r.Method("RefreshPropState", &GameBoard::RefreshPropState);
}

REGISTER_COMPONENT(GameWinDialog) {
    r.Base<engine::Behaviour>();
    r.Field("goStars", &GameWinDialog::goStars);
    r.Field("txtLevel", &GameWinDialog::txtLevel);
    r.Method("BtnNextLevel", &GameWinDialog::BtnNextLevel);
    r.Method("BtnRePlay", &GameWinDialog::BtnRePlay);
    r.Method("BtnToMainBoard", &GameWinDialog::BtnToMainBoard);
}

REGISTER_COMPONENT(GameFailedPreDialog) {
    r.Base<engine::Behaviour>();
    r.Method("BtnExtra", &GameFailedPreDialog::BtnExtra);
    r.Method("BtnRePlay", &GameFailedPreDialog::BtnRePlay);
    r.Method("BtnClose", &GameFailedPreDialog::BtnClose);
}

REGISTER_COMPONENT(GameFailedDialog) {
    r.Base<engine::Behaviour>();
    r.Method("BtnRePlay", &GameFailedDialog::BtnRePlay);
    r.Method("BtnToMainBoard", &GameFailedDialog::BtnToMainBoard);
}

// Music and sound each have a toggle, an on object, an off object and a handler; keep the two sets
// parallel when adding to one.
REGISTER_COMPONENT(GamePauseDialog) {
    r.Base<engine::Behaviour>();
    r.Field("togMusic", &GamePauseDialog::togMusic);
    r.Field("togSound", &GamePauseDialog::togSound);
    r.Field("goMusicOn", &GamePauseDialog::goMusicOn);
    r.Field("goMusicOff", &GamePauseDialog::goMusicOff);
    r.Field("goSoundOn", &GamePauseDialog::goSoundOn);
    r.Field("goSoundOff", &GamePauseDialog::goSoundOff);
    r.Method("BtnContinue", &GamePauseDialog::BtnContinue);
    r.Method("BtnRePlay", &GamePauseDialog::BtnRePlay);
    r.Method("BtnToMainBoard", &GamePauseDialog::BtnToMainBoard);
    r.Method("togOpenMusic", &GamePauseDialog::togOpenMusic);
    r.Method("togOpenSound", &GamePauseDialog::togOpenSound);
}

REGISTER_COMPONENT(PraiseDialog) {
    r.Base<engine::Behaviour>();
    r.Method("BtnPraise", &PraiseDialog::BtnPraise);
    r.Method("BtnClose", &PraiseDialog::BtnClose);
}
