#include "services/AdsModule.h"

#include "game/ports/Port.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

#include <utility>

void AdsModule::ShowInter(const std::string&, Action, Action) { ports::LogMissingOnce("Interstitial advertisements"); }
void AdsModule::ShowBanner(const std::string&) { ports::LogMissingOnce("Banner advertisements"); }
void AdsModule::HideBanner() {}

bool AdsModule::IsVideoReady(const std::string&) { return DesktopVideoReady; }

void AdsModule::ShowVideo(const std::string& placement, Action onStart, VideoDone onFinish) {
    engine::Log::Info("Ads: desktop stand-in video for placement \"" + placement + "\"");
    if (onStart) onStart();
    // A real video answers on a later frame; the queue posted to now drains in the next one.
    engine::MainThreadQueue::Post([finish = std::move(onFinish)] {
        if (finish) finish(true);
    });
}
