// DesktopHost: stands in for the platform host layer on the desktop and answers every call as it
// would, from a settings file in the data folder. It makes no network call: payments, logins and
// advertisements succeed or fail as the settings say, and their answers come on a later frame.
#pragma once

#include "engine/host/NativeHost.h"

#include <functional>
#include <memory>
#include <string>

namespace VornPlugin::Data::Json {
class JObject;
}

namespace engine {

class DesktopHost : public NativeHost, public std::enable_shared_from_this<DesktopHost> {
public:
    // Looked for in the persistent folder first, then among the streaming assets. It holds
    // {"Config": {...}, "LoginData": {...} or null} and optionally "VideoAdsReady" (true),
    // "VideoReward" (true), "AdSeconds" (the ad card's countdown: 5 with a window, 0 = no card and
    // the answer on the next frame), "PayResult" ("success", "failure" or "cancel"; "Pay": false is
    // the older way to say "failure"), "Restore" (false), "DeviceInfo" ({}), "PkgType",
    // "ChannelName", "TDAppID" and "DeviceID" (texts, "desktop" for the first two, "" otherwise),
    // "SafeAreaInsets" ({"Left", "Right", "Top", "Bottom"} in pixels) to simulate a notch, and
    // "TVMode" (false) to play as the TV edition, driven by a remote.
    static constexpr const char* SETTINGS_FILE = "DesktopHost.json";
    // The analytics calls ("analytics..." methods) land here, in the persistent folder: one JSON
    // line {"method": ..., "args": [...]} per call.
    static constexpr const char* ANALYTICS_FILE = "Analytics.jsonl";

    // Asks the player whether to end the game and calls the answer with true to end it. Unset: a
    // message box when there is a window, else yes at once.
    static inline std::function<void(std::function<void(bool)> answer)> ConfirmQuit;

    void SetCallback(CallbackSink onCallback, EventSink onEvent) override;
    std::string Call(const std::string& method, const std::vector<Arg>& args) override;

    // The answer to "init": the settings file's "Config" (an object) and "LoginData" (object or null).
    static std::string InitAnswer();
    // Hands the settings file's "SafeAreaInsets" to the screen as simulated insets (none when the
    // setting is missing; a side that is not a number of pixels >= 0 is logged and taken as 0).
    static void ApplyDisplaySettings();
    // The settings file's "TVMode": true when it is the boolean true (anything else is logged).
    static bool TVModeSetting();

private:
    void Answer(int callbackId, std::string json);
    // A video or interstitial: started at once, finished after the ad card (or at once without one).
    void PlayAd(bool video, int startId, int finishId);
    static float AdSeconds(const std::shared_ptr<VornPlugin::Data::Json::JObject>& settings);
    static void RecordAnalytics(const std::string& method, const std::vector<Arg>& args);
    static std::shared_ptr<VornPlugin::Data::Json::JObject> Settings();
    static void AskToQuit();
    // The host's web view: the system's browser, for web addresses only.
    static void OpenPage(const std::string& url);

    CallbackSink onCallback_;
    EventSink onEvent_;
    std::vector<std::string> unanswered_;
};

} // namespace engine
