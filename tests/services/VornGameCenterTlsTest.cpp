// The back-end client against a local TLS back end: the API's outcomes over a real connection, and
// reports that fail, stay stored, and go out after a restart, with the heartbeat and the
// configuration the back end sends back.
#include "services/BackEndTestSupport.h"

#include "services/ClientConfigRemote.h"

#include "game/ClientConfig.h"

#include "common/TlsTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace VornPlugin::Data::Json;
using testsupport::BackEndRun;
using testsupport::LocalBackEnd;
using testsupport::RunUntil;
using testsupport::TlsTestServer;
using VornPlugin::VornGameCenter::VornGameCenter;

namespace {

// Requests go over real connections here, so tests wait for a condition with RunUntil() instead of
// counting frames as they can with the fake web.
class VornGameCenterTlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server's certificate comes from a test authority, so that authority has to be named;
        // otherwise requests would end like the untrusted row below.
        engine::WebRequest::Settings().caBundle = server.CaPem().string();
        engine::WebRequest::Settings().connectTimeout = 5.0;
        VornGameCenter::Settings().BaseURL = server.BaseUrl();
    }

    BackEndRun run;
    TlsTestServer server;
    // Built on server and therefore declared after it: it is constructed later and destroyed
    // earlier.
    LocalBackEnd backEnd{server};
};

