/*
 * Runs the main menu page, its level and wallpaper lists, and the background behind it. The state
 * lives in the client's modules, which are looked up at each use and tested for null. Lists are
 * filled with pointers to the modules' own infos, and each cell takes its pointer back out of a
 * std::any in UpdateCell. Both the play button and a level cell end in StartLevel, while a
 * wallpaper cell either opens the selling dialog or changes the current wallpaper. OnEnable and
 * OnDisable are a pair: what one registers or shows, the other removes or hides.
 */
#include "screens/menu/MainBoard.h"

#include "screens/common/ScreenKit.h"

#include "screens/board/GameBoard.h"
#include "screens/audio/Volumes.h"
#include "screens/dialogs/DailyDialogs.h"
#include "screens/dialogs/OrbiPassUI.h"
#include "screens/dialogs/RedeemCodeDialog.h"
#include "screens/dialogs/WallpaperDialog.h"
#include "screens/money/MoneyDialogs.h"
#include "screens/start/ModMenu.h"

#include "services/LoginModule.h"

#include "game/Client.h"
#include "game/DailySignModule.h"
#include "game/LuckyTurnModule.h"
#include "game/ports/Dialogs.h"
#include "game/GameModule.h"
#include "game/LevelModule.h"
#include "game/SUtility.h"
#include "game/Utility.h"
#include "game/Wallpaper.h"

#include "foundation/localization/LString.h"
#include "foundation/localization/LocalizedUtil.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <memory>
#include <string>

using namespace engine;
using VornPlugin::LocalizedUtil;
using VornPlugin::LString;

namespace {

using ScreenKit::SetShown;

GameModule* Economy() { return Client::Ins ? Client::Ins->Game() : nullptr; }
LevelModule* Levels() { return Client::Ins ? Client::Ins->Level() : nullptr; }

// Closes the menu and opens the board on the level just dealt.
void StartLevel(int level) {
    LevelModule* levels = Levels();
    // Both are checked before anything changes, so no level is dealt while the menu cannot be
    // closed.
    if (!levels || !ModMenu::Ins) return;
    levels->InitLevel(level);
    ModMenu::Ins->Back(true);
    GameBoard::Show();
}

} // namespace

// ---- MainBoard ----

void MainBoard::Show() {
    if (!ModMenu::Ins) {
        Log::Error("The main menu needs the menu stack");
        return;
    }
    ModMenu::Ins->Cover({TEMPLATE}, false, {});
}

// Starts the list eight levels before the highest unlocked one, but not below 1: unlocked level 20
// gives 12, unlocked level 5 gives 1.
int MainBoard::LevelListStart(int unlockMaxLevel) { return std::max(1, unlockMaxLevel - 8); }

void MainBoard::Awake() {
    if (Toggle* music = togMusic.Get()) {
        // The toggle takes the stored state without raising its event, and the listener is added
        // afterwards. The handler is then called once by hand, since otherwise the on and off
        // icons would not match the toggle.
        music->SetIsOnWithoutNotify(Volumes::Music() > 0.0f);
        music->onValueChanged.AddListener([this](bool isOn) { togOpenMusic(isOn); });
        togOpenMusic(music->isOn());
    }
    if (Toggle* sound = togSound.Get()) {
        sound->SetIsOnWithoutNotify(Volumes::Sound() > 0.0f);
        sound->onValueChanged.AddListener([this](bool isOn) { togOpenSound(isOn); });
        togOpenSound(sound->isOn());
    }
    // The drawer starts closed, one height below its open position of y = 0: a height of 300 puts
    // it at -300. BtnOthers slides between these same two places.
    if (RectTransform* others = rectOthers.Get()) others->SetLocalPosition({0.0f, -others->rect().height, 0.0f});
    SetShown(goLevelPanel, false);
    SetShown(goMain, true);
    // Must be taken before the panel first slides, because BtnWallPaper measures both its open and
    // closed places from this value.
    if (RectTransform* panel = rectWallpaper.Get()) closedPosition = panel->localPosition().x;
    // Made once and kept, so that OnDisable removes the same listener that OnEnable registered.
    wallpaperListener_ = EventListener::Of(this, &MainBoard::OnRefreshWallPaper);
}

