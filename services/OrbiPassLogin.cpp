/*
 * Sends the account requests and turns their replies into login data. QuickLogin, Login and
 * Register all end in Post, which builds the form and passes the outcome to RequestCallback;
 * AutoLogin reads the stored credentials and goes through Login. RequestCallback stores returned
 * credentials, OpenID and Token before it calls back, so a callback can already build the user
 * centre address. OpenID and Token are kept in memory only, while the credentials go through
 * ReadProtected and WriteProtected. AppID has to be set before the first request, because Post
 * puts its current value into the form.
 */
#include "services/OrbiPassLogin.h"

#include "services/NativeModule.h"
#include "services/http/HttpManager.h"

#include "game/Client.h"
#include "game/ports/Dialogs.h"

#include "foundation/localization/LString.h"
#include "foundation/localization/LocalizedUtil.h"
#include "foundation/security/PlayerPrefsAES.h"

#include "engine/core/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/net/WebRequest.h"

#include <exception>
#include <utility>

using namespace VornPlugin::Data::Json;
using VornPlugin::LocalizedUtil;
using VornPlugin::LString;
using VornPlugin::Http::HttpManager;
using VornPlugin::Security::PlayerPrefsAES;

namespace {

bool LogOn() { return Client::Ins != nullptr && Client::Ins->Config.Log; }

void Tip(const std::string& text) { ports::Installed<ports::Dialogs>::Get().ShowTip(text); }

// Reply members that must never reach a log, at any depth.
bool Secret(const std::string& name) { return name == "password" || name == "pwd" || name == "token"; }

// Changes the tree in place, so it must get a copy that nothing else reads; LoggableReply parses
// its own. For example, {"data":{"token":"x","open_id":"7"}} becomes {"data":{"open_id":"7"}}.
void Redact(const JTokenPtr& node) {
    if (!node) return;
    if (node->IsObject()) {
        JObjectPtr object = node->AsObject();
        for (const std::string& name : object->Keys()) {
            if (Secret(name))
                object->Remove(name);
            else
                Redact(object->Item(name));
        }
    } else if (node->IsArray()) {
        for (int i = 0; i < node->Count(); ++i) Redact(node->Item(i));
    }
}

// The reply as it may be logged: secrets taken out; text that is no JSON object only by its size,
// since nothing says what it holds.
std::string LoggableReply(const std::string& reply) {
    JObjectPtr copy;
    try {
        copy = JObject::Parse(reply);
    } catch (const std::exception&) {}
    if (!copy) return "a reply that is not a JSON object (" + std::to_string(reply.size()) + " bytes)";
    Redact(copy);
    return copy->ToString();
}

// Protected values sit in the preference store under their own name, sealed by the platform's
// keystore. The older form (the MD5 of the name, enciphered with the key that ships with the game)
// is read once, sealed again and overwritten with the empty text.
bool WriteProtected(const std::string& name, const std::string& value) {
    std::string sealed;
    // An empty value skips the keystore and is stored as the empty text, which ReadProtected takes
    // as nothing sealed.
    if (!value.empty()) {
        sealed = NativeModule::KeystoreEncrypt(value);
        // Returning before SetString leaves whatever was stored under this name untouched, and the
        // false result tells ReadProtected to keep the older form.
        if (sealed.empty()) {
            engine::Log::Warning("OrbiPassLogin: the platform cannot protect " + name + "; it is not stored");
            return false;
        }
    }
    engine::PlayerPrefs::SetString(name, sealed);
    engine::PlayerPrefs::Save();
    return true;
}

void ForgetOlderForm(const std::string& name) {
    PlayerPrefsAES::SetString(name, "");
    engine::PlayerPrefs::Save();
}

std::string ReadProtected(const std::string& name) {
    // Looks only at the raw stored text, so nothing is deciphered unless the older form is really
    // needed.
    const bool older = !engine::PlayerPrefs::GetString(PlayerPrefsAES::StoredName(name), "").empty();
    const std::string sealed = engine::PlayerPrefs::GetString(name, "");
    if (!sealed.empty()) {
        // A run that ended between sealing and forgetting left the older form behind.
        if (older) ForgetOlderForm(name);
        std::string value = NativeModule::KeystoreDecrypt(sealed);
        // A sealed value that does not open comes back empty, which AutoLogin treats like a
        // missing credential and so sends no request.
        if (value.empty()) engine::Log::Warning("OrbiPassLogin: the stored " + name + " cannot be opened");
        return value;
    }
    if (!older) return {};
    const std::string old = PlayerPrefsAES::GetString(name, "");
    // Without the keystore the older form stays as it is rather than being lost.
    if (!old.empty() && WriteProtected(name, old)) {
        ForgetOlderForm(name);
        engine::Log::Info("OrbiPassLogin: " + name + " moved to the platform's keystore");
    }
    // The value is returned even when it could not be sealed, so the login still works in this run
    // and the move is tried again at the next read.
    return old;
}

bool HttpsHost(const std::string& host) { return host.rfind("https://", 0) == 0; }

} // namespace

