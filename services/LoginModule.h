// LoginModule: the client's module for the player's account. At start-up it logs in again with the
// platform account's stored credentials (start-up waits for the answer, at most one request
// time-out) and keeps the result as LoginData; it opens the account screen or the host's own
// login, and hears the host's logout event.
#pragma once

#include "services/NativeDelegate.h"

#include "game/BaseModule.h"

#include <functional>
#include <memory>
#include <string>

class NativeModule;

class LoginModule : public BaseModule {
public:
    using LoginCallback = std::function<void(const JObjectPtr& data)>;

    void Init(const std::shared_ptr<JsonLiteDB>& db, const JObjectPtr& json, std::function<void()> cb) override;
    void Ready() override {}
    void Destroy() override;
    std::string ToJsonKey() override { return {}; }
    JObjectPtr ToJsonValue() override { return nullptr; }

    // With the platform account: the account screen; otherwise the host's login with
    // {"autoVisitor": isAuto}, whose answer goes to cb as it is.
    void Login(bool isAuto, LoginCallback cb);
    void Logout();
    void OpenUserCenter();
    // The host's "User.Logout" event: nothing to do in this game.
    void DoLogout(const JObjectPtr& content);

    // The current login data, or null.
    JObjectPtr LoginData;

private:
    static NativeModule* Native();

    NativeDelegate::Handler logoutHandler_;
    // Answers that come after the module is gone find it expired.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
