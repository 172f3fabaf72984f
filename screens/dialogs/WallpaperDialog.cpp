/*
 * Shows one wallpaper's price and lets the player unlock it. Show passes a pointer to the
 * wallpaper's info, OnUIShowArgs keeps it and picks the icon, text and button by currency, and the
 * button handlers work on that same object, so a purchase is visible to the menu's list without
 * copying anything back. BtnUnlock handles coins and diamonds; BtnAdsUnlock leads to the
 * remove-ads dialog.
 */
#include "screens/dialogs/WallpaperDialog.h"

#include "screens/common/ScreenKit.h"

#include "screens/board/BoardLinks.h"
#include "screens/money/MoneyDialogs.h"
#include "screens/menu/MainBoard.h"

#include "services/StatEvent.h"

#include "game/Client.h"
#include "game/GameModule.h"
#include "game/SUtility.h"
#include "game/ports/Dialogs.h"

#include "foundation/localization/LString.h"
#include "foundation/localization/LocalizedUtil.h"

#include "ui/UIArgs.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

using namespace engine;
using VornPlugin::LocalizedUtil;
using VornPlugin::LString;

namespace {

using ScreenKit::SetShown;
using ScreenKit::Tip;

// Null until the client exists, so callers test the result.
GameModule* Economy() { return Client::Ins ? Client::Ins->Game() : nullptr; }

} // namespace

void WallpaperDialog::Show(WallpaperInfo* info) { BoardLinks::OverlayDialog(TEMPLATE, {info}); }

void WallpaperDialog::Awake() {
    // GetChild(0) is guarded because a template without children has nothing to animate.
    if (transform()->childCount() > 0) SUtility::UI_DialogAnimation_1(transform()->GetChild(0), nullptr);
}

void WallpaperDialog::OnUIShowArgs(WallpaperInfo* info) {
    Info = info;
    if (!Info) return;
    if (Text* count = txtCount.Get()) count->SetText(std::to_string(Info->Data.Count));
    std::string des = LocalizedUtil::T(LString::UI_WALLPAPERDIALOG_ONUISHOWARGS);
    const CurrencyType type = Info->Data.Type;
    if (type == CurrencyType::Ads) des = LocalizedUtil::T(LString::UI_WALLPAPERDIALOG_ONUISHOWARGS_1);
    // For the Ads type neither branch applies, and the icon keeps the picture it already has.
    if (Image* icon = imgCurrency.Get()) {
        if (type == CurrencyType::Diamond) icon->SetSpritePath("UI/Atlas/Icon/Icon_Diamond_1");
        if (type == CurrencyType::Coin) icon->SetSpritePath("UI/Atlas/Icon/Icon_Coin_1");
    }
    if (Text* text = txtDes.Get()) text->SetText(des);
    // At most one button shows, since a wallpaper has a single currency type.
    SetShown(goOKCost, type == CurrencyType::Coin || type == CurrencyType::Diamond);
    SetShown(goOKAds, type == CurrencyType::Ads);
}

void WallpaperDialog::BtnUnlock() {
    GameModule* game = Economy();
    if (!Info || !game) return;
    const CurrencyType type = Info->Data.Type;
    // Only a price in coins or diamonds is paid here; the remove-ads wallpaper has its own button.
    if (type != CurrencyType::Coin && type != CurrencyType::Diamond) return;
    // A false result from Buy is what counts as a successful purchase, hence the negation. The
    // save follows at once, ahead of the tip and the statistics.
    const bool unlockedNow = !Info->Buy(*game);
    if (unlockedNow) {
        if (Client::Ins) Client::Ins->Save();
        Tip(LocalizedUtil::T(LString::UI_BUYPROPDIALOG_BTNOK));
        StatEvent("壁纸解锁情况").Trigger("解锁" + std::to_string(Info->Data.Index) + "号壁纸", 1);
    }
    // Refreshed whatever the outcome, so the cell's lock mark follows the info that Buy has just
    // worked on.
    if (MainBoard::Ins) MainBoard::Ins->RefreshWallPaperPanel();
    if (unlockedNow) {
        BoardLinks::Back();
        return;
    }
    // Reached when Buy did not report a purchase. Only a wallpaper that is still locked leads to
    // the not-enough tip and the place to get more of that currency.
    if (!Info->IsLock) return;
    if (type == CurrencyType::Diamond) {
        Tip(LocalizedUtil::T(LString::UI_LUCKYTURNUPGRADEDIALOG_BTNOK));
        ShopDialog::Show();
    } else {
        Tip(LocalizedUtil::T(LString::UI_COIN_NOT_ENOUGH));
        AddCoinDialog::Show();
    }
}

void WallpaperDialog::BtnAdsUnlock() {
    // Read before Back(), which may destroy this dialog and its Info member with it. After that
    // call only the local copy is used.
    const bool locked = Info && Info->IsLock;
    BoardLinks::Back();
    if (locked) RemoveAdsDialog::Show();
}

// The wallpaper travels as its info pointer, which the registry's own values do not carry.
[[maybe_unused]] static const bool wallpaperArgs =
    (VornUI::UIShowArgs::Register<WallpaperDialog>(&WallpaperDialog::OnUIShowArgs), true);

REGISTER_COMPONENT(WallpaperDialog) {
    r.Base<VornUI::UIBehaviour>();
    r.Field("txtCount", &WallpaperDialog::txtCount);
    r.Field("txtDes", &WallpaperDialog::txtDes);
    r.Field("imgCurrency", &WallpaperDialog::imgCurrency);
    r.Field("goOKAds", &WallpaperDialog::goOKAds);
    r.Field("goOKCost", &WallpaperDialog::goOKCost);
    r.Method("BtnUnlock", &WallpaperDialog::BtnUnlock);
    r.Method("BtnAdsUnlock", &WallpaperDialog::BtnAdsUnlock);
}
