// OrbiPassLogin: the client of the game platform's account service. Visitor login, login with user
// name and password, and registration are form posts to the account host; a successful reply
// gives the login data and keeps the credentials for the next start's automatic login. The
// credentials are sealed by the platform's keystore (a key that never ships with the game). It
// also builds the addresses of the platform's user centre, user agreement and password reset pages.
#pragma once

#include "services/http/HttpManager.h"

#include "foundation/json/Json.h"

#include <functional>
#include <optional>
#include <string>

// Where the account service is and how long a request may take. The program may change them
// before the first request; tests point them at a local server.
struct OrbiPassSettings {
    // https hosts, without a trailing "/".
    std::string AccountHost = "https://ucenter.lumet.com";
    std::string PageHost = "https://www.lumet.com";
    // Seconds before a request gives up with "TimeOut" (the start-up's longest wait for the login).
    float RequestTimeout = VornPlugin::Http::HttpManager::DEFAUT_TIMEOUT;
};

class OrbiPassLogin {
public:
    using JObjectPtr = VornPlugin::Data::Json::JObjectPtr;
    // The login data, or null on any failure.
    using LoginCallback = std::function<void(const JObjectPtr& data)>;

    static constexpr const char* ORBIPASS_NAME = "lumet";
    static constexpr const char* ORBIPASS_VERSION = "1000000";
    static constexpr const char* ORBIPASS_USERNAME = "OrbiPass_Username";
    static constexpr const char* ORBIPASS_PASSWORD = "OrbiPass_Password";
    static constexpr const char* LOG_TAG = "[OrbiPass] ";

    static OrbiPassSettings& Settings();

    // What the login needs of the screen layer, which installs it: the busy indicator, and the
    // account screen (opened with the app id; its callback hears exactly once).
    struct Screens {
        std::function<void()> ShowWait;
        std::function<void(const std::string& appID, LoginCallback onLogin)> ShowAccount;
    };
    static Screens& UI();

    static void SetAppID(const std::string& appID) { AppID = appID; }

    // With a stored name and password, a login with them; else null at once, with no request.
    static void AutoLogin(LoginCallback cb);
    static void QuickLogin(LoginCallback cb);
    static void Login(const std::string& username, const std::string& password, LoginCallback cb);
    static void Register(const std::string& username, const std::string& password, LoginCallback cb);

    // Opens the user centre: as a QR code in TV mode, else in the system's browser.
    static void OpenUserCenter();
    // The user centre's address; its "data" value is percent-encoded.
    static std::string UserCenterURL();
    static std::string UserAgreement();
    static std::string FindPassword();
    // The page in the system's browser, through the host (web addresses only).
    static void OpenPage(const std::string& url);

    // The stored credentials ("" when unset or when they cannot be opened).
    static std::string Username();
    static std::string Password();
    static void SetUsername(const std::string& value);
    static void SetPassword(const std::string& value);

    // The reply handling shared by the three requests; the callback gets the login data or null.
    static void RequestCallback(const std::optional<std::string>& error, const std::string& reply,
                                const LoginCallback& cb);

    static inline std::string AppID;
    static inline std::string OpenID;
    static inline std::string Token;

private:
    static void Post(const char* operation, const std::string& path, const std::string& username,
                     const std::string* password, LoginCallback cb);
};
