/*
 * Dispatches host calls by method name and answers them from a JSON settings file that is looked
 * up again whenever a call needs it. Queries return their text straight from Call, while the other
 * results go through Answer, which posts them to the main thread queue for the sink stored by
 * SetCallback. An ad adds a stage between its two answers: PlayAd reports the start, and the end
 * of the DesktopAdCard triggers the finish. The host must be owned by a shared_ptr, since queued
 * answers hold it weakly and are dropped when no owner is left.
 */
#include "engine/host/DesktopHost.h"

#include "engine/core/Application.h"
#include "engine/host/DesktopAdCard.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/io/StreamingAssets.h"
#include "engine/render/Screen.h"

#include "foundation/json/Json.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

using namespace VornPlugin::Data::Json;

namespace {

// A missing argument, or one of another type, reads as empty text instead of throwing from
// std::get.
std::string TextArg(const std::vector<NativeHost::Arg>& args, std::size_t i) {
    return i < args.size() && std::holds_alternative<std::string>(args[i]) ? std::get<std::string>(args[i]) : "";
}

// Falls back to -1, which Answer takes as "nobody is waiting", so a call without a callback id
// needs no check of its own.
int IdArg(const std::vector<NativeHost::Arg>& args, std::size_t i) {
    return i < args.size() && std::holds_alternative<std::int32_t>(args[i]) ? std::get<std::int32_t>(args[i]) : -1;
}

bool Flag(const JObjectPtr& settings, const char* name, bool fallback) {
    return settings ? settings->Item(name)->OptBool(fallback) : fallback;
}

std::string Setting(const JObjectPtr& settings, const char* name, const char* fallback) {
    return settings ? settings->Item(name)->OptString(fallback) : fallback;
}

// Gives a JSON null token, not a null pointer, when there is no such object, so callers can add it
// or print it without a check.
JTokenPtr ObjectOrNull(const JObjectPtr& settings, const char* name) {
    JTokenPtr value = settings ? settings->Item(name) : nullptr;
    return value && value->IsObject() ? value : JTokenPtr(std::make_shared<JNull>());
}

} // namespace

// Answer reads onCallback_ only when a queued answer runs, so a sink set here also receives
// answers that were queued before it.
void DesktopHost::SetCallback(CallbackSink onCallback, EventSink onEvent) {
    onCallback_ = std::move(onCallback);
    onEvent_ = std::move(onEvent);
}

// The persistent file wins as soon as it exists: if it turns out broken, the shipped one is not
// tried. The result is null when there are no usable settings, and callers must allow for that.
JObjectPtr DesktopHost::Settings() {
    std::string text;
    std::string source;
    const auto persistent = Paths::PersistentDataPath() / SETTINGS_FILE;
    if (File::Exists(persistent)) {
        text = File::ReadAll(persistent).value_or("");
        source = persistent.string();
    } else {
        auto shipped = StreamingAssets::Read(SETTINGS_FILE);
        if (shipped.Ok()) {
            text = shipped.text;
            source = StreamingAssets::PathOf(SETTINGS_FILE).string();
        }
    }
    JObjectPtr settings;
    // An empty source means neither place had a file. That is an ordinary setup, so it passes
    // without a warning.
    if (!source.empty()) {
        try {
            settings = JObject::Parse(text);
        } catch (const std::exception& e) {
            Log::Warning("DesktopHost: " + source + " is not valid JSON (" + e.what() + ")");
        }
        // Also reached after a parse error, so a broken file logs two lines: the reason, then the
        // consequence.
        if (!settings) Log::Warning("DesktopHost: " + source + " holds no settings object; answering with defaults");
    }
    return settings;
}

std::string DesktopHost::InitAnswer() {
    const JObjectPtr settings = Settings();
    auto answer = std::make_shared<JObject>();
    JTokenPtr config = settings ? settings->Item("Config") : nullptr;
    // A missing or malformed Config becomes an empty object, whereas LoginData becomes null, which
    // stands for no login.
    answer->Add("Config", config && config->IsObject() ? config : JTokenPtr(std::make_shared<JObject>()));
    answer->Add("LoginData", ObjectOrNull(settings, "LoginData"));
    return answer->ToString();
}

