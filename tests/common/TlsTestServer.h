// Local web servers for network tests: a TLS server on 127.0.0.1 whose certificate comes from a
// certificate authority made afresh for the test (and a second authority nobody trusts), or a plain
// http server. Each listens on a free port on a thread of its own until it is stopped or destroyed.
//
//   testsupport::TlsTestServer server;
//   server.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
//   engine::WebRequest::Settings().caBundle = server.CaPem().string();
//   auto request = engine::WebRequest::Get(server.Url("/hello"));
#pragma once

#include "common/TestSupport.h"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// A throwaway certificate authority (an EC key and a self-signed certificate) and a server
// certificate for 127.0.0.1 signed by it, as PEM files in a folder.
struct TestCertificateAuthority {
    std::filesystem::path caPem;     // the authority's certificate: what a client trusts
    std::filesystem::path serverPem; // certificate for CN and IP 127.0.0.1, signed by the authority
    std::filesystem::path serverKey; // the server certificate's private key

    // Writes <name>-ca.pem, <name>-server.pem and <name>-server-key.pem into the folder; throws
    // std::runtime_error when OpenSSL fails.
    static TestCertificateAuthority Create(const std::filesystem::path& folder, const std::string& name);
};

class TlsTestServer {
public:
    enum class Mode {
        Tls,          // certificate from the trusted authority (CaPem)
        UntrustedTls, // certificate from the other authority (UntrustedCaPem), so clients trusting CaPem refuse it
        PlainHttp,    // no TLS at all
    };
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // Makes the certificates and starts listening; throws std::runtime_error when it cannot.
    explicit TlsTestServer(Mode mode = Mode::Tls);
    // Stop()s.
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    // Handlers for an exact path (no query), safe to add at any time. They run on the server's
    // threads. A path without a handler answers 404.
    void Get(const std::string& path, Handler handler);
    void Post(const std::string& path, Handler handler);
    // GET and POST of the path take the request and never answer; the handler returns only when the
    // server stops (for time-outs and aborts).
    void NeverAnswer(const std::string& path);

    // Releases NeverAnswer's handlers, stops listening and waits for the server's threads (other
    // handlers still running must return first). Later calls do nothing.
    void Stop();

    // "https://127.0.0.1:PORT" ("http://" in PlainHttp mode), and that followed by a path.
    const std::string& BaseUrl() const { return baseUrl_; }
    std::string Url(const std::string& path) const { return baseUrl_ + path; }
    int Port() const { return port_; }
    // The authority to trust, and one that signed nothing this server shows (in Tls mode).
    const std::filesystem::path& CaPem() const { return trusted_.caPem; }
    const std::filesystem::path& UntrustedCaPem() const { return untrusted_.caPem; }
    // The scratch folder holding the certificate files.
    const std::filesystem::path& Folder() const { return folder_.Path(); }

private:
    void Dispatch(const std::string& method, const httplib::Request& req, httplib::Response& res);

    TempDir folder_{"tls"};
    TestCertificateAuthority trusted_;
    TestCertificateAuthority untrusted_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> listenEnded_{false};
    int port_ = 0;
    std::string baseUrl_;
    std::mutex mutex_;
    std::map<std::string, Handler> handlers_; // "GET /path"
    std::condition_variable stopped_;
    bool stopping_ = false;
};

} // namespace testsupport
