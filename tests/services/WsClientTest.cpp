// The RPC client against a local WebSocket peer: request/response by id, pushes, the peer's requests,
// time-outs, pings, reconnecting, the server's kill, enciphered frames and bad frames. The client's
// clock is shortened through its timings and runs on the frames the tests step.
#include "services/rpc/WsClient.h"

#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "foundation/security/AESUtil.h"

#include "common/TestSupport.h"
#include "common/TlsTestServer.h"
#include "common/WsTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using testsupport::WsTestServer;
using VornPlugin::Data::Json::JObject;
using VornPlugin::Data::Json::JObjectPtr;
using VornPlugin::Data::Json::JToken;
using VornPlugin::RPC::RPCReqPtr;
using VornPlugin::RPC::RPCResp;
using VornPlugin::RPC::WsClient;
using VornPlugin::Security::AESUtil;

namespace {

// Sixteen characters each: the size of an AES-128 key and of the AES block that the IV has to
// fill. The client and the test peer use the same pair, so each can read the other's frames.
const std::string KEY = "0123456789abcdef";
const std::string IV = "fedcba9876543210";

JObjectPtr Json(const std::string& text) { return JObject::Parse(text); }

// What the client's callbacks heard.
struct Answer {
    // An empty error means success. In ret and extra the text "none" marks a part that did not
    // come with the response.
    std::optional<std::string> error;
    std::string ret = "none";
    std::string extra = "none";
    bool netErr = false;
};

// Pings and reconnects are off by default so that the peer receives only the frames a test asks
// for; the tests of those features switch them on again. The client's clock moves with Step(), the
// network in real time, so tests wait for conditions and do not count frames for an answer.
class WsClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::RestartHeadless();
        client = WsClient::Create();
        client->AutoPing = false;
        client->AutoReconnect = false;
    }
    void TearDown() override {
        // Requests still open fail when the client goes and write into answers, which as a member
        // outlives this call. Clearing the queue afterwards keeps leftover work from running in
        // the next test.
        engine::Application::Shutdown();
        engine::MainThreadQueue::Clear();
    }

    // Steps frames of `dt` seconds of the client's clock, about a millisecond apart, until the
    // condition holds (false after five real seconds). The client's clock runs some ten times faster
    // than the network's: only the tests of its timings shorten them.
    bool StepUntil(const std::function<bool()>& done, float dt = 0.01f) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The condition is checked before the first step, so one that already holds does not move
        // the client's clock.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            // Without this pause frames would race by and the client's time-outs could run out
            // before the peer had any real time to answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine::Application::Step(dt);
        }
        return true;
    }
    void Connect(WsTestServer& to) {
        client->URL = to.Url();
        client->Connect();
        // A failed assertion leaves only this helper; the calling test itself continues.
        ASSERT_TRUE(StepUntil([&] { return client->IsConnected(); }));
    }
    // The peer's frames parsed (deciphered when the client enciphers), in order.
    std::vector<JObjectPtr> Frames(WsTestServer& of) {
        std::vector<JObjectPtr> frames;
        for (const std::string& text : of.Received()) {
            frames.push_back(Json(client->EncryptKey.empty() ? text : AESUtil::Decrypt(text, KEY, IV)));
        }
        return frames;
    }
    VornPlugin::RPC::OnRPCResp Record(Answer& into) {
        // The callback keeps a reference, so the Answer has to live as long as the request may
        // still be answered. A request that can stay open until the end needs one from
        // NewAnswer().
        return [&into](const RPCResp& resp) {
            into.error = resp.Error;
            if (resp.Ret) into.ret = resp.Ret->ToString();
            if (resp.Extra) into.extra = resp.Extra->ToString();
            into.netErr = resp.IsNetErr;
        };
    }

    // Answers outlive the test's body: requests still waiting fail when the client goes.
    Answer& NewAnswer() { return answers.emplace_back(); }

    WsClient* client = nullptr;
    WsTestServer server;
    // A deque does not move its elements when it grows at the end, so references handed out
    // earlier stay valid. A vector could move them and leave open callbacks with dead references.
    std::deque<Answer> answers;
};

