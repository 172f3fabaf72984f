// VornGameCenter: the client of the game-service back end. It keeps play sessions and reports them,
// with login and valid-play events, in batches that survive failures and restarts; sends a heartbeat
// at the interval the back end chooses; keeps, persists and announces the back end's configuration;
// and carries every other back-end action through RequestAPI. Its state is static; the component of
// the same name, made by Init, does the per-frame work and hears pause and quit.
#pragma once

#include "game/Defines.h"

#include "foundation/json/Json.h"

#include "engine/core/Behaviour.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VornPlugin::VornGameCenter {

using VornPlugin::Data::Json::JArrayPtr;
using VornPlugin::Data::Json::JObjectPtr;
using VornPlugin::Data::Json::JTokenPtr;

// The game's identity towards the back end, read anew at every use.
class VornGameConfig {
public:
    virtual ~VornGameConfig() = default;
    // 32 upper-case hexadecimal characters.
    virtual std::string AppID() = 0;
    virtual std::string UDID() = 0;
    virtual std::string PkgType() = 0;
    // The version code, a point and the patch version.
    virtual std::string PkgVersion() = 0;
    virtual JObjectPtr DeviceInfo() = 0;
};

// Where the back end is and how long a request may take. The program may change them before the
// first request; tests point them at a local server.
struct VornGameCenterSettings {
    std::string BaseURL = Defines::VORN_GAME_CENTER_URL;
    // Seconds before a request is given up with the transport error "TimeOut".
    float RequestTimeout = 20.0f;
    // Seconds of network-connected time between a failed report and the next try.
    float ReportRetryDelay = 10.0f;
    // Seconds after start before the first report goes out, so that opening the network library
    // and the first connection never hold up the first frames.
    float FirstReportDelay = 0.5f;
    // Unix seconds; null reads the system clock.
    std::function<std::int64_t()> Clock;
};

// A multicast event whose handlers take the configuration object. Handlers are removed by the
// token Add gave them.
class ConfigEvent {
public:
    using Handler = std::function<void(const JObjectPtr& config)>;
    std::uint64_t Add(Handler handler);
    void Remove(std::uint64_t token);
    void Invoke(const JObjectPtr& config);
    int Count() const { return static_cast<int>(handlers_.size()); }

private:
    std::map<std::uint64_t, Handler> handlers_;
    std::uint64_t next_ = 1;
};

class VornGameCenter : public engine::Behaviour {
public:
    // netErr: a transport error text; err: the back end's error; ret: the result. Exactly one is set
    // (ret may be null when the back end sent no result).
    using APICallback = std::function<void(const std::optional<std::string>& netErr,
                                           const std::optional<std::string>& err, const JTokenPtr& ret)>;

    static constexpr int SESSION_INTERVAL = 30;
    static constexpr const char* PREF_SE_LOG = "VORN_SESSION_LOG";
    static constexpr const char* PREF_SE_NOW = "VORN_SESSION_NOW";
    static constexpr const char* PREF_SE_ALIVE = "VORN_ALIVE";
    static constexpr const char* PREF_HB_INTERVAL = "VORN_HB_INTERVAL";
    static constexpr const char* PREF_CONFIG = "VORN_CONFIG";
    static constexpr const char* FORMAT_ERROR = "Response format error!";
    // Seconds between two alive stamps while the game runs.
    static constexpr float ALIVE_INTERVAL = 10.0f;

    static VornGameCenterSettings& Settings();
    // The back end's base address (a setting).
    static std::string BASE_URL() { return Settings().BaseURL; }

    // Reads the persisted state on the first call of the run, takes the config, continues or opens
    // the session, makes the component when there is none and announces the configuration.
    static void Init(std::shared_ptr<VornGameConfig> config);
    static void SetAccount(const std::string& uid, const std::string& name);
    static void SetTodayValid();
    static const std::optional<std::string>& CurUid() { return curUid_; }
    static const std::shared_ptr<VornGameConfig>& AppConfig() { return appConfig_; }
    // The back end's configuration (an empty object until one is known).
    static const JObjectPtr& Config() { return config_; }

    static void RequestAPI(const std::string& a, const JObjectPtr& p, APICallback cb);
    static std::string CheckUpdateURL();
    static std::string FeedBackURL();
    // Action "Feedback.RedPoint"; the callback gets the result as a flag (false on any failure).
    static void CheckFeedbackRedPoint(const std::string& uid, std::function<void(bool)> cb);

    static inline ConfigEvent OnConfigInited;

    // The run's state as the session logic sees it (tests and diagnostics).
    static const std::string& SessionID() { return sessionID; }
    static std::int64_t SessionStart() { return sessionStart; }
    static int HeartbeatInterval() { return hbInterval; }
    static int PendingCount() { return static_cast<int>(logList.size()); }
    static bool IsSending() { return sendingList != nullptr; }
    // Forgets everything of this run, as a new start of the program would (the component goes too).
    static void ResetRun();

    // Current Unix time in whole seconds.
    static std::int64_t Now();

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    static void ReadValues();
    static void NewSession();
    static void AddLog(const JObjectPtr& record);
    static void WriteLog();
    static void SendLogs();
    static void OnReport(const std::optional<std::string>& netErr, const std::optional<std::string>& err,
                         const JTokenPtr& ret);
    static void WriteAlive();
    static JObjectPtr Record(const char* type);

    static inline std::shared_ptr<VornGameConfig> appConfig_;
    static inline std::optional<std::string> curUid_;
    static inline JObjectPtr config_ = std::make_shared<VornPlugin::Data::Json::JObject>();
    static inline std::string sessionID;
    static inline std::int64_t sessionStart = 0;
    static inline int hbInterval = 0;
    static inline std::vector<JTokenPtr> logList;
    static inline std::unique_ptr<std::vector<JTokenPtr>> sendingList;
    // Seconds of connected time still to wait before a failed batch goes out again.
    static inline float retryWait_ = 0.0f;

    float lastHeartbeat = 0.0f;
    float lastSetAlive = 0.0f;
};

} // namespace VornPlugin::VornGameCenter
