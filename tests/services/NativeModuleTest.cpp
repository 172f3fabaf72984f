// The native module's calls that need no Java layer: links in TV mode, answers through the proxy.
#include "services/NativeModule.h"

#include "game/Client.h"

#include "engine/core/Application.h"
#include "engine/host/NativeHost.h"

#include "common/FakePorts.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

using VornPlugin::Data::Json::JObjectPtr;

namespace {

// Writes down the methods called on it.
class RecordingHost : public engine::NativeHost {
public:
    // Left empty because this host is only called and never reports back.
    void SetCallback(CallbackSink, EventSink) override {}
    // Notes the method's name without its arguments, so the test checks which call was made and
    // not the address passed.
    std::string Call(const std::string& method, const std::vector<Arg>&) override {
        calls.push_back(method);
        return {};
    }
    std::vector<std::string> calls;
};

// Keeps the proxy's two entry points, as the Java layer does.
class ProxyHost : public engine::NativeHost {
public:
    // Keeping both functions lets the test play the host: it decides when an answer or event
    // arrives, in what order, and even after the module is destroyed.
    void SetCallback(CallbackSink callback, EventSink event) override {
        onCallback = std::move(callback);
        onEvent = std::move(event);
    }
    std::string Call(const std::string&, const std::vector<Arg>&) override { return {}; }
    CallbackSink onCallback;
    EventSink onEvent;
};

// The first link is opened outside TV mode and must reach the host; the second, in TV mode, must
// become a dialog. Comparing both whole lists shows that neither link took both ways.
TEST(NativeModuleTest, InTvModeALinkIsShownAsAQrCodeWithoutAHostCall) {
    testsupport::RestartHeadless();
    auto host = std::make_shared<RecordingHost>();
    engine::NativeHost::SetCurrent(host);
    Client* client = Client::Create();
    NativeModule native;
    std::vector<std::string> shown;
    testsupport::PortRecorder dialogs(shown);

    native.OpenNativeView("https://a");
    client->Config.TVMode = true;
    native.OpenNativeView("https://c");
    EXPECT_EQ(host->calls, (std::vector<std::string>{"openWebView"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"QRCode https://c"}));

    // The client and the current host are global, so they are cleared for the tests that follow.
    Client::Ins = nullptr;
    engine::NativeHost::SetCurrent(nullptr);
    engine::Application::Shutdown();
}

// The ids follow from the order of the calls: 1 is answered for Init, 2 for the first Login and 3
// for the second.
TEST(NativeModuleTest, TheProxyAnswersTheModuleWhileItLivesAndDropsAnswersAfter) {
    testsupport::RestartHeadless();
    auto host = std::make_shared<ProxyHost>();
    engine::NativeHost::SetCurrent(host);
    Client::Create();
    NativeModule native;
    std::vector<std::string> seen;
    native.Init(nullptr, nullptr, [&seen] { seen.push_back("started"); });
    // Asserted because the lines below call both functions, and calling an empty std::function
    // throws.
    ASSERT_TRUE(host->onCallback && host->onEvent);
    native.RegisterEvent("User.Logout", [&seen](const JObjectPtr& c) { seen.push_back("event " + c->ToString()); });
    native.Login(nullptr, [&seen](const JObjectPtr& c) { seen.push_back("login " + (c ? c->ToString() : "null")); });

    host->onCallback(1, R"({"Config":{},"LoginData":null})");
    host->onEvent("User.Logout", R"({"a":1})");
    // Text that cannot be parsed still ends the login, with null. It also uses up id 2, so the
    // proper object after it comes too late.
    host->onCallback(2, "not json");
    host->onCallback(2, R"({"late":1})"); // each id is answered once
    EXPECT_EQ(seen, (std::vector<std::string>{"started", R"(event {"a":1})", "login null"}));

    // This login is still open when the module is destroyed.
    native.Login(nullptr, [&seen](const JObjectPtr&) { seen.push_back("after"); });
    native.Destroy();
    // The host still holds the proxy's functions and may call them; neither the open login nor the
    // event handler is reached, so `seen` stays at three entries.
    host->onCallback(3, "{}");
    host->onEvent("User.Logout", "{}");
    EXPECT_EQ(seen.size(), 3u);

    Client::Ins = nullptr;
    engine::NativeHost::SetCurrent(nullptr);
    engine::Application::Shutdown();
}

} // namespace
