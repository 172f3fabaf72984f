// The test WebSocket server over Boost.Beast: one io_context on one thread, so the sessions' members
// need no locks; other threads reach them by posting to it.
#include "common/WsTestServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <deque>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace testsupport {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

namespace {

// Lets one list hold TLS and plain sessions alike. DropNow touches the socket directly and so
// belongs on the io thread, while Drop may be called from other threads.
class SessionBase : public WsTestServer::Peer {
public:
    virtual void Run() = 0;
    virtual void DropNow() = 0;
};

} // namespace

struct WsTestServer::Impl {
    asio::io_context io;
    // Set only by the certificate constructor; whether it holds a value decides the kind of
    // session and the scheme in Url.
    std::optional<asio::ssl::context> tls;
    tcp::acceptor acceptor{io};
    std::thread thread;

    std::mutex mutex; // guards what follows
    Handler handler;
    std::vector<std::string> received;
    std::vector<std::weak_ptr<SessionBase>> sessions;
    int refuse = 0;
    int accepted = 0;
    int closed = 0;

    void Accept();
    template <bool Secure>
    void StartSession(tcp::socket socket);
};

namespace {

// One client connection. Each pending operation holds a shared_ptr to the session, while the
// server's list holds only weak ones, so a session goes away once nothing is pending or queued for
// it.
template <bool Secure>
class Session final : public SessionBase, public std::enable_shared_from_this<Session<Secure>> {
    using Stream = std::conditional_t<Secure, websocket::stream<beast::ssl_stream<beast::tcp_stream>>,
                                      websocket::stream<beast::tcp_stream>>;

public:
    Session(WsTestServer::Impl& server, tcp::socket socket) : server_(server) {
        if constexpr (Secure) {
            stream_.emplace(std::move(socket), *server.tls);
        } else {
            stream_.emplace(std::move(socket));
        }
    }

    // Kept apart from the constructor because shared_from_this works only once a shared_ptr owns
    // the session. With TLS, its handshake must finish before the WebSocket one can begin.
    void Run() override {
        auto self = this->shared_from_this();
        if constexpr (Secure) {
            stream_->next_layer().async_handshake(asio::ssl::stream_base::server, [self](const beast::error_code& ec) {
                if (ec) return self->Finish();
                self->Accept();
            });
        } else {
            Accept();
        }
    }

    void Send(std::string text) override {
        auto self = this->shared_from_this();
        // Queued on the io thread even when called from a handler, so replies leave in the order
        // they were sent.
        asio::post(server_.io, [self, text = std::move(text)]() mutable {
            self->queue_.push_back(std::move(text));
            self->WriteNext();
        });
    }

    void Drop() override {
        auto self = this->shared_from_this();
        asio::post(server_.io, [self] { self->DropNow(); });
    }

    void DropNow() override {
        beast::error_code ignored;
        // Closes the TCP socket without a WebSocket close frame. The pending read then fails and
        // leads to Finish, which counts the close.
        beast::get_lowest_layer(*stream_).socket().close(ignored);
    }

private:
    void Accept() {
        auto self = this->shared_from_this();
        stream_->async_accept([self](const beast::error_code& ec) {
            if (ec) return self->Finish();
            {
                std::lock_guard<std::mutex> lock(self->server_.mutex);
                // Counted only after the WebSocket handshake, so refused connections and failed
                // handshakes do not appear here.
                ++self->server_.accepted;
            }
            self->Read();
        });
    }

    void Read() {
        auto self = this->shared_from_this();
        stream_->async_read(buffer_, [self](const beast::error_code& ec, std::size_t) {
            if (ec) return self->Finish();
            std::string text = beast::buffers_to_string(self->buffer_.data());
            // Without this the next message would be appended to the last: "a" then "b" would read
            // as "ab".
            self->buffer_.consume(self->buffer_.size());
            WsTestServer::Handler handler;
            {
                std::lock_guard<std::mutex> lock(self->server_.mutex);
                // Recorded before the handler runs, so a test that has seen the reply also finds
                // the message in Received.
                self->server_.received.push_back(text);
                handler = self->server_.handler;
            }
            // Called without the lock, so a handler may use server methods that take the mutex,
            // such as SendAll.
            if (handler) handler(*self, text);
            self->Read();
        });
    }

    // Beast allows one write at a time, so writing_ holds back later texts until the current one
    // is done; each completion starts the next.
    void WriteNext() {
        if (writing_ || queue_.empty() || finished_) return;
        writing_ = true;
        auto self = this->shared_from_this();
        // The buffer only points at the string, which therefore stays at the front of the queue
        // until the write completes. Adding to the end of a deque does not move it.
        stream_->async_write(asio::buffer(queue_.front()), [self](const beast::error_code& ec, std::size_t) {
            self->writing_ = false;
            // Finish is left to the read, which fails once the socket is closed.
            if (ec) return self->DropNow();
            self->queue_.pop_front();
            self->WriteNext();
        });
    }