// The peer collects three requests and answers them backwards, third first, with a different kind
// of reply for each. Only the ID can bring a response to its own callback.
TEST_F(WsClientTest, ResponsesFindTheirRequestsByIdInAnyOrder) {
    std::mutex mutex;
    std::vector<JObjectPtr> held;
    server.SetHandler([&](WsTestServer::Peer& peer, const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        held.push_back(Json(text));
        if (held.size() < 3) return;
        const char* answers[] = {R"("E":"no such item")", R"("P":[1,2],"EX":{"v":3})", R"("P":"c")"};
        for (int i = 2; i >= 0; --i) {
            peer.Send(R"({"T":"Resp","ID":)" + std::to_string(held[i]->Item("ID")->AsInt()) + "," + answers[i] + "}");
        }
    });
    Connect(server);
    Answer &a = NewAnswer(), &b = NewAnswer(), &c = NewAnswer();
    // ReqNow does not wait for earlier answers. Queued requests would go out one at a time, and
    // this peer, silent until the third arrives, would never reply.
    client->ReqNow("Shop.Buy", Json(R"({"item":7})"), Record(a));
    client->ReqNow("Shop.List", nullptr, Record(b));
    client->ReqNow("Shop.Name", Json("{}"), Record(c));
    ASSERT_TRUE(StepUntil([&] { return a.error && b.ret != "none" && c.ret != "none"; }));
    EXPECT_EQ(*a.error, "no such item");
    // An error reported by the peer is no network error; that flag belongs to failures such as a
    // time-out or a missing link.
    EXPECT_FALSE(a.netErr);
    EXPECT_FALSE(b.error);
    EXPECT_EQ(b.ret, "[1,2]");
    EXPECT_EQ(b.extra, R"({"v":3})");
    EXPECT_EQ(c.ret, "c");

    std::vector<JObjectPtr> sent = Frames(server);
    ASSERT_EQ(sent.size(), 3u);
    // IDs count up from 1, and a null parameter leaves P out of the frame altogether.
    EXPECT_EQ(sent[0]->ToString(), R"({"T":"Req","ID":1,"A":"Shop.Buy","P":{"item":7}})");
    EXPECT_EQ(sent[1]->ToString(), R"({"T":"Req","ID":2,"A":"Shop.List"})");
}

TEST_F(WsClientTest, QueuedRequestsGoOutOneAtATimeWithPushesBetween) {
    Connect(server);
    Answer &a = NewAnswer(), &c = NewAnswer();
    client->Req("M.A", nullptr, Record(a));
    client->Push("M.B", nullptr);
    client->Req("M.C", nullptr, Record(c));
    ASSERT_TRUE(StepUntil([&] { return server.Received().size() == 1; }));
    // Another 0.2 s of the client's time, so that a frame released too early has a chance to show
    // before the count is checked.
    for (int i = 0; i < 20; ++i) engine::Application::Step(0.01f);
    EXPECT_EQ(server.Received().size(), 1u); // B and C wait for A's answer
    server.SendAll(R"({"T":"Resp","ID":1,"P":1})");
    ASSERT_TRUE(StepUntil([&] { return server.Received().size() == 3; }));
    std::vector<JObjectPtr> sent = Frames(server);
    // The push takes the next ID from the same count, although nothing will answer it.
    EXPECT_EQ(sent[1]->ToString(), R"({"T":"Push","ID":2,"A":"M.B"})");
    EXPECT_EQ(sent[2]->Item("A")->AsString(), "M.C");
    EXPECT_EQ(a.ret, "1");
}

