/*
 * Passes ad requests to the native module, which is looked up anew at each call, and wraps the
 * callers' plain callbacks in ones that take the host's JSON answer. Ads placed over a UI element
 * first have its rectangle turned into viewport text. The house ad takes another path, in TV mode
 * only: Ready creates its client, ShowLumetAd opens the dialog from the cached ad or after a
 * fetch, and CloseLumetAd fetches the next one. The hide window is worked out separately, from
 * plain day and hour numbers.
 */
#include "services/AdsModule.h"

#include "services/LumetAds.h"
#include "services/NativeModule.h"

#include "game/Client.h"
#include "game/ports/Dialogs.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <utility>

using VornPlugin::Data::Json::JArrayPtr;
using VornPlugin::Data::Json::JObjectPtr;
using VornPlugin::Data::Json::JTokenPtr;

namespace {

// A pair [a, b] of ints, or false.
bool IntPair(const JTokenPtr& node, int& a, int& b) {
    // The count is tested before the elements are read, and a and b are written only once both
    // have passed, so a failed call leaves the caller's values as they were.
    if (!node || !node->IsArray() || node->AsArray()->Count() != 2) return false;
    const auto first = node->Item(0)->GetInt();
    const auto second = node->Item(1)->GetInt();
    if (!first || !second || !node->Item(0)->IsNumber() || !node->Item(1)->IsNumber()) return false;
    a = *first;
    b = *second;
    return true;
}

// Invariant decimal text: "." and at most 6 decimals, trailing zeros dropped.
std::string Fraction(float value) {
    // Rounding in double first means that 0.1234567 becomes 0.123457 and that tiny float errors
    // vanish from the text. NaN and infinity are sent as 0.
    double rounded = std::round(static_cast<double>(value) * 1e6) / 1e6;
    if (rounded == 0.0 || !std::isfinite(rounded)) rounded = 0.0; // no "-0"
    char text[64];
    // to_chars ignores the locale, so the separator is a point on every device. The largest float
    // needs 39 digits before the point, which fits the buffer with six decimals and a sign.
    auto [end, ec] = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, 6);
    if (ec != std::errc()) return "0";
    std::string out(text, end);
    while (!out.empty() && out.back() == '0') out.pop_back();
    // The point stops the loop above, so zeros of the whole part survive: "10.000000" becomes
    // "10." and then "10".
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

} // namespace

// ---- AdShowTime ----

AdShowTime::AdShowTime(const JArrayPtr& adHideTime) {
    // Each early return leaves Valid false, which IsShowAt reads as no window, even if the day
    // pair has already been stored by then.
    if (!adHideTime || adHideTime->Count() != 2) return;
    if (!IntPair(adHideTime->Item(0), StartDay, EndDay) || !IntPair(adHideTime->Item(1), StartHour, EndHour)) return;
    auto day = [](int d) { return d >= 0 && d <= 6; };
    // Hour 24 is accepted because the end hour is exclusive: [0, 24] covers a whole day.
    auto hour = [](int h) { return h >= 0 && h <= 24; };
    Valid = day(StartDay) && day(EndDay) && hour(StartHour) && hour(EndHour);
}

// Compares positions in the Monday-first list, not the day numbers, since Sunday is 0 but comes
// last. Friday to Monday (5 to 1) gives positions 4 and 0, so the range wraps and weekDays becomes
// 1, 5, 6, 0. The result is a set of days, not a chronological list. An unknown day leaves it
// empty.
void AdShowTime::GetWeekDays(int startDay, int endDay) {
    weekDays.clear();
    auto position = [this](int day) {
        for (int i = 0; i < static_cast<int>(allWeekDays.size()); ++i)
            if (allWeekDays[i] == day) return i;
        return -1;
    };
    const int s = position(startDay);
    const int e = position(endDay);
    if (s < 0 || e < 0) return;
    if (e < s) {
        for (int i = 0; i <= e; ++i) weekDays.push_back(allWeekDays[i]);
        for (int i = s; i < 7; ++i) weekDays.push_back(allWeekDays[i]);
    } else {
        for (int i = s; i <= e; ++i) weekDays.push_back(allWeekDays[i]);
    }
}