    // Also reached when a handshake fails, so the closed count can be higher than the accepted
    // one.
    void Finish() {
        if (finished_) return;
        finished_ = true;
        std::lock_guard<std::mutex> lock(server_.mutex);
        ++server_.closed;
    }

    WsTestServer::Impl& server_;
    std::optional<Stream> stream_;
    beast::flat_buffer buffer_;
    std::deque<std::string> queue_;
    bool writing_ = false;
    bool finished_ = false;
};

} // namespace

template <bool Secure>
void WsTestServer::Impl::StartSession(tcp::socket socket) {
    auto session = std::make_shared<Session<Secure>>(*this, std::move(socket));
    {
        std::lock_guard<std::mutex> lock(mutex);
        sessions.push_back(session);
    }
    session->Run();
}

// Takes one connection and then calls itself again for the next; an error ends the chain, which
// lets the io thread run out of work.
void WsTestServer::Impl::Accept() {
    acceptor.async_accept([this](const beast::error_code& ec, tcp::socket socket) {
        if (ec) return; // the acceptor was closed
        bool refused = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // After RefuseNext(2) the next two connections are closed at once and the third gets a
            // session.
            if (refuse > 0) {
                --refuse;
                refused = true;
            }
        }
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        if (refused) {
            socket.close(ignored);
        } else if (tls) {
            StartSession<true>(std::move(socket));
        } else {
            StartSession<false>(std::move(socket));
        }
        Accept();
    });
}

WsTestServer::WsTestServer() : impl_(std::make_unique<Impl>()) { Start(false); }

WsTestServer::WsTestServer(const std::filesystem::path& certificatePem, const std::filesystem::path& keyPem)
    : impl_(std::make_unique<Impl>()) {
    impl_->tls.emplace(asio::ssl::context::tls_server);
    impl_->tls->use_certificate_chain_file(certificatePem.string());
    impl_->tls->use_private_key_file(keyPem.string(), asio::ssl::context::pem);
    Start(true);
}

void WsTestServer::Start(bool) {
    // Port 0 lets the system choose a free port, which is read back once the socket is bound.
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    impl_->acceptor.open(endpoint.protocol());
    impl_->acceptor.set_option(asio::socket_base::reuse_address(true));
    impl_->acceptor.bind(endpoint);
    impl_->acceptor.listen();
    port_ = impl_->acceptor.local_endpoint().port();
    // An accept must be pending before the thread starts, because run returns as soon as the
    // io_context has no work.
    impl_->Accept();
    Impl* impl = impl_.get();
    impl_->thread = std::thread([impl] { impl->io.run(); });
}

WsTestServer::~WsTestServer() {
    Impl* impl = impl_.get();
    // Closing happens on the io thread, which owns the acceptor and the sockets. With them closed,
    // the pending operations end in errors, run returns and the join below can finish.
    asio::post(impl->io, [impl] {
        beast::error_code ignored;
        impl->acceptor.close(ignored);
        std::vector<std::weak_ptr<SessionBase>> sessions;
        {
            std::lock_guard<std::mutex> lock(impl->mutex);
            sessions = impl->sessions;
        }
        for (auto& weak : sessions) {
            if (auto session = weak.lock()) session->DropNow();
        }
    });
    impl->thread.join();
}

void WsTestServer::SetHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->handler = std::move(handler);
}

// Replaces the remaining count instead of adding to it, so 0 cancels earlier refusals.
void WsTestServer::RefuseNext(int count) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->refuse = count;
}

// Works on a copy of the list, so the lock is not held while sending; sessions that have ended are
// skipped, and those started after the copy do not get the text.
void WsTestServer::SendAll(const std::string& text) {
    std::vector<std::weak_ptr<SessionBase>> sessions;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        sessions = impl_->sessions;
    }
    for (auto& weak : sessions) {
        if (auto session = weak.lock()) session->Send(text);
    }
}

void WsTestServer::DropAll() {
    std::vector<std::weak_ptr<SessionBase>> sessions;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        sessions = impl_->sessions;
    }
    for (auto& weak : sessions) {
        if (auto session = weak.lock()) session->Drop();
    }
}

// A copy of the messages from all connections, in the order they were read; the list is not
// cleared between calls.
std::vector<std::string> WsTestServer::Received() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->received;
}

int WsTestServer::Accepted() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->accepted;
}

int WsTestServer::Closed() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->closed;
}

std::string WsTestServer::Url(const std::string& path) const {
    return std::string(impl_->tls ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(port_) + path;
}

} // namespace testsupport