// Each row sends one frame and lists the reply it should bring. A request without a handler is
// answered with an error while such a push is met with silence, and a handler that throws sends
// nothing and leaves one logged exception.
TEST_F(WsClientTest, ThePeersRequestsAndPushesGoThroughTheRouter) {
    std::vector<std::string> pushed;
    RPCReqPtr later;
    // A request without P reaches the handler with an empty object, which is why the row with ID
    // 11 gets {} back.
    client->Router.Register("Game.Echo", [](const RPCReqPtr& req) { req->RetSuccess(req->Param); });
    // Group and method given apart are the same as the joined name: this one answers Game.Fail.
    client->Router.Register("Game", "Fail", [](const RPCReqPtr& req) { req->RetError("bad", JToken::Create(5)); });
    // Keeps the request beyond the handler's return, so that it can be answered after the other
    // rows are done.
    client->Router.Register("Game.Later", [&](const RPCReqPtr& req) { later = req; });
    client->Router.Register("Game.Throw", [](const RPCReqPtr&) -> void { throw std::runtime_error("boom"); });
    client->Router.Register("Game.Note", [&](const RPCReqPtr& req) {
        pushed.push_back(req->Param->ToString());
        req->RetSuccess(JToken::Create(1)); // a push has no one to answer
    });
    Connect(server);
    testsupport::LogCapture log;
    struct Case {
        std::string frame;
        std::string reply; // empty: none
    };
    const Case cases[] = {
        {R"({"T":"Req","ID":10,"A":"Game.Echo","P":{"x":1}})", R"({"T":"Resp","ID":10,"P":{"x":1}})"},
        {R"({"T":"Req","ID":11,"A":"Game.Echo"})", R"({"T":"Resp","ID":11,"P":{}})"},
        {R"({"T":"Req","ID":12,"A":"Game.Fail"})", R"({"T":"Resp","ID":12,"E":"bad","P":5})"},
        {R"({"T":"Req","ID":13,"A":"Game.Missing"})", R"({"T":"Resp","ID":13,"E":"RPC请求不支持"})"},
        {R"({"T":"Req","ID":14,"A":"NoDot"})", R"({"T":"Resp","ID":14,"E":"RPC请求不支持"})"},
        {R"({"T":"Req","ID":15,"A":"Game.Throw"})", ""},
        {R"({"T":"Push","ID":16,"A":"Game.Missing"})", ""},
        {R"({"T":"Push","ID":17,"A":"Game.Note","P":{"n":2}})", ""},
        {R"({"T":"Ping","P":1234})", R"({"T":"Pong","P":1234})"},
        {R"({"T":"Unheard","ID":18})", ""},
        {R"({"T":"Req","ID":19,"A":"Game.Later"})", ""}, // answered below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        std::size_t before = server.Received().size();
        server.SendAll(c.frame);
        // A marker ping after each frame: its pong shows the frame has been handled.
        server.SendAll(R"({"T":"Ping","P":-1})");
        // Both halves are needed. Without the size check, the pong that ended the previous row
        // would satisfy the second half at once, before this row's frame was handled.
        ASSERT_TRUE(StepUntil([&] {
            return Frames(server).size() > before && Frames(server).back()->ToString() == R"({"T":"Pong","P":-1})";
        }));
        std::vector<JObjectPtr> got = Frames(server);
        std::vector<std::string> replies;
        // Stops short of the last frame, the marker's pong. What lies between is the row's own
        // reply, or nothing.
        for (std::size_t i = before; i + 1 < got.size(); ++i) replies.push_back(got[i]->ToString());
        // The expected text is parsed and printed again so that both sides have the same form,
        // including the escapes used for non-ASCII characters.
        EXPECT_EQ(replies,
                  c.reply.empty() ? std::vector<std::string>{} : std::vector<std::string>{Json(c.reply)->ToString()});
    }
    EXPECT_EQ(pushed, (std::vector<std::string>{R"({"n":2})"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), 1);
    ASSERT_TRUE(later);
    // The kept request still knows its ID, 19, although other frames have passed since.
    later->RetSuccess(JToken::Create("done"));
    EXPECT_TRUE(StepUntil([&] { return Frames(server).back()->ToString() == R"({"T":"Resp","ID":19,"P":"done"})"; }));
}

TEST_F(WsClientTest, ARequestWithoutAnAnswerTimesOutAndALateAnswerIsUnknown) {
    client->Timings.ReqTimeout = 0.5f;
    Connect(server);
    Answer a;
    float sent = engine::Time::realtimeSinceStartup();
    float answeredAt = 0;
    // The time is taken inside the callback, on the clock that Step() moves, and so compares
    // directly with ReqTimeout. The tolerance of 0.05 s is five frames.
    client->ReqNow("Slow.Call", nullptr, [&](const RPCResp& resp) {
        Record(a)(resp);
        answeredAt = engine::Time::realtimeSinceStartup();
    });
    ASSERT_TRUE(StepUntil([&] { return a.error.has_value(); }));
    EXPECT_EQ(*a.error, WsClient::ERR_TIMEOUT);
    EXPECT_TRUE(a.netErr);
    EXPECT_NEAR(answeredAt - sent, client->Timings.ReqTimeout, 0.05);

    testsupport::LogCapture log(engine::LogLevel::Error);
    // ID 1 was given up at the time-out, so this response finds no request. It is logged and
    // otherwise ignored; the link stays open.
    server.SendAll(R"({"T":"Resp","ID":1,"P":1})");
    ASSERT_TRUE(StepUntil([&] { return !log.lines.empty(); }));
    EXPECT_EQ(log.lines[0], "收到未知请求ID 1 的回复");
    EXPECT_TRUE(client->IsConnected());
}

TEST_F(WsClientTest, PingsMeasureTheRoundTripAndSilenceClosesTheLink) {
    // Switched by the test while the peer's handler may be reading it, hence atomic.
    std::atomic<bool> silent{false};
    server.SetHandler([&](WsTestServer::Peer& peer, const std::string& text) {
        JObjectPtr frame = Json(text);
        // The pong returns the ping's P unchanged, as the client expects of its peer.
        if (!silent && frame->Item("T")->AsString() == "Ping")
            peer.Send(R"({"T":"Pong","P":)" + frame->Item("P")->ToString() + "}");
    });
    client->AutoPing = true;
    client->Timings.PingInterval = 0.2f;
    client->Timings.PingTimeout = 1.0f;
    int closed = 0;
    client->OnClosed.Add([&] { ++closed; });
    Connect(server);
    // Three pings show that they repeat for as long as the pongs keep coming.
    ASSERT_TRUE(StepUntil([&] { return server.Received().size() >= 3; }));
    for (const JObjectPtr& frame : Frames(server)) EXPECT_EQ(frame->Item("T")->AsString(), "Ping");
    EXPECT_GE(client->Ping, 0);
    EXPECT_LT(client->Ping, 1000);

    silent = true;
    testsupport::LogCapture log(engine::LogLevel::Error);
    float quietFrom = engine::Time::realtimeSinceStartup();
    ASSERT_TRUE(StepUntil([&] { return closed == 1; }));
    float quiet = engine::Time::realtimeSinceStartup() - quietFrom;
    // The time-out counts from the last pong, which may be up to one interval older than the start
    // of the silence. With 1.0 s and 0.2 s, the close is expected between 0.8 s and 1.2 s after
    // it.
    EXPECT_GE(quiet, client->Timings.PingTimeout - client->Timings.PingInterval);
    EXPECT_LE(quiet, client->Timings.PingTimeout + client->Timings.PingInterval); // a pong may still be on its way
    EXPECT_EQ(log.lines, (std::vector<std::string>{"[WS] 心跳超时，连接断开"}));
    EXPECT_FALSE(client->IsConnected());
    EXPECT_TRUE(StepUntil([&] { return server.Closed() == 1; }));
}

TEST_F(WsClientTest, ReconnectsOftenAtFirstThenSeldomAndOftenAgainAfterAnOpen) {
    client->AutoReconnect = true;
    client->Timings.ReconInterval = 0.1f;
    client->Timings.ReconTry = 3;
    client->Timings.ReconInterval2 = 1.0f;
    server.RefuseNext(4);
    std::vector<float> closedAt, triedAt;
    client->OnClosed.Add([&] { closedAt.push_back(engine::Time::realtimeSinceStartup()); });
    int connected = 0;
    client->OnConnected.Add([&] { ++connected; });
    client->URL = server.Url();
    client->Connect();
    // The attempt started by Connect() is the baseline, so triedAt collects only the attempts that
    // follow a loss.
    int lastTry = client->ConnTry();
    // ConnTry() goes up with each attempt and back to 0 on an open, so a rise marks the frame of a
    // new attempt. lastTry has to follow the drop too, or the first attempt after an open would go
    // unnoticed.
    auto noteTries = [&] {
        if (client->ConnTry() > lastTry) triedAt.push_back(engine::Time::realtimeSinceStartup());
        lastTry = client->ConnTry();
    };
    ASSERT_TRUE(StepUntil([&] {
        noteTries();
        return connected == 1;
    }));
    // Attempts 1 to 3 fail 0.1 s apart; past 3 the wait is 1 s; the fifth attempt opens.
    ASSERT_EQ(closedAt.size(), 4u);
    ASSERT_EQ(triedAt.size(), 4u);
    const float waits[] = {0.1f, 0.1f, 1.0f, 1.0f};
    // closedAt[i] ends attempt i + 1 and triedAt[i] starts attempt i + 2, so each pair spans one
    // wait. With ReconTry at 3 the third failure is already followed by the long wait. The
    // tolerance is one and a half frames.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(triedAt[i] - closedAt[i], waits[i], 0.015f) << i;
    EXPECT_EQ(client->ConnTry(), 0);

    // After an open the count starts again: the next loss waits the short interval.
    server.DropAll();
    ASSERT_TRUE(StepUntil([&] {
        noteTries();
        return connected == 2;
    }));
    ASSERT_EQ(closedAt.size(), 5u);
    ASSERT_EQ(triedAt.size(), 5u);
    EXPECT_NEAR(triedAt[4] - closedAt[4], 0.1f, 0.015f);
    // The four refused attempts do not count as accepted: the 2 are the first open and the
    // reconnect.
    EXPECT_TRUE(StepUntil([&] { return server.Accepted() == 2; }));
}

// The request fails inside Req() itself, before any frame is stepped, and the same call starts
// attempt 1. Automatic reconnecting is off here, so the connection that follows is the request's
// doing.
TEST_F(WsClientTest, OfflineRequestsFailAtOnceAndStartConnecting) {
    client->URL = server.Url();
    Answer& a = NewAnswer();
    client->Req("M.A", nullptr, Record(a));
    ASSERT_TRUE(a.error);
    EXPECT_EQ(*a.error, WsClient::ERR_OFFLINE);
    EXPECT_TRUE(a.netErr);
    EXPECT_EQ(client->ConnTry(), 1);
    EXPECT_TRUE(StepUntil([&] { return client->IsConnected(); }));
}

TEST_F(WsClientTest, BadAddressesDisableTheClient) {
    // The rows stand for no address, a scheme other than WebSocket, a missing host and a port
    // above 65535.
    for (const char* url : {"", "http://127.0.0.1/", "ws://", "ws://host:99999/"}) {
        SCOPED_TRACE(url);
        // The previous row has disabled the client, so it is enabled again before each address.
        client->SetEnabled(true);
        testsupport::LogCapture log(engine::LogLevel::Error);
        client->URL = url;
        client->Connect();
        EXPECT_FALSE(client->enabled());
        EXPECT_EQ(log.lines, (std::vector<std::string>{std::string("[WS] URL错误:") + url}));
    }
}

TEST_F(WsClientTest, TheServersKillClosesTheLink) {
    std::string reason;
    int closed = 0;
    client->OnServerKill.Add([&](const std::string& r) { reason = r; });
    client->OnClosed.Add([&] { ++closed; });
    Connect(server);
    Answer& waiting = NewAnswer();
    client->ReqNow("M.A", nullptr, Record(waiting));
    server.SendAll(R"({"T":"Kill","R":"maintenance"})");
    // By the time the close is seen, the reason must have been passed on and the open request must
    // have failed with the offline error instead of waiting for its time-out.
    ASSERT_TRUE(StepUntil([&] { return closed == 1; }));
    EXPECT_EQ(reason, "maintenance");
    EXPECT_EQ(waiting.error, WsClient::ERR_OFFLINE);
    EXPECT_TRUE(StepUntil([&] { return server.Closed() == 1; }));
}

// Over TLS, with enciphered frames both ways; frames that cannot be deciphered or read are dropped
// and the link stays.
TEST(WsClientTlsTest, EncipheredFramesOverTlsAndBadFramesDropped) {
    testsupport::RestartHeadless();
    // Holds the certificate files and is declared first, so it outlives the server that uses them.
    testsupport::TempDir folder("wsc");
    auto authority = testsupport::TestCertificateAuthority::Create(folder.Path(), "wsc");
    // These settings are shared by the whole program, so the old ones are put back after the inner
    // block has taken the server down.
    engine::WebSettings saved = engine::WebRequest::Settings();
    engine::WebRequest::Settings().caBundle = authority.caPem.string();
    {
        WsTestServer server(authority.serverPem, authority.serverKey);
        server.SetHandler([](WsTestServer::Peer& peer, const std::string& text) {
            // The peer deciphers with the same pair before it reads the ID, so a request gets its
            // answer only if it arrived enciphered.
            JObjectPtr frame = Json(AESUtil::Decrypt(text, KEY, IV));
            int id = frame->Item("ID")->AsInt();
            peer.Send(AESUtil::Encrypt(R"({"T":"Resp","ID":)" + std::to_string(id) + R"(,"P":"ok"})", KEY, IV));
        });
        WsClient* client = WsClient::Create();
        client->AutoPing = false;
        client->AutoReconnect = false;
        client->EncryptKey = KEY;
        client->EncryptIV = IV;
        client->URL = server.Url();
        client->Connect();
        // Stands in for the fixture's StepUntil(), which a plain TEST does not have. The condition
        // is asked once more after the loop, so one that came true in the last step still counts.
        auto step = [](const std::function<bool()>& done) {
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!done() && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                engine::Application::Step(0.01f);
            }
            return done();
        };
        ASSERT_TRUE(step([&] { return client->IsConnected(); }));

        struct Bad {
            std::string frame;
            std::string logged;
        };
        // The rows go through the stages of reading a frame: deciphering, parsing, being an
        // object, having a type, and then the parts a type needs, such as the ID of a response, a
        // numeric ID for a request or the P of a pong. The expected texts are prefixes; the last
        // row gives only the common start of both messages, so either one will do.
        const Bad bad[] = {
            {"not base64 !!", "[WS] 收到无法解密的数据"},
            {AESUtil::Encrypt(R"({"T":"Resp")", KEY, IV), "[WS] 收到数据格式异常：{\"T\":\"Resp\""},
            {AESUtil::Encrypt("[1,2]", KEY, IV), "[WS] 收到数据格式异常：[1,2]"},
            {AESUtil::Encrypt(R"({"ID":1})", KEY, IV), "[WS] 收到数据格式异常：{\"ID\":1}"},
            {AESUtil::Encrypt(R"({"T":"Resp","P":1})", KEY, IV), "[WS] 收到数据格式异常"},
            {AESUtil::Encrypt(R"({"T":"Req","ID":"x","A":"M.A"})", KEY, IV), "[WS] 收到数据格式异常"},
            {AESUtil::Encrypt(R"({"T":"Pong"})", KEY, IV), "[WS] 收到数据格式异常"},
            {R"({"T":"Ping","P":1})", "[WS] 收到"}, // plain text where cipher text belongs
        };
        for (const Bad& b : bad) {
            SCOPED_TRACE(b.logged);
            // A new capture for each row, so the first line in it belongs to this row's frame.
            testsupport::LogCapture log(engine::LogLevel::Error);
            server.SendAll(b.frame);
            ASSERT_TRUE(step([&] { return !log.lines.empty(); }));
            EXPECT_EQ(log.lines[0].rfind(b.logged, 0), 0u) << log.lines[0];
            Answer answer;
            bool answered = false;
            // A full round trip after each bad frame shows that the link still carries requests
            // and responses.
            client->ReqNow("M.A", Json(R"({"q":1})"), [&](const RPCResp& resp) {
                answered = true;
                answer.error = resp.Error;
                answer.ret = resp.Ret ? resp.Ret->ToString() : "none";
            });
            ASSERT_TRUE(step([&] { return answered; }));
            EXPECT_FALSE(answer.error);
            EXPECT_EQ(answer.ret, "ok");
        }
        // Everything on the wire was cipher text.
        for (const std::string& text : server.Received()) EXPECT_EQ(text.find("M.A"), std::string::npos);
    }
    engine::WebRequest::Settings() = saved;
    engine::Application::Shutdown();
    engine::MainThreadQueue::Clear();
}

} // namespace
