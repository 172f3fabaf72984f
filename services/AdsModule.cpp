#include "services/AdsModule.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

#include <utility>

bool AdsModule::IsVideoReady(const std::string&) const { return DesktopVideoReady; }

void AdsModule::ShowVideo(const std::string& placement, std::function<void()> onStart,
                          std::function<void(bool)> onFinish) {
    engine::Log::Info("Ads: desktop stand-in video for placement \"" + placement + "\"");
    if (onStart) onStart();
    // A real video answers on a later frame; the queue posted to now drains in the next one.
    engine::MainThreadQueue::Post([finish = std::move(onFinish)] {
        if (finish) finish(true);
    });
}
