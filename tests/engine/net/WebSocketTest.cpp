/*
 * Drives a WebSocket against in-process servers and checks which events come out, in what order
 * and with what reason. Socket events reach the test through MainThreadQueue, so nothing is heard
 * until the test drains it. Each socket test registers handlers that record into a Heard, opens
 * the socket, then alternates actions with DrainUntil before checking the record. The fixture
 * swaps process-wide settings for its own and restores them afterwards. The URL parser is tested
 * separately, without the fixture or a connection.
 */
#include "engine/net/WebSocket.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/net/WebRequest.h"

#include "common/TestSupport.h"
#include "common/TlsTestServer.h"
#include "common/WsTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

using engine::MainThreadQueue;
using engine::WebSocket;
using engine::WebSocketUrl;
using testsupport::TestCertificateAuthority;
using testsupport::WsTestServer;

namespace {

// What the main thread heard from one socket.
struct Heard {
    int opened = 0;
    std::vector<std::string> messages;
    std::optional<std::string> closed; // the reason, once closed
    // Sampled inside the open handler, because checking after the drain would not show whether
    // IsOpen() was already true when the event ran.
    bool openWhenOpened = false;
};

// The handlers keep references to both arguments, so neither may go away while an event can still
// be delivered.
void Listen(WebSocket& socket, Heard& heard) {
    socket.SetHandlers(
        [&] {
            ++heard.opened;
            heard.openWhenOpened = socket.IsOpen();
        },
        [&](const std::string& text) { heard.messages.push_back(text); },
        [&](const std::string& reason) { heard.closed = reason; });
}

// Drains the main-thread queue until the condition holds or five seconds pass.
bool DrainUntil(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tested before any draining, so one that already holds returns true without
    // running queued events. The clock is read only after the condition fails.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        MainThreadQueue::Drain();
    }
    return true;
}

class WebSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::WebRequest::Settings();
        savedSocket_ = WebSocket::Settings();
        // Kept well below DrainUntil's five seconds, so that a stalled handshake is reported as a
        // closed event before the test gives up waiting.
        WebSocket::Settings().connectTimeout = 1.0; // a peer that never answers the handshake
        authority = TestCertificateAuthority::Create(folder.Path(), "ws");
        stranger = TestCertificateAuthority::Create(folder.Path(), "stranger");
        // Only this authority goes into the bundle; certificates issued by stranger must therefore
        // fail verification.
        engine::WebRequest::Settings().caBundle = authority.caPem.string();
    }
    void TearDown() override {
        engine::WebRequest::Settings() = saved_;
        WebSocket::Settings() = savedSocket_;
        // Events still queued would otherwise run in a later test, through handlers whose captured
        // locals are gone.
        MainThreadQueue::Clear();
    }

    testsupport::TempDir folder{"ws"};
    TestCertificateAuthority authority;
    TestCertificateAuthority stranger;

private:
    engine::WebSettings saved_;
    engine::WebSocketSettings savedSocket_;
};

TEST_F(WebSocketTest, TextFramesBothWaysThenACleanCloseOverPlainAndTls) {
    for (bool secure : {false, true}) {
        SCOPED_TRACE(secure ? "wss" : "ws");
        // Optional because the TLS and plain servers use different constructors, and emplace
        // builds the chosen one in place.
        std::optional<WsTestServer> server;
        if (secure) {
            server.emplace(authority.serverPem, authority.serverKey);
        } else {
            server.emplace();
        }
        server->SetHandler([](WsTestServer::Peer& peer, const std::string& text) { peer.Send("echo " + text); });
        WebSocket socket(server->Url("/rpc?x=1"));
        Heard heard;
        Listen(socket, heard);
        socket.Send("early"); // queued until the connection opens
        socket.Open();
        ASSERT_TRUE(DrainUntil([&] { return heard.opened == 1; }));
        EXPECT_TRUE(heard.openWhenOpened);
        socket.Send("second");
        ASSERT_TRUE(DrainUntil([&] { return heard.messages.size() == 2; }));
        // The order matters: the text queued before Open() must go out ahead of the one sent once
        // open.
        EXPECT_EQ(heard.messages, (std::vector<std::string>{"echo early", "echo second"}));

        socket.Close();
        // IsOpen() must turn false as soon as Close() returns, before the closed event has been
        // drained.
        EXPECT_FALSE(socket.IsOpen());
        ASSERT_TRUE(DrainUntil([&] { return heard.closed.has_value(); }));
        // An empty reason marks a clean close; the failure tests expect text here.
        EXPECT_EQ(*heard.closed, "");
        EXPECT_TRUE(DrainUntil([&] { return socket.IsFinished() && server->Closed() == 1; }));
    }
}

