// AdsModule: the client's module for advertisements. Saves nothing (its key is the empty text).
// Until the advertisement service is built, a rewarded video on the desktop is a stand-in that is
// always ready, "plays" for one frame and pays out, so every reward path of the game can be played.
#pragma once

#include "game/BaseModule.h"
#include "game/ports/Ads.h"

#include <functional>
#include <string>

class AdsModule : public KeptStateModule, public ports::Ads {
public:
    AdsModule() = default;

    // Whether the stand-in has a video ready (always, unless a test turns it off).
    static inline bool DesktopVideoReady = true;

    void ShowInter(const std::string& placement, Action onStart, Action onFinish) override;
    void ShowBanner(const std::string& placement) override;
    void HideBanner() override;
    bool IsVideoReady(const std::string& placement) override;
    // Calls onStart at once and onFinish(true) on the next frame, as a finished video would.
    void ShowVideo(const std::string& placement, Action onStart, VideoDone onFinish) override;
};
