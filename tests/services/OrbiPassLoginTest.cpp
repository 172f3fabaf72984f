// The platform account login against a local TLS account service: the three requests and their
// replies, a host that never answers, the automatic login at start-up, the credentials sealed by
// the host's keystore (and the older form moved over once), and logs without secrets.
#include "services/LoginModule.h"
#include "services/NativeModule.h"
#include "services/OrbiPassLogin.h"
#include "services/RecordingHost.h"
#include "services/http/HttpManager.h"

#include "game/Client.h"

#include "foundation/localization/LString.h"
#include "foundation/localization/LocalizedUtil.h"
#include "foundation/security/PlayerPrefsAES.h"

#include "common/FakePorts.h"
#include "common/TestSupport.h"
#include "common/TlsTestServer.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/host/DesktopKeystore.h"
#include "engine/host/NativeHost.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace VornPlugin::Data::Json;
using testsupport::TlsTestServer;
using VornPlugin::LocalizedUtil;
using VornPlugin::LString;
using VornPlugin::Security::PlayerPrefsAES;

namespace {

// The account service: keeps each request's path and form body, answers as the test says.
class AccountService {
public:
    // The same handler serves the three paths, so the recorded path is what shows which request
    // the client chose.
    explicit AccountService(TlsTestServer& server) {
        for (const char* path : {"/ucenter/user/login_with_visitor", "/ucenter/user/login_with_username",
                                 "/ucenter/user/register_with_username"}) {
            server.Post(path, [this](const httplib::Request& req, httplib::Response& res) {
                // Guards the list together with the reply and its status, as the server answers on
                // its own threads while the test changes them.
                std::lock_guard<std::mutex> lock(mutex_);
                // The body is kept as sent, still percent-encoded, so tests can check the encoding
                // too.
                received_.push_back(req.path + " " + req.body);
                res.status = status;
                res.set_content(reply, "application/json");
            });
        }
    }
    // Returns a copy made under the lock, which the test can read while further requests come in.
    std::vector<std::string> Received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    // The status falls back to 200 when left out, so a test that once set an error does not carry
    // it into the next reply.
    void Set(std::string body, int code = 200) {
        std::lock_guard<std::mutex> lock(mutex_);
        reply = std::move(body);
        status = code;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> received_;
    std::string reply = R"({"code":0})";
    int status = 200;
};

class OrbiPassLoginTest : public ::testing::Test {
protected:
    // Gives each test an empty data folder, its own account service and fixed ids, so request
    // texts can be compared character by character.
    void SetUp() override {
        testsupport::RestartHeadless();
        // The path must be changed before the preferences are reloaded, or the stored credentials
        // would come from the previous folder.
        engine::Paths::SetPersistentDataPath(data.Path());
        engine::PlayerPrefs::Reload();
        // Both settings are copied before they are changed and are put back in TearDown.
        webSaved_ = engine::WebRequest::Settings();
        engine::WebRequest::Settings().caBundle = server.CaPem().string();
        engine::WebRequest::Settings().connectTimeout = 5.0;
        engine::WebRequest::Settings().reachability = 1;
        saved_ = OrbiPassLogin::Settings();
        OrbiPassLogin::Settings().AccountHost = server.BaseUrl();
        OrbiPassLogin::Settings().PageHost = "https://pages.test";
        // A fixed device id makes the forms end in the expected device=dev-1.
        NativeModule::_deviceID = "dev-1";
        OrbiPassLogin::SetAppID("app");
        // OpenID and Token are static and would otherwise carry over from an earlier test.
        OrbiPassLogin::OpenID.clear();
        OrbiPassLogin::Token.clear();
        client = Client::Create();
    }
    // The application is shut down before the settings it ran with are restored. The path is reset
    // before the last reload, so the preferences no longer belong to the temporary folder.
    void TearDown() override {
        engine::Application::Shutdown();
        OrbiPassLogin::Settings() = saved_;
        OrbiPassLogin::UI() = {};
        engine::WebRequest::Settings() = webSaved_;
        NativeModule::_deviceID.clear();
        engine::NativeHost::SetCurrent(nullptr);
        engine::Paths::SetPersistentDataPath({});
        engine::PlayerPrefs::Reload();
    }

