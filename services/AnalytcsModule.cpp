/*
 * Gives the back-end client the game's identity and sends session, account and event calls to the
 * host by name. Init links the remote configuration, starts the back-end client, opens the host
 * session and sets the account, in that order; pausing and resuming then close and reopen the
 * session. Both event overloads here end in the one that takes a JSON object, which filters the
 * parameters and sends them as text.
 */
#include "services/AnalytcsModule.h"

#include "services/ClientConfigRemote.h"
#include "services/NativeModule.h"
#include "services/update/UpdateManager.h"

#include "game/Client.h"
#include "game/Defines.h"

#include "engine/core/Log.h"
#include "engine/host/NativeHost.h"

#include <string>

using namespace VornPlugin::Data::Json;
using VornPlugin::VornGameCenter::VornGameCenter;

namespace {

NativeModule* Native() { return Client::Ins ? Client::Ins->Get<NativeModule>() : nullptr; }

} // namespace

std::string AnalytcsModule::VornGameConfig::AppID() { return Defines::VORN_GAME_CENTER_APPID; }

std::string AnalytcsModule::VornGameConfig::UDID() { return NativeModule::GetDeviceID(); }

std::string AnalytcsModule::VornGameConfig::PkgType() {
    NativeModule* native = Native();
    return native ? native->GetPkgType() : std::string();
}

int AnalytcsModule::PatchVersionCode() {
    const VornPlugin::Update::UpdateManager* updates = VornPlugin::Update::UpdateManager::Current();
    return updates ? updates->PatchVersionCode() : 0;
}

std::string AnalytcsModule::VornGameConfig::PkgVersion() {
    // Version code 120 with patch 3 gives "120.3"; with neither a client nor an update manager the
    // text is "0.0".
    const int versionCode = Client::Ins ? Client::Ins->Config.VersionCode : 0;
    const int patch = PatchVersionCode();
    return std::to_string(versionCode) + "." + std::to_string(patch);
}

JObjectPtr AnalytcsModule::VornGameConfig::DeviceInfo() {
    NativeModule* native = Native();
    // Without a native module the caller gets an empty object, not null.
    return native ? native->GetDeviceInfo() : std::make_shared<JObject>();
}

void AnalytcsModule::Init(const std::shared_ptr<JsonLiteDB>&, const JObjectPtr&, std::function<void()> cb) {
    Current = this;
    // Linked before the back-end client starts, which announces the stored configuration at once.
    if (Client::Ins) ClientConfigRemote::Attach(Client::Ins->Config);
    VornGameCenter::Init(std::make_shared<VornGameConfig>());
    OnStart();
    // The device ID serves as the account ID. This follows OnStart, so the host has its session
    // before it hears of an account.
    SetAccount(VornGameConfig().UDID(), "none");
    // Start-up goes on only after the session and account calls have been made.
    if (cb) cb();
}

void AnalytcsModule::Destroy() {
    if (Client::Ins) ClientConfigRemote::Detach(Client::Ins->Config);
    // A newer module may already have put itself here in its own Init; destroying the older one
    // must not clear that.
    if (Current == this) Current = nullptr;
}

void AnalytcsModule::OnStart() {
    // The flag only records the state; it does not hold back a second start call.
    SessionRunning = true;
    NativeModule* native = Native();
    const std::string appId = native ? native->GetTDAppID() : std::string();
    const std::string channel = native ? native->GetChannelName() : std::string();
    engine::NativeHost::Current().Call(HOST_START, {appId, channel});
}

void AnalytcsModule::OnEnd() {
    SessionRunning = false;
    engine::NativeHost::Current().Call(HOST_END, {});
}

void AnalytcsModule::SetAccount(const std::string& id, const std::string& name) {
    VornGameCenter::SetAccount(id, name);
    engine::NativeHost::Current().Call(HOST_ACCOUNT, {id, name});
}

void AnalytcsModule::SetValid() { VornGameCenter::SetTodayValid(); }

void AnalytcsModule::Event(const std::string& id, const std::string& label, const Params& params) {
    auto map = std::make_shared<JObject>();
    // A null pointer becomes a JSON null, so the overload below drops it with its usual warning.
    for (const auto& [key, value] : params) map->Add(key, value ? value : std::make_shared<JNull>());
    Event(id, label, map);
}

void AnalytcsModule::Event(const std::string& id, const std::string&, const JObjectPtr& param) {
    // The parameters are copied into a new object, so the caller's map stays unchanged.
    auto sent = std::make_shared<JObject>();
    if (param) {
        for (const auto& [key, value] : *param) {
            if (!value || value->IsNull() || value->IsNone()) {
                engine::Log::Warning("AnalytcsModule: event \"" + id + "\" parameter \"" + key +
                                     "\" has no value; left out");
                continue;
            }
            // A number such as 3 stays a number, while a boolean, array or object is sent as its
            // ToString text.
            if (value->IsString() || value->IsNumber())
                sent->Add(key, value);
            else
                sent->Add(key, value->ToString());
        }
    }
    engine::NativeHost::Current().Call(HOST_EVENT, {id, sent->ToString()});
}