void MainBoard::OnEnable() {
    // The picture is loaded here on the first showing only; later changes reach it through the
    // wallpaper event.
    if (!wallpaperShownOnce_) {
        wallpaperShownOnce_ = true;
        RefreshMenuWallpaper();
    }
    // The background's title and flowers are at full strength only while the menu shows.
    if (MainBGManager::Ins) MainBGManager::Ins->onMainBoardResume();
    StartCoroutine(RedDotLoop());
    // The sign-in and wheel badges follow their modules' red-dot marks.
    if (Client::Ins != nullptr) {
        if (DailySignModule* sign = Client::Ins->Sign(); sign != nullptr && redSign)
            redSign->SetData(std::make_shared<NotifyMarkView>(sign->NotifyMark, "ModDailySign"));
        if (LuckyTurnModule* turn = Client::Ins->LuckyTurn(); turn != nullptr && redTurn)
            redTurn->SetData(std::make_shared<NotifyMarkView>(turn->NotifyMark, "ModLuckyTurn"));
    }
    GameModule::EventOnRefreshWallPaper.Register(wallpaperListener_);
    Utility::Ads_ShowBanner();
}

void MainBoard::OnDisable() {
    if (MainBGManager::Ins) MainBGManager::Ins->onMainBoardCover();
    GameModule::EventOnRefreshWallPaper.Remove(wallpaperListener_);
    Utility::Ads_HideBanner();
}

void MainBoard::OnUIShow(const VornUI::UIArgs& args) {
    SingleUiBehaviour<MainBoard>::OnUIShow(args);
    DailySignModule* sign = Client::Ins ? Client::Ins->Sign() : nullptr;
    // Opens by itself on each showing of the page for as long as IsCanSign holds, not just on the
    // first.
    if (sign != nullptr && sign->IsCanSign()) DailySignDialog::Show();
}

void MainBoard::Update() {
    GameModule* game = Economy();
    if (Text* cold = txtColdTime.Get()) {
        std::string text = game ? SUtility::Kit_NumToTime(game->AdsColdTime) : std::string();
        // Update runs every frame, so the text is set only when it differs from what is shown.
        if (cold->text() != text) cold->SetText(text);
    }
    const bool cdKey = Client::Ins && Client::Ins->Config.SupportCDKey;
    const bool iap = Client::Ins && Client::Ins->Config.SupportIAP;
    SetShown(goRedeem, cdKey);
    SetShown(goRemoveAds, Client::IsInited() && iap);
    // Without purchases the wallpaper that the remove-ads purchase unlocks is sold for coins.
    if (!iap && game && game->listWallpaperInfos.size() > 1) {
        // Both the price table and the live info are written so that they agree; the selling
        // dialog reads the info and shows 100 with the coin icon. Repeating this each frame is
        // harmless because the values are constant.
        WallpaperData coins{1, CurrencyType::Coin, 100};
        game->arrWallpaperDatas[1] = coins;
        game->listWallpaperInfos[1].Data = coins;
    }
}

Coroutine MainBoard::RedDotLoop() {
    while (true) {
        // The wait comes first, so the advert mark is not updated until one interval after the
        // loop starts.
        co_await WaitForSeconds(RED_DOT_INTERVAL);
        GameModule* game = Economy();
        SetAdReady(game && game->IsCanWatchVideo());
    }
}

void MainBoard::SetAdReady(bool ready) {
    if (VornUI::TweenRotation* wobble = twrotBtnAd.Get()) {
        wobble->SetEnabled(ready);
        // Stopping the tween leaves the button at whatever angle it had reached, so it is set
        // upright again.
        if (!ready) wobble->transform()->SetLocalRotation(Quaternion::identity());
    }
    SetShown(goRedPoint, ready);
}

void MainBoard::RefreshMenuWallpaper() {
    GameModule* game = Economy();
    if (!game || !Wallpaper::Ins) return;
    GameObject* picture = Wallpaper::Ins->rawWallPaper.Get();
    if (!picture) return;
    // The current index is part of the resource name: index 3 loads Main_WallPaper_3.
    auto texture = Resources::Load<Texture2D>("UI/WallPaper/Main_WallPaper_" + std::to_string(game->CurrentPaperIndex));
    picture->SetActive(true);
    if (auto* raw = picture->GetComponent<RawImage>()) raw->SetTexture(texture);
}

void MainBoard::OnRefreshWallPaper(ClientEvent&, const EventArgs&) { RefreshMenuWallpaper(); }

void MainBoard::RefreshWallPaperPanel() {
    GameModule* game = Economy();
    VornUI::SimpleScroller* list = scrPaper.Get();
    if (!game || !list) return;
    auto data = std::make_shared<std::vector<WallpaperInfo*>>();
    // The loop variable must stay a reference: the cells keep these addresses, and a copy would
    // leave them pointing at a dead local. For the same reason the module's list must keep its
    // elements in place while the scroller shows them.
    for (WallpaperInfo& info : game->listWallpaperInfos) data->push_back(&info);
    list->SetDatas(VornUI::SimpleList(data));
}

