// The account screen against a local TLS account service: logging in with taps and typed text,
// what it shows on opening (never the stored password), the checks before a registration, and
// one answer to its caller however it ends.
#include "HelpersTestSupport.h"

#include "screens/dialogs/OrbiPassUI.h"

#include "services/NativeModule.h"
#include "services/OrbiPassLogin.h"

#include "game/Client.h"

#include "foundation/localization/LString.h"
#include "foundation/localization/LocalizedDict.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizedUtil.h"

#include "common/FakePorts.h"
#include "common/TlsTestServer.h"

#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace helperstest {
namespace {

using VornPlugin::LocalizedUtil;
using VornPlugin::LString;
using VornPlugin::Data::Json::JObjectPtr;

// Drives the account screen through the event system while a TLS server in the same process plays
// the account service. Each test opens the screen, taps or types, and compares what reached the
// server, what was shown as a tip and what the caller was told. Taps and frames run on the test's
// thread and the login handler on the server's, so the canned reply and the recorded forms are
// shared under one mutex. Settings are global and must be in place before the client is created;
// teardown puts them back for the next test.
class OrbiPassUITest : public HelpersTest {
protected:
    void SetUp() override {
        HelpersTest::SetUp();
        // The path comes before the reload, so that preferences are read from this test's own
        // temporary directory and no stored account carries over from elsewhere.
        engine::Paths::SetPersistentDataPath(data.Path());
        engine::PlayerPrefs::Reload();
        // Saved before the lines below change it; TearDown restores this copy.
        webSaved_ = engine::WebRequest::Settings();
        engine::WebRequest::Settings().caBundle = server.CaPem().string();
        engine::WebRequest::Settings().reachability = 1;
        OrbiPassLogin::Settings().AccountHost = server.BaseUrl();
        NativeModule::_deviceID = "dev-1";
        // Runs on a server thread. The form is recorded before the reply is set, so a test that
        // has seen an answer is certain to find its request in Forms().
        server.Post("/ucenter/user/login_with_username", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            forms_.push_back(req.body);
            res.set_content(reply_, "application/json");
        });
        client = Client::Create();
        VornPlugin::Localization::Init(VornPlugin::LanguageEnum::en);
        LString::Load_LumetText();
    }
    void TearDown() override {
        OrbiPassLogin::Settings() = {};
        engine::WebRequest::Settings() = webSaved_;
        NativeModule::_deviceID.clear();
        VornPlugin::LocalizedDict::Ins().UnLoad();
        HelpersTest::TearDown();
        // Only after the base teardown is the path cleared; the reload then drops the values read
        // from the temporary directory.
        engine::Paths::SetPersistentDataPath({});
        engine::PlayerPrefs::Reload();
    }

    // Stays in force for every later login request until replaced, so call it before the tap that
    // sends one.
    void Reply(std::string body) {
        std::lock_guard<std::mutex> lock(mutex_);
        reply_ = std::move(body);
    }
    // Returns a copy made under the lock, which the test can inspect while the server goes on
    // recording.
    std::vector<std::string> Forms() {
        std::lock_guard<std::mutex> lock(mutex_);
        return forms_;
    }

