#include "services/NativeModule.h"

#include "services/LoginModule.h"

#include "game/Client.h"
#include "game/ports/Dialogs.h"
#include "game/Defines.h"

#include "foundation/security/PlayerPrefsAES.h"

#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TypeRegistry.h"
#include "engine/host/NativeHost.h"
#include "engine/ui/BackKey.h"

#include <algorithm>
#include <exception>

using namespace VornPlugin::Data::Json;
using Arg = engine::NativeHost::Arg;

namespace {

std::string Call(const std::string& method, const std::vector<Arg>& args = {}) {
    return engine::NativeHost::Current().Call(method, args);
}

std::string Text(const JObjectPtr& object) { return object ? object->ToString() : "{}"; }

// The id the host finds for an all-zero device id: it has none to give.
constexpr const char* EMPTY_DEVICE_ID = "00000000-0000-0000-0000-000000000000";

} // namespace

void NativeModule::Init(const std::shared_ptr<JsonLiteDB>&, const JObjectPtr&, std::function<void()> cb) {
    nativeDelegate = std::make_shared<NativeDelegate>();
    auto& host = engine::NativeHost::Current();
    auto proxy = std::make_shared<const AndroidDelegate>(nativeDelegate);
    host.SetCallback([proxy](int id, const std::string& json) { proxy->onCallback(id, json); },
                     [proxy](const std::string& name, const std::string& json) { proxy->onEvent(name, json); });
    const int id =
        nativeDelegate->WrapCallback([cb = std::move(cb)](const JObjectPtr& answer) { OnInitAnswer(answer, cb); });
    host.Call("init", {Arg(id)});
}

void NativeModule::AndroidDelegate::onCallback(int id, const std::string& content) const {
    if (auto target = target_.lock()) target->OnCallback(id, content);
}

void NativeModule::AndroidDelegate::onEvent(const std::string& evt, const std::string& content) const {
    if (auto target = target_.lock()) target->OnEvent(evt, content);
}

void NativeModule::OnInitAnswer(const JObjectPtr& answer, const std::function<void()>& cb) {
    // An answer that is not an object still lets start-up go on, with no native settings.
    if (!answer) engine::Log::Warning("NativeModule: the host's init answer is not a JSON object");
    JObjectPtr config;
    JObjectPtr loginData;
    if (answer) {
        if (auto c = answer->Item("Config"); c && c->IsObject()) config = c->AsObject();
        if (auto l = answer->Item("LoginData"); l && l->IsObject()) loginData = l->AsObject();
    }
    if (!config) config = std::make_shared<JObject>();
    if (Client* client = Client::Ins) {
        client->Config.SetNativeConfig(config);
        if (auto* login = client->Get<LoginModule>()) login->LoginData = loginData;
    }
    if (cb) cb();
}

void NativeModule::Destroy() { nativeDelegate.reset(); }

int NativeModule::Wrap(Callback cb) {
    // Before Init there is no table to answer into: the host gets -1, as for no callback.
    return nativeDelegate ? nativeDelegate->WrapCallback(std::move(cb)) : -1;
}

void NativeModule::Login(const JObjectPtr& ext, Callback cb) {
    const int id = Wrap(std::move(cb));
    Call("login", {Arg(Text(ext)), Arg(id)});
}
void NativeModule::Logout() { Call("logout"); }
void NativeModule::OpenUserCenter() { Call("openUserCenter"); }

void NativeModule::InitAds() { Call("initAds"); }
void NativeModule::ShowVideoAds(const std::string& placement, Callback start, Callback finish) {
    const int startId = Wrap(std::move(start));
    const int finishId = Wrap(std::move(finish));
    Call("showVideoAds", {Arg(placement), Arg(startId), Arg(finishId)});
}
void NativeModule::ShowInterAds(const std::string& placement, Callback start, Callback finish) {
    const int startId = Wrap(std::move(start));
    const int finishId = Wrap(std::move(finish));
    Call("showInterAds", {Arg(placement), Arg(startId), Arg(finishId)});
}
bool NativeModule::IsVideoAdsReady(const std::string& placement) {
    return Call("isVideoAdsReady", {Arg(placement)}) == "true";
}
void NativeModule::ShowBannerAds(const std::string& placement) { Call("showBannerAds", {Arg(placement)}); }
void NativeModule::HideBannerAds() { Call("hideBannerAds"); }
void NativeModule::ShowNativeAds(const std::string& placement, const std::string& info) {
    Call("showNativeAds", {Arg(placement), Arg(info)});
}
void NativeModule::HideNativeAds() { Call("hideNativeAds"); }
void NativeModule::ShowFloatAds(const std::string& placement, const std::string& info) {
    Call("showFloatAds", {Arg(placement), Arg(info)});
}
void NativeModule::HideFloatAds() { Call("hideFloatAds"); }

