/*
 * Runs the lucky wheel from weighted draw to payout. BeginSpin picks the slot up front and hands
 * it to the caller, so the result is fixed before EndSpin pays it. spinSlot_ links the two calls:
 * it holds a slot index while a spin runs and -1 otherwise. The turn count, which Turn raises and
 * the day change clears, decides both whether a spin may start and whether the badge is lit.
 * UpgradeTimes builds up through Upgrade and is spent by GetReward.
 */
#include "game/LuckyTurnModule.h"

#include "game/Client.h"
#include "game/GameModule.h"
#include "game/GameRandom.h"
#include "game/SavedFields.h"
#include "game/SUtility.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

using namespace VornPlugin::Data::Json;

LuckyTurnModule::LuckyTurnModule()
    : arrTurnData{{{LuckyTurnItemType::Diamond_5, CurrencyType::Diamond, 20, 5},
                   {LuckyTurnItemType::Coin_20, CurrencyType::Coin, 40, 20},
                   {LuckyTurnItemType::Diamond_88, CurrencyType::Diamond, 1, 88},
                   {LuckyTurnItemType::Diamond_15, CurrencyType::Diamond, 10, 15},
                   {LuckyTurnItemType::Coin_30, CurrencyType::Coin, 30, 30},
                   {LuckyTurnItemType::Coin_66, CurrencyType::Coin, 5, 66}}} {}

void LuckyTurnModule::Init(const std::shared_ptr<JsonLiteDB>&, const JObjectPtr& json, std::function<void()> cb) {
    // Once, however often Init runs.
    GameModule::EventOnTomorrow.Remove(EventListener::Of(this, &LuckyTurnModule::OnRefreshInfo));
    GameModule::EventOnTomorrow.Register(EventListener::Of(this, &LuckyTurnModule::OnRefreshInfo));
    const JObjectPtr saved = SavedFields::Member(json, "ModLuckyTurn");
    LastTurnTime = SavedFields::Long(saved, "LastTurnTime", 0);
    // Values a damaged or edited save may hold are brought back into their ranges: a negative count
    // would hand out extra turns, a huge multiplier huge rewards.
    const int turns = SavedFields::Int(saved, "TodayTurnTimes", 0);
    TodayTurnTimes = std::clamp(turns, 0, MAX_TURNTIMES);
    const float upgrade = SavedFields::Float(saved, "UpgradeTimes", 1.0f);
    // The finite test comes first because NaN fails both comparisons in clamp and would pass
    // through. NaN and infinity become 1, while a finite 7.2 becomes 3. NaN also differs from any
    // value, so the warning below is logged for it too.
    UpgradeTimes = std::isfinite(upgrade) ? std::clamp(upgrade, 1.0f, MAX_UPGRADE_VALUE) : 1.0f;
    if (TodayTurnTimes != turns || UpgradeTimes != upgrade)
        engine::Log::Warning("LuckyTurnModule: saved turns or multiplier out of range; brought back into it");
    // A running spin is not part of the save, so loading starts with none pending.
    spinSlot_ = -1;
    CheckNotify();
    if (cb) cb();
}

void LuckyTurnModule::Destroy() {
    GameModule::EventOnTomorrow.Remove(EventListener::Of(this, &LuckyTurnModule::OnRefreshInfo));
}

JObjectPtr LuckyTurnModule::ToJsonValue() {
    auto json = std::make_shared<JObject>();
    json->Add("TodayTurnTimes", TodayTurnTimes);
    json->Add("LastTurnTime", LastTurnTime);
    json->Add("UpgradeTimes", UpgradeTimes);
    return json;
}

void LuckyTurnModule::Turn() {
    LastTurnTime = SUtility::Stamp_NowDateTime();
    TodayTurnTimes += 1;
    // The third turn brings the count to MAX_TURNTIMES, which switches the mark off here.
    CheckNotify();
    if (Client::Ins != nullptr) Client::Ins->Save();
}

