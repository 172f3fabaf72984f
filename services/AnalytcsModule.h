// AnalytcsModule: the client's module for statistics. It starts the back-end client with the game's
// identity and drives the host's analytics: session start and end, the account, and named events
// with parameters. The client ends the statistics session on pause and starts it again on resume.
#pragma once

#include "services/VornGameCenter.h"

#include "game/BaseModule.h"
#include "game/ports/Stats.h"

#include "foundation/json/Json.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class AnalytcsModule : public BaseModule, public ports::Stats {
public:
    // The host's analytics calls: start (app id, channel), end, account (id, name) and event (id,
    // the parameters as JSON object text).
    static constexpr const char* HOST_START = "analyticsStart";
    static constexpr const char* HOST_END = "analyticsEnd";
    static constexpr const char* HOST_ACCOUNT = "analyticsAccount";
    static constexpr const char* HOST_EVENT = "analyticsEvent";

    // The game's identity towards the back end, read anew at every access.
    class VornGameConfig : public VornPlugin::VornGameCenter::VornGameConfig {
    public:
        std::string AppID() override;
        std::string UDID() override;
        std::string PkgType() override;
        std::string PkgVersion() override;
        JObjectPtr DeviceInfo() override;
    };

    // The patch version of the installed hot update, for the package version (0 while the hot update
    // has not started).
    static int PatchVersionCode();

    void Init(const std::shared_ptr<JsonLiteDB>& db, const JObjectPtr& json, std::function<void()> cb) override;
    void Ready() override {}
    void Destroy() override;
    std::string ToJsonKey() override { return {}; }
    JObjectPtr ToJsonValue() override { return nullptr; }

    void OnStart();
    void OnEnd();
    // The session ends while the game is paused and starts again when it resumes.
    void OnApplicationPause(bool paused) override { paused ? OnEnd() : OnStart(); }
    // A "login" record on the back end, then the host's account.
    void SetAccount(const std::string& id, const std::string& name);
    // A "valid" record on the back end.
    void SetValid() override;
    // One host event. Texts and numbers go as they are, other values as their text; a null value is
    // dropped with a warning. A null map sends the event without parameters. The label is not used.
    void Event(const std::string& id, const std::string& label, const JObjectPtr& param);
    // The rules' events, parameters in order (a repeated key: the last one wins).
    void Event(const std::string& id, const std::string& label, const Params& params) override;
    template <class T>
    void Event(const std::string& id, const std::string& label, const std::map<std::string, T>& param) {
        auto map = std::make_shared<VornPlugin::Data::Json::JObject>();
        for (const auto& [key, value] : param) map->Add(key, value);
        Event(id, label, map);
    }

    // True between OnStart and OnEnd.
    bool SessionRunning = false;

    // The module of the running client (null when none has started), through which the statistics
    // events report.
    static inline AnalytcsModule* Current = nullptr;
};
