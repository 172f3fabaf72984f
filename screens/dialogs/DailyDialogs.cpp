/*
 * Runs the sign-in, wheel and multiplier dialogs on top of rules modules reached through
 * Client::Ins. The modules decide what is allowed, drawn and granted; the dialogs read their
 * state, animate it and show the result. A wheel turn goes from the button to a rewarded video,
 * then to the draw, then to a rotation advanced in Update, and ends with the reward and a save.
 * The isStarted flag gates the buttons and the rotation while the wheel moves. Video callbacks
 * hold a Ref to their dialog, as it may be gone when the video ends.
 */
#include "screens/dialogs/DailyDialogs.h"

#include "screens/common/ScreenKit.h"

#include "screens/money/CoinDiamond.h"

#include "screens/board/BoardLinks.h"

#include "services/StatEvent.h"

#include "game/Client.h"
#include "game/GameModule.h"
#include "game/Utility.h"
#include "game/SUtility.h"
#include "game/ports/Dialogs.h"

#include "foundation/json/JsonNumber.h"
#include "foundation/localization/LString.h"
#include "foundation/localization/LocalizedUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;
using VornPlugin::LocalizedUtil;
using VornPlugin::LString;

namespace {

using ScreenKit::SetShown;
using ScreenKit::Tip;

constexpr const char* ICONS = "UI/Atlas/Icon/";
constexpr const char* VIDEO_STAT_KEY_SIGN_TAP = "双倍签到-点击";
constexpr const char* VIDEO_STAT_KEY_SIGN_DONE = "双倍签到-看完";
constexpr const char* VIDEO_STAT_KEY_TURN_TAP = "幸运转盘-点击";
constexpr const char* VIDEO_STAT_KEY_TURN_DONE = "幸运转盘-看完";

// These three lookups return null while there is no client, so each caller tests the result before
// use.
DailySignModule* SignRules() { return Client::Ins ? Client::Ins->Sign() : nullptr; }
LuckyTurnModule* TurnRules() { return Client::Ins ? Client::Ins->LuckyTurn() : nullptr; }
GameModule* Economy() { return Client::Ins ? Client::Ins->Game() : nullptr; }

void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->SetText(value);
}
void SaveGame() {
    if (Client::Ins) Client::Ins->Save();
}

// "1", "1.5", "3": the multiplier in its shortest decimal form.
std::string Shortest(float value) { return VornPlugin::Data::Json::Number::FormatFloat(value); }
// One decimal always: "1.0", "2.5".
std::string OneDecimal(float value) {
    // Rounding to whole tenths comes before the split so that a carry reaches the integer part:
    // 1.96 becomes 20 tenths and prints "2.0", and 2.5 becomes 25 and prints "2.5".
    const int tenths = static_cast<int>(std::lround(value * 10.0f));
    return std::to_string(tenths / 10) + "." + std::to_string(std::abs(tenths % 10));
}

// The dialogs' entrance: the first child drops in when the dialog is made.
void DropIn(Behaviour& dialog) {
    if (dialog.transform()->childCount() > 0) SUtility::UI_DialogAnimation_1(dialog.transform()->GetChild(0), nullptr);
}

} // namespace

// ---------------------------------------------------------------- day cell

void SignItem::SetData(const SignItemData* data) {
    // The cell keeps the pointer and does not copy the reward, so the data must live as long as
    // the cell uses it.
    Data = data;
    SetOrigin();
    DailySignModule* rules = SignRules();
    // The module's DayNum acts as the number of days collected: at 3, cells for days 1, 2 and 3
    // get the tick and day 4 does not.
    if (Data && rules && rules->DayNum >= Data->DayNum) SetTick();
}

// Puts the cell back to its uncollected look, so it has to run before SetTick. With no data the
// old texts and icon stay as they were.
void SignItem::SetOrigin() {
    SetShown(imgToday, false);
    SetShown(goSigned, false);
    SetShown(goNoSigned, true);
    if (!Data) return;
    SetText(txtDayNum, LocalizedUtil::T(LString::UI_SIGNITEM_SETORIGIN, Data->DayNum));
    SetText(txtCount, "+" + std::to_string(Data->Count));
    if (Image* icon = imgCurrency.Get()) {
        icon->SetSpritePath(ICONS + Data->ImgPath);
        icon->SetNativeSize();
    }
}

void SignItem::SetToday(bool show) {
    SetShown(imgNormal, !show);
    SetShown(imgToday, show);
}

