/*
 * Runs stamp timers, repeating timers and delayed callbacks, and passes advertisement requests on
 * to the client's module. Update is the entry point: it first lets UpdateTime collect and fire due
 * callbacks, then updates the client's modules. The advertisement wrappers ask the economy for the
 * no-ads flag first, except for hiding the banner and for rewarded videos, which ignore it.
 */
#include "game/Utility.h"

#include "game/Client.h"
#include "game/GameModule.h"
#include "game/ports/Ads.h"
#include "game/ports/Dialogs.h"
#include "game/LevelModule.h"
#include "game/SUtility.h"

#include "foundation/localization/LocalizedUtil.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace {
GameModule* Economy() { return Client::Ins ? Client::Ins->Game() : nullptr; }

// Searches from the back, so with duplicates of owner and key the newest entry goes and the older
// ones stay. One call removes at most one entry.
void RemoveFrom(std::vector<Utility::TimerCallback>& list, const void* owner, const std::string& key) {
    auto it = std::find_if(list.rbegin(), list.rend(),
                           [&](const Utility::TimerCallback& c) { return c.Owner == owner && c.Key == key; });
    // A reverse iterator's base() points one element further on, so the step with next is needed
    // to erase the match itself.
    if (it != list.rend()) list.erase(std::next(it).base());
}
} // namespace

void Utility::AddTimer(int64_t stamp, TimerCallback callback) { listTimer[stamp].push_back(std::move(callback)); }

void Utility::RemoveTimer(int64_t stamp, const void* owner, const std::string& key) {
    auto it = listTimer.find(stamp);
    if (it == listTimer.end()) return;
    RemoveFrom(it->second, owner, key);
    if (it->second.empty()) listTimer.erase(it);
}

// Callbacks with the same interval share one entry and so one lastUpdateTime: a later one joins
// the running rhythm. A new entry starts at 0, so with interval 5 added at second 60 it fires in
// the next check.
void Utility::AddUpdateTimer(float interval, TimerCallback callback) {
    listUpdateTimer[interval].func.push_back(std::move(callback));
}

// The interval is the map key and has to be exactly the float given to AddUpdateTimer. Removing
// the last callback also drops the entry's lastUpdateTime.
void Utility::RemoveUpdateTimer(float interval, const void* owner, const std::string& key) {
    auto it = listUpdateTimer.find(interval);
    if (it == listUpdateTimer.end()) return;
    RemoveFrom(it->second.func, owner, key);
    if (it->second.func.empty()) listUpdateTimer.erase(it);
}

void Utility::Delay(Action callback, float seconds) { StartCoroutine(DelayRun(std::move(callback), seconds)); }

// The callback is taken by value so that the coroutine keeps its own copy while it waits.
engine::Coroutine Utility::DelayRun(Action callback, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (callback) callback();
}

void Utility::UpdateTime() {
    const float now = engine::Time::realtimeSinceStartup();
    if (!(now - lastUpdateTimer > checkTime)) return;
    lastUpdateTimer = now;

    // Every due stamp fires in this check, oldest first. Callbacks may add or remove timers, so the
    // due entries are taken out before any of them runs.
    const int64_t stamp = SUtility::Stamp_NowDateTime();
    // These are copies, so a callback that removes another due timer does not stop it in this
    // check, and one that adds an already past stamp has it fired in the next.
    std::vector<TimerCallback> due;
    while (!listTimer.empty() && listTimer.begin()->first <= stamp) {
        auto& callbacks = listTimer.begin()->second;
        due.insert(due.end(), callbacks.begin(), callbacks.end());
        listTimer.erase(listTimer.begin());
    }
    for (const auto& callback : due)
        if (callback.Func) callback.Func();

    std::vector<TimerCallback> fire;
    for (auto it = listUpdateTimer.begin(); it != listUpdateTimer.end();) {
        if (it->second.func.empty()) {
            it = listUpdateTimer.erase(it);
            continue;
        }
        // Tested once per check, so an interval of 0.2 still fires only about once a second with
        // checkTime at 1.
        if (it->first < now - it->second.lastUpdateTime) {
            it->second.lastUpdateTime = now;
            fire.insert(fire.end(), it->second.func.begin(), it->second.func.end());
        }
        ++it;
    }
    for (const auto& callback : fire)
        if (callback.Func) callback.Func();
}

void Utility::Update() {
    if (!Client::IsInited()) return;
    UpdateTime();
    if (Client::Ins != nullptr) Client::Ins->UpdateModules();
}

// With the no-ads flag set or no client, neither onStart nor onFinish is called.
void Utility::ShowInter(const std::string& placement, Action onStart, Action onFinish) {
    if (GameModule* game = Economy(); game != nullptr && game->IsNoADS) return;
    if (Client::Ins != nullptr) Client::Ins->Ads().ShowInter(placement, std::move(onStart), std::move(onFinish));
}

void Utility::Ads_ShowBanner() {
    if (Client::Ins == nullptr) return;
    if (GameModule* game = Economy(); game != nullptr && game->IsNoADS) return;
    Client::Ins->Ads().ShowBanner("");
}

void Utility::Ads_HideBanner() {
    if (Client::Ins == nullptr) return;
    Client::Ins->Ads().HideBanner();
}

void Utility::Ads_ShowVideo(Action onFinish, const std::string& placement, Action onStart) {
    ports::Ads& ads = Client::Ins != nullptr ? Client::Ins->Ads() : ports::Fallback<ports::Ads>();
    ports::Dialogs& dialogs = ports::Installed<ports::Dialogs>::Get();
    if (!ads.IsVideoReady("")) {
        dialogs.ShowTip(VornPlugin::LocalizedUtil::T("UTILITY_CHECKUPDATETIMER_1"));
        return;
    }
    // The tip port is fetched again inside the callback, because another implementation may be
    // installed by the time the video ends.
    ads.ShowVideo(placement, std::move(onStart), [onFinish](bool status) {
        if (status) {
            if (onFinish) onFinish();
        } else {
            ports::Installed<ports::Dialogs>::Get().ShowTip(VornPlugin::LocalizedUtil::T("UTILITY_CHECKUPDATETIMER"));
        }
    });
}
