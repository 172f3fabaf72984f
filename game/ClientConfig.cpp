/*
 * Fills the configuration in layers that arrive at different times. Load applies the build file
 * first; SetNativeConfig and OnConfigInited add their own fields later, and a null document leaves
 * the fields as they were. The layers differ in what a missing key means: the build file falls
 * back to fixed values, while most switches in OnConfigInited keep what they held. OnConfigInited
 * ends by calling OnChange.
 */
#include "game/ClientConfig.h"

#include "game/Defines.h"
#include "game/ports/BackEnd.h"

#include "foundation/security/DESUtil.h"
#include "foundation/resources/UResources.h"

#include "engine/core/Log.h"

#include <exception>

using namespace VornPlugin::Data::Json;

// Each failure ends in an empty object instead of null, so Set still runs and gives its fallbacks,
// such as an empty Version and a VersionCode of 0.
JObjectPtr ClientConfig::ReadBuildFile() {
    auto empty = std::make_shared<JObject>();
    auto request = VornPlugin::Update::UResources::LoadStreamingAsset(BUILD_FILE);
    if (!request.IsOk()) {
        engine::Log::Warning(std::string("ClientConfig: no ") + BUILD_FILE + " (" + request.error +
                             "), using the initial values");
        return empty;
    }
    std::string clear;
    try {
        clear = VornPlugin::Security::DESUtil::DefaultDecrypt(request.text);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("ClientConfig: cannot decipher ") + BUILD_FILE + ": " + e.what());
        return empty;
    }
    auto data = JObject::OptParse(clear);
    if (!data) return empty;
    if (data->Count() == 0) engine::Log::Warning(std::string("ClientConfig: ") + BUILD_FILE + " holds no settings");
    return data;
}

ClientConfig ClientConfig::Load() {
    ClientConfig config;
    config.Set(ReadBuildFile());
    return config;
}

void ClientConfig::Set(const JObjectPtr& data) {
    if (data) {
        Version = data->Item("Version")->OptString("");
        VersionCode = data->Item("VersionCode")->OptInt(0);
        TVMode = data->Item("TVMode")->OptBool(false);
        Log = data->Item("Log")->OptBool(false);
        ShowFPS = data->Item("ShowFPS")->OptBool(false);
    }
    // The remote layer arrives through the back-end client, which calls OnConfigInited once it has
    // its configuration.
}

void ClientConfig::SetNativeConfig(const JObjectPtr& config) {
    if (!config) return;
    // Only TypeName keeps its present value when the key is missing. The others are reset:
    // SupportPay goes from true back to false if a second document omits it.
    TypeName = config->Item("TypeName")->OptString(TypeName);
    CanAutoLogin = config->Item("CanAutoLogin")->OptBool(false);
    SupportPay = config->Item("SupportPay")->OptBool(false);
    SupportQuit = config->Item("SupportQuit")->OptBool(false);
    SupportReview = config->Item("SupportReview")->OptBool(false);
    UseLumet = config->Item("UseLumet")->OptBool(false);
    LumetAppID = config->Item("LumetAppID")->OptString("");
    IsTivora = config->Item("IsTivora")->OptBool(false);
    NativeConfig = config;
}

void ClientConfig::OnConfigInited(const JObjectPtr& config) {
    if (config) {
        // The current value is the fallback, so a document changes only the switches it names:
        // SupportShare stays true when the key is absent and turns off on an explicit false.
        SupportIAP = config->Item("SupportIAP")->OptBool(SupportIAP);
        SupportFeedback = config->Item("SupportFeedback")->OptBool(SupportFeedback);
        SupportUserCenter = config->Item("SupportUserCenter")->OptBool(SupportUserCenter);
        SupportCDKey = config->Item("SupportCDKey")->OptBool(SupportCDKey);
        SupportQRCode = config->Item("SupportQRCode")->OptBool(SupportQRCode);
        SupportShare = config->Item("SupportShare")->OptBool(SupportShare);
        SupportLeaderboard = config->Item("SupportLeaderboard")->OptBool(SupportLeaderboard);
        SupportSNS = config->Item("SupportSNS")->OptBool(SupportSNS);
        // Unlike the switches above, this falls back to 3 and not to the earlier value: after a 5,
        // a document without the key gives 3.
        ShowInterADInterval = config->Item("ShowInterADInterval")->OptInt(3);
        // The addresses come from the back-end client (none before it has started).
        ports::BackEnd& backEnd = ports::Installed<ports::BackEnd>::Get();
        CheckUpdateURL = backEnd.CheckUpdateURL();
        FeedbackURL = backEnd.FeedBackURL();
        ShareURL = config->Item("share_url")->OptString(Defines::VORN_GAME_SHARE_URL);
        // Anything but an array becomes null, so readers have to test for null before walking it.
        AdHideTime = config->Item("AdHideTime")->IsArray() ? config->Item("AdHideTime")->AsArray() : nullptr;
        ServerConfig = config;
    }
    // Listeners are told even when config was null and no field changed, so a call does not prove
    // that new values arrived.
    if (OnChange) OnChange();
}

// Gives only the three switches; Version and VersionCode are not part of the result.
JObjectPtr ClientConfig::ToJson() {
    auto json = std::make_shared<JObject>();
    json->Add("TVMode", TVMode);
    json->Add("Log", Log);
    json->Add("ShowFPS", ShowFPS);
    return json;
}
