// DesktopHost: stands in for the platform host layer on the desktop and answers as it would. For
// now it answers the start call "init" with the configuration from a settings file.
#pragma once

#include "engine/host/NativeHost.h"

#include <memory>
#include <string>

namespace engine {

class DesktopHost : public NativeHost, public std::enable_shared_from_this<DesktopHost> {
public:
    // Looked for in the persistent folder first, then among the streaming assets. It holds
    // {"Config": {...}, "LoginData": {...} or null}; without it the answer has an empty "Config".
    static constexpr const char* SETTINGS_FILE = "DesktopHost.json";
    // The analytics calls ("analytics..." methods) land here, in the persistent folder: one JSON
    // line {"method": ..., "args": [...]} per call.
    static constexpr const char* ANALYTICS_FILE = "Analytics.jsonl";

    void SetCallback(CallbackSink onCallback, EventSink onEvent) override;
    // "init" (callback id): answered on a later frame. Other methods are not answered yet (logged once each).
    std::string Call(const std::string& method, const std::vector<Arg>& args) override;

    // The answer to "init": the settings file's "Config" (an object) and "LoginData" (object or null).
    static std::string InitAnswer();

private:
    void Answer(int callbackId, std::string json);
    static void RecordAnalytics(const std::string& method, const std::vector<Arg>& args);

    CallbackSink onCallback_;
    EventSink onEvent_;
    std::vector<std::string> unanswered_;
};

} // namespace engine