// Each side is judged on its own, so one bad value does not discard the others: {"Top": 44,
// "Left": -3} sets the top to 44 and only logs the left. The screen is told even when nothing was
// set, which replaces insets simulated earlier.
void DesktopHost::ApplyDisplaySettings() {
    const JObjectPtr settings = Settings();
    JTokenPtr insets = settings ? settings->Item("SafeAreaInsets") : nullptr;
    ScreenInsets simulated;
    if (insets && insets->IsObject()) {
        const std::pair<const char*, float*> sides[] = {{"Left", &simulated.left},
                                                        {"Right", &simulated.right},
                                                        {"Top", &simulated.top},
                                                        {"Bottom", &simulated.bottom}};
        for (auto [name, side] : sides) {
            JTokenPtr value = insets->Item(name);
            // A side left out or set to null is simply not simulated and needs no warning.
            if (!value || value->IsNone() || value->IsNull()) continue;
            // Anything that is not a number becomes -1, so the one check below rejects wrong types
            // and negative values alike.
            const float pixels = value->IsNumber() ? value->OptFloat(-1.0f) : -1.0f;
            if (pixels >= 0.0f) {
                *side = pixels;
            } else {
                Log::Warning(std::string("DesktopHost: SafeAreaInsets.") + name + " is not a number of pixels >= 0");
            }
        }
    } else if (insets && insets->IsValid()) {
        Log::Warning("DesktopHost: SafeAreaInsets is not an object; no notch is simulated");
    }
    Screen::SetSimulatedInsets(simulated);
}

bool DesktopHost::TVModeSetting() {
    const JObjectPtr settings = Settings();
    JTokenPtr value = settings ? settings->Item("TVMode") : nullptr;
    // Missing and null are the normal case and stay silent; only a value of the wrong type is
    // logged.
    if (!value || value->IsNone() || value->IsNull()) return false;
    if (!value->IsBool()) {
        Log::Warning("DesktopHost: TVMode is not true or false; playing without the remote");
        return false;
    }
    return value->OptBool(false);
}

