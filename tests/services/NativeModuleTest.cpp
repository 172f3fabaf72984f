// The native module's calls that need no Java layer: links in TV mode.
#include "services/NativeModule.h"

#include "game/Client.h"

#include "engine/core/Application.h"
#include "engine/host/NativeHost.h"

#include "common/FakePorts.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Writes down the methods called on it.
class RecordingHost : public engine::NativeHost {
public:
    void SetCallback(CallbackSink, EventSink) override {}
    std::string Call(const std::string& method, const std::vector<Arg>&) override {
        calls.push_back(method);
        return {};
    }
    std::vector<std::string> calls;
};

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

    Client::Ins = nullptr;
    engine::NativeHost::SetCurrent(nullptr);
    engine::Application::Shutdown();
}

} // namespace
