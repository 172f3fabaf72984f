// Shared by the back-end client's tests: a game identity, a fresh run with its own preferences and
// clock, and the stored event list read back.
#pragma once

#include "services/VornGameCenter.h"

#include "common/TestSupport.h"

#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/net/WebRequest.h"

#include "foundation/json/Json.h"

#include <cstdint>
#include <memory>
#include <string>

namespace testsupport {

using VornPlugin::VornGameCenter::VornGameCenter;

class TestGameConfig : public VornPlugin::VornGameCenter::VornGameConfig {
public:
    std::string AppID() override { return appId; }
    std::string UDID() override { return "dev-1"; }
    std::string PkgType() override { return "test"; }
    std::string PkgVersion() override { return "7.2"; }
    VornPlugin::Data::Json::JObjectPtr DeviceInfo() override {
        return VornPlugin::Data::Json::JObject::Parse(R"({"model":"desk"})");
    }
    std::string appId = "0123456789ABCDEF0123456789ABCDEF";
};

// A headless engine, an empty data folder, a clock the test moves and a network that is there.
class BackEndRun {
public:
    BackEndRun() {
        RestartHeadless();
        engine::Paths::SetPersistentDataPath(data.Path());
        engine::PlayerPrefs::Reload();
        VornGameCenter::ResetRun();
        auto& settings = VornGameCenter::Settings();
        saved_ = settings;
        settings.Clock = [this] { return now; };
        settings.RequestTimeout = 1000.0f;
        webSaved_ = engine::WebRequest::Settings();
        engine::WebRequest::Settings().reachability = 1;
    }
    ~BackEndRun() {
        VornGameCenter::ResetRun();
        engine::Application::Shutdown();
        VornGameCenter::Settings() = saved_;
        engine::WebRequest::Settings() = webSaved_;
        engine::Paths::SetPersistentDataPath({});
        engine::PlayerPrefs::Reload();
    }
    BackEndRun(const BackEndRun&) = delete;
    BackEndRun& operator=(const BackEndRun&) = delete;

    // Ends this run of the program as a quit would and starts the next one from what was stored.
    void Restart() {
        VornGameCenter::ResetRun();
        RestartHeadless();
        engine::PlayerPrefs::Save();
        engine::PlayerPrefs::Reload();
    }
    // The stored event list as compact JSON.
    static std::string StoredLog() { return engine::PlayerPrefs::GetString(VornGameCenter::PREF_SE_LOG, ""); }
    // The "type" of each stored event, joined by spaces.
    static std::string StoredTypes() {
        std::string types;
        auto list = VornPlugin::Data::Json::JArray::OptParse(StoredLog());
        for (const auto& record : *list) types += (types.empty() ? "" : " ") + record->Item("type")->OptString("?");
        return types;
    }

    TempDir data{"backend"};
    std::int64_t now = 1'700'000'000;

private:
    VornPlugin::VornGameCenter::VornGameCenterSettings saved_;
    engine::WebSettings webSaved_;
};

} // namespace testsupport