OrbiPassSettings& OrbiPassLogin::Settings() {
    static OrbiPassSettings settings;
    return settings;
}

OrbiPassLogin::Screens& OrbiPassLogin::UI() {
    static Screens screens;
    return screens;
}

std::string OrbiPassLogin::Username() { return ReadProtected(ORBIPASS_USERNAME); }
std::string OrbiPassLogin::Password() { return ReadProtected(ORBIPASS_PASSWORD); }
void OrbiPassLogin::SetUsername(const std::string& value) { WriteProtected(ORBIPASS_USERNAME, value); }
void OrbiPassLogin::SetPassword(const std::string& value) { WriteProtected(ORBIPASS_PASSWORD, value); }

void OrbiPassLogin::AutoLogin(LoginCallback cb) {
    const std::string username = Username();
    const std::string password = Password();
    if (username.empty() || password.empty()) {
        if (cb) cb(nullptr);
        return;
    }
    Login(username, password, std::move(cb));
}

void OrbiPassLogin::QuickLogin(LoginCallback cb) {
    // The screen hook is empty until it is installed, and calling an empty std::function would
    // throw.
    if (UI().ShowWait) UI().ShowWait();
    Post("QuickLogin", "/ucenter/user/login_with_visitor", {}, nullptr, std::move(cb));
}

void OrbiPassLogin::Login(const std::string& username, const std::string& password, LoginCallback cb) {
    Post("Login", "/ucenter/user/login_with_username", username, &password, std::move(cb));
}

void OrbiPassLogin::Register(const std::string& username, const std::string& password, LoginCallback cb) {
    if (UI().ShowWait) UI().ShowWait();
    Post("Register", "/ucenter/user/register_with_username", username, &password, std::move(cb));
}

// The password pointer doubles as the switch between the two kinds of request: null means a
// visitor, and then neither a user name nor a password goes into the form. It is dereferenced only
// while the form is built, so it may point at the caller's argument.
void OrbiPassLogin::Post(const char* operation, const std::string& path, const std::string& username,
                         const std::string* password, LoginCallback cb) {
    const std::string device = NativeModule::GetDeviceID();
    engine::WWWForm form;
    if (password) {
        form.AddField("username", username);
        form.AddField("pwd", *password);
    }
    form.AddField("appid", AppID);
    form.AddField("device", device);
    form.AddField("version", ORBIPASS_VERSION);
    // The line is put together field by field rather than from the form, which keeps the password
    // out of the log.
    if (LogOn()) {
        std::string line = std::string(LOG_TAG) + operation + " appid: " + AppID + ", device: " + device +
                           ", version: " + ORBIPASS_VERSION;
        if (password) line += ", username: " + username;
        engine::Log::Info(line);
    }
    const std::string host = Settings().AccountHost;
    if (!HttpsHost(host)) {
        engine::Log::Warning("OrbiPassLogin: the account host is not an https address; nothing is sent");
        // This runs the ordinary error path at once, so the player sees the tip and the callback
        // gets null before Post returns.
        RequestCallback(std::string("no https account host"), {}, cb);
        return;
    }
    HttpManager::Post(
        host + path, form,
        [cb = std::move(cb)](const std::optional<std::string>& error, VornPlugin::Http::WebCall& www) {
            RequestCallback(error, www.text(), cb);
        },
        nullptr, Settings().RequestTimeout);
}

