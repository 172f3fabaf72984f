// WebSocket over Boost.Beast. Each socket owns an io_context run by one thread of its own, so every
// member of a Link is touched on that thread only; the main thread reaches it by posting work to the
// io_context, and hears from it through MainThreadQueue.
#include "engine/net/WebSocket.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/net/WebRequest.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <deque>
#include <exception>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace engine {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

// What the main thread knows of a socket; touched on the main thread only.
struct WebSocket::Events {
    OpenHandler onOpen;
    MessageHandler onMessage;
    CloseHandler onClose;
    // Set when the queued opened event runs on the main thread, so it trails the link's own open_
    // flag, which lives on the socket's thread.
    bool open = false;
    bool closing = false; // Close was called
    // Set by the first closed event to run; events queued behind it then return early, so onClose
    // runs at most once.
    bool ended = false;
};

namespace {

using EventsPtr = std::shared_ptr<WebSocket::Events>;

// The lambda holds a shared_ptr copy, so the event can still run after its WebSocket is gone.
void PostOpened(const EventsPtr& events) {
    MainThreadQueue::Post([events] {
        if (events->ended) return;
        events->open = true;
        // Calling a copy lets the handler replace or clear the stored handlers without destroying
        // the function that is running.
        if (auto handler = events->onOpen) handler();
    });
}

void PostMessage(const EventsPtr& events, std::string text) {
    MainThreadQueue::Post([events, text = std::move(text)] {
        if (events->ended) return;
        if (auto handler = events->onMessage) handler(text);
    });
}

void PostClosed(const EventsPtr& events, std::string reason) {
    MainThreadQueue::Post([events, reason = std::move(reason)] {
        if (events->ended) return;
        // The flags change before the handler runs, so code in onClose already sees IsOpen() as
        // false.
        events->ended = true;
        events->open = false;
        if (auto handler = events->onClose) handler(reason);
    });
}

bool IsLoopback(const std::string& host) {
    if (host == "localhost") return true;
    boost::system::error_code ec;
    asio::ip::address address = asio::ip::make_address(host, ec);
    return !ec && address.is_loopback();
}

bool IsHostChar(char c) {
    // The cast matters because std::isalnum is undefined for negative values, which a plain char
    // above 0x7f can hold.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == '~' || c == '%';
}

// The interface the socket uses of a Link, whatever its stream. Called on the socket's thread only.
class Connection {
public:
    virtual ~Connection() = default;
    virtual void Start() = 0;
    virtual void Send(std::string text) = 0;
    virtual void Close() = 0;
    // Ends everything at once: pending operations fail and the closed event follows.
    virtual void Abort() = 0;
};

// Start sets off a chain in which each completion handler begins the next step: lookup, connect,
// TLS handshake when Secure, WebSocket handshake, then a read loop beside the writes. The handlers
// capture a raw this, so the Link must outlive the running of its io_context; ~Impl sees to that
// by joining the thread before the members go.
template <bool Secure>
class Link final : public Connection {
    using Lowest = beast::tcp_stream;
    using Stream = std::conditional_t<Secure, websocket::stream<beast::ssl_stream<Lowest>>, websocket::stream<Lowest>>;

public:
    // The timeout is in seconds and is raised to at least one millisecond: 2.5 gives 2500 ms, and
    // 0 or a negative value gives 1 ms. For a Secure link tls must not be null, and the context
    // must outlive the stream.
    Link(asio::io_context& io, asio::ssl::context* tls, WebSocketUrl url, EventsPtr events, double timeout)
        : resolver_(io), url_(std::move(url)), events_(std::move(events)),
          timeout_(std::chrono::milliseconds(static_cast<long long>(std::max(0.001, timeout) * 1000.0))) {
        if constexpr (Secure) {
            stream_.emplace(io, *tls);
        } else {
            (void)tls;
            stream_.emplace(io);
        }
    }

    void Start() override {
        resolver_.async_resolve(url_.host, url_.port,
                                [this](const beast::error_code& ec, const tcp::resolver::results_type& results) {
                                    // aborted_ is tested besides ec because a lookup that had
                                    // already succeeded when Abort ran still delivers its success
                                    // here.
                                    if (ec || aborted_) return Fail("name lookup", ec);
                                    Connect(results);
                                });
    }

    // Before the link opens the text just waits in queue_, since WriteNext does nothing until
    // open_ is set. Texts that arrive after Close are dropped.
    void Send(std::string text) override {
        if (closeRequested_ || ended_) return;
        queue_.push_back(std::move(text));
        WriteNext();
    }

