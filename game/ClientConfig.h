// ClientConfig: the game's build and feature switches in three layers: the build's own Config.json,
// the host layer's answer to the native module's start, and the back end's remote configuration.
#pragma once

#include "foundation/json/Json.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Takes the build file's object.
class IBuildConfig {
public:
    virtual ~IBuildConfig() = default;
    virtual void Set(const VornPlugin::Data::Json::JObjectPtr& data) = 0;
};

class ClientConfig : public IBuildConfig, public VornPlugin::Data::Json::IToJson {
public:
    using JObjectPtr = VornPlugin::Data::Json::JObjectPtr;
    using JArrayPtr = VornPlugin::Data::Json::JArrayPtr;

    // The streaming asset that holds the enciphered build file.
    static constexpr const char* BUILD_FILE = "Config.json";

    // Reads, deciphers and parses the build file; anything missing or unreadable gives the
    // initial values (logged).
    static ClientConfig Load();
    // The build file's clear text as an object: empty when it is missing, undecipherable or malformed.
    static JObjectPtr ReadBuildFile();

    // Build layer.
    void Set(const JObjectPtr& data) override;
    // Host layer (the "Config" member of the native start answer); null changes nothing.
    void SetNativeConfig(const JObjectPtr& config);
    // Remote layer; null changes nothing but still notifies OnChange.
    void OnConfigInited(const JObjectPtr& config);

    // {"TVMode", "Log", "ShowFPS"}.
    JObjectPtr ToJson() override;

    // Build file.
    std::string Version;
    int32_t VersionCode = 0;
    bool TVMode = false;
    bool Log = false;
    bool ShowFPS = false;

    // Remote; a missing key keeps the current value.
    bool SupportIAP = false;
    bool SupportFeedback = true;
    bool SupportUserCenter = true;
    bool SupportCDKey = false;
    bool SupportQRCode = false;
    bool SupportShare = true;
    bool SupportLeaderboard = false;
    bool SupportSNS = true;
    // Remote; a missing key restores the fixed default.
    int32_t ShowInterADInterval = 3;
    std::optional<std::string> CheckUpdateURL;
    std::optional<std::string> FeedbackURL;
    std::optional<std::string> ShareURL;
    JArrayPtr AdHideTime;

    // Host layer; a missing key gives false (TypeName keeps its value).
    std::string TypeName = "test";
    bool CanAutoLogin = false;
    bool SupportPay = false;
    bool SupportQuit = false;
    bool SupportReview = false;
    bool UseLumet = false;
    std::string LumetAppID;
    bool IsTivora = false;

    // Called after every remote configuration.
    std::function<void()> OnChange;

    JObjectPtr NativeConfig = std::make_shared<VornPlugin::Data::Json::JObject>();
    JObjectPtr ServerConfig = std::make_shared<VornPlugin::Data::Json::JObject>();
};
