/*
 * Exercises web requests end to end against local servers: form encoding, replies, refusals,
 * timeouts, aborting, progress and completion events. Requests are driven either by WaitDone,
 * which blocks until the request ends or the time runs out, or by the frame's poll, which is also
 * what delivers completion events. Settings and the count of open requests are shared by all
 * requests, so the fixture saves and restores the settings, and several tests check that the count
 * falls back to zero.
 */
#include "engine/net/WebRequest.h"

#include "common/TestSupport.h"
#include "common/TlsTestServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using engine::WebRequest;
using engine::WWWForm;
using testsupport::TlsTestServer;

namespace {

const std::string BOM = "\xEF\xBB\xBF";

// A socket on 127.0.0.1 that listens but never accepts: connections complete in the kernel and
// then hear nothing, not even a TLS handshake.
class SilentPort {
public:
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroing the address leaves the port at 0, which asks the kernel for any free port, so
        // parallel runs do not collide.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof addr;
        // The calls depend on each other and run left to right, stopping at the first failure.
        // getsockname comes last because the port is known only after bind; it overwrites addr
        // with the real one.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), size) != 0 || ::listen(fd_, 4) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
            throw std::runtime_error("cannot listen on 127.0.0.1");
        }
        port_ = ntohs(addr.sin_port);
    }
    ~SilentPort() { ::close(fd_); }
    // The destructor closes the descriptor, so a copy would close it twice.
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;

    // The https scheme makes the client start a handshake that nothing will answer.
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Every test talks to a fresh local TLS server trusted through its generated authority, with the
// settings put back afterwards.
class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the changes below, since TearDown writes this copy back.
        saved_ = WebRequest::Settings();
        WebRequest::Settings().caBundle = server.CaPem().string();
        WebRequest::Settings().connectTimeout = 2.0;
        WebRequest::Settings().responseTimeout = 5.0;
        // The body starts with a byte-order mark, so tests using this address also show that
        // text() drops it.
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(BOM + "hello", "text/plain");
        });
    }
    void TearDown() override {
        WebRequest::Settings() = saved_;
        WebRequest::PollAll(); // no event left over for the next test
    }

    // The request once finished (failing the test when it never does).
    static std::shared_ptr<WebRequest> Finished(std::shared_ptr<WebRequest> request) {
        // A fatal ASSERT works only in functions returning void, so this records the failure and
        // still returns the request, which may then be unfinished.
        EXPECT_TRUE(request->WaitDone(10.0)) << request->url();
        return request;
    }

    // As a fixture member it is built before SetUp and destroyed after TearDown, once for each
    // test.
    TlsTestServer server;

private:
    engine::WebSettings saved_;
};

TEST(WWWForm, EncodesEveryByteOutsideTheUnreservedSet) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> fields;
        std::string encoded;
    };
    // Encoding goes byte by byte: the three UTF-8 bytes E4 B8 AD become %E4%B8%AD. A space becomes
    // %20 and not "+", and a real "+" becomes %2B, so the two cannot be confused. An empty value
    // keeps its "=", and no fields give an empty string.
    const Case cases[] = {
        {{}, ""},
        {{{"a", "1"}, {"b", "x y"}}, "a=1&b=x%20y"},
        {{{"k", "a&b=c+d"}}, "k=a%26b%3Dc%2Bd"},
        {{{"name", "\xE4\xB8\xAD"}, {"empty", ""}}, "name=%E4%B8%AD&empty="},
        {{{"safe", "AZaz09-._~"}, {"slash", "/?#%"}}, "safe=AZaz09-._~&slash=%2F%3F%23%25"},
    };
    for (const Case& c : cases) {
        WWWForm form;
        for (const auto& [name, value] : c.fields) form.AddField(name, value);
        EXPECT_EQ(form.Encoded(), c.encoded);
    }
}