// The returned text matters only for queries, with booleans spelled "true" and "false"; the other
// methods return an empty string. Callback ids sit at fixed positions: 0 for init, 1 for login,
// order, restore and connectSNS, and 1 and 2 for the start and finish of an ad. A new method needs
// its branch ahead of the last one, which treats what is left as quiet or unknown.
std::string DesktopHost::Call(const std::string& method, const std::vector<Arg>& args) {
    // Calls that only ask the platform to do something have nothing to show on the desktop.
    static const char* const quiet[] = {
        "logout",          "openUserCenter",    "initAds",           "showBannerAds",     "hideBannerAds",
        "showNativeAds",   "hideNativeAds",     "showFloatAds",      "hideFloatAds",      "share",
        "review",          "vibrator",          "localNotification", "cleanNotification", "initLeaderboard",
        "showLeaderboard", "reportLeaderboard", "openWebView"};
    if (method == "init") {
        Answer(IdArg(args, 0), InitAnswer());
    } else if (method == "login") {
        Answer(IdArg(args, 1), ObjectOrNull(Settings(), "LoginData")->ToString());
    } else if (method == "showVideoAds" || method == "showInterAds") {
        PlayAd(method == "showVideoAds", IdArg(args, 1), IdArg(args, 2));
    } else if (method == "isVideoAdsReady") {
        return Flag(Settings(), "VideoAdsReady", true) ? "true" : "false";
    } else if (method == "order") {
        // A payment that goes through is answered with the order it was for; a failed or cancelled
        // one with null, as the platform does.
        const JObjectPtr settings = Settings();
        // PayResult takes precedence and Pay only supplies its default: {"Pay": false} fails,
        // while {"Pay": false, "PayResult": "cancel"} is cancelled.
        std::string result = Setting(settings, "PayResult", Flag(settings, "Pay", true) ? "success" : "failure");
        if (result != "success" && result != "failure" && result != "cancel") {
            Log::Warning("DesktopHost: \"PayResult\" is none of success, failure, cancel; the payment fails");
            result = "failure";
        }
        if (result != "success")
            Log::Info("DesktopHost: payment " + std::string(result == "cancel" ? "cancelled" : "failed"));
        const JObjectPtr info = JObject::OptParse(TextArg(args, 0));
        // Failure and cancellation look the same to the game, both "null"; only the log tells them
        // apart.
        Answer(IdArg(args, 1), result == "success" ? info->ToString() : "null");
    } else if (method == "restore") {
        // Unlike a payment, a restore finds nothing unless the settings switch it on.
        const bool ok = Flag(Settings(), "Restore", false);
        const JObjectPtr info = JObject::OptParse(TextArg(args, 0));
        Answer(IdArg(args, 1), ok ? info->ToString() : "null");
    } else if (method == "connectSNS") {
        Answer(IdArg(args, 1), "null");
    } else if (method == "openWebView") {
        OpenPage(TextArg(args, 0));
    } else if (method == "quit") {
        // Posted, not called directly, so Call returns before a message box can block the main
        // thread.
        MainThreadQueue::Post(&DesktopHost::AskToQuit);
    } else if (method == "getDeviceInfo") {
        const JObjectPtr settings = Settings();
        JTokenPtr info = settings ? settings->Item("DeviceInfo") : nullptr;
        return info && info->IsObject() ? info->ToString() : "{}";
    } else if (method == "getPkgType") {
        return Setting(Settings(), "PkgType", "desktop");
    } else if (method == "getChannelName") {
        return Setting(Settings(), "ChannelName", "desktop");
    } else if (method == "getTDAppID") {
        return Setting(Settings(), "TDAppID", "");
    } else if (method == "getDeviceID") {
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        return Setting(Settings(), "DeviceID", "");
    } else if (method.rfind("analytics", 0) == 0) {
        RecordAnalytics(method, args);
    } else if (std::find(std::begin(quiet), std::end(quiet), method) == std::end(quiet) &&
               std::find(unanswered_.begin(), unanswered_.end(), method) == unanswered_.end()) {
        // Remembered so that a method the game calls over and over is logged once per host, not on
        // each call.
        unanswered_.push_back(method);
        Log::Warning("DesktopHost: unknown method \"" + method + "\"");
    }
    return {};
}

// Only the default depends on the window: 5 seconds with one, 0 without. A value given in the
// settings counts in both cases.
float DesktopHost::AdSeconds(const JObjectPtr& settings) {
    const bool window = !Application::Options().headless && SDL_WasInit(SDL_INIT_VIDEO);
    const float seconds =
        settings ? settings->Item("AdSeconds")->OptFloat(window ? 5.0f : 0.0f) : (window ? 5.0f : 0.0f);
    // Clamped to 0..60, so 90 becomes 60 and -3 becomes 0. NaN and infinity are sorted out first,
    // because NaN would pass through the clamp unchanged.
    return std::isfinite(seconds) ? std::clamp(seconds, 0.0f, 60.0f) : 0.0f;
}

void DesktopHost::PlayAd(bool video, int startId, int finishId) {
    const JObjectPtr settings = Settings();
    const bool reward = Flag(settings, "VideoReward", true);
    // The card may outlive the host, so the callback holds it weakly and the answer is dropped
    // once the host has gone.
    auto finish = [weak = weak_from_this(), video, reward, finishId](bool watched) {
        auto self = weak.lock();
        if (!self) return;
        // An interstitial earns nothing, so watched and skipped give the same answer.
        if (!video) {
            self->Answer(finishId, "{}");
            return;
        }
        auto result = std::make_shared<JObject>();
        // Both must hold: with VideoReward false, even a video watched to the end reports Status
        // false.
        result->Add("Status", watched && reward);
        self->Answer(finishId, result->ToString());
    };
    // Queued before the card is shown or finish is called, so the start answer is posted ahead of
    // the finish answer.
    Answer(startId, "{}");
    const float seconds = AdSeconds(settings);
    if (seconds <= 0.0f) {
        // Without a card the ad counts as watched. The answer still goes through the queue, so the
        // game is not called back from inside its own call.
        finish(true);
        return;
    }
    DesktopAdCard::Show(video ? DesktopAdCard::Kind::Video : DesktopAdCard::Kind::Interstitial, seconds,
                        std::move(finish));
}