const LuckyTurnItemData* LuckyTurnModule::GetReward(int index) {
    if (index < 0 || index >= SLOTS) {
        engine::Log::Warning("LuckyTurnModule: no slot " + std::to_string(index) + "; nothing granted");
        return nullptr;
    }
    const LuckyTurnItemData& slot = arrTurnData[static_cast<size_t>(index)];
    // The cast drops the fraction: 5 diamonds at 1.5 give 7, not 7.5.
    const int amount = static_cast<int>(UpgradeTimes * static_cast<float>(slot.Count));
    GameModule* game = Client::Ins ? Client::Ins->Game() : nullptr;
    switch (slot.ItemType) {
    case LuckyTurnItemType::Coin_20:
    case LuckyTurnItemType::Coin_30:
    case LuckyTurnItemType::Coin_66:
        if (game) game->AddCoin(amount);
        break;
    case LuckyTurnItemType::Diamond_5:
    case LuckyTurnItemType::Diamond_88:
    case LuckyTurnItemType::Diamond_15:
        if (game) game->AddDiamond(amount);
        break;
    }
    // Reset after the amount is computed, so the multiplier counts for this reward alone. This
    // happens even when there is no game module to pay into.
    UpgradeTimes = 1.0f;
    return &slot;
}

void LuckyTurnModule::Upgrade() {
    if (GameModule* game = Client::Ins ? Client::Ins->Game() : nullptr) game->UseDiamond(UPGRADE_COST);
    // Four steps lead from 1 to 3; min holds it there.
    UpgradeTimes = std::min(UpgradeTimes + UPGRADE_VALUE, MAX_UPGRADE_VALUE);
}

void LuckyTurnModule::CheckNotify() { NotifyMark.ChangeNotify(TodayTurnTimes < MAX_TURNTIMES); }

// A spin in progress is left alone, but if it ends after this it pays at multiplier 1.
void LuckyTurnModule::OnRefreshInfo(ClientEvent&, const EventArgs&) {
    TodayTurnTimes = 0;
    UpgradeTimes = 1.0f;
    CheckNotify();
}

// Summed from the table, so the weights need not add up to 100. They now total 106, which gives
// the slot of weight 40 a chance of 40 in 106.
int LuckyTurnModule::TotalProbability() const {
    int sum = 0;
    for (const LuckyTurnItemData& slot : arrTurnData) sum += slot.Probability;
    return sum;
}

int LuckyTurnModule::SlotOf(int r) const {
    if (r < 0) return -1;
    int begin = 0;
    for (int i = 0; i < SLOTS; ++i) {
        // begin is now the exclusive end of slot i. With weights 20, 40, 1, slot 0 owns 0 to 19,
        // slot 1 owns 20 to 59 and slot 2 owns just 60.
        begin += arrTurnData[static_cast<size_t>(i)].Probability;
        if (r < begin) return i;
    }
    return -1;
}

int LuckyTurnModule::GetRandomValue() const { return SlotOf(GameRandom::Range(0, TotalProbability())); }

int LuckyTurnModule::BeginSpin() {
    if (IsSpinning() || !IsCanTurn()) return -1;
    spinSlot_ = GetRandomValue();
    // Turn saves at once, before the wheel stops, so quitting during the spin does not give the
    // turn back.
    Turn();
    return spinSlot_;
}

const LuckyTurnItemData* LuckyTurnModule::EndSpin() {
    if (!IsSpinning()) return nullptr;
    const int slot = spinSlot_;
    // Cleared before the grant, so a second EndSpin finds no spin and pays nothing.
    spinSlot_ = -1;
    return GetReward(slot);
}

void LuckyTurnModule::DropSpin() {
    if (!IsSpinning()) return;
    spinSlot_ = -1;
    engine::Log::Info("LuckyTurnModule: the spin was cut short; no reward, the turn stays used");
}