bool AdShowTime::IsShowAt(int weekDay, int hour) const {
    if (!Valid) return true;
    // GetWeekDays fills a member, so this const method lets it work on a copy.
    AdShowTime days = *this;
    days.GetWeekDays(StartDay, EndDay);
    bool listed = false;
    for (int d : days.weekDays) listed = listed || d == weekDay;
    if (!listed) return true;
    // The start hour is inside the window and the end hour is outside: with 9 to 18 the ad is
    // hidden at 9 and 17 and shows again at 18.
    if (hour < StartHour) return true;
    if (hour < EndHour) return false;
    return true;
}

bool AdShowTime::IsShow() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_wday counts from Sunday as 0, the same numbering as the configured days.
    return IsShowAt(local.tm_wday, local.tm_hour);
}

// ---- AdsModule ----

NativeModule* AdsModule::Native() { return Client::Ins ? Client::Ins->Get<NativeModule>() : nullptr; }

bool AdsModule::TVMode() { return Client::Ins != nullptr && Client::Ins->Config.TVMode; }

// Constructor and destructor are defined here because the header only forward-declares LumetAds,
// and the unique_ptr member needs the complete type to destroy it.
AdsModule::AdsModule() = default;
AdsModule::~AdsModule() = default;

void AdsModule::Init(const std::shared_ptr<JsonLiteDB>&, const JObjectPtr&, std::function<void()> cb) {
    if (cb) cb();
    if (NativeModule* native = Native()) native->InitAds();
}

void AdsModule::Ready() {
    if (!TVMode()) return;
    lumetAds_ = std::make_unique<LumetAds>();
    lumetAds_->Init();
}

void AdsModule::ShowInter(const std::string& placement, Action onStart, Action onFinish) {
    NativeModule* native = Native();
    // Neither callback runs in this case, unlike ShowVideo, which answers false.
    if (native == nullptr) return;
    native->ShowInterAds(
        placement,
        [start = std::move(onStart)](const JObjectPtr&) {
            if (start) start();
        },
        [finish = std::move(onFinish)](const JObjectPtr&) {
            if (finish) finish();
        });
}

void AdsModule::ShowBanner(const std::string& placement) {
    if (NativeModule* native = Native()) native->ShowBannerAds(placement);
}

void AdsModule::HideBanner() {
    if (NativeModule* native = Native()) native->HideBannerAds();
}

bool AdsModule::IsVideoReady(const std::string& placement) {
    NativeModule* native = Native();
    return native != nullptr && native->IsVideoAdsReady(placement);
}

void AdsModule::ShowVideo(const std::string& placement, Action onStart, VideoDone onFinish) {
    NativeModule* native = Native();
    // The caller still gets its answer, so a flow that waits for the end of the video can go on
    // without a reward.
    if (native == nullptr) {
        engine::Log::Warning("Ads: no native module; the video is not shown");
        if (onFinish) onFinish(false);
        return;
    }
    native->ShowVideoAds(
        placement,
        [start = std::move(onStart)](const JObjectPtr&) {
            if (start) start();
        },
        [finish = std::move(onFinish)](const JObjectPtr& answer) {
            // The reward is earned only when the answer says so ("Status" absent counts as false).
            const bool status = answer && answer->Item("Status")->OptBool(false);
            if (finish) finish(status);
        });
}

