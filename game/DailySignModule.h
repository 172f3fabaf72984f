// DailySignModule: the client's module for the seven-day sign-in. Once per calendar day the player
// collects the next day's reward of the cycle, doubled after a rewarded video. Saved as
// "ModDailySign"; drives the sign-in red dot.
#pragma once

#include "game/BaseModule.h"
#include "game/ClientEvent.h"
#include "game/NotifyMark.h"
#include "game/WallpaperInfo.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

enum class SignItemType : int { Coin = 1, Diamond = 2 };

enum class DailyStatus : int { None = 0, CanGet = 1, AlreadyGet = 2, Break = 3 };

// One day's reward of the cycle.
struct SignItemData {
    int DayNum = 0;
    SignItemType ItemType = SignItemType::Coin;
    ::CurrencyType CurrencyType = ::CurrencyType::None;
    int Count = 0;
    // The reward's icon in the atlas "UI/Atlas/Icon".
    std::string ImgPath;
};

class DailySignModule : public BaseModule {
public:
    static constexpr int64_t ONE_DAY_SECONDS = 86400;
    static constexpr int DAYS = 7;

    DailySignModule();

    void Init(const std::shared_ptr<JsonLiteDB>& db, const JObjectPtr& json, std::function<void()> cb) override;
    void Ready() override {}
    void Destroy() override;
    std::string ToJsonKey() override { return "ModDailySign"; }
    JObjectPtr ToJsonValue() override;

    // Today's state, from the last collection and today's local midnight.
    ::DailyStatus DailyStatus() const;
    // Whether today's reward waits to be collected.
    bool IsCanSign() const { return DailyStatus() != ::DailyStatus::AlreadyGet; }
    // The reward of day 1 to 7; null for any other day.
    const SignItemData* GetDayReward(int dayNum) const;
    // Grants the next day's reward (twice the amount with isAdSign, after a watched video), counts
    // the day and saves. Callers offer it only while IsCanSign; with no day left in the cycle it
    // grants nothing and returns null.
    const SignItemData* Sign(bool isAdSign);
    // The day after the seventh collection, the cycle starts again at day 1.
    void CheckSign();
    // The red dot is on while today's reward waits.
    void CheckNotify();
    // Starts the cycle again from day 1.
    void BreakSign();

    std::array<SignItemData, DAYS> _arrRewardData;
    std::map<int, const SignItemData*> dicReward;
    ::NotifyMark NotifyMark;
    // Days collected in the current cycle, 0 to 7.
    int DayNum = 0;
    // Unix seconds of the last collection; 0 = never.
    int64_t LastSignTime = 0;

private:
    void OnRefreshInfo(ClientEvent&, const EventArgs&) { CheckNotify(); }
};