TEST_F(WebRequestTest, GetGivesTextWithoutByteOrderMarkAndBytesAsSent) {
    // The length is given because the first byte is zero and would otherwise end the string at
    // once: 4 raw bytes, a space and "zero" make 9.
    const std::string binary("\x00\x01\xFF\xFE zero", 9);
    server.Get("/bytes", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(binary, "application/octet-stream");
    });

    auto hello = Finished(WebRequest::Get(server.Url("/hello")));
    EXPECT_EQ(hello->error(), "");
    EXPECT_EQ(hello->responseCode(), 200);
    EXPECT_EQ(hello->text(), "hello");
    EXPECT_EQ(hello->bytes(), BOM + "hello");
    EXPECT_EQ(hello->progress(), 1.0f);

    auto bytes = Finished(WebRequest::Get(server.Url("/bytes")));
    EXPECT_EQ(bytes->error(), "");
    EXPECT_EQ(bytes->bytes(), binary);
    // Finished requests must leave the open count even while the test still holds them.
    EXPECT_EQ(WebRequest::OpenCount(), 0);
}

TEST_F(WebRequestTest, FormPostSendsEncodedFieldsTheServerReadsBack) {
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        std::string out = req.get_header_value("Content-Type") + "\n";
        // httplib has already decoded the fields here, so the echo shows what a server
        // understands, not the raw body. It keeps parameters sorted by name, and the fields below
        // are added in that same order.
        for (const auto& [name, value] : req.params) out += name + "=" + value + "\n";
        res.set_content(out, "text/plain");
    });
    WWWForm form;
    form.AddField("name", "Ann Lee");
    form.AddField("note", "a&b=c+d");
    form.AddField("word", "\xE4\xB8\xAD");

    auto post = Finished(WebRequest::Post(server.Url("/echo"), form));
    EXPECT_EQ(post->error(), "");
    EXPECT_EQ(post->text(), "application/x-www-form-urlencoded\n"
                            "name=Ann Lee\n"
                            "note=a&b=c+d\n"
                            "word=\xE4\xB8\xAD\n");
}