    void Close() override {
        closeRequested_ = true;
        // Before the handshake is done there is no WebSocket session to close politely, so the
        // attempt is cut off and ends through Fail.
        if (!open_) return Abort();
        // With a write in flight, its completion handler starts the close once queue_ is empty, so
        // texts accepted before Close go out ahead of the close frame.
        if (!writing_) StartClose();
    }

    // Posts no event itself: the cancelled operation's handler runs later with an error and
    // reaches Fail or End. aborted_ tells those handlers that the stop was deliberate.
    void Abort() override {
        aborted_ = true;
        resolver_.cancel();
        Lowest& lowest = beast::get_lowest_layer(*stream_);
        lowest.cancel();
        beast::error_code ignored;
        lowest.socket().close(ignored);
    }

private:
    void Connect(const tcp::resolver::results_type& results) {
        Lowest& lowest = beast::get_lowest_layer(*stream_);
        // One deadline covers both the connect and, for a Secure link, the TLS handshake; it is
        // lifted only in Handshake.
        lowest.expires_after(timeout_);
        lowest.async_connect(results, [this](const beast::error_code& ec, const tcp::endpoint&) {
            if (ec || aborted_) return Fail("connect", ec);
            // Requests are small and wait for their answers: no waiting to fill packets.
            beast::error_code ignored;
            beast::get_lowest_layer(*stream_).socket().set_option(tcp::no_delay(true), ignored);
            if constexpr (Secure) {
                // The expected name has to be set before the handshake, because the certificate is
                // verified during it.
                if (!CheckPeerName()) return Fail("TLS set-up", {});
                stream_->next_layer().async_handshake(asio::ssl::stream_base::client,
                                                      [this](const beast::error_code& ec) {
                                                          if (ec || aborted_) return Fail("TLS handshake", ec);
                                                          Handshake();
                                                      });
            } else {
                Handshake();
            }
        });
    }

    // The certificate must name the host: an address by its IP entry, a name by its DNS entries
    // (a name is also sent for the server to pick its certificate by).
    bool CheckPeerName() {
        SSL* ssl = stream_->next_layer().native_handle();
        boost::system::error_code notAddress;
        asio::ip::make_address(url_.host, notAddress);
        // notAddress is clear when the host parsed as a literal IP address, so this branch handles
        // addresses and the next line handles names.
        if (!notAddress) return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), url_.host.c_str()) == 1;
        return SSL_set_tlsext_host_name(ssl, url_.host.c_str()) == 1 && SSL_set1_host(ssl, url_.host.c_str()) == 1;
    }

    void Handshake() {
        // The WebSocket stream runs its own timers from here on; leaving the TCP stream's deadline
        // armed would cut a healthy connection when it expired.
        beast::get_lowest_layer(*stream_).expires_never();
        websocket::stream_base::timeout timeouts = websocket::stream_base::timeout::suggested(beast::role_type::client);
        // This limit applies to the closing handshake as well as the opening one.
        timeouts.handshake_timeout = timeout_;
        stream_->set_option(timeouts);
        stream_->text(true);
        // An IPv6 host is stored without brackets and needs them back in the Host field: "::1"
        // with port "8080" becomes "[::1]:8080".
        std::string hostField = url_.host.find(':') != std::string::npos ? "[" + url_.host + "]" : url_.host;
        stream_->async_handshake(hostField + ":" + url_.port, url_.target, [this](const beast::error_code& ec) {
            if (ec || aborted_) return Fail("WebSocket handshake", ec);
            open_ = true;
            PostOpened(events_);
            Read();
            if (closeRequested_ && queue_.empty()) return StartClose();
            WriteNext();
        });
    }

    void Read() {
        stream_->async_read(buffer_, [this](const beast::error_code& ec, std::size_t) {
            // Returning without another read also means that a message completing after the close
            // has begun is not delivered.
            if (closing_) return; // our close is under way: its end says how the link ended
            // A close frame from the server ends the link with an empty reason; other errors pass
            // their text to onClose.
            if (ec) return End(ec == websocket::error::closed ? std::string() : ec.message());
            PostMessage(events_, beast::buffers_to_string(buffer_.data()));
            // The buffer is reused, so without this the next message would be appended to the one
            // just delivered.
            buffer_.consume(buffer_.size());
            Read();
        });
    }

    void WriteNext() {
        // The stream allows one write at a time, so writing_ holds later texts back until the
        // completion handler calls this again.
        if (!open_ || writing_ || closing_ || queue_.empty()) return;
        writing_ = true;
        // asio::buffer only refers to the string, so the text stays at the front of the queue
        // during the write and is popped on completion. A push_back on a deque leaves references
        // to existing elements valid.
        stream_->async_write(asio::buffer(queue_.front()), [this](const beast::error_code& ec, std::size_t) {
            writing_ = false;
            if (ec) return Abort(); // the read fails too and reports the close
            queue_.pop_front();
            if (closeRequested_ && queue_.empty()) return StartClose();
            WriteNext();
        });
    }

    void StartClose() {
        if (closing_ || ended_) return;
        // From here the read handler stays silent and WriteNext starts nothing new, which leaves
        // async_close to report the end.
        closing_ = true;
        stream_->async_close(websocket::close_code::normal, [this](const beast::error_code& ec) {
            if (ec) Abort();
            End(ec ? ec.message() : std::string());
        });
    }

    void Fail(const char* step, const beast::error_code& ec) {
        std::string reason = std::string(step) + " failed";
        // Checked before ec because Abort makes the pending operation fail with a cancellation
        // error that would hide the real cause. Without an abort or an error code the text is just
        // the step, as in "TLS set-up failed".
        if (aborted_)
            reason = "closed before it opened";
        else if (ec)
            reason += ": " + ec.message();
        End(reason);
    }

    // Read, close and failure paths can all arrive here; the first one decides the reason and the
    // rest are ignored.
    void End(std::string reason) {
        if (ended_) return;
        ended_ = true;
        queue_.clear();
        PostClosed(events_, std::move(reason));
    }

    tcp::resolver resolver_;
    std::optional<Stream> stream_;
    WebSocketUrl url_;
    EventsPtr events_;
    std::chrono::milliseconds timeout_;
    beast::flat_buffer buffer_;
    std::deque<std::string> queue_;
    bool open_ = false;
    bool writing_ = false;
    bool closing_ = false;
    // Close was asked for, though queued texts may still be going out; closing_ is set later, when
    // the close handshake itself starts.
    bool closeRequested_ = false;
    bool aborted_ = false;
    bool ended_ = false;
};

} // namespace

