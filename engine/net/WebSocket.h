// WebSocket: one client connection (ws:// or wss://) carrying text frames. The connection runs on a
// thread of its own; its opened, message and closed events are posted into MainThreadQueue, so their
// handlers run on the main thread when the frame drains the queue. wss:// always verifies the peer's
// certificate and name against the CA bundle of WebRequest's settings (the system's when empty);
// plain ws:// goes only to this machine unless the settings allow more.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct WebSocketSettings {
    // Seconds for name lookup, connecting and the TLS and WebSocket handshakes together, and for the
    // closing handshake; the connection fails (or is dropped) past it.
    double connectTimeout = 10.0;
    // Allows ws:// to hosts other than 127.0.0.1, ::1 and localhost.
    bool allowPlainRemote = false;
};

// The parts of a ws:// or wss:// address.
struct WebSocketUrl {
    bool secure = false;
    std::string host;   // without the brackets of an IPv6 literal
    std::string port;   // given or the scheme's default
    std::string target; // path and query, at least "/"

    // The parts of a well-formed absolute ws:// or wss:// address (scheme in any letter case), or
    // nothing.
    static std::optional<WebSocketUrl> Parse(const std::string& url);
};

class WebSocket {
public:
    using OpenHandler = std::function<void()>;
    using MessageHandler = std::function<void(const std::string& text)>;
    // reason: empty after a clean close, else what failed.
    using CloseHandler = std::function<void(const std::string& reason)>;

    explicit WebSocket(std::string url);
    // Drops the connection at once (no closing handshake) and waits for its thread.
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Handlers for the events still to come; run on the main thread.
    void SetHandlers(OpenHandler onOpen, MessageHandler onMessage, CloseHandler onClose);
    // No event reaches a handler after this, queued ones included.
    void ClearHandlers();

    // Starts connecting; once per socket. A refused address ends in the closed event.
    void Open();
    // Queues a text frame; frames queued before the connection opens go out once it has.
    void Send(std::string text);
    // Starts the closing handshake (or ends a connection still being made); the closed event follows.
    void Close();

    // The opened event has run and neither Close nor the closed event has since (main thread).
    bool IsOpen() const;
    // The socket's thread has ended: nothing more will happen on it.
    bool IsFinished() const;
    const std::string& url() const { return url_; }

    static WebSocketSettings& Settings();

    struct Impl;
    struct Events;

private:
    std::string url_;
    std::shared_ptr<Events> events_;
    std::vector<std::string> beforeOpen_; // frames sent before Open
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