void NativeModule::Order(const JObjectPtr& info, Callback cb) {
    const int id = Wrap(std::move(cb));
    Call("order", {Arg(Text(info)), Arg(id)});
}
void NativeModule::Restore(const JObjectPtr& info, Callback cb) {
    const int id = Wrap(std::move(cb));
    Call("restore", {Arg(Text(info)), Arg(id)});
}
void NativeModule::ConnectSNS(const std::string& snsName, Callback cb) {
    const int id = Wrap(std::move(cb));
    Call("connectSNS", {Arg(snsName), Arg(id)});
}
void NativeModule::Share(const std::string& text, const std::string& imagePath, const std::string& url) {
    Call("share", {Arg(text), Arg(imagePath), Arg(url)});
}
void NativeModule::Review() { Call("review"); }
void NativeModule::Quit() { Call("quit"); }
void NativeModule::Vibrator(std::int32_t duration, std::int32_t amplitude) {
    Call("vibrator", {Arg(duration), Arg(amplitude)});
}
void NativeModule::LocalNotification(const std::string& title, const std::string& message, std::int64_t time,
                                     bool isRepeatDay) {
    Call("localNotification", {Arg(title), Arg(message), Arg(time), Arg(isRepeatDay)});
}
void NativeModule::CleanNotification() { Call("cleanNotification"); }
void NativeModule::InitLeaderboard() { Call("initLeaderboard"); }
void NativeModule::ShowLeaderboard(const std::string& id) { Call("showLeaderboard", {Arg(id)}); }
void NativeModule::ReportLeaderboard(const std::string& id, std::int64_t score) {
    Call("reportLeaderboard", {Arg(id), Arg(std::to_string(score))});
}

void NativeModule::OpenNativeView(const std::string& url) {
    const bool tv = Client::Ins && Client::Ins->Config.TVMode;
    if (!tv) {
        Call("openWebView", {Arg(url)});
        return;
    }
    // A TV has no web view: the link is shown as a QR code to scan with a phone.
    ports::Installed<ports::Dialogs>::Get().ShowQRCode(url);
}

JObjectPtr NativeModule::GetDeviceInfo() {
    const std::string text = Call("getDeviceInfo");
    try {
        if (auto info = JObject::Parse(text)) return info;
    } catch (const std::exception&) {}
    return std::make_shared<JObject>();
}
std::string NativeModule::GetPkgType() { return Call("getPkgType"); }
std::string NativeModule::GetChannelName() { return Call("getChannelName"); }
std::string NativeModule::GetTDAppID() { return Call("getTDAppID"); }

std::string NativeModule::GetDeviceID() {
    using VornPlugin::Security::PlayerPrefsAES;
    if (!_deviceID.empty()) return _deviceID;
    _deviceID = PlayerPrefsAES::GetString(Defines::SettingUDID, "");
    if (!_deviceID.empty()) return _deviceID;
    std::string id = Call("getDeviceID");
    id.erase(std::remove(id.begin(), id.end(), ' '), id.end());
    if (id.empty() || id == EMPTY_DEVICE_ID) id = engine::SystemInfo::DeviceUniqueIdentifier();
    _deviceID = id;
    PlayerPrefsAES::SetString(Defines::SettingUDID, _deviceID);
    return _deviceID;
}

void NativeModule::OpenURL(const std::string& url) { Call("openURL", {Arg(url)}); }
std::string NativeModule::KeystoreEncrypt(const std::string& plain) { return Call("keystoreEncrypt", {Arg(plain)}); }
std::string NativeModule::KeystoreDecrypt(const std::string& sealed) { return Call("keystoreDecrypt", {Arg(sealed)}); }

NativeDelegate::Handler NativeModule::RegisterEvent(const std::string& evt, Callback cb) {
    return nativeDelegate ? nativeDelegate->RegisterEvent(evt, std::move(cb)) : nullptr;
}
void NativeModule::RemoveEvent(const std::string& evt, const NativeDelegate::Handler& cb) {
    if (nativeDelegate) nativeDelegate->RemoveEvent(evt, cb);
}
void NativeModule::OnEvent(const std::string& evt, const std::string& content) {
    if (nativeDelegate) nativeDelegate->OnEvent(evt, content);
}

void NativeBackPress::LateUpdate() {
    // Dialogs answer the key in their Update; a press they took never reaches here.
    if (!BackKeyPlatform || !engine::BackKey::ReleasedUnanswered()) return;
    engine::BackKey::Take();
    if (NativeModule* native = Client::Ins ? Client::Ins->Get<NativeModule>() : nullptr) native->Quit();
}

REGISTER_COMPONENT(NativeBackPress) {}
