// Shared by the back-end client's tests: a game identity, a fresh run with its own preferences and
// clock, and the stored event list read back.
#pragma once

#include "services/VornGameCenter.h"

#include "common/TestSupport.h"
#include "common/TlsTestServer.h"

#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/net/WebRequest.h"

#include "foundation/json/Json.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// Steps frames, with a short real pause in each so a local server gets to answer, until done()
// holds; false when ten seconds of real time pass first.
inline bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::Application::Step(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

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

// The back end's "/api": keeps every action and its parameters, answers as the test says.
class LocalBackEnd {
public:
    struct Reply {
        int status = 200;
        std::string body;
    };
    using Answer = std::function<Reply(const std::string& action, const std::string& params)>;

    explicit LocalBackEnd(TlsTestServer& server) {
        server.Post("/api", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string action = req.get_param_value("A");
            const std::string params = req.get_param_value("P");
            Answer answer;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                received_.emplace_back(action, params);
                answer = answer_;
            }
            const Reply reply = answer ? answer(action, params) : Reply{200, R"({"P": null})"};
            res.status = reply.status;
            res.set_content(reply.body, "application/json");
        });
    }
    void SetAnswer(Answer answer) {
        std::lock_guard<std::mutex> lock(mutex_);
        answer_ = std::move(answer);
    }
    // The parameters of each request of the action, oldest first.
    std::vector<std::string> Received(const std::string& action) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> params;
        for (const auto& [a, p] : received_)
            if (a == action) params.push_back(p);
        return params;
    }

private:
    std::mutex mutex_;
    Answer answer_;
    std::vector<std::pair<std::string, std::string>> received_;
};

} // namespace testsupport
