/*
 * Runs the seven-day cycle from two saved values, the time of the last collection and the count of
 * days collected. Whether a reward waits is never stored: it is worked out from the clock each
 * time, and the red dot follows that answer. Init restores the two values before it checks the
 * cycle and the dot. Sign pays through the game module, then moves both values on and saves, and
 * the change-of-day event lights the dot again.
 */
#include "game/DailySignModule.h"

#include "game/Client.h"
#include "game/GameModule.h"
#include "game/SavedFields.h"
#include "game/SUtility.h"

#include "engine/core/Log.h"

#include <algorithm>

using namespace VornPlugin::Data::Json;

DailySignModule::DailySignModule()
    : _arrRewardData{{{1, SignItemType::Coin, CurrencyType::Coin, 30, "Icon_Coin_1"},
                      {2, SignItemType::Coin, CurrencyType::Coin, 40, "Icon_Coin_2"},
                      {3, SignItemType::Diamond, CurrencyType::Diamond, 15, "Icon_Diamond_3"},
                      {4, SignItemType::Coin, CurrencyType::Coin, 60, "Icon_Coin_3"},
                      {5, SignItemType::Coin, CurrencyType::Coin, 70, "Icon_Coin_4"},
                      {6, SignItemType::Coin, CurrencyType::Coin, 80, "Icon_Coin_5"},
                      {7, SignItemType::Diamond, CurrencyType::Diamond, 30, "Icon_Diamond_5"}}} {}

void DailySignModule::Init(const std::shared_ptr<JsonLiteDB>&, const JObjectPtr& json, std::function<void()> cb) {
    // Once, however often Init runs.
    GameModule::EventOnTomorrow.Remove(EventListener::Of(this, &DailySignModule::OnRefreshInfo));
    GameModule::EventOnTomorrow.Register(EventListener::Of(this, &DailySignModule::OnRefreshInfo));
    dicReward.clear();
    // The map points into this object's own array, so its entries last only as long as the module.
    // Until Init has filled it, GetDayReward finds nothing.
    for (const SignItemData& item : _arrRewardData) dicReward[item.DayNum] = &item;

    const JObjectPtr saved = SavedFields::Member(json, "ModDailySign");
    LastSignTime = SavedFields::Long(saved, "LastSignTime", 0);
    const int day = SavedFields::Int(saved, "DayNum", 0);
    // A count outside the cycle (a damaged or edited save) would offer a day with no reward.
    DayNum = std::clamp(day, 0, DAYS);
    if (DayNum != day)
        engine::Log::Warning("DailySignModule: saved day " + std::to_string(day) + " is outside the cycle; using " +
                             std::to_string(DayNum));
    CheckSign();
    CheckNotify();
    if (cb) cb();
}

void DailySignModule::Destroy() {
    GameModule::EventOnTomorrow.Remove(EventListener::Of(this, &DailySignModule::OnRefreshInfo));
}

JObjectPtr DailySignModule::ToJsonValue() {
    auto json = std::make_shared<JObject>();
    json->Add("LastSignTime", LastSignTime);
    json->Add("DayNum", DayNum);
    return json;
}

::DailyStatus DailySignModule::DailyStatus() const {
    // Zero needs its own case: measured as a time it would lie far more than a day back and give
    // Break.
    if (LastSignTime == 0) return ::DailyStatus::CanGet;
    const int64_t today = SUtility::Stamp_Today_00_00_00();
    if (LastSignTime >= today) return ::DailyStatus::AlreadyGet;
    // Midnight is compared with the last collection, so yesterday counts from its first second.
    // With today's midnight at 1,000,000, a collection at 913,600 gives CanGet and one at 913,599
    // gives Break.
    if (today - LastSignTime <= ONE_DAY_SECONDS) return ::DailyStatus::CanGet;
    return ::DailyStatus::Break;
}

const SignItemData* DailySignModule::GetDayReward(int dayNum) const {
    auto it = dicReward.find(dayNum);
    return it == dicReward.end() ? nullptr : it->second;
}

const SignItemData* DailySignModule::Sign(bool isAdSign) {
    // DayNum counts days already collected, so the next reward is one further. After seven
    // collections this looks up day 8 and finds nothing.
    const SignItemData* reward = GetDayReward(DayNum + 1);
    if (reward == nullptr) {
        engine::Log::Warning("DailySignModule: no reward for day " + std::to_string(DayNum + 1) + "; nothing granted");
        return nullptr;
    }
    const int amount = isAdSign ? reward->Count * 2 : reward->Count;
    if (GameModule* game = Client::Ins ? Client::Ins->Game() : nullptr) {
        if (reward->ItemType == SignItemType::Diamond)
            game->AddDiamond(amount);
        else
            game->AddCoin(amount);
    }
    // The time must be set before CheckNotify, which reads it; otherwise the dot would stay on
    // after the collection.
    LastSignTime = SUtility::Stamp_NowDateTime();
    DayNum += 1;
    CheckNotify();
    if (Client::IsInited()) Client::Ins->SaveData();
    return reward;
}

void DailySignModule::CheckSign() {
    // A full count of 7 stays for the rest of the day of the seventh collection and drops to 0
    // only once a new reward is due.
    if (DayNum >= DAYS && DailyStatus() != ::DailyStatus::AlreadyGet) DayNum = 0;
}

void DailySignModule::CheckNotify() { NotifyMark.ChangeNotify(DailyStatus() != ::DailyStatus::AlreadyGet); }

void DailySignModule::BreakSign() {
    // LastSignTime is left alone, so starting again does not offer a second reward on a day
    // already collected.
    DayNum = 0;
    if (Client::IsInited()) Client::Ins->SaveData();
}