void DesktopHost::RecordAnalytics(const std::string& method, const std::vector<Arg>& args) {
    auto line = std::make_shared<JObject>();
    line->Add("method", method);
    auto values = std::make_shared<JArray>();
    // The visitor passes each argument on with its own type, so a number is recorded as a number
    // and not as text.
    for (const Arg& arg : args) std::visit([&values](const auto& value) { values->Add(value); }, arg);
    // An event's parameters come as JSON object text; kept as an object they stay readable.
    if (method == "analyticsEvent" && values->Count() == 2) {
        // If the text does not parse to an object, the plain string stays in place and the event
        // is still recorded.
        if (auto params = JObject::OptParse(values->Item(1)->OptString(""), nullptr)) values->SetItem(1, params);
    }
    line->Add("args", values);
    const auto path = Paths::PersistentDataPath() / ANALYTICS_FILE;
    std::error_code ec;
    // The error code overload does not throw; a folder that could not be made shows up as a failed
    // stream below.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << line->ToString() << '\n';
    // A file that did not open leaves the stream failed too, so this one check covers opening as
    // well as writing.
    if (!out) Log::Warning("DesktopHost: cannot append to " + path.string());
}

void DesktopHost::OpenPage(const std::string& url) {
    // Only web pages go to the browser: the address comes from outside the program.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Warning("DesktopHost: not a web page address, not opened");
        return;
    }
    // Comes after the address check, so a rejected address is logged even without a window.
    if (Application::Options().headless || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (SDL_OpenURL(url.c_str()) != 0)
        Log::Warning(std::string("DesktopHost: cannot open the page (") + SDL_GetError() + ")");
}

// A ConfirmQuit hook is asked first, even in a headless run. It may keep the answer function and
// call it later, as the lambda captures nothing.
void DesktopHost::AskToQuit() {
    auto answer = [](bool yes) {
        if (yes) Application::Quit();
    };
    if (ConfirmQuit) {
        ConfirmQuit(answer);
        return;
    }
    if (Application::Options().headless || !SDL_WasInit(SDL_INIT_VIDEO)) {
        answer(true);
        return;
    }
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Quit"},
    };
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION, nullptr, "Quit", "Quit the game?", 2, buttons, nullptr};
    // Receives the id of the pressed button: 0 for Cancel, 1 for Quit.
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        Log::Warning(std::string("DesktopHost: no quit confirmation (") + SDL_GetError() + "); quitting");
        // If the box cannot be shown, the request counts as confirmed; otherwise the player would
        // have no way to quit.
        pressed = 1;
    }
    // Anything but 1 keeps the game running, including a box that was closed without pressing a
    // button.
    answer(pressed == 1);
}

void DesktopHost::Answer(int callbackId, std::string json) {
    // The host layer answers from its own thread in a real build; here the answer comes on the
    // next frame through the same queue, so the game sees the same timing. An id of -1 stands for
    // no callback: nothing waits for it.
    if (callbackId < 0) return;
    std::weak_ptr<DesktopHost> weak = weak_from_this();
    MainThreadQueue::Post([weak, callbackId, json = std::move(json)] {
        // Both are checked when the answer runs, since the host may have been released or may have
        // no sink by then.
        auto self = weak.lock();
        if (self && self->onCallback_) self->onCallback_(callbackId, json);
    });
}

} // namespace engine