// How each kind of address and server ends: the error text (empty on success) and the reply text;
// refused addresses settle at once, before any connection.
TEST_F(WebRequestTest, OutcomesOfAddressesAndServers) {
    TlsTestServer untrusted(TlsTestServer::Mode::UntrustedTls);
    TlsTestServer plain(TlsTestServer::Mode::PlainHttp);
    // Atomic because the handler runs on a server thread while the test reads the count.
    std::atomic<int> plainHits{0};
    plain.Get("/hello", [&](const httplib::Request&, httplib::Response& res) {
        ++plainHits;
        res.set_content("plain hello", "text/plain");
    });
    untrusted.Get("/hello",
                  [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("broken", "text/plain");
    });
    server.Get("/to-http",
               [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(plain.Url("/hello")); });
    server.Get("/to-https",
               [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.Url("/hello")); });
    server.NeverAnswer("/hang");
    testsupport::TempDir dir("web");
    testsupport::WriteFile(dir / "local.txt", BOM + "from disk");
    SilentPort silent;
    // Both short, the connection's the shorter, so each case shows which one fired.
    WebRequest::Settings().connectTimeout = 0.5;
    // This value appears in the expected error of the "server never answers" case: 1.0 s is
    // reported as 1000 ms.
    WebRequest::Settings().responseTimeout = 1.0;

    struct Case {
        const char* name;
        // A function, so that each case can build its address from the ports the servers were
        // given at run time.
        std::function<std::string()> url;
        bool allowLocalHttp;
        std::string error; // what the error starts with; empty: success
        std::string text;
        long code;
    };
    const std::string fileUrl = "file://" + (dir / "local.txt").string();
    const std::string missingUrl = "file://" + (dir / "missing.txt").string();
    // The code is that of the last HTTP reply received, or 0 if there was none. The redirect to
    // http therefore ends with 302: the first reply arrived, and following it was then refused.
    // Local http is allowed in that case, so the refusal comes from the redirect itself and not
    // from the setting.
    const Case cases[] = {
        {"https", [&] { return server.Url("/hello"); }, false, "", "hello", 200},
        {"not found", [&] { return server.Url("/nothing"); }, false, "HTTP 404", "no handler for GET /nothing", 404},
        {"server error", [&] { return server.Url("/fail"); }, false, "HTTP 500", "broken", 500},
        {"untrusted certificate", [&] { return untrusted.Url("/hello"); }, false, "SSL certificate problem", "", 0},
        {"certificate for another name",
         [&] { return "https://localhost:" + std::to_string(server.Port()) + "/hello"; }, false,
         "SSL: no alternative certificate subject name", "", 0},
        {"redirect to https", [&] { return server.Url("/to-https"); }, false, "", "hello", 200},
        {"redirect to http", [&] { return server.Url("/to-http"); }, true, "Protocol \"http\"", "", 302},
        {"local http allowed", [&] { return plain.Url("/hello"); }, true, "", "plain hello", 200},
        {"local http not allowed", [&] { return plain.Url("/hello"); }, false, "Refused: plain http to 127.0.0.1", "",
         0},
        {"http to another host", [] { return std::string("http://example.com/"); }, true,
         "Refused: plain http is allowed only to 127.0.0.1", "", 0},
        {"http to localhost by name", [&] { return "http://localhost:" + std::to_string(plain.Port()) + "/hello"; },
         true, "Refused: plain http is allowed only to 127.0.0.1", "", 0},
        {"other scheme", [] { return std::string("ftp://127.0.0.1/file"); }, true, "Refused: unsupported", "", 0},
        {"no scheme", [] { return std::string("127.0.0.1/hello"); }, true, "Refused: not a valid address", "", 0},
        {"file", [&] { return fileUrl; }, false, "", "from disk", 0},
        {"missing file", [&] { return missingUrl; }, false, "File not found: " + (dir / "missing.txt").string(), "", 0},
        {"server never answers", [&] { return server.Url("/hang"); }, false, "Timed out: nothing received for 1000 ms",
         "", 0},
        {"handshake never answered", [&] { return silent.Url(); }, false, "SSL connection timeout", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebRequest::Settings().allowLocalHttp = c.allowLocalHttp;
        // The counter runs on across all cases, so each one compares against its own starting
        // value.
        const int hitsBefore = plainHits;
        auto request = WebRequest::Get(c.url());
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        const bool refused = c.error.rfind("Refused", 0) == 0;
        if (refused || c.url().rfind("file:", 0) == 0) {
            // Settled on the spot: nothing was handed to the network.
            EXPECT_TRUE(request->isDone());
            EXPECT_EQ(WebRequest::OpenCount(), 0);
        }
        ASSERT_TRUE(request->WaitDone(10.0));
        if (c.error.empty()) {
            EXPECT_EQ(request->error(), "");
        } else {
            EXPECT_EQ(request->error().rfind(c.error, 0), 0u) << request->error();
        }
        EXPECT_EQ(request->text(), c.text);
        EXPECT_EQ(request->responseCode(), c.code);
        // Progress ends at 1.0 for failed and refused requests too, so it says nothing about
        // success; only the error does.
        EXPECT_EQ(request->progress(), 1.0f);
        if (c.text != "plain hello") {
            EXPECT_EQ(plainHits, hitsBefore); // refused addresses and redirects never reach the plain server
        }
    }
    EXPECT_EQ(WebRequest::OpenCount(), 0);
}

