#include "services/LoginModule.h"

#include "services/NativeModule.h"
#include "services/OrbiPassLogin.h"

#include "game/Client.h"
#include "game/Defines.h"

#include "engine/core/Log.h"

#include <utility>

using namespace VornPlugin::Data::Json;

NativeModule* LoginModule::Native() { return Client::Ins ? Client::Ins->Get<NativeModule>() : nullptr; }

void LoginModule::Init(const std::shared_ptr<JsonLiteDB>&, const JObjectPtr&, std::function<void()> cb) {
    if (NativeModule* native = Native())
        logoutHandler_ = native->RegisterEvent(Defines::LogoutEvent, [this](const JObjectPtr& c) { DoLogout(c); });
    Client* client = Client::Ins;
    if (!client) {
        if (cb) cb();
        return;
    }
    ClientConfig& config = client->Config;
    // A device on which the platform account was used keeps using it.
    if (!config.UseLumet) config.UseLumet = !OrbiPassLogin::Username().empty();
    if (!config.UseLumet) {
        if (cb) cb();
        return;
    }
    OrbiPassLogin::SetAppID(config.LumetAppID);
    alive_ = std::make_shared<bool>(true);
    std::weak_ptr<bool> alive = alive_;
    OrbiPassLogin::AutoLogin([this, alive, cb = std::move(cb)](const JObjectPtr& data) {
        if (alive.expired()) return;
        LoginData = data;
        if (cb) cb();
    });
}

void LoginModule::Destroy() {
    if (NativeModule* native = Native(); native && logoutHandler_)
        native->RemoveEvent(Defines::LogoutEvent, logoutHandler_);
    logoutHandler_ = nullptr;
    alive_.reset();
}

void LoginModule::Login(bool isAuto, LoginCallback cb) {
    const bool lumet = Client::Ins && Client::Ins->Config.UseLumet;
    if (lumet) {
        auto& show = OrbiPassLogin::UI().ShowAccount;
        if (show) {
            show(Client::Ins->Config.LumetAppID, std::move(cb));
        } else {
            engine::Log::Warning("LoginModule: no account screen in this build");
            if (cb) cb(nullptr);
        }
        return;
    }
    NativeModule* native = Native();
    if (!native) {
        if (cb) cb(nullptr);
        return;
    }
    auto ext = std::make_shared<JObject>();
    ext->Add("autoVisitor", isAuto);
    native->Login(ext, std::move(cb));
}

void LoginModule::Logout() {
    if (NativeModule* native = Native()) native->Logout();
}

void LoginModule::OpenUserCenter() {
    if (Client::Ins && Client::Ins->Config.UseLumet) {
        OrbiPassLogin::SetAppID(Client::Ins->Config.LumetAppID);
        OrbiPassLogin::OpenUserCenter();
        return;
    }
    if (NativeModule* native = Native()) native->OpenUserCenter();
}

void LoginModule::DoLogout(const JObjectPtr&) {}
