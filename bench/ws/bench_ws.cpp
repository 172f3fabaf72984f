// Round trips per second of small requests on one WebSocket to a local server: through WsClient
// (request frame, response matched by id, callback on the main thread) and through a plain
// Boost.Beast client that writes a frame and blocks reading the answer, in the same run. The server
// answers every request frame with a response carrying its id. The client's side is driven as the
// frame drives it: drain the main-thread queue, run the client's tick, until the callback has run.
#include <benchmark/benchmark.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

#include "common/WsTestServer.h"
#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "services/rpc/WsClient.h"

namespace {

namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;
using VornPlugin::RPC::RPCResp;
using VornPlugin::RPC::WsClient;
namespace J = VornPlugin::Data::Json;

const char* kRequest = R"({"T":"Req","ID":%d,"A":"Bench.Echo","P":{"n":42,"s":"hello"}})";

// The server: {"T":"Resp","ID":<the request's id>,"P":{"ok":1}}.
testsupport::WsTestServer& Server() {
    static testsupport::WsTestServer server;
    static const bool handler = [] {
        server.SetHandler([](testsupport::WsTestServer::Peer& peer, const std::string& text) {
            std::size_t at = text.find("\"ID\":");
            if (at == std::string::npos) return;
            std::size_t end = text.find_first_not_of("0123456789", at + 5);
            peer.Send(R"({"T":"Resp","ID":)" + text.substr(at + 5, end - at - 5) + R"(,"P":{"ok":1}})");
        });
        return true;
    }();
    (void)handler;
    return server;
}

void BM_WsClient(benchmark::State& state) {
    engine::ApplicationOptions options;
    options.headless = true;
    engine::Application::Init(options);
    WsClient* client = WsClient::Create();
    client->AutoPing = false;
    client->AutoReconnect = false;
    client->URL = Server().Url();
    client->Connect();
    auto pump = [client] {
        engine::MainThreadQueue::Drain();
        client->Update();
    };
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!client->IsConnected() && std::chrono::steady_clock::now() < until) pump();
    if (!client->IsConnected()) {
        state.SkipWithError("no connection");
        engine::Application::Shutdown();
        return;
    }
    J::JObjectPtr param = J::JObject::Parse(R"({"n":42,"s":"hello"})");
    for (auto _ : state) {
        bool answered = false;
        client->ReqNow("Bench.Echo", param, [&answered](const RPCResp& resp) { answered = resp.Success(); });
        while (!answered) pump();
    }
    state.counters["round_trips"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    client->Close();
    engine::Application::Shutdown();
    engine::MainThreadQueue::Clear();
}

void BM_BeastClient(benchmark::State& state) {
    boost::asio::io_context io;
    tcp::resolver resolver(io);
    websocket::stream<tcp::socket> ws(io);
    std::string port = std::to_string(Server().Port());
    boost::asio::connect(ws.next_layer(), resolver.resolve("127.0.0.1", port));
    ws.handshake("127.0.0.1:" + port, "/");
    ws.text(true);
    boost::beast::flat_buffer buffer;
    char frame[160];
    int id = 0;
    for (auto _ : state) {
        int n = std::snprintf(frame, sizeof frame, kRequest, ++id);
        ws.write(boost::asio::buffer(frame, static_cast<std::size_t>(n)));
        ws.read(buffer);
        benchmark::DoNotOptimize(buffer.data().data());
        buffer.consume(buffer.size());
    }
    state.counters["round_trips"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    boost::beast::error_code ignored;
    ws.close(websocket::close_code::normal, ignored);
}

BENCHMARK(BM_WsClient)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_BeastClient)->UseRealTime()->MinTime(1.0);

// Keeps each run's round trips per second to print the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            auto counter = run.counters.find("round_trips");
            if (counter != run.counters.end()) rates[run.benchmark_name()] = counter->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> rates;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ours = 0, peer = 0;
    for (const auto& [name, rate] : reporter.rates) {
        if (name.rfind("BM_WsClient", 0) == 0) ours = rate;
        if (name.rfind("BM_BeastClient", 0) == 0) peer = rate;
    }
    if (ours > 0 && peer > 0) {
        std::printf("WsClient %.0f round trips/s, plain Beast client %.0f round trips/s: ratio %.2f\n", ours, peer,
                    ours / peer);
    }
    benchmark::Shutdown();
    return 0;
}