void MainBoard::BtnPlay() {
    if (LevelModule* levels = Levels()) StartLevel(levels->UnlockMaxLevel);
}

void MainBoard::BtnOpenSelectLevel() {
    LevelModule* levels = Levels();
    if (!levels) return;
    if (Text* stars = txtStarsNum.Get()) {
        stars->SetText(std::to_string(levels->OwnStars()) + "/" + std::to_string(levels->TotalStars()));
    }
    SetShown(goLevelPanel, true);
    SetShown(goMain, false);
    if (VornUI::SimpleScroller* list = scrLevel.Get()) {
        auto data = std::make_shared<std::vector<LevelInfo*>>(levels->GetLevelInfos());
        list->SetDatas(VornUI::SimpleList(data));
        // The scroll comes after SetDatas, since the position refers to the new entries.
        list->ScrollTo(LevelListStart(levels->UnlockMaxLevel), 0.0f, 0.0f);
    }
}

void MainBoard::BtnCloseSelectLevel() {
    SetShown(goLevelPanel, false);
    SetShown(goMain, true);
}

void MainBoard::BtnWallPaper() {
    RectTransform* panel = rectWallpaper.Get();
    if (!panel) return;
    // Open lies one panel width to the left of closed: from x = 500 with a width of 300 it slides
    // to 200. The back object is hidden at once in both directions and shown only when the opening
    // slide ends. Its callback holds a Ref to that object and not the board, so it does not depend
    // on the board being alive.
    if (!isWallpaperOpen) {
        RefreshWallPaperPanel();
        Ref<GameObject> back = goWallpaperBack;
        Tween::LocalMoveXTo(panel, closedPosition - panel->rect().width, PANEL_MOVE_TIME)->OnComplete([back] {
            SetShown(back, true);
        });
    } else {
        Tween::LocalMoveXTo(panel, closedPosition, PANEL_MOVE_TIME);
    }
    SetShown(goWallpaperBack, false);
    isWallpaperOpen = !isWallpaperOpen;
}

void MainBoard::BtnOthers() {
    RectTransform* drawer = rectOthers.Get();
    Transform* icon = trsOthersIcon.Get();
    if (!isOthersOpen) {
        if (drawer) Tween::LocalMoveTo(drawer, {0.0f, 0.0f, 0.0f}, PANEL_MOVE_TIME);
        if (icon) Tween::LocalRotateTo(icon, {0.0f, 0.0f, 90.0f}, PANEL_MOVE_TIME);
    } else {
        if (drawer) Tween::LocalMoveTo(drawer, {0.0f, -drawer->rect().height, 0.0f}, PANEL_MOVE_TIME);
        if (icon) Tween::LocalRotateTo(icon, {0.0f, 0.0f, 0.0f}, PANEL_MOVE_TIME);
    }
    // The flag flips when the slide starts, not when it ends, so another tap during the slide
    // turns it round.
    isOthersOpen = !isOthersOpen;
}

void MainBoard::BtnSign() { DailySignDialog::Show(); }
void MainBoard::BtnTurn() { LuckyTurnDialog::Show(); }
void MainBoard::BtnRedeem() { RedeemCodeDialog::Show(); }
void MainBoard::BtnAccount() {
    const std::string appID = Client::Ins ? Client::Ins->Config.LumetAppID : std::string();
    OrbiPassUI::Show(appID, [](const VornPlugin::Data::Json::JObjectPtr& data) {
        // The module is looked up when the answer comes, not when the button is pressed. Null data
        // means the screen closed without a login, and the login data already held is then kept.
        LoginModule* login = Client::Ins ? Client::Ins->Get<LoginModule>() : nullptr;
        if (data && login) login->LoginData = data;
    });
}
void MainBoard::BtnRemoveAds() { RemoveAdsDialog::Show(); }

void MainBoard::BtnAddDiamond() {
    GameModule* game = Economy();
    // Asked afresh here, because the advert mark is updated only once per interval and may be out
    // of date.
    if (game && game->IsCanWatchVideo())
        AddDiamondDialog::Show();
    else
        ports::Installed<ports::Dialogs>::Get().ShowTip(LocalizedUtil::T(LString::UI_MAINBOARD_BTNADDDIAMOND));
}

