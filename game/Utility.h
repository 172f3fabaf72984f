// Utility: the game's clock, held by the start scene. Once the client has started it runs the level
// clock and the advertisement cool-down every frame, checks its stamp and repeating timers about
// once a second, runs delayed callbacks in game time, and
// wraps the advertisement calls with the no-ads rule.
#pragma once

#include "foundation/util/Singleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class Utility : public Singleton<Utility> {
public:
    using Action = std::function<void()>;

    // A timer callback with an identity (owner and key) so that it can be removed again.
    struct TimerCallback {
        const void* Owner = nullptr;
        std::string Key;
        Action Func;
    };
    struct UpdateTimer {
        float lastUpdateTime = 0.0f;
        std::vector<TimerCallback> func;
    };

    void AddTimer(int64_t stamp, TimerCallback callback);
    void RemoveTimer(int64_t stamp, const void* owner, const std::string& key = {});
    void AddUpdateTimer(float interval, TimerCallback callback);
    void RemoveUpdateTimer(float interval, const void* owner, const std::string& key = {});
    // Calls back after that many seconds of game time (standing still at time scale 0).
    void Delay(Action callback, float seconds);

    // Checks both timer sets when more than checkTime seconds have passed since the last check.
    void UpdateTime();

    static void ShowInter(const std::string& placement, Action onStart, Action onFinish);
    static void Ads_ShowBanner();
    static void Ads_HideBanner();
    // The rewarded video; onFinish only when it was watched to the end, a tip otherwise.
    static void Ads_ShowVideo(Action onFinish, const std::string& placement, Action onStart);

    void Update() override;

    std::map<int64_t, std::vector<TimerCallback>> listTimer;
    std::map<float, UpdateTimer> listUpdateTimer;
    float checkTime = 1.0f;
    float lastUpdateTimer = 0.0f;

private:
    engine::Coroutine DelayRun(Action callback, float seconds);
};
