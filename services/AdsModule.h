// AdsModule: the client's module for advertisements. Saves nothing (its key is the empty text). Every
// call goes to the host through the native module; on the desktop the host's stand-in answers (a
// rewarded video is ready and pays out on the next frame unless its settings file says otherwise).
#pragma once

#include "game/BaseModule.h"
#include "game/ports/Ads.h"

#include <string>

class NativeModule;

class AdsModule : public KeptStateModule, public ports::Ads {
public:
    AdsModule() = default;

    void ShowInter(const std::string& placement, Action onStart, Action onFinish) override;
    void ShowBanner(const std::string& placement) override;
    void HideBanner() override;
    bool IsVideoReady(const std::string& placement) override;
    // onStart when the video begins; onFinish(true) when its reward was earned.
    void ShowVideo(const std::string& placement, Action onStart, VideoDone onFinish) override;

private:
    static NativeModule* Native();
};