void SignItem::SetTick() {
    SetShown(goSigned, true);
    SetShown(goNoSigned, false);
    GameObject* tick = imgTick.Get();
    if (!tick) return;
    // The scale is read once, before this method first changes it. Reading it on a later call
    // could catch the tick in mid-animation and make that size its resting one.
    if (!tickScaleKept_) {
        tickScaleKept_ = true;
        tickScale_ = tick->transform()->localScale().x;
    }
    // The tick starts at 1.5 times unit scale and shrinks onto its own size over 0.3 seconds.
    tick->transform()->SetLocalScale(Vector3::one() * TICK_FROM_SCALE);
    Tween::ScaleTo(tick->transform(), tickScale_, TICK_TIME);
}

// ---------------------------------------------------------------- sign-in dialog

void DailySignDialog::Show() { BoardLinks::OverlayDialog(TEMPLATE); }

void DailySignDialog::Awake() { DropIn(*this); }

void DailySignDialog::OnUIShow(const VornUI::UIArgs& args) {
    SingleUiBehaviour<DailySignDialog>::OnUIShow(args);
    DailySignModule* rules = SignRules();
    if (!rules) return;
    // CheckSign runs before the status and DayNum are read, so the cells are drawn from what it
    // leaves behind.
    rules->CheckSign();
    const ::DailyStatus status = rules->DailyStatus();
    const bool open = status != ::DailyStatus::AlreadyGet;
    SetSignBtn(open);
    // Cleared on each showing, so a cell marked earlier is not ticked by Sign when today's reward
    // is already taken.
    todayItem = nullptr;
    for (std::size_t i = 0; i < SignItems.size(); ++i) {
        SignItem* item = SignItems[i].Get();
        if (!item) continue;
        item->SetData(rules->GetDayReward(static_cast<int>(i) + 1));
        item->SetToday(false);
        // DayNum counts collected days while i starts at zero, so the same number points at the
        // next cell. With DayNum 2, days 1 and 2 are ticked and cell 2, which is day 3, is
        // highlighted.
        if (open && static_cast<int>(i) == rules->DayNum) {
            todayItem = item;
            item->SetToday(true);
        }
    }
}

void DailySignDialog::SetSignBtn(bool show) {
    SetShown(goSignBtn, show);
    SetShown(goSigntip, !show);
}

// Both buttons end here. IsCanSign is asked again at this point because the video path arrives
// later than the tap, and the day may have been collected in between.
void DailySignDialog::Sign(bool _isAdsSign) {
    DailySignModule* rules = SignRules();
    if (!rules || !rules->IsCanSign()) return;
    // The button is swapped for the tip before the reward is asked for, so the dialog already
    // looks signed when the currency effect starts.
    SetSignBtn(false);
    if (todayItem) {
        todayItem->SetToday(false);
        todayItem->SetTick();
    }
    const SignItemData* reward = rules->Sign(_isAdsSign);
    // The module may return no reward, and the currency bar may be absent; the effect is skipped
    // in either case.
    if (reward != nullptr && CoinDiamond::Ins) CoinDiamond::Ins->GetCurrencyEff(Vector3::zero(), reward->CurrencyType);
}

void DailySignDialog::BtnSign() { Sign(false); }

void DailySignDialog::BtnAdsSign() {
    StatEvent::观看视频广告.Trigger(VIDEO_STAT_KEY_SIGN_TAP, 1);
    // If the dialog is gone when the video ends, the finished view is still counted but no sign-in
    // takes place.
    Ref<DailySignDialog> self(this);
    Utility::Ads_ShowVideo(
        [self] {
            StatEvent::观看视频广告.Trigger(VIDEO_STAT_KEY_SIGN_DONE, 1);
            if (DailySignDialog* dialog = self.Get()) dialog->Sign(true);
        },
        "", nullptr);
}

// ---------------------------------------------------------------- wheel slot

