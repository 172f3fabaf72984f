// AdsModule: the client's module for advertisements. Saves nothing. Every call goes to the host
// through the native module: rewarded videos, interstitials, the banner, and the native and floating
// ads placed over a rectangle of the screen (passed as the rect text of GetCornerInfo). In TV mode it
// also holds the platform's house advertisement (LumetAds) and opens its dialog.
#pragma once

#include "game/BaseModule.h"
#include "game/ports/Ads.h"

#include "foundation/json/Json.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class LumetAdInfo;
class LumetAds;
class NativeModule;

namespace engine {
class Camera;
class RectTransform;
} // namespace engine

// The week days and hours of the remote configuration's AdHideTime, [[startDay, endDay],
// [startHour, endHour]], in which the house advertisement is hidden. A value of the wrong shape, or
// days outside 0 to 6 or hours outside 0 to 24, gives no hide window: the ad may always show.
class AdShowTime {
public:
    explicit AdShowTime(const VornPlugin::Data::Json::JArrayPtr& adHideTime);

    // True when the house ad may show now (local time).
    bool IsShow() const;
    // The same at a given week day (0 = Sunday) and hour (0 to 23).
    bool IsShowAt(int weekDay, int hour) const;
    // Fills weekDays with the days from startDay to endDay in the Monday-first week, wrapping.
    void GetWeekDays(int startDay, int endDay);

    // False when the configuration held no usable window.
    bool Valid = false;
    int StartDay = 0;
    int EndDay = 0;
    int StartHour = 0;
    int EndHour = 0;
    std::vector<int> weekDays;
    std::vector<int> allWeekDays{1, 2, 3, 4, 5, 6, 0};
};

class AdsModule : public BaseModule, public ports::Ads {
public:
    using JObjectPtr = VornPlugin::Data::Json::JObjectPtr;

    // Releases the start-up at once, then asks the host to prepare its ads.
    AdsModule();
    ~AdsModule() override;

    void Init(const std::shared_ptr<JsonLiteDB>& db, const JObjectPtr& json, std::function<void()> cb) override;
    // In TV mode: sets up the house advertisement and fetches the first one.
    void Ready() override;
    void Destroy() override {}
    std::string ToJsonKey() override { return {}; }
    JObjectPtr ToJsonValue() override { return nullptr; }

    void ShowInter(const std::string& placement, Action onStart, Action onFinish) override;
    void ShowBanner(const std::string& placement) override;
    void HideBanner() override;
    bool IsVideoReady(const std::string& placement) override;
    // onStart when the video begins; onFinish(true) when its reward was earned.
    void ShowVideo(const std::string& placement, Action onStart, VideoDone onFinish) override;

    // The native / floating ad over the UI element's screen rectangle (camera may be null).
    void ShowNative(const engine::RectTransform* rect, const engine::Camera* camera, const std::string& placement);
    void HideNative();
    void ShowFloat(const engine::RectTransform* rect, const engine::Camera* camera, const std::string& placement);
    void HideFloat();
    // "left|1 - top|width|height" in fractions of the viewport (origin bottom-left), each with "." and
    // at most 6 decimals.
    static std::string GetCornerInfo(const engine::RectTransform* rect, const engine::Camera* camera);

    // The house advertisement's client (TV mode from Ready on; null otherwise).
    LumetAds* Lumet() const { return lumetAds_.get(); }
    // The cached house ad (null before the first fetch, and outside TV mode).
    std::shared_ptr<::LumetAdInfo> LumetAdInfo() const;
    // False outside TV mode and inside the remote configuration's hide window.
    bool IsLumetAdReady() const;
    // Opens the house-ad dialog, fetching an ad first when none unrewarded is cached; a failed
    // fetch shows its error as a tip and answers onReward(false). Nothing outside TV mode.
    void ShowLumetAd(std::function<void(bool onReward)> onReward);
    // After the house-ad dialog has closed: in TV mode the next ad is fetched.
    void CloseLumetAd();

private:
    static NativeModule* Native();
    static bool TVMode();

    std::unique_ptr<LumetAds> lumetAds_;
};