    // Opens the screen; every answer to the caller lands in `answers` ("null" or the data's JSON).
    OrbiPassUI* Open() {
        OrbiPassUI::Show("app", [this](const JObjectPtr& d) { answers.push_back(d ? d->ToString() : "null"); });
        Run(0.1f);
        return Shown();
    }
    // Checks that the screen is active in the hierarchy, so one that is hidden but still present
    // counts as closed.
    static OrbiPassUI* Shown() {
        for (GameObject* root : GameObject::GetRootObjects())
            if (auto* ui = root->GetComponentInChildren<OrbiPassUI>(); ui && ui->gameObject()->activeInHierarchy())
                return ui;
        return nullptr;
    }
    // A tap in the middle of the object, through the event system.
    void Tap(GameObject* go) {
        // A fatal assertion leaves only this function: the test is marked failed but carries on
        // after the call.
        ASSERT_NE(go, nullptr);
        auto* rect = static_cast<RectTransform*>(go->transform());
        Vector3 c[4];
        rect->GetWorldCorners(c);
        // Corners 0 and 2 are diagonal, so their mean is the centre: (100, 200) and (300, 260)
        // give (200, 230).
        const Vector2 at = RectTransformUtility::WorldToScreenPoint((c[0] + c[2]) * 0.5f);
        events->PointerMove(-1, at);
        events->PointerDown(-1, at);
        events->PointerUp(-1, at);
        Run(0.04f);
    }
    void Type(const Ref<InputField>& field, const std::string& text) {
        Tap(field->gameObject());
        ASSERT_TRUE(field->isFocused());
        events->TextInput(text);
        Run(0.04f);
    }
    static GameObject* Child(OrbiPassUI* ui, const std::string& path) {
        Transform* t = ui->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // Frames until the caller has an answer or a request has come back (`frames` at most).
    void RunUntil(const std::function<bool()>& done, int frames = 300) {
        for (int i = 0; i < frames && !done(); ++i) {
            Application::Step(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    testsupport::TempDir data{"orbipass-ui"};
    testsupport::TlsTestServer server;
    testsupport::ShownDialogs tips{""};
    Client* client = nullptr;
    // One entry per call, so its size reveals a second answer as well as a missing one.
    std::vector<std::string> answers;

private:
    engine::WebSettings webSaved_;
    std::mutex mutex_;
    std::vector<std::string> forms_;
    std::string reply_ = R"({"code":0,"data":{"open_id":"o-1","token":"t-1"}})";
};

TEST_F(OrbiPassUITest, LogsInWithTapsAndTypedText) {
    OrbiPassLogin::SetUsername("player_1");
    OrbiPassLogin::SetPassword("stored-pw");
    OrbiPassUI* ui = Open();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->goLogin->activeSelf());
    EXPECT_FALSE(ui->goRegister->activeSelf());
    EXPECT_FALSE(ui->goFindPassword->activeSelf());
    EXPECT_FALSE(ui->goFindPasswordButton->activeSelf()) << "only with QR codes switched on";
    EXPECT_EQ(ui->inpLoginUserName->text(), "player_1");
    EXPECT_EQ(ui->inpLoginPassword->text(), "") << "the stored password is never filled in";
    EXPECT_EQ(ui->txtSignedIn->text(), "Signed in as player_1");

    // No password typed: the tip, and nothing sent.
    Tap(Child(ui, "Login/LoginButton"));
    EXPECT_EQ(tips.shown, std::vector<std::string>{LocalizedUtil::T(LString::UI_ORBIPASSUI_DOLOGIN_1)});
    EXPECT_TRUE(Forms().empty());

    // A refused password: the service's message, and the screen stays.
    Reply(R"({"code":1003,"msg":"Wrong password"})");
    Type(ui->inpLoginPassword, "wrong-1");
    Tap(Child(ui, "Login/LoginButton"));
    // The list still holds the tip for the empty password, so the service's message is the second
    // entry.
    RunUntil([&] { return tips.shown.size() == 2; });
    EXPECT_EQ(tips.shown.back(), "Wrong password");
    ASSERT_EQ(Shown(), ui);
    EXPECT_TRUE(answers.empty());

    Reply(R"({"code":0,"data":{"username":"player_1","password":"p+w=d","open_id":"o-1","token":"t-1"}})");
    // Empties the field after the refused try, so that the password sent is exactly the text typed
    // next.
    ui->inpLoginPassword->SetText("");
    Type(ui->inpLoginPassword, "p+w=d");
    Tap(Child(ui, "Login/LoginButton"));
    RunUntil([&] { return !answers.empty(); });
    EXPECT_EQ(answers, std::vector<std::string>{R"({"type":"lumet","appid":"app","openid":"o-1","token":"t-1"})"});
    // In a form body a bare + means a space and = separates name from value, so p+w=d has to
    // travel as p%2Bw%3Dd.
    EXPECT_EQ(Forms().back(), "username=player_1&pwd=p%2Bw%3Dd&appid=app&device=dev-1&version=1000000");
    // Gives the screen frames in which to close; a stray null answer from closing would show up in
    // the count below.
    Run(0.1f);
    EXPECT_EQ(Shown(), nullptr) << "closed after the login";
    EXPECT_EQ(answers.size(), 1u) << "closing after a login answers nothing more";
    EXPECT_EQ(OrbiPassLogin::Password(), "p+w=d");
}

TEST_F(OrbiPassUITest, ClosingWithoutALoginAnswersNullOnce) {
    OrbiPassUI* ui = Open();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(Child(ui, "Login/SignedIn")->activeSelf()) << "no account stored";
    // Switching between the pages must not answer the caller: the single null expected at the end
    // covers this detour too.
    Tap(Child(ui, "Login/RegisterButton"));
    EXPECT_TRUE(ui->goRegister->activeSelf());
    EXPECT_FALSE(ui->goLogin->activeSelf());
    Tap(Child(ui, "Register/BackButton"));
    EXPECT_TRUE(ui->goLogin->activeSelf());
    Tap(Child(ui, "Login/Close"));
    Run(0.1f);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(answers, std::vector<std::string>{"null"});
}

TEST_F(OrbiPassUITest, RegistrationChecks) {
    struct Case {
        const char* name;
        const char* password;
        const char* repeat;
        std::string tip; // "" when the registration may go out
    };
    // Rows two and three also have a password and repeat that differ, so they pin the order: an
    // empty field is reported before a mismatch. Names of 5 and 22 characters are refused while 8
    // and 16 pass; a password of 3 is refused while 6 passes. The last row holds punctuation that
    // is allowed, unlike the hyphen and the space above.
    const Case cases[] = {
        {"", "secret1", "secret1", LString::UI_ORBIPASSUI_DOLOGIN},
        {"player_1", "", "secret1", LString::UI_ORBIPASSUI_DOLOGIN_1},
        {"player_1", "secret1", "", LString::UI_ORBIPASSUI_DOREGISTER},
        {"play1", "secret1", "secret1", LString::UI_ORBIPASSUI_DOREGISTER_1},
        {"player_one_is_too_long", "secret1", "secret1", LString::UI_ORBIPASSUI_DOREGISTER_1},
        {"player 1", "secret1", "secret1", LString::UI_ORBIPASSUI_DOREGISTER_1},
        {"player_1", "sec-ret1", "sec-ret1", LString::UI_ORBIPASSUI_DOREGISTER_2},
        {"player_1", "sec ret1", "sec ret1", LString::UI_ORBIPASSUI_DOREGISTER_2},
        {"player_1", "abc", "abc", LString::UI_ORBIPASSUI_DOREGISTER_2},
        {"player_1", "secret1", "secret2", LString::UI_ORBIPASSUI_DOREGISTER_3},
        {"player_1", "ab_9Z0", "ab_9Z0", ""},
        {"Player_16_chars_", "=>?@[\\]^_+.,<", "=>?@[\\]^_+.,<", ""},
    };
    for (const Case& c : cases) {
        // Compared with the LString value itself, without LocalizedUtil::T, which the login test
        // needs for a tip already shown on screen.
        EXPECT_EQ(OrbiPassUI::RegisterProblem(c.name, c.password, c.repeat), c.tip)
            << c.name << " / " << c.password << " / " << c.repeat;
    }
}

} // namespace
} // namespace helperstest