// Members are destroyed in reverse order, so link goes before the tls context and the io_context
// that its stream and resolver use.
struct WebSocket::Impl {
    asio::io_context io;
    std::optional<asio::ssl::context> tls;
    std::unique_ptr<Connection> link;
    std::thread thread;
    // Atomic because the socket's thread sets it while the main thread reads it through
    // IsFinished.
    std::atomic<bool> finished{false};

    ~Impl() {
        // A refused address leaves no thread and no link, so there is nothing to stop.
        if (thread.joinable()) {
            // Stopping the loop as well: a closing handshake's timer would otherwise hold it open.
            asio::post(io, [this] {
                link->Abort();
                io.stop();
            });
            thread.join();
        }
    }
};

std::optional<WebSocketUrl> WebSocketUrl::Parse(const std::string& url) {
    auto startsWith = [&url](const char* scheme) {
        std::size_t n = std::char_traits<char>::length(scheme);
        if (url.size() < n) return false;
        for (std::size_t i = 0; i < n; ++i) {
            // Only the url's character is lowered, so the scheme passed in must already be lower
            // case.
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        }
        return true;
    };
    for (char c : url) {
        // Host and target are placed in the HTTP upgrade request, where a space or line break
        // would split a field. Fragments are refused too.
        if (static_cast<unsigned char>(c) <= ' ' || c == '#' || c == '\x7f') return std::nullopt;
    }
    WebSocketUrl parts;
    std::size_t at = 0;
    if (startsWith("wss://")) {
        parts.secure = true;
        at = 6;
    } else if (startsWith("ws://")) {
        at = 5;
    } else {
        return std::nullopt;
    }
    std::size_t end = url.find_first_of("/?", at);
    if (end == std::string::npos) end = url.size();
    std::string authority = url.substr(at, end - at);
    std::string rest = url.substr(end);
    parts.target = rest.empty() ? "/" : rest[0] == '?' ? "/" + rest : rest;

    std::string portText;
    // Brackets separate an IPv6 address's colons from the port's: "[::1]:8080" gives host "::1"
    // and port text "8080". A colon with no port after it is refused.
    if (!authority.empty() && authority[0] == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string::npos) return std::nullopt;
        parts.host = authority.substr(1, close - 1);
        std::string after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return std::nullopt;
            portText = after.substr(1);
            if (portText.empty()) return std::nullopt;
        }
        boost::system::error_code ec;
        asio::ip::make_address_v6(parts.host, ec);
        if (ec) return std::nullopt;
    } else {
        std::size_t colon = authority.find(':');
        // Without a colon, npos makes substr take the whole authority as the host.
        parts.host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            portText = authority.substr(colon + 1);
            if (portText.empty()) return std::nullopt;
        }
        if (!std::all_of(parts.host.begin(), parts.host.end(), IsHostChar)) return std::nullopt;
    }
    if (parts.host.empty()) return std::nullopt;
    if (portText.empty()) {
        parts.port = parts.secure ? "443" : "80";
    } else {
        // Five digits at most keeps std::stoi within int; 99999 converts and is then refused by
        // the range check.
        if (portText.size() > 5 ||
            !std::all_of(portText.begin(), portText.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        int port = std::stoi(portText);
        if (port < 1 || port > 65535) return std::nullopt;
        // Converting back drops leading zeros, so "0080" becomes "80".
        parts.port = std::to_string(port);
    }
    return parts;
}

WebSocket::WebSocket(std::string url) : url_(std::move(url)), events_(std::make_shared<Events>()) {}

WebSocket::~WebSocket() {
    // Closed or message events may already be queued and share events_; with the handlers cleared
    // first they call nothing. Resetting impl_ then blocks until the socket's thread has been
    // joined.
    ClearHandlers();
    impl_.reset();
}

void WebSocket::SetHandlers(OpenHandler onOpen, MessageHandler onMessage, CloseHandler onClose) {
    events_->onOpen = std::move(onOpen);
    events_->onMessage = std::move(onMessage);
    events_->onClose = std::move(onClose);
}

void WebSocket::ClearHandlers() { SetHandlers(nullptr, nullptr, nullptr); }

void WebSocket::Open() {
    // impl_ stays set after a refusal or a finished connection, so a WebSocket object can be
    // opened once.
    if (impl_) {
        Log::Warning("WebSocket: Open called twice");
        return;
    }
    impl_ = std::make_unique<Impl>();
    std::optional<WebSocketUrl> parts = WebSocketUrl::Parse(url_);
    std::string refused;
    if (!parts) {
        refused = "not a ws:// or wss:// address";
    } else if (!parts->secure && !Settings().allowPlainRemote && !IsLoopback(parts->host)) {
        refused = "plain ws:// goes only to this machine; use wss://";
    } else if (parts->secure) {
        try {
            impl_->tls.emplace(asio::ssl::context::tls_client);
            impl_->tls->set_verify_mode(asio::ssl::verify_peer);
            const std::string& bundle = WebRequest::Settings().caBundle;
            if (bundle.empty()) {
                impl_->tls->set_default_verify_paths();
            } else {
                impl_->tls->load_verify_file(bundle);
            }
        } catch (const std::exception& e) {
            refused = std::string("cannot load the trusted certificates: ") + e.what();
        }
    }
    if (!refused.empty()) {
        Log::Error("WebSocket: " + refused + (parts ? " (host " + parts->host + ")" : std::string()));
        impl_->finished = true;
        // Even a refusal goes through the queue, so onClose runs after Open has returned rather
        // than inside it.
        PostClosed(events_, refused);
        return;
    }
    double timeout = Settings().connectTimeout;
    if (parts->secure) {
        impl_->link = std::make_unique<Link<true>>(impl_->io, &*impl_->tls, *parts, events_, timeout);
    } else {
        impl_->link = std::make_unique<Link<false>>(impl_->io, nullptr, *parts, events_, timeout);
    }
    Impl* impl = impl_.get();
    // Start is posted ahead of the waiting texts and before the thread exists; the single thread
    // runs them in that order, and the queued work keeps run() from returning at once.
    asio::post(impl->io, [impl] { impl->link->Start(); });
    for (std::string& text : beforeOpen_) Send(std::move(text));
    beforeOpen_.clear();
    impl->thread = std::thread([impl] {
        try {
            // Returns when no operation is left pending, which is how the thread ends by itself
            // after the link has closed.
            impl->io.run();
        } catch (const std::exception& e) {
            Log::Exception(std::string("WebSocket thread: ") + e.what());
        }
        impl->finished = true;
    });
}

// Before Open the texts are kept in order for Open to post; after a refused Open there is no link
// and they are dropped.
void WebSocket::Send(std::string text) {
    if (!impl_) {
        beforeOpen_.push_back(std::move(text));
        return;
    }
    if (!impl_->link) return;
    Connection* link = impl_->link.get();
    asio::post(impl_->io, [link, text = std::move(text)]() mutable { link->Send(std::move(text)); });
}

void WebSocket::Close() {
    // Set at once on the main thread, so IsOpen() turns false before the socket's thread has
    // acted; onClose follows later through the queue.
    events_->closing = true;
    if (!impl_ || !impl_->link) return;
    Connection* link = impl_->link.get();
    asio::post(impl_->io, [link] { link->Close(); });
}

bool WebSocket::IsOpen() const { return events_->open && !events_->closing && !events_->ended; }

// Also true before Open. It reports that the thread is done, so the closed event may still be
// waiting in the main thread's queue.
bool WebSocket::IsFinished() const { return !impl_ || impl_->finished; }

WebSocketSettings& WebSocket::Settings() {
    static WebSocketSettings settings;
    return settings;
}

} // namespace engine
