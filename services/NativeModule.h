// NativeModule: the client's bridge to the platform host layer. Start-up waits for the host's answer
// to "init", which carries the native configuration and the login data. Every other service reaches
// the host only through the operations here; each is one host call with the host's argument types.
#pragma once

#include "services/NativeDelegate.h"

#include "game/BaseModule.h"

#include "engine/core/Behaviour.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class NativeModule : public BaseModule {
public:
    using Callback = NativeDelegate::Callback;

    // The callback proxy handed to the host at start: both answers go on to the module's
    // NativeDelegate. It holds that table weakly, so answers that arrive after the module is gone are
    // dropped.
    class AndroidDelegate {
    public:
        explicit AndroidDelegate(std::weak_ptr<NativeDelegate> target) : target_(std::move(target)) {}
        void onCallback(int id, const std::string& content) const;
        void onEvent(const std::string& evt, const std::string& content) const;

    private:
        std::weak_ptr<NativeDelegate> target_;
    };

    void Init(const std::shared_ptr<JsonLiteDB>& db, const JObjectPtr& json, std::function<void()> cb) override;
    void Ready() override {}
    void Destroy() override;
    std::string ToJsonKey() override { return {}; }
    JObjectPtr ToJsonValue() override { return nullptr; }

    // The callback gets the login data object as the host sends it (null when it is none).
    void Login(const JObjectPtr& ext, Callback cb);
    void Logout();
    void OpenUserCenter();

    void InitAds();
    // start: the video began; finish: {"Status": true} when the reward is earned.
    void ShowVideoAds(const std::string& placement, Callback start, Callback finish);
    void ShowInterAds(const std::string& placement, Callback start, Callback finish);
    bool IsVideoAdsReady(const std::string& placement);
    void ShowBannerAds(const std::string& placement);
    void HideBannerAds();
    void ShowNativeAds(const std::string& placement, const std::string& info);
    void HideNativeAds();
    void ShowFloatAds(const std::string& placement, const std::string& info);
    void HideFloatAds();

    // The callback gets an object when the payment (restore) went through, null otherwise.
    void Order(const JObjectPtr& info, Callback cb);
    void Restore(const JObjectPtr& info, Callback cb);
    void ConnectSNS(const std::string& snsName, Callback cb);
    void Share(const std::string& text, const std::string& imagePath, const std::string& url);
    void Review();
    // Asks the host to end the game; the confirmation and the exit are the host's.
    void Quit();
    void Vibrator(std::int32_t duration, std::int32_t amplitude);
    // time: Unix milliseconds.
    void LocalNotification(const std::string& title, const std::string& message, std::int64_t time, bool isRepeatDay);
    void CleanNotification();
    void InitLeaderboard();
    void ShowLeaderboard(const std::string& id);
    void ReportLeaderboard(const std::string& id, std::int64_t score);
    // Opens the page in the host's web view; in TV mode shows the link as a QR code instead.
    void OpenNativeView(const std::string& url);

    // The host's device facts; text that is no JSON object gives an empty object.
    JObjectPtr GetDeviceInfo();
    std::string GetPkgType();
    std::string GetChannelName();
    std::string GetTDAppID();
    // Fixed at the first run on a device: the stored id, else the host's id without spaces (the
    // engine's id when that is empty or all zeros), stored for later runs.
    static std::string GetDeviceID();
    // Opens the page in the system's browser (not the host's web view).
    static void OpenURL(const std::string& url);
    // The platform's keystore: the text sealed with a key that never ships with the game ("" when
    // the platform cannot seal), and sealed text opened again ("" when it does not open).
    static std::string KeystoreEncrypt(const std::string& plain);
    static std::string KeystoreDecrypt(const std::string& sealed);

    NativeDelegate::Handler RegisterEvent(const std::string& evt, Callback cb);
    void RemoveEvent(const std::string& evt, const NativeDelegate::Handler& cb);
    void OnEvent(const std::string& evt, const std::string& content);

    // The cached device id ("" until first asked).
    static inline std::string _deviceID;

    // Shared with the AndroidDelegate handed to the host.
    std::shared_ptr<NativeDelegate> nativeDelegate;

private:
    static void OnInitAnswer(const JObjectPtr& answer, const std::function<void()>& cb);
    int Wrap(Callback cb);
};

// Turns the back key into the host's quit request (on the main menu; dialogs take the key first).
class NativeBackPress : public engine::Behaviour {
public:
    // Whether this platform has the back key; the desktop program counts, Escape being its back key.
    static inline bool BackKeyPlatform = true;

    void LateUpdate() override;
};