TEST_F(WebSocketTest, RefusedConnectionsEndInTheClosedEventWithoutOpening) {
    WsTestServer plain;
    WsTestServer untrusted(stranger.serverPem, stranger.serverKey);
    WsTestServer tls(authority.serverPem, authority.serverKey);
    // The scheme is swapped on purpose here and on the next line, so that client and server
    // disagree about TLS.
    std::string tlsAsPlain = "ws://127.0.0.1:" + std::to_string(tls.Port()) + "/";
    std::string plainAsTls = "wss://127.0.0.1:" + std::to_string(plain.Port()) + "/";
    struct Case {
        std::string url;
        std::string reasonHas;
    };
    const Case cases[] = {
        {untrusted.Url(), "TLS handshake"},  // certificate from an authority nobody trusts
        {plainAsTls, "TLS handshake"},       // no TLS on the other side
        {tlsAsPlain, "WebSocket handshake"}, // TLS on the other side
        {"wss://localhost:" + std::to_string(tls.Port()) + "/", "TLS handshake"}, // certificate names 127.0.0.1 only
        {"ws://127.0.0.1:1/", "connect"},                                         // nobody listens
        {"ws://example.com/", "only to this machine"},                            // plain to another host
        {"http://127.0.0.1/", "not a ws"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        testsupport::LogCapture log(engine::LogLevel::Error);
        WebSocket socket(c.url);
        Heard heard;
        Listen(socket, heard);
        socket.Open();
        ASSERT_TRUE(DrainUntil([&] { return heard.closed.has_value(); }));
        EXPECT_EQ(heard.opened, 0);
        // Matches a fragment of the reason, which ties each failure to the stage that refused it
        // without fixing the full wording.
        EXPECT_NE(heard.closed->find(c.reasonHas), std::string::npos) << *heard.closed;
        EXPECT_FALSE(socket.IsOpen());
    }
    // Checked after all the cases, so a connection accepted late in any of them still counts.
    EXPECT_EQ(untrusted.Accepted() + plain.Accepted() + tls.Accepted(), 0);
}

TEST_F(WebSocketTest, APeerThatDropsTheLinkEndsItWithAReason) {
    WsTestServer server;
    WebSocket socket(server.Url());
    Heard heard;
    Listen(socket, heard);
    socket.Open();
    ASSERT_TRUE(DrainUntil([&] { return heard.opened == 1; }));
    server.DropAll();
    ASSERT_TRUE(DrainUntil([&] { return heard.closed.has_value(); }));
    EXPECT_FALSE(heard.closed->empty());
    EXPECT_FALSE(socket.IsOpen());
}

TEST_F(WebSocketTest, NoEventReachesClearedHandlers) {
    WsTestServer server;
    server.SetHandler([](WsTestServer::Peer& peer, const std::string& text) { peer.Send(text); });
    // Declared outside the block so that it outlives the socket and can be inspected after the
    // final drain.
    Heard heard;
    {
        WebSocket socket(server.Url());
        Listen(socket, heard);
        socket.Open();
        ASSERT_TRUE(DrainUntil([&] { return heard.opened == 1; }));
        socket.Send("x");
        // Not draining: the echo waits in the queue.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Polls the server directly, since DrainUntil would deliver the echo while the handlers
        // are still set.
        while (server.Received().empty() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Receipt by the server does not mean the echo is back yet; this pause gives it time to
        // reach the queue.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        socket.ClearHandlers();
    } // destroyed without a close: dropped at once
    // Runs whatever was queued before the handlers were cleared; none of it may show up in heard.
    MainThreadQueue::Drain();
    EXPECT_TRUE(heard.messages.empty());
    EXPECT_FALSE(heard.closed.has_value());
    EXPECT_TRUE(DrainUntil([&] { return server.Closed() == 1; }));
}

TEST(WebSocketUrlTest, ParsesWellFormedAddressesOnly) {
    struct Case {
        std::string url;
        bool secure;
        std::string host, port, target;
    };
    const Case good[] = {
        {"ws://127.0.0.1:8080/rpc?a=b", false, "127.0.0.1", "8080", "/rpc?a=b"},
        {"WSS://Example.com", true, "Example.com", "443", "/"},
        {"ws://host?q", false, "host", "80", "/?q"},
        {"wss://[::1]:9/x", true, "::1", "9", "/x"},
    };
    for (const Case& c : good) {
        SCOPED_TRACE(c.url);
        std::optional<WebSocketUrl> parts = WebSocketUrl::Parse(c.url);
        ASSERT_TRUE(parts.has_value());
        EXPECT_EQ(parts->secure, c.secure);
        EXPECT_EQ(parts->host, c.host);
        EXPECT_EQ(parts->port, c.port);
        EXPECT_EQ(parts->target, c.target);
    }
    // Covers empty hosts and ports, ports outside 1 to 65535 (0 and 70000), user info, fragments,
    // malformed brackets and a foreign scheme.
    for (const char* bad :
         {"ws://", "ws://:80/", "ws://host:/", "ws://host:70000/", "ws://host:0/", "ws://us er@host/",
          "ws://user@host/", "ws://host/#frag", "wss://[::1/", "wss://[nohost]/", "https://host/", ""}) {
        EXPECT_FALSE(WebSocketUrl::Parse(bad).has_value()) << bad;
    }
}

} // namespace
