#include "screens/board/BoardRegistration.h"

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

namespace {

void RegisterTypes() {
    using engine::TypeBuilder;
    using engine::TypeRegistry;

    TypeRegistry::Register<BlockItemView>("BlockItemView", [](TypeBuilder<BlockItemView>& r) {
        r.Base<engine::Behaviour>();
        r.Field("imgIcon", &BlockItemView::imgIcon);
        r.Field("trsImg", &BlockItemView::trsImg);
        r.Method("Tap", &BlockItemView::Tap);
    });

    TypeRegistry::Register<GameBoard>("GameBoard", [](TypeBuilder<GameBoard>& r) {
        r.Base<engine::Behaviour>();
        r.Field("LeftBottom", &GameBoard::LeftBottom);
        r.Field("RightTop", &GameBoard::RightTop);
        r.Field("trsFloor", &GameBoard::trsFloor);
        r.Field("rectStoreLeft", &GameBoard::rectStoreLeft);
        r.Field("rectStoreRight", &GameBoard::rectStoreRight);
        r.Field("trsStore", &GameBoard::trsStore);
        r.Field("trsStoreChild", &GameBoard::trsStoreChild);
        r.Field("trsAbove", &GameBoard::trsAbove);
        r.Field("rawPaper", &GameBoard::rawPaper);
        r.Field("trsTopUI", &GameBoard::trsTopUI);
        r.Field("trsBottomUI", &GameBoard::trsBottomUI);
        r.Field("goBlock", &GameBoard::goBlock);
        r.Field("goEmpty", &GameBoard::goEmpty);
        r.Field("goBlockParent", &GameBoard::goBlockParent);
        r.Field("goMask", &GameBoard::goMask);
        r.Field("sliTime", &GameBoard::sliTime);
        r.Field("txtLevel", &GameBoard::txtLevel);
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
        r.Method("RefreshBlocks", &GameBoard::RefreshBlocks);
        r.Method("RefreshPropState", &GameBoard::RefreshPropState);
    });

    TypeRegistry::Register<GameWinDialog>("GameWinDialog", [](TypeBuilder<GameWinDialog>& r) {
        r.Base<engine::Behaviour>();
        r.Field("goStars", &GameWinDialog::goStars);
        r.Field("txtLevel", &GameWinDialog::txtLevel);
        r.Method("BtnNextLevel", &GameWinDialog::BtnNextLevel);
        r.Method("BtnRePlay", &GameWinDialog::BtnRePlay);
        r.Method("BtnToMainBoard", &GameWinDialog::BtnToMainBoard);
    });

    TypeRegistry::Register<GameFailedPreDialog>("GameFailedPreDialog", [](TypeBuilder<GameFailedPreDialog>& r) {
        r.Base<engine::Behaviour>();
        r.Method("BtnExtra", &GameFailedPreDialog::BtnExtra);
        r.Method("BtnRePlay", &GameFailedPreDialog::BtnRePlay);
        r.Method("BtnClose", &GameFailedPreDialog::BtnClose);
    });

    TypeRegistry::Register<GameFailedDialog>("GameFailedDialog", [](TypeBuilder<GameFailedDialog>& r) {
        r.Base<engine::Behaviour>();
        r.Method("BtnRePlay", &GameFailedDialog::BtnRePlay);
        r.Method("BtnToMainBoard", &GameFailedDialog::BtnToMainBoard);
    });

    TypeRegistry::Register<GamePauseDialog>("GamePauseDialog", [](TypeBuilder<GamePauseDialog>& r) {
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
    });

    TypeRegistry::Register<PraiseDialog>("PraiseDialog", [](TypeBuilder<PraiseDialog>& r) {
        r.Base<engine::Behaviour>();
        r.Method("BtnPraise", &PraiseDialog::BtnPraise);
        r.Method("BtnClose", &PraiseDialog::BtnClose);
    });
}

} // namespace

void RegisterBoardScreens() {
    static const bool registered = [] {
        RegisterTypes();
        return true;
    }();
    (void)registered;
}