void TurnItem::SetData(const LuckyTurnItemData* data) {
    // The slot keeps this pointer, which LuckyTurnDialog takes from inside arrTurnData, so that
    // array must not move its elements while slots refer to them.
    Data = data;
    if (!Data) return;
    // An item type without a case leaves icon null, and the label then stays unchanged. Each case
    // sets icon and key together, so the one test covers both.
    const char* icon = nullptr;
    const char* key = nullptr;
    switch (Data->ItemType) {
    case LuckyTurnItemType::Coin_20:
    case LuckyTurnItemType::Coin_30:
    case LuckyTurnItemType::Coin_66:
        icon = "Icon_Coin_3";
        key = LString::UI_TURNITEM_SETDATA_1;
        break;
    case LuckyTurnItemType::Diamond_5:
    case LuckyTurnItemType::Diamond_88:
    case LuckyTurnItemType::Diamond_15:
        icon = "Icon_Diamond_3";
        key = LString::UI_TURNITEM_SETDATA;
        break;
    }
    if (!icon) return;
    if (Image* image = imgIcon.Get()) image->SetSpritePath(std::string(ICONS) + icon);
    SetText(txtCount, LocalizedUtil::T(key, Data->Count));
}

// ---------------------------------------------------------------- wheel dialog

void LuckyTurnDialog::Show() { BoardLinks::OverlayDialog(TEMPLATE); }

void LuckyTurnDialog::Awake() { DropIn(*this); }

void LuckyTurnDialog::OnEnable() { StartCoroutine(LampLoop()); }

void LuckyTurnDialog::OnUIShow(const VornUI::UIArgs& args) {
    SingleUiBehaviour<LuckyTurnDialog>::OnUIShow(args);
    if (LuckyTurnModule* rules = TurnRules()) {
        // The loop stops at the shorter of the two lists, so a template with fewer or more slots
        // than the module's table is not indexed past its end.
        for (std::size_t i = 0; i < TurnItems.size() && i < rules->arrTurnData.size(); ++i)
            if (TurnItem* item = TurnItems[i].Get()) item->SetData(&rules->arrTurnData[i]);
    }
    RefreshInfo();
}

// Called on showing, after a draw, after a spin and after an upgrade, since each can change the
// turns left or the multiplier. The turns left are the daily maximum minus those used.
void LuckyTurnDialog::RefreshInfo() {
    LuckyTurnModule* rules = TurnRules();
    if (!rules) return;
    SetText(txtFreeTimes,
            LocalizedUtil::T(LString::UI_LUCKYTURNDIALOG_REFRESHINFO,
                             LuckyTurnModule::MAX_TURNTIMES - rules->TodayTurnTimes, LuckyTurnModule::MAX_TURNTIMES));
    SetText(txtUpgradeTimes, "x" + OneDecimal(rules->UpgradeTimes));
}

int LuckyTurnDialog::GetRandomValue() const {
    LuckyTurnModule* rules = TurnRules();
    return rules ? rules->GetRandomValue() : 0;
}

void LuckyTurnDialog::BtnAds() {
    LuckyTurnModule* rules = TurnRules();
    // Two flags are needed: the module's IsSpinning covers the time between the draw and the end
    // of the frame, when isStarted is not yet set.
    if (!rules || isStarted || rules->IsSpinning()) return;
    if (!rules->IsCanTurn()) {
        Tip(LocalizedUtil::T(LString::UI_LUCKYTURNDIALOG_BTNADS));
        return;
    }
    StatEvent::观看视频广告.Trigger(VIDEO_STAT_KEY_TURN_TAP, 1);
    Ref<LuckyTurnDialog> self(this);
    Utility::Ads_ShowVideo(
        [self] {
            if (LuckyTurnDialog* dialog = self.Get()) dialog->OnVideoWatched();
        },
        "", nullptr);
}

// Runs when the video was watched. If the dialog closed in the meantime, the callback never
// reaches this point, so no turn is drawn or counted.
void LuckyTurnDialog::OnVideoWatched() {
    LuckyTurnModule* rules = TurnRules();
    if (!rules) return;
    StatEvent::观看视频广告.Trigger(VIDEO_STAT_KEY_TURN_DONE, 1);
    // The draw and the turn's count (saved) happen together, before the wheel moves.
    const int slot = rules->BeginSpin();
    // A negative slot means that no turn began; it must not reach StartSpin, which uses the slot
    // as an array index.
    if (slot < 0) return;
    StartCoroutine(StartSpin(slot));
    RefreshInfo();
}

Coroutine LuckyTurnDialog::StartSpin(int slot) {
    currentLerpRotationTime = 0.0f;
    currentIndex = slot;
    // Slot 2 gives 120 + 5 * 360 = 1920 degrees. The wheel starts from where it last stopped, so
    // the distance varies: from 300 degrees to slot 1 it is 1860 - 300 = 1560, a little over four
    // turns.
    finalAngle = _sectorsAngles[static_cast<std::size_t>(slot)] + TurnNum * 360.0f;
    co_await WaitForEndOfFrame();
    // Set last, because Update begins to rotate as soon as it sees this flag and needs the timer
    // and final angle in place.
    isStarted = true;
}

