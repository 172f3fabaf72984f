// MainBoard: the main menu, a full screen of the menu stack. From it the player starts the highest
// unlocked level or any unlocked one from the level list, chooses or unlocks a wallpaper in a
// sliding panel, switches music and sound, and opens the daily and shop dialogs.
// LevelItem and PaperlItem are the cells of its two lists; MainBGManager dims the menu's
// background pictures while another full screen covers the menu.
#pragma once

#include "game/ClientEvent.h"
#include "game/LevelData.h"
#include "game/WallpaperInfo.h"
#include "foundation/util/Singleton.h"
#include "ui/SimpleScroller.h"
#include "ui/Tweeners.h"
#include "ui/UIBehaviour.h"

#include "screens/common/Widgets.h"

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Image;
class RectTransform;
class Text;
class Toggle;
class Transform;
} // namespace engine

class MainBoard : public VornUI::SingleUiBehaviour<MainBoard> {
public:
    static constexpr const char* TEMPLATE = "UI/Menu/MainBoard";
    static constexpr float RED_DOT_INTERVAL = 10.0f;
    static constexpr float PANEL_MOVE_TIME = 0.5f;

    // Covers the menu stack with a page of the main menu.
    static void Show();

    // Hands every wallpaper, in index order, to the wallpaper list.
    void RefreshWallPaperPanel();
    // The level list's first shown position for a highest unlocked level.
    static int LevelListStart(int unlockMaxLevel);

    // ---- template handlers ----
    void BtnPlay();
    void BtnOpenSelectLevel();
    void BtnCloseSelectLevel();
    void BtnWallPaper();
    void BtnOthers();
    void BtnSign();
    void BtnTurn();
    void BtnRedeem();
    // The platform account screen; a login there becomes the login module's data.
    void BtnAccount();
    void BtnRemoveAds();
    void BtnAddDiamond();
    void togOpenMusic(bool isOn);
    void togOpenSound(bool isOn);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnUIShow(const VornUI::UIArgs& args) override;

    // ---- template references ----
    // The sign-in and wheel buttons' badges.
    engine::Ref<CommonRedPoint> redSign;
    engine::Ref<CommonRedPoint> redTurn;
    engine::Ref<VornUI::SimpleScroller> scrLevel;
    engine::Ref<VornUI::SimpleScroller> scrPaper;
    engine::Ref<engine::Text> txtStarsNum;
    engine::Ref<engine::Text> txtColdTime;
    engine::Ref<engine::GameObject> goMain;
    engine::Ref<engine::GameObject> goLevelPanel;
    engine::Ref<engine::GameObject> goWallpaperBack;
    engine::Ref<engine::GameObject> goRemoveAds;
    engine::Ref<engine::GameObject> goRedPoint;
    engine::Ref<engine::GameObject> goRedeem;
    engine::Ref<engine::Toggle> togMusic;
    engine::Ref<engine::Toggle> togSound;
    engine::Ref<engine::GameObject> goMusicOn;
    engine::Ref<engine::GameObject> goMusicOff;
    engine::Ref<engine::GameObject> goSoundOn;
    engine::Ref<engine::GameObject> goSoundOff;
    engine::Ref<engine::Transform> trsOthersIcon;
    engine::Ref<engine::RectTransform> rectOthers;
    engine::Ref<engine::RectTransform> rectWallpaper;
    // The free-diamonds button's wobble, switched on while a rewarded video is ready.
    engine::Ref<VornUI::TweenRotation> twrotBtnAd;

    float closedPosition = 0.0f;
    bool isOthersOpen = false;
    bool isWallpaperOpen = false;

    // Whether the free-diamonds wobble runs (for tests).
    bool IsAdWobbling() const { return twrotBtnAd && twrotBtnAd->enabled(); }

private:
    void RefreshMenuWallpaper();
    void OnRefreshWallPaper(ClientEvent& e, const EventArgs& args);
    void SetAdReady(bool ready);
    engine::Coroutine RedDotLoop();

    bool wallpaperShownOnce_ = false;
    EventListener wallpaperListener_;
};

// A level of the level list: its number, its stars, and a lock or a passed mark.
class LevelItem : public VornUI::SimpleCellView, public engine::IPointerClickHandler {
public:
    static constexpr float SHAKE_TIME = 1.0f;

    void UpdateCell(VornUI::SimpleViewHolder& holder, const std::any& data) override;
    void OnPointerClick(engine::PointerEventData& e) override;
    // The click's work, as a tap gives it.
    void Click();

    LevelInfo* Info = nullptr;
    engine::TweenPtr tw;
    engine::Ref<engine::Text> txtLevel;
    std::vector<engine::Ref<engine::GameObject>> goStars;
    engine::Ref<engine::GameObject> goStarParent;
    engine::Ref<engine::GameObject> goLock;
    engine::Ref<engine::GameObject> goPass;
};

// A wallpaper of the wallpaper panel: its picture, a lock, and a mark on the current one.
class PaperlItem : public VornUI::SimpleCellView, public engine::IPointerClickHandler {
public:
    void UpdateCell(VornUI::SimpleViewHolder& holder, const std::any& data) override;
    void OnPointerClick(engine::PointerEventData& e) override;
    void Click();

    WallpaperInfo* Info = nullptr;
    engine::Ref<engine::GameObject> goLock;
    engine::Ref<engine::GameObject> goSelect;
    engine::Ref<engine::Image> imgWallPaper;
};

// Dims the title and the flower of the menu background while another full screen covers the menu.
class MainBGManager : public Singleton<MainBGManager> {
public:
    engine::Ref<engine::Image> flower;
    engine::Ref<engine::Image> word;
    std::vector<engine::Ref<engine::GameObject>> hide;

    void onMainBoardCover();
    void onMainBoardResume();
};