// One request per row. The answer, the base address and the time-out are set anew each time, since
// they are shared settings that would carry over from the row before.
TEST_F(VornGameCenterTlsTest, RequestAPIOutcomes) {
    TlsTestServer untrusted(TlsTestServer::Mode::UntrustedTls);
    LocalBackEnd neverReached(untrusted);
    // The client adds /api to its base address, so a base of /silent leads to this path.
    server.NeverAnswer("/silent/api");
    struct Case {
        const char* why;
        std::function<std::string()> baseUrl;
        LocalBackEnd::Reply reply;
        std::string outcome; // how the outcome starts
    };
    const Case cases[] = {
        {"round trip", [&] { return server.BaseUrl(); }, {200, ""}, R"(ret {"word":"\u4E2D","n":[1,2]})"},
        {"back-end error", [&] { return server.BaseUrl(); }, {200, R"({"E": "denied"})"}, "err denied"},
        {"not JSON", [&] { return server.BaseUrl(); }, {200, "<html>busy</html>"}, "err Response format error!"},
        {"empty reply", [&] { return server.BaseUrl(); }, {200, ""}, "err Response format error!"},
        {"server error", [&] { return server.BaseUrl(); }, {500, R"({"E": "x"})"}, "net HTTP 500"},
        {"server never answers", [&] { return server.Url("/silent"); }, {}, "net TimeOut"},
        {"untrusted certificate", [&] { return untrusted.BaseUrl(); }, {}, "net SSL certificate problem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // This row ignores its own reply and returns the received parameters as the result. The
        // expected text thus shows that a non-ASCII character survives both directions; ToString()
        // prints it as an escape.
        const bool echo = std::string(c.why) == "round trip";
        backEnd.SetAnswer([&](const std::string&, const std::string& params) {
            return echo ? LocalBackEnd::Reply{200, R"({"P": )" + params + "}"} : c.reply;
        });
        VornGameCenter::Settings().BaseURL = c.baseUrl();
        // Only the silent row wants a time-out and gets 1 s. With 60 s elsewhere, a slow
        // connection cannot turn into a TimeOut and hide the outcome under test.
        VornGameCenter::Settings().RequestTimeout = std::string(c.why) == "server never answers" ? 1.0f : 60.0f;
        // Empty until the callback has run, so it marks completion as well as holding the result.
        std::optional<std::string> outcome;
        VornGameCenter::RequestAPI(
            "Test.Echo", JObject::Parse(R"({"word": "中", "n": [1, 2]})"),
            [&](const std::optional<std::string>& netErr, const std::optional<std::string>& err, const JTokenPtr& ret) {
                if (netErr)
                    outcome = "net " + *netErr;
                else if (err)
                    outcome = "err " + *err;
                else
                    outcome = "ret " + (ret ? ret->ToString() : std::string("none"));
            });
        ASSERT_TRUE(RunUntil([&] { return outcome.has_value(); }));
        // rfind at position 0 matches only at the start, which makes this a prefix check: details
        // may follow "net SSL certificate problem".
        EXPECT_EQ(outcome->rfind(c.outcome, 0), 0u) << *outcome;
    }
    EXPECT_TRUE(neverReached.Received("Test.Echo").empty()) << "nothing is sent to a server that is not trusted";
    server.Stop(); // lets the silent request's handler go
}

// The back end first answers with HTTP 500 and, after the restart, properly. One report then has
// to deliver the old and the new events, and its answer has to show up in the client configuration
// and in a heartbeat.
TEST_F(VornGameCenterTlsTest, AFailedReportIsKeptAndSentAfterARestartWithItsAnswerTakenUp) {
    backEnd.SetAnswer([](const std::string&, const std::string&) { return LocalBackEnd::Reply{500, "down"}; });
    auto config = std::make_shared<testsupport::TestGameConfig>();
    VornGameCenter::Init(config);
    VornGameCenter::SetTodayValid();
    // Both conditions are needed: the back end has the request before the client has dealt with
    // the answer, and the store is settled only after that.
    ASSERT_TRUE(
        RunUntil([&] { return backEnd.Received("Client.Report").size() == 1 && !VornGameCenter::IsSending(); }));
    EXPECT_EQ(BackEndRun::StoredTypes(), "open valid") << "kept after the failure";
    const auto first = JObject::Parse(backEnd.Received("Client.Report")[0]);
    EXPECT_EQ(first->Item("appId")->AsString(), config->appId);
    EXPECT_EQ(first->Item("udid")->AsString(), "dev-1");

    run.Restart();
    // More than the 30 s a session survives, so the next start adds a close and an open to the two
    // kept events.
    run.now += 100;
    ClientConfig clientConfig;
    ClientConfigRemote::Attach(clientConfig);
    // Replaced before Init() so that the new start's report no longer meets the 500. Heartbeats
    // reach the same handler and get a null result.
    backEnd.SetAnswer([](const std::string& action, const std::string&) {
        return action == "Client.Report"
                   ? LocalBackEnd::
                         Reply{200, R"({"P": {"hbTime": 1, "config": {"SupportIAP": true, "ShowInterADInterval": 5}}})"}
                   : LocalBackEnd::Reply{200, R"({"P": null})"};
    });
    VornGameCenter::Init(config);
    // The back end keeps counting across the restart, so the new start's first report is the
    // second one here.
    ASSERT_TRUE(
        RunUntil([&] { return backEnd.Received("Client.Report").size() == 2 && !VornGameCenter::IsSending(); }));
    const auto second = JObject::Parse(backEnd.Received("Client.Report")[1]);
    std::string types;
    const JArrayPtr logs = second->Item("logs")->AsArray();
    for (const auto& record : *logs) types += (types.empty() ? "" : " ") + record->Item("type")->AsString();
    EXPECT_EQ(types, "open valid close open") << "the kept events first";
    EXPECT_EQ(BackEndRun::StoredLog(), "[]");
    EXPECT_TRUE(clientConfig.SupportIAP);
    EXPECT_EQ(clientConfig.ShowInterADInterval, 5);
    EXPECT_EQ(clientConfig.CheckUpdateURL.value_or(""), server.BaseUrl() + "/api/update/check");

    EXPECT_EQ(VornGameCenter::HeartbeatInterval(), 1);
    // The interval of 1 s sent above keeps this wait short.
    ASSERT_TRUE(RunUntil([&] { return !backEnd.Received("Client.Alive").empty(); }));
    EXPECT_EQ(backEnd.Received("Client.Alive")[0], R"({"sessionId":")" + VornGameCenter::SessionID() + R"("})");
    // clientConfig is local and must be detached before it goes out of scope.
    ClientConfigRemote::Detach(clientConfig);
}

} // namespace