TEST_F(WebRequestTest, AbortEndsAtOnceWithoutCompletionEvent) {
    server.NeverAnswer("/hang");
    auto request = WebRequest::Get(server.Url("/hang"));
    int completions = 0;
    request->OnCompleted([&](WebRequest&) { ++completions; });
    // The 0.2 s wait is far below the 5 s response timeout from SetUp, so the request is still
    // open here and has not failed by itself.
    EXPECT_FALSE(request->WaitDone(0.2));
    EXPECT_EQ(WebRequest::OpenCount(), 1);

    request->Abort();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "Aborted");
    EXPECT_EQ(WebRequest::OpenCount(), 0);
    // Events are delivered by polling, so without this call the check below would pass even if
    // Abort had queued one.
    WebRequest::PollAll();
    EXPECT_EQ(completions, 0);
}

TEST_F(WebRequestTest, ProgressClimbsWhileTheBodyArrives) {
    const std::size_t half = 4000;
    std::atomic<bool> release{false};
    server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        // The total size is announced up front as 8000 bytes, which gives the client something to
        // measure progress against. The provider is called once per half: offset 0 sends 4000 'a',
        // offset 4000 sends 4000 'b'.
        res.set_content_provider(2 * half, "application/octet-stream",
                                 [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset > 0) {
                                         // Holds back the second half until the test has seen
                                         // partial progress. The limit of 500 sleeps of 10 ms,
                                         // about 5 s, lets the handler end even if it is not
                                         // released.
                                         for (int i = 0; i < 500 && !release; ++i) {
                                             std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                         }
                                     }
                                     const std::string chunk(half, offset == 0 ? 'a' : 'b');
                                     sink.write(chunk.data(), chunk.size());
                                     return true;
                                 });
    });

    auto request = WebRequest::Get(server.Url("/slow"));
    EXPECT_EQ(request->progress(), 0.0f);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Short waits let the transfer move on while progress is checked between them; the deadline
    // keeps a stalled server from looping forever.
    while (request->progress() == 0.0f && std::chrono::steady_clock::now() < deadline) {
        request->WaitDone(0.01);
    }
    EXPECT_GT(request->progress(), 0.0f);
    // The second half is still held back, so progress cannot have reached 1.0 and the request
    // cannot be done.
    EXPECT_LT(request->progress(), 1.0f);
    EXPECT_FALSE(request->isDone());
    // Must come before the wait below, or the second half would arrive only after the handler has
    // used up its sleeps.
    release = true;

    Finished(request);
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->bytes().size(), 2 * half);
    EXPECT_EQ(request->progress(), 1.0f);
}

// Completion events run from the frame's poll, once, and never from inside WaitDone; one set after
// the request finished still runs at the next poll.
TEST_F(WebRequestTest, CompletionRunsOnceFromTheFramePoll) {
    testsupport::RestartHeadless();
    std::vector<std::string> events;
    auto request = WebRequest::Get(server.Url("/hello"));
    request->OnCompleted([&](WebRequest& done) { events.push_back("https " + done.text()); });
    // WaitDone is left out on purpose of this loop, so stepping the application is all that drives
    // the request. With 1000 frames and 2 ms of sleep each, it gives up after roughly 2 s or a
    // little more.
    for (int frame = 0; frame < 1000 && events.empty(); ++frame) {
        engine::Application::Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(events, std::vector<std::string>{"https hello"});

    auto missing = WebRequest::Get("file:///no/such/folder/file.txt");
    // A zero wait succeeds because file addresses are settled inside Get, so the callback below is
    // attached to a request that has already ended.
    ASSERT_TRUE(missing->WaitDone(0));
    missing->OnCompleted([&](WebRequest& done) { events.push_back("file " + done.error()); });
    // Attaching the callback late must not run it on the spot; the event waits for the poll.
    EXPECT_EQ(events.size(), 1u);
    WebRequest::PollAll();
    // The second poll shows that the event is not delivered again.
    WebRequest::PollAll();
    EXPECT_EQ(events, (std::vector<std::string>{"https hello", "file File not found: /no/such/folder/file.txt"}));
    engine::Application::Shutdown();
}

} // namespace