void MainBoard::togOpenMusic(bool isOn) {
    // The toggle knows only full and silent, so a stored music volume of 0.4 becomes 1.0 as soon
    // as Awake calls this.
    Volumes::SetMusic(isOn ? 1.0f : 0.0f);
    SetShown(goMusicOn, isOn);
    SetShown(goMusicOff, !isOn);
}

void MainBoard::togOpenSound(bool isOn) {
    Volumes::SetSound(isOn ? 1.0f : 0.0f);
    SetShown(goSoundOn, isOn);
    SetShown(goSoundOff, !isOn);
}

// ---- LevelItem ----

void LevelItem::UpdateCell(VornUI::SimpleViewHolder&, const std::any& data) {
    // The pointer form of any_cast gives null on a type mismatch, so the list must hold exactly
    // LevelInfo* entries; anything else leaves the cell without an Info and unclickable.
    const auto* info = std::any_cast<LevelInfo*>(&data);
    Info = info ? *info : nullptr;
    if (!Info) return;
    LevelModule* levels = Levels();
    if (Text* text = txtLevel.Get()) text->SetText(std::to_string(Info->LevelIndex));
    // With a count of 2, the stars at positions 0 and 1 are shown and the rest are hidden.
    for (std::size_t k = 0; k < goStars.size(); ++k) SetShown(goStars[k], static_cast<int>(k) < Info->StarsCount);
    const bool locked = Info->IsLock();
    SetShown(goStarParent, !locked);
    // With level 5 as the highest unlocked, levels 1 to 4 are passed and level 5 is open but not
    // yet passed.
    bool passed = levels && Info->LevelIndex < levels->UnlockMaxLevel;
    // The last level has no next one to unlock, so it counts as passed once it is open.
    if (levels && !locked && Info->LevelIndex == static_cast<int>(levels->GetLevelDatas().size())) passed = true;
    SetShown(goPass, passed);
    SetShown(goLock, locked);
}

void LevelItem::OnPointerClick(PointerEventData&) { Click(); }

void LevelItem::Click() {
    // While a shake runs, tw is set and another tap does not start a second one; completion clears
    // it. This comes before the lock test, so a locked level shakes too but does not start.
    if (!tw) {
        tw = Tween::ShakePosition(transform(), SHAKE_TIME, 20.0f, 20, 50.0f, true, true);
        tw->OnComplete([this] { tw.reset(); });
    }
    if (!Info || Info->IsLock()) return;
    StartLevel(Info->LevelIndex);
}

// ---- PaperlItem ----

void PaperlItem::UpdateCell(VornUI::SimpleViewHolder&, const std::any& data) {
    const auto* info = std::any_cast<WallpaperInfo*>(&data);
    Info = info ? *info : nullptr;
    if (!Info) return;
    GameModule* game = Economy();
    SetShown(goLock, Info->IsLock);
    // Compared by the wallpaper's own index, not by the cell's place in the list.
    SetShown(goSelect, game && game->CurrentPaperIndex == Info->Data.Index);
    // A cell whose picture was left empty in the template stays empty.
    if (Image* image = imgWallPaper.Get(); image && image->sprite()) {
        image->SetSpritePath("UI/Atlas/Icon/Icon_WallPaper_" + std::to_string(Info->Data.Index));
    }
}

void PaperlItem::OnPointerClick(PointerEventData&) { Click(); }

void PaperlItem::Click() {
    if (!Info) return;
    // A locked wallpaper is offered for sale and the current one stays as it is.
    if (Info->IsLock) {
        WallpaperDialog::Show(Info);
        return;
    }
    if (GameModule* game = Economy()) game->ChangeWallpaper(Info->Data.Index);
    if (MainBoard::Ins) {
        // The whole list is refreshed after the change, because the previously selected cell must
        // drop its mark as well as this one gaining it.
        if (VornUI::SimpleScroller* list = MainBoard::Ins->scrPaper.Get()) list->Refresh();
    }
}

// ---- MainBGManager ----

void MainBGManager::onMainBoardCover() {
    // White at 0.58 alpha fades the pictures without tinting them.
    const Color dim(1.0f, 1.0f, 1.0f, 0.58f);
    if (Image* f = flower.Get()) f->SetColor(dim);
    if (Image* w = word.Get()) w->SetColor(dim);
    for (auto& go : hide) SetShown(go, false);
}

void MainBGManager::onMainBoardResume() {
    // Goes back to plain white at full alpha, not to a remembered colour, so a tint set in the
    // template would not survive.
    if (Image* f = flower.Get()) f->SetColor(Color::white());
    if (Image* w = word.Get()) w->SetColor(Color::white());
    for (auto& go : hide) SetShown(go, true);
}
