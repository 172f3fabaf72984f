#include "services/NativeModule.h"

#include "services/LoginModule.h"

#include "game/Client.h"

#include "engine/core/Log.h"
#include "engine/host/NativeHost.h"

using namespace VornPlugin::Data::Json;

void NativeModule::Init(const std::shared_ptr<JsonLiteDB>&, const JObjectPtr&, std::function<void()> cb) {
    nativeDelegate = std::make_shared<NativeDelegate>();
    std::weak_ptr<NativeDelegate> weak = nativeDelegate;
    auto& host = engine::NativeHost::Current();
    host.SetCallback(
        [weak](int id, const std::string& json) {
            if (auto d = weak.lock()) d->OnCallback(id, json);
        },
        [weak](const std::string& name, const std::string& json) {
            if (auto d = weak.lock()) d->OnEvent(name, json);
        });
    const int id = nativeDelegate->WrapCallback([cb = std::move(cb)](const JObjectPtr& answer) { OnInitAnswer(answer, cb); });
    host.Call("init", {engine::NativeHost::Arg(id)});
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