// Each return path below answers once, with login data or null; an empty callback is allowed. Tips
// are shown before the answer.
void OrbiPassLogin::RequestCallback(const std::optional<std::string>& error, const std::string& reply,
                                    const LoginCallback& cb) {
    auto answer = [&cb](const JObjectPtr& data) {
        if (cb) cb(data);
    };
    // An error that is present but empty counts as no error, and the reply is then examined.
    if (error && !error->empty()) {
        if (LogOn()) engine::Log::Info(std::string(LOG_TAG) + "RequestCallback: " + *error);
        Tip(LocalizedUtil::T(LString::GAMECLIENT_ORBIPASSLOGIN_REQUESTCALLBACK_1));
        answer(nullptr);
        return;
    }
    if (LogOn()) engine::Log::Info(std::string(LOG_TAG) + LoggableReply(reply));
    const JObjectPtr json = JObject::OptParse(reply);
    // A code that has no integer value falls back to -1, so success takes a real 0. For example,
    // {"code":5,"msg":"busy"} shows "busy" and answers null; without a msg the localized default
    // text is shown.
    if (json->Item("code")->OptInt(-1) != 0) {
        std::string msg = json->Item("msg")->OptString("");
        if (msg.empty()) msg = LocalizedUtil::T(LString::GAMECLIENT_ORBIPASSLOGIN_REQUESTCALLBACK);
        Tip(msg);
        answer(nullptr);
        return;
    }
    const JTokenPtr dataToken = json->Item("data");
    // When data is not an object, an empty one stands in for it, so the lookups below do not go
    // through a null pointer.
    const JObjectPtr data = dataToken && dataToken->IsObject() ? dataToken->AsObject() : std::make_shared<JObject>();
    // The key checks matter: a reply without these members keeps the stored credentials, whereas
    // an unconditional write would replace them with the empty default.
    if (data->ContainsKey("username")) SetUsername(data->Item("username")->OptString(""));
    if (data->ContainsKey("password")) SetPassword(data->Item("password")->OptString(""));
    OpenID = data->Item("open_id")->OptString("");
    Token = data->Item("token")->OptString("");
    // The member names change on the way: the reply's "open_id" is handed on as "openid".
    auto loginData = std::make_shared<JObject>();
    loginData->Add("type", std::string(ORBIPASS_NAME));
    loginData->Add("appid", AppID);
    loginData->Add("openid", OpenID);
    loginData->Add("token", Token);
    answer(loginData);
}

std::string OrbiPassLogin::UserCenterURL() {
    auto data = std::make_shared<JObject>();
    data->Add("appid", AppID);
    data->Add("device", NativeModule::GetDeviceID());
    data->Add("openid", OpenID);
    data->Add("token", Token);
    data->Add("username", Username());
    data->Add("redirect", false);
    // "data=<value>" with every byte outside the unreserved set percent-encoded.
    engine::WWWForm query;
    // The JSON's opening {" is sent as %7B%22, so no quote or ampersand inside a value can break
    // up the query.
    query.AddField("data", data->ToString());
    return Settings().PageHost + "/user/my.html?" + query.Encoded();
}

std::string OrbiPassLogin::UserAgreement() { return Settings().AccountHost + "/ucenter/user/license.html"; }
std::string OrbiPassLogin::FindPassword() { return Settings().AccountHost + "/ucenter/user/reset_password.html"; }

void OrbiPassLogin::OpenPage(const std::string& url) { NativeModule::OpenURL(url); }

void OrbiPassLogin::OpenUserCenter() {
    const std::string url = UserCenterURL();
    // The address carries the token: only the fact is logged.
    if (LogOn()) engine::Log::Info(std::string(LOG_TAG) + "OpenUserCenter");
    if (Client::Ins != nullptr && Client::Ins->Config.TVMode) {
        ports::Installed<ports::Dialogs>::Get().ShowQRCode(url);
        return;
    }
    OpenPage(url);
}
