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
        if (JToken* c = answer->Find("Config"); c != nullptr && c->IsObject())
            config = std::static_pointer_cast<JObject>(c->shared_from_this());
        if (JToken* l = answer->Find("LoginData"); l != nullptr && l->IsObject())
            loginData = std::static_pointer_cast<JObject>(l->shared_from_this());
    }
    if (!config) config = std::make_shared<JObject>();
    if (Client* client = Client::Ins) {
        client->Config.SetNativeConfig(config);
        if (client->Login) client->Login->LoginData = loginData;
    }
    if (cb) cb();
}

void NativeModule::Destroy() { nativeDelegate.reset(); }
