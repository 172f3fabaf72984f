#include "services/VornGameCenter.h"

#include "services/http/HttpManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <exception>
#include <iomanip>
#include <random>
#include <sstream>
#include <utility>

namespace VornPlugin::VornGameCenter {

using namespace VornPlugin::Data::Json;

namespace {

engine::Ref<VornGameCenter>& TheComponent() {
    static engine::Ref<VornGameCenter> component;
    return component;
}

// The whole text as a signed decimal number, or nothing.
std::optional<std::int64_t> ParseLong(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// 32 lower-case hexadecimal digits of a random (version 4) GUID.
std::string NewGuid() {
    static std::mt19937_64 generator{
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    std::uint64_t high = generator();
    std::uint64_t low = generator();
    high = (high & ~0xF000ULL) | 0x4000ULL;
    low = (low & ~(0xC0ULL << 56)) | (0x80ULL << 56);
    std::ostringstream out;
    out << std::hex << std::setfill('0') << std::setw(16) << high << std::setw(16) << low;
    return out.str();
}

// Query values keep letters, digits and "-._~"; anything else is percent-encoded so that an id can
// never add parameters of its own.
std::string QueryValue(const std::string& text) { return engine::PercentEncode(text); }

JArrayPtr ToArray(const std::vector<JTokenPtr>& records) {
    auto array = std::make_shared<JArray>();
    for (const auto& record : records) array->Add(record);
    return array;
}

} // namespace

// ---- ConfigEvent ----

std::uint64_t ConfigEvent::Add(Handler handler) {
    const std::uint64_t token = next_++;
    handlers_[token] = std::move(handler);
    return token;
}

void ConfigEvent::Remove(std::uint64_t token) { handlers_.erase(token); }

void ConfigEvent::Invoke(const JObjectPtr& config) {
    // A handler may add or remove handlers; the ones present at the start each run once.
    std::vector<std::uint64_t> tokens;
    for (const auto& entry : handlers_) tokens.push_back(entry.first);
    for (std::uint64_t token : tokens) {
        auto it = handlers_.find(token);
        if (it == handlers_.end() || !it->second) continue;
        Handler handler = it->second;
        try {
            handler(config);
        } catch (const std::exception& e) {
            engine::Log::Exception(std::string("[VornGameCenter] a configuration listener failed: ") + e.what());
        }
    }
}

// ---- settings and clock ----

VornGameCenterSettings& VornGameCenter::Settings() {
    static VornGameCenterSettings settings;
    return settings;
}

std::int64_t VornGameCenter::Now() {
    if (Settings().Clock) return Settings().Clock();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return static_cast<std::int64_t>(ms / 1000);
}

// ---- start and session ----

void VornGameCenter::ReadValues() {
    hbInterval = engine::PlayerPrefs::GetInt(PREF_HB_INTERVAL, 0);
    config_ = JObject::OptParse(engine::PlayerPrefs::GetString(PREF_CONFIG, ""));
    const std::string now = engine::PlayerPrefs::GetString(PREF_SE_NOW, "");
    if (!now.empty()) {
        const auto comma = now.find(',');
        const auto start = comma == std::string::npos ? std::nullopt : ParseLong(now.substr(comma + 1));
        if (start && comma > 0) {
            sessionID = now.substr(0, comma);
            sessionStart = *start;
        } else {
            engine::Log::Warning("[VornGameCenter] the stored session \"" + now + "\" is unreadable; a new one starts");
        }
    }
    const std::string log = engine::PlayerPrefs::GetString(PREF_SE_LOG, "");
    if (!log.empty()) {
        JArrayPtr stored = JArray::OptParse(log, nullptr);
        if (!stored)
            engine::Log::Warning("[VornGameCenter] the stored event list is unreadable; it is dropped");
        else
            // Only objects are event records; anything else would stop every report of the run.
            for (const auto& record : *stored) {
                if (record && record->IsObject())
                    logList.push_back(record);
                else
                    engine::Log::Warning("[VornGameCenter] a stored event that is not an object is dropped");
            }
    }
}

void VornGameCenter::Init(std::shared_ptr<VornGameConfig> config) {
    if (!appConfig_) ReadValues();
    appConfig_ = std::move(config);

    const std::int64_t now = Now();
    if (!sessionID.empty()) {
        const auto alive = ParseLong(engine::PlayerPrefs::GetString(PREF_SE_ALIVE, "")).value_or(0);
        const bool canContinue = alive >= sessionStart && now >= alive;
        if (canContinue && now - alive > SESSION_INTERVAL) {
            auto close = std::make_shared<JObject>();
            close->Add("type", "close");
            close->Add("sid", sessionID);
            close->Add("time", alive);
            AddLog(close);
            NewSession();
        } else if (!canContinue) {
            NewSession();
        }
    } else {
        NewSession();
    }

    if (!TheComponent()) {
        retryWait_ = std::max(retryWait_, Settings().FirstReportDelay);
        engine::GameObject* object = engine::GameObject::Create("VornGameCenter");
        engine::Object::DontDestroyOnLoad(object);
        TheComponent() = object->AddComponent<VornGameCenter>();
    }
    OnConfigInited.Invoke(config_);
}

void VornGameCenter::NewSession() {
    sessionID = NewGuid();
    sessionStart = Now();
    engine::PlayerPrefs::SetString(PREF_SE_NOW, sessionID + "," + std::to_string(sessionStart));
    auto open = std::make_shared<JObject>();
    open->Add("type", "open");
    open->Add("sid", sessionID);
    open->Add("time", sessionStart);
    AddLog(open);
}

JObjectPtr VornGameCenter::Record(const char* type) {
    auto record = std::make_shared<JObject>();
    record->Add("type", type);
    record->Add("time", Now());
    record->Add("sid", sessionID);
    record->Add("uid", curUid_);
    return record;
}

void VornGameCenter::SetAccount(const std::string& uid, const std::string& name) {
    curUid_ = uid;
    auto record = Record("login");
    record->Add("name", name);
    AddLog(record);
}

void VornGameCenter::SetTodayValid() { AddLog(Record("valid")); }

void VornGameCenter::ResetRun() {
    if (VornGameCenter* component = TheComponent()) engine::Object::Destroy(component->gameObject());
    TheComponent() = nullptr;
    appConfig_.reset();
    curUid_.reset();
    config_ = std::make_shared<JObject>();
    sessionID.clear();
    sessionStart = 0;
    hbInterval = 0;
    logList.clear();
    sendingList.reset();
    retryWait_ = 0.0f;
}

// ---- event log and reports ----

void VornGameCenter::AddLog(const JObjectPtr& record) {
    logList.push_back(record);
    WriteLog();
}

void VornGameCenter::WriteLog() {
    auto all = std::make_shared<JArray>();
    if (sendingList)
        for (const auto& record : *sendingList) all->Add(record);
    for (const auto& record : logList) all->Add(record);
    engine::PlayerPrefs::SetString(PREF_SE_LOG, all->ToString());
    // Unconfirmed events must survive a crash as well as a clean exit.
    engine::PlayerPrefs::Save();
}

void VornGameCenter::SendLogs() {
    if (sendingList || logList.empty()) return;
    JArrayPtr batch = ToArray(logList);
    sendingList = std::make_unique<std::vector<JTokenPtr>>(std::move(logList));
    logList.clear();

    auto body = std::make_shared<JObject>();
    body->Add("logs", batch);
    body->Add("time", Now());
    bool hasOpen = false;
    for (const auto& record : *sendingList) hasOpen = hasOpen || record->Item("type")->OptString("") == "open";
    if (hasOpen) {
        const std::string appId = appConfig_ ? appConfig_->AppID() : std::string();
        if (appId.empty()) {
            // The batch stays in flight: nothing more is sent this run, and the events stay stored.
            engine::Log::Error("[VornGameCenter] Report failed: AppID is null");
            return;
        }
        body->Add("appId", appId);
        body->Add("pkgType", appConfig_->PkgType());
        body->Add("pkgVersion", appConfig_->PkgVersion());
        body->Add("udid", appConfig_->UDID());
        JObjectPtr info = appConfig_->DeviceInfo();
        body->Add("info", info ? info : std::make_shared<JObject>());
    }
    RequestAPI("Client.Report", body, OnReport);
}

void VornGameCenter::OnReport(const std::optional<std::string>& netErr, const std::optional<std::string>& err,
                              const JTokenPtr& ret) {
    if (netErr) {
        engine::Log::Error("[VornGameCenter] Report failed: " + *netErr);
        std::vector<JTokenPtr> again = sendingList ? std::move(*sendingList) : std::vector<JTokenPtr>();
        again.insert(again.end(), logList.begin(), logList.end());
        logList = std::move(again);
        sendingList.reset();
        retryWait_ = Settings().ReportRetryDelay;
        return;
    }
    if (err) engine::Log::Error("[VornGameCenter] Report error: " + *err);
    sendingList.reset();
    WriteLog();
    if (!ret || !ret->IsObject()) return;
    JObjectPtr result = ret->AsObject();
    hbInterval = result->Item("hbTime")->OptInt(0);
    engine::PlayerPrefs::SetInt(PREF_HB_INTERVAL, hbInterval);
    if (JTokenPtr config = result->Item("config"); config->IsObject()) {
        config_ = config->AsObject();
        engine::PlayerPrefs::SetString(PREF_CONFIG, config_->ToString());
    }
    OnConfigInited.Invoke(config_);
}

// ---- the API ----

void VornGameCenter::RequestAPI(const std::string& a, const JObjectPtr& p, APICallback cb) {
    engine::WWWForm form;
    form.AddField("A", a);
    form.AddField("P", p ? p->ToString() : std::string("{}"));
    Http::HttpManager::Post(
        BASE_URL() + "/api", form,
        [a, cb = std::move(cb)](const std::optional<std::string>& error, Http::WebCall& www) {
            try {
                if (error) {
                    if (cb) cb(error, std::nullopt, nullptr);
                    return;
                }
                JObjectPtr reply = JObject::OptParse(www.text(), nullptr);
                if (!reply) {
                    if (cb) cb(std::nullopt, std::string(FORMAT_ERROR), nullptr);
                    return;
                }
                if (JTokenPtr e = reply->Item("E"); e->IsString()) {
                    if (cb) cb(std::nullopt, e->AsString(), nullptr);
                    return;
                }
                JTokenPtr result = reply->Item("P");
                if (cb) cb(std::nullopt, std::nullopt, result->IsNone() ? nullptr : result);
            } catch (const std::exception& e) {
                engine::Log::Error("[VornGameCenter] " + a + ": " + e.what());
            } catch (...) {
                engine::Log::Error("[VornGameCenter] " + a + ": unknown failure");
            }
        },
        nullptr, Settings().RequestTimeout);
}

std::string VornGameCenter::CheckUpdateURL() { return BASE_URL() + "/api/update/check"; }

std::string VornGameCenter::FeedBackURL() {
    const std::string appId = appConfig_ ? appConfig_->AppID() : std::string();
    const std::string udid = appConfig_ ? appConfig_->UDID() : std::string();
    return BASE_URL() + "/feedback?appId=" + QueryValue(appId) + "&udid=" + QueryValue(udid) +
           "&uid=" + QueryValue(curUid_.value_or(""));
}

void VornGameCenter::CheckFeedbackRedPoint(const std::string&, std::function<void(bool)> cb) {
    auto p = std::make_shared<JObject>();
    p->Add("appId", appConfig_ ? appConfig_->AppID() : std::string());
    p->Add("udid", appConfig_ ? appConfig_->UDID() : std::string());
    p->Add("uid", curUid_);
    RequestAPI("Feedback.RedPoint", p,
               [cb = std::move(cb)](const std::optional<std::string>& netErr, const std::optional<std::string>& err,
                                    const JTokenPtr& ret) {
                   if (netErr) engine::Log::Warning("[VornGameCenter] Feedback.RedPoint failed: " + *netErr);
                   if (cb) cb(!netErr && !err && ret && ret->IsBool() && ret->AsBool());
               });
}

// ---- the component ----

void VornGameCenter::WriteAlive() { engine::PlayerPrefs::SetString(PREF_SE_ALIVE, std::to_string(Now())); }

void VornGameCenter::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    if (engine::InternetReachable()) {
        if (retryWait_ > 0.0f)
            retryWait_ -= dt;
        else
            SendLogs();
        if (hbInterval > 0) {
            lastHeartbeat += dt;
            if (lastHeartbeat >= static_cast<float>(hbInterval)) {
                lastHeartbeat = 0.0f;
                auto p = std::make_shared<JObject>();
                p->Add("sessionId", sessionID);
                RequestAPI(
                    "Client.Alive", p,
                    [](const std::optional<std::string>& netErr, const std::optional<std::string>&, const JTokenPtr&) {
                        if (netErr) engine::Log::Warning("[VornGameCenter] Alive failed: " + *netErr);
                    });
            }
        }
    }
    lastSetAlive += dt;
    if (lastSetAlive > ALIVE_INTERVAL) {
        lastSetAlive = 0.0f;
        WriteAlive();
    }
}

void VornGameCenter::OnApplicationPause(bool paused) {
    if (paused)
        WriteAlive();
    else
        Init(appConfig_);
}

void VornGameCenter::OnApplicationQuit() { WriteAlive(); }

void VornGameCenter::OnDestroy() { WriteAlive(); }

} // namespace VornPlugin::VornGameCenter
