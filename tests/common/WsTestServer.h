// A local WebSocket server for network tests and benchmarks: listens on 127.0.0.1 (a free port), plain
// or over TLS with a certificate the caller made, on a thread of its own until it is destroyed.
//
//   testsupport::WsTestServer server;
//   server.SetHandler([](testsupport::WsTestServer::Peer& peer, const std::string& text) { peer.Send(text); });
//   engine::WebSocket socket(server.Url());
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class WsTestServer {
public:
    // One connected client. Safe from any thread.
    class Peer {
    public:
        virtual ~Peer() = default;
        // Sends a text frame.
        virtual void Send(std::string text) = 0;
        // Closes the connection at once, without a closing handshake.
        virtual void Drop() = 0;
    };
    // Runs on the server's thread for every text frame a client sends.
    using Handler = std::function<void(Peer& peer, const std::string& text)>;

    // A plain ws:// server.
    WsTestServer();
    // A wss:// server showing this certificate (PEM) and key.
    WsTestServer(const std::filesystem::path& certificatePem, const std::filesystem::path& keyPem);
    // Drops every client and waits for the server's thread.
    ~WsTestServer();
    WsTestServer(const WsTestServer&) = delete;
    WsTestServer& operator=(const WsTestServer&) = delete;

    void SetHandler(Handler handler);
    // The next `count` connections are closed before their handshake.
    void RefuseNext(int count);
    // Sends a text frame to every client, or drops every client.
    void SendAll(const std::string& text);
    void DropAll();

    // Every frame received so far from any client, in order.
    std::vector<std::string> Received();
    // Clients whose handshake completed so far; clients that closed (or were dropped) so far.
    int Accepted();
    int Closed();

    // "ws://127.0.0.1:PORT" ("wss://" with TLS) followed by the path.
    std::string Url(const std::string& path = "/") const;
    int Port() const { return port_; }

    struct Impl;

private:
    void Start(bool secure);

    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

} // namespace testsupport