void LuckyTurnDialog::Update() {
    if (!isStarted) return;
    // Unscaled time keeps the spin at its full length in real seconds, even when the game's time
    // scale is changed or zero.
    currentLerpRotationTime += Time::unscaledDeltaTime();
    const float t = currentLerpRotationTime;
    if (t <= maxLerpRotationTime) {
        const float u = t / maxLerpRotationTime;
        // This curve starts and ends with zero speed, so the wheel eases both ways. At u = 0.25 it
        // gives about 0.10, at 0.5 exactly 0.5, and at 1 it gives 1.
        const float eased = u * u * u * (u * (6.0f * u - 15.0f) + 10.0f);
        if (Transform* wheel = goCircle.Get())
            wheel->SetLocalEulerAngles({0.0f, 0.0f, startAngle + (finalAngle - startAngle) * eased});
        return;
    }
    StopSpin();
}

void LuckyTurnDialog::StopSpin() {
    isStarted = false;
    // The whole turns are dropped, 1920 becoming 120, so the wheel looks the same while the angle
    // does not grow from spin to spin. The result is the next spin's start.
    startAngle = std::fmod(finalAngle, 360.0f);
    if (Transform* wheel = goCircle.Get()) wheel->SetLocalEulerAngles({0.0f, 0.0f, startAngle});
    if (LuckyTurnModule* rules = TurnRules()) {
        // The reward is granted here, at the end of the movement, though the slot was fixed by
        // BeginSpin. The result may be null, in which case no effect plays.
        const LuckyTurnItemData* reward = rules->EndSpin();
        // The reward is the player's now; keep it across a crash or a closed app.
        SaveGame();
        if (reward != nullptr && CoinDiamond::Ins)
            CoinDiamond::Ins->GetCurrencyEff(Vector3::zero(), reward->CurrencyType);
    }
    RefreshInfo();
}

// Upgrades wait until the wheel stands still, so the multiplier cannot be changed from this button
// in mid-spin.
void LuckyTurnDialog::BtnUpgradeLevel() {
    if (!isStarted) LuckyTurnUpgradeDialog::Show();
}

void LuckyTurnDialog::BtnCloseClick() {
    if (isStarted) return;
    BoardLinks::Back();
}

void LuckyTurnDialog::OnDestroy() {
    // Closed while the wheel still turned (the back key, a scene change): the turn stays used and
    // nothing is granted.
    if (LuckyTurnModule* rules = TurnRules(); rules && (isStarted || rules->IsSpinning())) rules->DropSpin();
    // Cleared before the base class takes the dialog down, so Update has no spin left to advance.
    isStarted = false;
    SingleUiBehaviour<LuckyTurnDialog>::OnDestroy();
}

// Lamps with even positions light on even steps and odd ones on odd steps: 0, 2, 4, then 1, 3, 5.
// The delay is chosen at each step, so a spin speeds up the blinking after the current wait ends,
// at most half a second later.
Coroutine LuckyTurnDialog::LampLoop() {
    for (int n = 0;; ++n) {
        for (std::size_t k = 0; k < goLight.size(); ++k) SetShown(goLight[k], (static_cast<int>(k) % 2) == (n % 2));
        co_await WaitForSeconds(isStarted ? LAMP_STEP_SPINNING : LAMP_STEP);
    }
}

// ---------------------------------------------------------------- multiplier

void LuckyTurnUpgradeDialog::Show() { BoardLinks::OverlayDialog(TEMPLATE); }

void LuckyTurnUpgradeDialog::Awake() { DropIn(*this); }

void LuckyTurnUpgradeDialog::OnUIShow(const VornUI::UIArgs& args) {
    UIBehaviour::OnUIShow(args);
    LuckyTurnModule* rules = TurnRules();
    if (!rules) return;
    SetText(txtBefore, Shortest(rules->UpgradeTimes));
    // The preview is capped at the maximum, so a last step smaller than UPGRADE_VALUE is not shown
    // as going beyond it.
    SetText(txtAfter, Shortest(std::min(rules->UpgradeTimes + LuckyTurnModule::UPGRADE_VALUE,
                                        LuckyTurnModule::MAX_UPGRADE_VALUE)));
    SetText(txtCost, "x" + std::to_string(LuckyTurnModule::UPGRADE_COST));
}