// A null rectangle gives empty text. With a camera the corners go through its projection; without
// one the UI world is mapped to pixels and divided by the screen size.
std::string AdsModule::GetCornerInfo(const engine::RectTransform* rect, const engine::Camera* camera) {
    if (rect == nullptr) return {};
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    auto viewport = [camera](engine::Vector3 world) -> engine::Vector2 {
        if (camera != nullptr) {
            const engine::Vector3 screen = camera->WorldToScreenPoint(world);
            const engine::Vector3 point = camera->ScreenToViewportPoint(screen);
            return {point.x, point.y};
        }
        // The UI world is centred on the screen, one unit a pixel: screen points start at the
        // bottom-left corner.
        const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(world);
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        // A screen size of zero gives 0 instead of a division by zero.
        return {w > 0 ? screen.x / w : 0.0f, h > 0 ? screen.y / h : 0.0f};
    };
    // Corner 1 is the top left and corner 3 the bottom right; these two are enough for position
    // and size.
    const engine::Vector2 topLeft = viewport(corners[1]);
    const engine::Vector2 bottomRight = viewport(corners[3]);
    // The top is measured from the upper edge, while viewport y grows upwards. A top left of (0.1,
    // 0.8) and a bottom right of (0.6, 0.5) give "0.1|0.2|0.5|0.3".
    return Fraction(topLeft.x) + "|" + Fraction(1.0f - topLeft.y) + "|" + Fraction(bottomRight.x - topLeft.x) + "|" +
           Fraction(topLeft.y - bottomRight.y);
}

void AdsModule::ShowNative(const engine::RectTransform* rect, const engine::Camera* camera,
                           const std::string& placement) {
    if (rect == nullptr) {
        engine::Log::Error("[AdModule]:ShowNative Rect is NULL");
        return;
    }
    if (NativeModule* native = Native()) native->ShowNativeAds(placement, GetCornerInfo(rect, camera));
}

void AdsModule::HideNative() {
    if (NativeModule* native = Native()) native->HideNativeAds();
}

void AdsModule::ShowFloat(const engine::RectTransform* rect, const engine::Camera* camera,
                          const std::string& placement) {
    if (rect == nullptr) {
        engine::Log::Error("[AdModule]:ShowFloat Rect is NULL");
        return;
    }
    if (NativeModule* native = Native()) native->ShowFloatAds(placement, GetCornerInfo(rect, camera));
}

void AdsModule::HideFloat() {
    if (NativeModule* native = Native()) native->HideFloatAds();
}

std::shared_ptr<LumetAdInfo> AdsModule::LumetAdInfo() const {
    return TVMode() && lumetAds_ ? lumetAds_->AdInfo : nullptr;
}

bool AdsModule::IsLumetAdReady() const { return TVMode() && lumetAds_ && lumetAds_->IsShow(); }

void AdsModule::ShowLumetAd(std::function<void(bool onReward)> onReward) {
    if (!TVMode()) return;
    // Covers a call that comes before Ready has created the client.
    if (!lumetAds_) lumetAds_ = std::make_unique<LumetAds>();
    ports::Dialogs& dialogs = ports::Installed<ports::Dialogs>::Get();
    // A cached ad whose reward has been given is not shown again; it falls through to a new fetch.
    if (lumetAds_->AdInfo && !lumetAds_->AdInfo->IsRewarded) {
        dialogs.ShowLumetAd(std::move(onReward));
        return;
    }
    dialogs.ShowWaitTip();
    // The answer may come later, so the callback looks the dialogs up again and does not capture
    // this. The wait tip is hidden before either outcome is shown. The leading :: is needed
    // because the member function LumetAdInfo hides the class of that name.
    lumetAds_->GetAd(
        [onReward = std::move(onReward)](bool ok, const std::shared_ptr<::LumetAdInfo>&, const std::string& error) {
            ports::Dialogs& shown = ports::Installed<ports::Dialogs>::Get();
            shown.HideWaitTip();
            if (ok) {
                shown.ShowLumetAd(onReward);
                return;
            }
            shown.ShowTip(error);
            if (onReward) onReward(false);
        });
}

void AdsModule::CloseLumetAd() {
    // No one waits for this fetch; it lets the next ShowLumetAd find an ad without the wait tip.
    if (TVMode() && lumetAds_) lumetAds_->GetAd(nullptr);
}