    // Steps frames of 20 ms until done() holds; false after `frames` frames.
    static bool RunUntil(const std::function<bool()>& done, int frames = 500) {
        // 500 frames make 10 seconds of game time but need only about one second of real time.
        // Time-outs measured in frames therefore run off quickly.
        for (int i = 0; i < frames && !done(); ++i) {
            engine::Application::Step(0.02f);
            // Real time has to pass as well, since the server answers on other threads.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asks once more, so a condition met by the last frame counts.
        return done();
    }

    // Runs one request to its answer; the answer's JSON text ("null" for none).
    std::string Answer(const std::function<void(OrbiPassLogin::LoginCallback)>& request) {
        bool heard = false;
        std::string result;
        request([&](const JObjectPtr& d) {
            // A second call to the callback is reported as a failure instead of quietly replacing
            // the result.
            EXPECT_FALSE(heard) << "answered twice";
            heard = true;
            result = d ? d->ToString() : "null";
        });
        EXPECT_TRUE(RunUntil([&] { return heard; }));
        return result;
    }

    testsupport::TempDir data{"orbipass"};
    TlsTestServer server;
    // Built from `server`, so it has to stay declared after it: members are initialised in the
    // order of declaration.
    AccountService service{server};
    testsupport::ShownDialogs dialogs; // the tips and QR codes the login shows
    Client* client = nullptr;

private:
    OrbiPassSettings saved_;
    engine::WebSettings webSaved_;
};

// What a login callback receives: the service's open_id appears as openid, with the type and the
// app id added on the client's side.
const std::string LOGGED_IN = R"({"type":"lumet","appid":"app","openid":"o-1","token":"t-1"})";

// Runs eleven replies through the three requests and checks five things after each: the answer,
// the request sent, the tips, the stored name and the stored password.
TEST_F(OrbiPassLoginTest, RequestsAndReplies) {
    using Request = std::function<void(OrbiPassLogin::LoginCallback)>;
    // The wrappers give the three calls one signature, so the table can hold them side by side.
    const Request quick = [](auto cb) { OrbiPassLogin::QuickLogin(std::move(cb)); };
    const Request login = [](auto cb) { OrbiPassLogin::Login("player_1", "p+w=d", std::move(cb)); };
    const Request reg = [](auto cb) { OrbiPassLogin::Register("player_1", "p+w=d", std::move(cb)); };
    const std::string visitorForm = "appid=app&device=dev-1&version=1000000";
    // The password p+w=d has to be escaped: in a form a bare "+" would be read as a space and a
    // bare "=" as a separator.
    const std::string userForm = "username=player_1&pwd=p%2Bw%3Dd&appid=app&device=dev-1&version=1000000";
    // Shown when the service refuses without a usable message or its reply cannot be read.
    const std::string fallbackTip = "Tip " + LocalizedUtil::T(LString::GAMECLIENT_ORBIPASSLOGIN_REQUESTCALLBACK);
    struct Case {
        const char* why;
        Request request;
        std::string sent; // path and form body
        std::string reply;
        std::string result;
        // Empty means that no dialog may be shown at all.
        std::string tip;
        std::string user; // stored afterwards (before each case: "kept" / "kept-pw")
        std::string password;
    };
    // The code decides: 0 is a success even without data, leaving openid and token empty, while a
    // reply with data but no code fails. Credentials are stored only when the reply brings them.
    const Case cases[] = {
        {"visitor login", quick, "/ucenter/user/login_with_visitor " + visitorForm,
         R"({"code":0,"data":{"username":"v_77","password":"vp","open_id":"o-1","token":"t-1"}})", LOGGED_IN, "",
         "v_77", "vp"},
        {"login", login, "/ucenter/user/login_with_username " + userForm,
         R"({"code":0,"msg":"","data":{"username":"player_1","password":"p+w=d","open_id":"o-1","token":"t-1"}})",
         LOGGED_IN, "", "player_1", "p+w=d"},
        {"register", reg, "/ucenter/user/register_with_username " + userForm,
         R"({"code":0,"data":{"username":"player_1","password":"p+w=d","open_id":"o-1","token":"t-1"}})", LOGGED_IN, "",
         "player_1", "p+w=d"},
        {"data without credentials keeps the stored ones", login, "/ucenter/user/login_with_username " + userForm,
         R"({"code":0,"data":{"open_id":"o-1","token":"t-1"}})", LOGGED_IN, "", "kept", "kept-pw"},
        {"no data at all", login, "/ucenter/user/login_with_username " + userForm, R"({"code":0})",
         R"({"type":"lumet","appid":"app","openid":"","token":""})", "", "kept", "kept-pw"},
        {"wrong password with a message", login, "/ucenter/user/login_with_username " + userForm,
         R"({"code":1003,"msg":"Wrong password"})", "null", "Tip Wrong password", "kept", "kept-pw"},
        {"wrong password without a message", login, "/ucenter/user/login_with_username " + userForm, R"({"code":1003})",
         "null", fallbackTip, "kept", "kept-pw"},
        {"an empty message", reg, "/ucenter/user/register_with_username " + userForm, R"({"code":5,"msg":""})", "null",
         fallbackTip, "kept", "kept-pw"},
        {"no code", quick, "/ucenter/user/login_with_visitor " + visitorForm, R"({"data":{"username":"x"}})", "null",
         fallbackTip, "kept", "kept-pw"},
        {"not JSON", quick, "/ucenter/user/login_with_visitor " + visitorForm, "<html>busy</html>", "null", fallbackTip,
         "kept", "kept-pw"},
        {"an empty reply", quick, "/ucenter/user/login_with_visitor " + visitorForm, "", "null", fallbackTip, "kept",
         "kept-pw"},
    };
    // The service never clears its list, so the expected length grows by one with each case.
    std::size_t requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Stored anew before each case, so finding "kept" afterwards shows that the reply wrote
        // nothing.
        OrbiPassLogin::SetUsername("kept");
        OrbiPassLogin::SetPassword("kept-pw");
        dialogs.shown.clear();
        service.Set(c.reply);
        EXPECT_EQ(Answer(c.request), c.result);
        const auto received = service.Received();
        // One request for each case, neither none nor a repeat. It is an ASSERT because back() on
        // an empty list is undefined.
        ASSERT_EQ(received.size(), ++requests);
        EXPECT_EQ(received.back(), c.sent);
        EXPECT_EQ(dialogs.shown, c.tip.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.tip});
        EXPECT_EQ(OrbiPassLogin::Username(), c.user);
        EXPECT_EQ(OrbiPassLogin::Password(), c.password);
    }
}

// Covers failures below the level of the reply's code. The reply body would be a success, so it is
// the transport alone that makes the login fail.
TEST_F(OrbiPassLoginTest, TransportFailuresEndWithTheNetworkTip) {
    server.NeverAnswer("/hung/ucenter/user/login_with_username");
    OrbiPassLogin::Settings().RequestTimeout = 0.5f;
    const std::string networkTip = "Tip " + LocalizedUtil::T(LString::GAMECLIENT_ORBIPASSLOGIN_REQUESTCALLBACK_1);
    struct Case {
        const char* why;
        std::string host;
        int status;
    };
    // The address without TLS must be refused before anything is sent, so its status of 200 is
    // never used.
    const Case cases[] = {
        {"a host that never answers times out", server.BaseUrl() + "/hung", 200},
        {"a server error", server.BaseUrl(), 500},
        {"a host that is not https is not asked", "http://127.0.0.1:1", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        OrbiPassLogin::Settings().AccountHost = c.host;
        service.Set(R"({"code":0})", c.status);
        dialogs.shown.clear();
        // The time-out is measured in frames, as real time passes much faster here than game time.
        const int frames = engine::Time::frameCount();
        EXPECT_EQ(Answer([](auto cb) { OrbiPassLogin::Login("player_1", "secret1", std::move(cb)); }), "null");
        // Within the time-out: 0.5 s of 20 ms frames, and a few to spare.
        EXPECT_LE(engine::Time::frameCount() - frames, 30);
        EXPECT_EQ(dialogs.shown, std::vector<std::string>{networkTip});
        // A request that was given up or refused must not stay behind in the manager.
        EXPECT_EQ(VornPlugin::Http::HttpManager::PendingCount(), 0);
    }
}

// The same module is started three times, so whatever Init changes is reset before each case.
TEST_F(OrbiPassLoginTest, StartUpLogsInAgainWithStoredCredentials) {
    LoginModule& module = client->Add<LoginModule>();
    struct Case {
        const char* why;
        std::string user, password;
        // A stored name alone switches the platform account on, whereas the request needs the
        // password too.
        bool useLumet; // afterwards
        bool request;
        std::string loginData;
    };
    const Case cases[] = {
        {"nothing stored: no request, start-up goes on at once", "", "", false, false, "null"},
        {"a stored name without a password: no request", "player_1", "", true, false, "null"},
        {"stored credentials", "player_1", "secret1", true, true, LOGGED_IN},
    };
    // The reply carries no credentials; the login has to work with the stored ones.
    service.Set(R"({"code":0,"data":{"open_id":"o-1","token":"t-1"}})");
    std::size_t requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        OrbiPassLogin::SetUsername(c.user);
        OrbiPassLogin::SetPassword(c.password);
        // Cleared because the config outlives the case; true left over from an earlier start would
        // hide a missing change.
        client->Config.UseLumet = false;
        client->Config.LumetAppID = "app";
        module.LoginData = nullptr;
        bool started = false;
        module.Init(nullptr, nullptr, [&] { started = true; });
        // Read straight after Init, before any frame: without a request start-up has already gone
        // on, with one it has to wait.
        EXPECT_EQ(started, !c.request) << "start-up waits for the login's answer";
        EXPECT_TRUE(RunUntil([&] { return started; }));
        EXPECT_EQ(client->Config.UseLumet, c.useLumet);
        if (c.request) ++requests;
        // The count stays at 0 for the first two cases and becomes 1 with the third.
        EXPECT_EQ(service.Received().size(), requests);
        if (c.request) {
            EXPECT_EQ(service.Received().back(),
                      "/ucenter/user/login_with_username "
                      "username=player_1&pwd=secret1&appid=app&device=dev-1&version=1000000");
        }
        EXPECT_EQ(module.LoginData ? module.LoginData->ToString() : "null", c.loginData);
        // Ends this start before the next case calls Init on the same module.
        module.Destroy();
    }
}

// Starts the whole client, not just the login module, to show that a silent account service delays
// start-up but cannot stop it.
TEST_F(OrbiPassLoginTest, ClientStartUpWaitsForTheAutoLoginAtMostOneTimeOut) {
    OrbiPassLogin::SetUsername("player_1");
    OrbiPassLogin::SetPassword("secret1");
    server.NeverAnswer("/hung/ucenter/user/login_with_username");
    OrbiPassLogin::Settings().RequestTimeout = 0.5f;
    NativeModule& native = client->Add<NativeModule>();
    LoginModule& login = client->Add<LoginModule>();
    OrbiPassLogin::Settings().AccountHost = server.BaseUrl() + "/hung";
    bool done = false;
    const int start = engine::Time::frameCount();
    client->Init([&](std::exception_ptr error) {
        // The time-out counts as a login that did not happen, not as a start-up error.
        EXPECT_FALSE(error);
        done = true;
    });
    EXPECT_TRUE(RunUntil([&] { return done; }));
    const int frames = engine::Time::frameCount() - start;
    // 0.5 seconds in frames of 20 ms makes 25; the upper limit leaves 15 frames for the rest of
    // start-up.
    EXPECT_GE(frames, 25) << "start-up waited for the login";
    EXPECT_LE(frames, 40) << "but no longer than its time-out";
    EXPECT_TRUE(client->Config.UseLumet) << "stored credentials switch the platform account on";
    EXPECT_EQ(login.LoginData, nullptr);
    EXPECT_EQ(OrbiPassLogin::Username(), "player_1") << "a failed auto-login keeps the credentials";
    EXPECT_EQ(native.nativeDelegate->evtList["User.Logout"].size(), 1u) << "the host's logout is heard";
    // Destroy must take the logout handler out again, or the host's event would still reach a
    // module that has ended.
    login.Destroy();
    EXPECT_TRUE(native.nativeDelegate->evtList["User.Logout"].empty());
}

// Follows one pair of credentials from the older form to the sealed one, through a restart and an
// interrupted move, and then tries to open the sealed value with the wrong key.
TEST_F(OrbiPassLoginTest, CredentialsAreSealedAndTheOlderFormIsMovedOnce) {
    // The older form: the MD5 of the name, enciphered with the key that ships with the game.
    PlayerPrefsAES::SetString(OrbiPassLogin::ORBIPASS_USERNAME, "old_player");
    PlayerPrefsAES::SetString(OrbiPassLogin::ORBIPASS_PASSWORD, "old-secret");
    // Older entries lie under a derived name, the sealed ones under the plain name, so both can
    // exist at the same time.
    const std::string oldName = PlayerPrefsAES::StoredName(OrbiPassLogin::ORBIPASS_PASSWORD);
    // The enciphered text is kept to search the files for it later; the ASSERT matters because an
    // empty text would be found in any file.
    const std::string oldText = engine::PlayerPrefs::GetString(oldName);
    ASSERT_FALSE(oldText.empty());

    // Reading is what moves the entry: the getter returns the old value, seals it and blanks the
    // older form.
    EXPECT_EQ(OrbiPassLogin::Username(), "old_player");
    EXPECT_EQ(OrbiPassLogin::Password(), "old-secret");
    // The default "gone" would show a missing entry. Getting "" instead means the entry is still
    // there, but empty.
    EXPECT_EQ(engine::PlayerPrefs::GetString(oldName, "gone"), "") << "overwritten with the empty text";
    EXPECT_EQ(PlayerPrefsAES::GetString(OrbiPassLogin::ORBIPASS_USERNAME), "");
    // Read again after a restart: from the new form, with nothing of the old one left on disk.
    engine::PlayerPrefs::Reload();
    EXPECT_EQ(OrbiPassLogin::Username(), "old_player");
    EXPECT_EQ(OrbiPassLogin::Password(), "old-secret");
    const std::string sealed = engine::PlayerPrefs::GetString(OrbiPassLogin::ORBIPASS_PASSWORD);
    EXPECT_FALSE(sealed.empty());
    // Looks for the password itself and for its older enciphered text, since the key for that one
    // ships with the game.
    for (const auto& file : engine::File::ListFiles(data.Path())) {
        const std::string bytes = engine::File::ReadAll(data.Path() / file).value_or("");
        EXPECT_EQ(bytes.find("old-secret"), std::string::npos) << file;
        EXPECT_EQ(bytes.find(oldText), std::string::npos) << file;
    }

    // A run that ended between sealing and forgetting: the older form goes at the next read.
    PlayerPrefsAES::SetString(OrbiPassLogin::ORBIPASS_PASSWORD, "old-secret");
    // Both forms exist now. The read must still return the password and clear the older entry, so
    // an interrupted move finishes by itself.
    EXPECT_EQ(OrbiPassLogin::Password(), "old-secret");
    EXPECT_EQ(engine::PlayerPrefs::GetString(oldName, "gone"), "");

    // The desktop key is the install's own, private to the player.
    struct stat info {};
    ASSERT_EQ(::stat(engine::DesktopKeystore::KeyPath().c_str(), &info), 0);
    // The mask drops the file type bits; 0600 is reading and writing for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Another install's key does not open the value, nor does a changed one.
    std::string changed = sealed;
    // Swaps one character in the middle for another letter. The choice between A and B makes sure
    // that it really changes.
    changed[changed.size() / 2] = changed[changed.size() / 2] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(engine::DesktopKeystore::Open(changed).has_value());
    testsupport::TempDir other{"orbipass-other"};
    // A new data folder stands for another install, with a key of its own.
    engine::Paths::SetPersistentDataPath(other.Path());
    EXPECT_FALSE(engine::DesktopKeystore::Open(sealed).has_value());
    // Sealing and opening "x" under the second key has to work, which shows that the failure just
    // before came from the key and not from a broken keystore.
    EXPECT_FALSE(engine::DesktopKeystore::Open(engine::DesktopKeystore::Seal("x")).value_or("") != "x");
    // Back to the test's own folder before `other` goes out of scope.
    engine::Paths::SetPersistentDataPath(data.Path());
}

TEST_F(OrbiPassLoginTest, WithoutAKeystoreNothingIsStoredInTheClear) {
    // A host that cannot seal (it answers nothing): the old entry stays, nothing new is written.
    auto host = std::make_shared<testsupport::RecordingHost>();
    // Replaces the desktop keystore with a host whose answers are empty, so sealing fails.
    engine::NativeHost::SetCurrent(host);
    PlayerPrefsAES::SetString(OrbiPassLogin::ORBIPASS_USERNAME, "old_player");
    EXPECT_EQ(OrbiPassLogin::Username(), "old_player");
    // The older entry is cleared only after a sealed copy exists; clearing it here would lose the
    // user name.
    EXPECT_EQ(PlayerPrefsAES::GetString(OrbiPassLogin::ORBIPASS_USERNAME), "old_player");
    OrbiPassLogin::SetPassword("new-secret");
    // The password is dropped rather than written unsealed, so the player has to type it again
    // next time.
    EXPECT_EQ(engine::PlayerPrefs::GetString(OrbiPassLogin::ORBIPASS_PASSWORD), "");
}

// Collects log lines over a login that succeeds, the opening of the user centre and a login that
// times out, then searches them for secrets.
TEST_F(OrbiPassLoginTest, LogsHoldNoPasswordOrToken) {
    // Switched on so that the requests are logged at all.
    client->Config.Log = true;
    std::vector<std::string> lines;
    // This token identifies the listener and has nothing to do with the login's token.
    const auto token =
        engine::Log::AddListener([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    // The typed and the returned password differ, so a failure shows which one leaked. The token
    // appears a second time inside an array, so hiding just the top level would not be enough.
    service.Set(R"({"code":0,"data":{"username":"player_1","password":"srv-pw-9","open_id":"o-1",)"
                R"("token":"tok-SECRET","nested":[{"token":"tok-SECRET"}]}})");
    EXPECT_NE(Answer([](auto cb) { OrbiPassLogin::Login("player_1", "typed-pw-7", std::move(cb)); }), "null");
    // The page's address contains the login token, which makes this call another place where it
    // could reach the log.
    OrbiPassLogin::OpenUserCenter();
    engine::NativeHost::SetCurrent(std::make_shared<testsupport::RecordingHost>());
    server.NeverAnswer("/hung/ucenter/user/login_with_username");
    OrbiPassLogin::Settings().AccountHost = server.BaseUrl() + "/hung";
    OrbiPassLogin::Settings().RequestTimeout = 0.2f;
    EXPECT_EQ(Answer([](auto cb) { OrbiPassLogin::Login("player_1", "typed-pw-7", std::move(cb)); }), "null");
    // Removed before `lines` is read, and before it goes out of scope, as the listener holds a
    // reference to it.
    engine::Log::RemoveListener(token);

    // Without this check the test would also pass if nothing had been logged.
    bool named = false;
    for (const std::string& line : lines) {
        for (const char* secret : {"typed-pw-7", "srv-pw-9", "tok-SECRET"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        named = named || (line.rfind("[OrbiPass] Login", 0) == 0 && line.find("player_1") != std::string::npos);
    }
    EXPECT_TRUE(named) << "the login is logged with its user name";
}

// The name and token hold characters with a meaning in addresses, so a missing escape would show
// in the expected text.
TEST_F(OrbiPassLoginTest, PagesAndTheUserCentre) {
    auto host = std::make_shared<testsupport::RecordingHost>();
    engine::NativeHost::SetCurrent(host);
    // The recording host seals nothing, so the user name comes from the older form here.
    PlayerPrefsAES::SetString(OrbiPassLogin::ORBIPASS_USERNAME, "a&b c");
    OrbiPassLogin::OpenID = "o-1";
    OrbiPassLogin::Token = "t/1+";
    // The page gets a single parameter, a JSON object escaped as a whole: quotes become %22,
    // "t/1+" becomes t%2F1%2B and "a&b c" becomes a%26b%20c. The comparison also fixes the order
    // of the fields.
    const std::string url =
        "https://pages.test/user/my.html?data="
        "%7B%22appid%22%3A%22app%22%2C%22device%22%3A%22dev-1%22%2C%22openid%22%3A%22o-1%22%2C%22token%22%3A%22t%2F1%"
        "2B%22%2C%22username%22%3A%22a%26b%20c%22%2C%22redirect%22%3Afalse%7D";
    EXPECT_EQ(OrbiPassLogin::UserCenterURL(), url);
    // The agreement and the password page lie on the account host, while the user centre is on the
    // page host.
    EXPECT_EQ(OrbiPassLogin::UserAgreement(), server.BaseUrl() + "/ucenter/user/license.html");
    EXPECT_EQ(OrbiPassLogin::FindPassword(), server.BaseUrl() + "/ucenter/user/reset_password.html");

    // Picks out the openURL calls, as the host also records other calls, such as those for the
    // credentials.
    auto pagesOpened = [&] {
        std::vector<std::string> pages;
        for (const std::string& call : host->calls)
            if (call.rfind("openURL(", 0) == 0) pages.push_back(call);
        return pages;
    };
    OrbiPassLogin::OpenUserCenter();
    EXPECT_EQ(pagesOpened(), std::vector<std::string>{"openURL(" + url + ")"});
    client->Config.TVMode = true;
    OrbiPassLogin::OpenUserCenter();
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"QR " + url}) << "a TV shows it as a QR code";
    // Still the one page opened before TV mode; the second call showed the code and left the host
    // alone.
    EXPECT_EQ(pagesOpened().size(), 1u);
}

} // namespace
