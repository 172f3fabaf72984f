// Ads: what the rules ask of the advertisement module (interstitials between levels, the banner,
// rewarded videos).
#pragma once

#include "game/ports/Port.h"

#include <functional>
#include <string>

namespace ports {

class Ads {
public:
    using Action = std::function<void()>;
    // Gets true when the video was watched to its reward.
    using VideoDone = std::function<void(bool status)>;

    virtual ~Ads() = default;
    virtual void ShowInter(const std::string& placement, Action onStart, Action onFinish) = 0;
    virtual void ShowBanner(const std::string& placement) = 0;
    virtual void HideBanner() = 0;
    virtual bool IsVideoReady(const std::string& placement) = 0;
    virtual void ShowVideo(const std::string& placement, Action onStart, VideoDone onFinish) = 0;
};

// No advertisement module: no video is ever ready, nothing is shown.
class NoAds : public Ads {
public:
    void ShowInter(const std::string&, Action, Action) override { LogMissingOnce("Interstitial advertisements"); }
    void ShowBanner(const std::string&) override { LogMissingOnce("Banner advertisements"); }
    void HideBanner() override {}
    bool IsVideoReady(const std::string&) override { return false; }
    void ShowVideo(const std::string&, Action, VideoDone onFinish) override {
        LogMissingOnce("Rewarded videos");
        if (onFinish) onFinish(false);
    }
};

template <>
inline Ads& Fallback<Ads>() {
    static NoAds none;
    return none;
}

} // namespace ports
