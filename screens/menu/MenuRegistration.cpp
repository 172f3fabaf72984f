/*
 * Ties the strings used in scene and template data to C++ members. Each block describes one
 * component type to the registry, binding object references through Field and callable handlers
 * through Method, and no menu logic runs here. RegisterTypes is the one function the program
 * calls, and it passes the request on to the shared screen helpers and to TextHelper, so a single
 * call covers what the menu's data may name.
 */
#include "screens/menu/MenuRegistration.h"

#include "screens/menu/MainBoard.h"
#include "screens/start/ModMenu.h"

#include "game/Client.h"
#include "foundation/localization/TextHelper.h"
#include "game/Utility.h"
#include "game/Wallpaper.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "screens/common/HelpersRegistration.h"

using engine::TypeBuilder;

// The start scene also holds the game's own clock and wallpaper holder.
REGISTER_COMPONENT(Utility) { r.Field("checkTime", &Utility::checkTime); }
REGISTER_COMPONENT(Wallpaper) { r.Field("rawWallPaper", &Wallpaper::rawWallPaper); }

// Base alone is enough here, because this type binds no field or method of its own and builds on
// what UIStack offers.
REGISTER_COMPONENT(ModMenu) { r.Base<VornUI::UIStack>(); }

REGISTER_COMPONENT(ModTip) { r.Base<VornUI::UIStack>(); }

// Each string is the key by which the data finds the member, so it has to match the template
// letter for letter. Renaming a C++ member is harmless while its string stays the same, but
// changing a string cuts the link to existing data. Run-time state such as closedPosition and
// isOthersOpen is not bound.
REGISTER_COMPONENT(MainBoard) {
    r.Base<VornUI::UIBehaviour>();
    r.Field("redSign", &MainBoard::redSign);
    r.Field("redTurn", &MainBoard::redTurn);
    r.Field("scrLevel", &MainBoard::scrLevel);
    r.Field("scrPaper", &MainBoard::scrPaper);
    r.Field("txtStarsNum", &MainBoard::txtStarsNum);
    r.Field("txtColdTime", &MainBoard::txtColdTime);
    r.Field("goMain", &MainBoard::goMain);
    r.Field("goLevelPanel", &MainBoard::goLevelPanel);
    r.Field("goWallpaperBack", &MainBoard::goWallpaperBack);
    r.Field("goRemoveAds", &MainBoard::goRemoveAds);
    r.Field("goRedPoint", &MainBoard::goRedPoint);
    r.Field("goRedeem", &MainBoard::goRedeem);
    r.Field("togMusic", &MainBoard::togMusic);
    r.Field("togSound", &MainBoard::togSound);
    r.Field("goMusicOn", &MainBoard::goMusicOn);
    r.Field("goMusicOff", &MainBoard::goMusicOff);
    r.Field("goSoundOn", &MainBoard::goSoundOn);
    r.Field("goSoundOff", &MainBoard::goSoundOff);
    r.Field("trsOthersIcon", &MainBoard::trsOthersIcon);
    r.Field("rectOthers", &MainBoard::rectOthers);
    r.Field("rectWallpaper", &MainBoard::rectWallpaper);
    r.Field("twrotBtnAd", &MainBoard::twrotBtnAd);
    // The handlers bound from here on take no argument and return nothing, so a new one added to
    // this list should keep that shape.
    r.Method("BtnPlay", &MainBoard::BtnPlay);
    r.Method("BtnOpenSelectLevel", &MainBoard::BtnOpenSelectLevel);
    r.Method("BtnCloseSelectLevel", &MainBoard::BtnCloseSelectLevel);
    r.Method("BtnWallPaper", &MainBoard::BtnWallPaper);
    r.Method("BtnOthers", &MainBoard::BtnOthers);
    r.Method("BtnSign", &MainBoard::BtnSign);
    r.Method("BtnTurn", &MainBoard::BtnTurn);
    r.Method("BtnRedeem", &MainBoard::BtnRedeem);
    r.Method("BtnAccount", &MainBoard::BtnAccount);
    r.Method("BtnRemoveAds", &MainBoard::BtnRemoveAds);
    r.Method("BtnAddDiamond", &MainBoard::BtnAddDiamond);
    r.Method("RefreshWallPaperPanel", &MainBoard::RefreshWallPaperPanel);
}

// Info and tw stay unbound: they are a raw pointer and a tween handle that start empty and belong
// to the running cell, not to its template.
REGISTER_COMPONENT(LevelItem) {
    r.Base<VornUI::SimpleCellView>();
    r.Field("txtLevel", &LevelItem::txtLevel);
    // A vector of references, so the data supplies a list of objects under this one key.
    r.Field("goStars", &LevelItem::goStars);
    r.Field("goStarParent", &LevelItem::goStarParent);
    r.Field("goLock", &LevelItem::goLock);
    r.Field("goPass", &LevelItem::goPass);
}

REGISTER_COMPONENT(PaperlItem) {
    r.Base<VornUI::SimpleCellView>();
    r.Field("goLock", &PaperlItem::goLock);
    r.Field("goSelect", &PaperlItem::goSelect);
    r.Field("imgWallPaper", &PaperlItem::imgWallPaper);
}

// Besides its pictures, this type exposes its cover and resume handlers by name, so that scene
// data can reach them as well.
REGISTER_COMPONENT(MainBGManager) {
    r.Field("flower", &MainBGManager::flower);
    r.Field("word", &MainBGManager::word);
    r.Field("hide", &MainBGManager::hide);
    r.Method("onMainBoardCover", &MainBGManager::onMainBoardCover);
    r.Method("onMainBoardResume", &MainBGManager::onMainBoardResume);
}

namespace MenuScreens {

void RegisterTypes() {
    RegisterScreenHelperTypes();
    // Naming the flag makes this file refer to TextHelper. The function-local static is
    // initialised on the first call only, so calling RegisterTypes again does not repeat this
    // line.
    [[maybe_unused]] static const bool textHelper = VornPlugin::TextHelper::REGISTERED;
}

} // namespace MenuScreens