void LuckyTurnUpgradeDialog::BtnOK() {
    LuckyTurnModule* rules = TurnRules();
    GameModule* game = Economy();
    if (!rules || !game) return;
    // Diamonds are tested before the cap, so a player who is short of them at the top multiplier
    // gets the message about diamonds.
    if (game->Diamond < LuckyTurnModule::UPGRADE_COST) {
        Tip(LocalizedUtil::T(LString::UI_LUCKYTURNUPGRADEDIALOG_BTNOK));
        return;
    }
    if (rules->UpgradeTimes >= LuckyTurnModule::MAX_UPGRADE_VALUE) {
        Tip(LocalizedUtil::T(LString::UI_LUCKYTURNUPGRADEDIALOG_BTNOK_1));
        return;
    }
    rules->Upgrade();
    // Diamonds were spent: the save must not lose the step that paid for them.
    SaveGame();
    // The wheel dialog lies underneath and shows the multiplier, so it is redrawn now if it
    // exists.
    if (LuckyTurnDialog::Ins) LuckyTurnDialog::Ins->RefreshInfo();
    // The value is read after Upgrade and told as the gain over the base of 1: a multiplier of 1.5
    // is announced as 0.5.
    Tip(LocalizedUtil::T(LString::UI_LUCKYTURNUPGRADEDIALOG_BTNOK_2, rules->UpgradeTimes - 1.0f));
    BoardLinks::Back();
}

// ---------------------------------------------------------------- registration

REGISTER_COMPONENT(SignItem) {
    // The quoted names are separate from the C++ names. Renaming a member leaves its string as it
    // is, and changing the string breaks whatever looks the field up by that name.
    r.Base<engine::Behaviour>();
    r.Field("goSigned", &SignItem::goSigned);
    r.Field("goNoSigned", &SignItem::goNoSigned);
    r.Field("imgNormal", &SignItem::imgNormal);
    r.Field("imgToday", &SignItem::imgToday);
    r.Field("imgTick", &SignItem::imgTick);
    r.Field("imgCurrency", &SignItem::imgCurrency);
    r.Field("txtDayNum", &SignItem::txtDayNum);
    r.Field("txtCount", &SignItem::txtCount);
}

REGISTER_COMPONENT(DailySignDialog) {
    r.Base<VornUI::UIBehaviour>();
    r.Field("SignItems", &DailySignDialog::SignItems);
    r.Field("goSignBtn", &DailySignDialog::goSignBtn);
    r.Field("goSigntip", &DailySignDialog::goSigntip);
    // Methods listed here can be found by name through the registry; Sign stays out, so outside
    // calls go through one of the two buttons.
    r.Method("BtnSign", &DailySignDialog::BtnSign);
    r.Method("BtnAdsSign", &DailySignDialog::BtnAdsSign);
}

REGISTER_COMPONENT(TurnItem) {
    r.Base<engine::Behaviour>();
    r.Field("imgIcon", &TurnItem::imgIcon);
    r.Field("txtCount", &TurnItem::txtCount);
}

REGISTER_COMPONENT(LuckyTurnDialog) {
    r.Base<VornUI::UIBehaviour>();
    r.Field("goCircle", &LuckyTurnDialog::goCircle);
    r.Field("txtFreeTimes", &LuckyTurnDialog::txtFreeTimes);
    r.Field("txtUpgradeTimes", &LuckyTurnDialog::txtUpgradeTimes);
    r.Field("goLight", &LuckyTurnDialog::goLight);
    r.Field("TurnItems", &LuckyTurnDialog::TurnItems);
    // The three buttons carry their own isStarted tests, so they can be bound without extra
    // checks.
    r.Method("BtnAds", &LuckyTurnDialog::BtnAds);
    r.Method("BtnUpgradeLevel", &LuckyTurnDialog::BtnUpgradeLevel);
    r.Method("BtnCloseClick", &LuckyTurnDialog::BtnCloseClick);
}

REGISTER_COMPONENT(LuckyTurnUpgradeDialog) {
    r.Base<VornUI::UIBehaviour>();
    r.Field("txtBefore", &LuckyTurnUpgradeDialog::txtBefore);
    r.Field("txtAfter", &LuckyTurnUpgradeDialog::txtAfter);
    r.Field("txtCost", &LuckyTurnUpgradeDialog::txtCost);
    r.Method("BtnOK", &LuckyTurnUpgradeDialog::BtnOK);
}
