#include "services/AdsModule.h"

#include "services/NativeModule.h"

#include "game/Client.h"

#include "engine/core/Log.h"

#include <utility>

using VornPlugin::Data::Json::JObjectPtr;

NativeModule* AdsModule::Native() { return Client::Ins ? Client::Ins->Get<NativeModule>() : nullptr; }

void AdsModule::ShowInter(const std::string& placement, Action onStart, Action onFinish) {
    NativeModule* native = Native();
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
