/*
 * Makes throwaway certificates with OpenSSL and answers web requests from a handler table on a
 * background thread. Create signs a server certificate with a new authority; the constructor does
 * this twice and, for TLS, serves with one of the two pairs. GET and POST requests arrive at
 * Dispatch, which looks in handlers_ under mutex_, so handlers can be added while the server runs.
 * The same mutex guards stopping_, which Stop sets to wake NeverAnswer's handlers before it joins
 * the thread.
 */
#include "common/TlsTestServer.h"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace testsupport {
namespace {

// Lets unique_ptr release the key through OpenSSL, also when a failed Check unwinds the stack.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificates: ") + what + " failed");
}

Key NewKey() {
    // EC keys: generating one takes a fraction of a millisecond, where RSA would slow every test.
    Key key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "EVP_EC_gen");
    return key;
}

// The value is OpenSSL's configuration text for the extension; a leading "critical," marks it
// critical. Issuer and subject go into the context because "hash" is computed from the subject's
// key and "keyid" is read from the issuer.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Check(ext != nullptr, "X509V3_EXT_conf_nid");
    const int added = X509_add_ext(cert, ext, -1);
    // X509_add_ext stores a copy, so ours is freed here, before the Check that may throw.
    X509_EXTENSION_free(ext);
    Check(added == 1, "X509_add_ext");
}

// A certificate for `key` named `commonName`, signed by issuerKey; issuer null: self-signed.
Cert NewCert(EVP_PKEY* key, const std::string& commonName, long serial, X509* issuer, EVP_PKEY* issuerKey,
             bool isAuthority) {
    Cert cert(X509_new());
    Check(cert != nullptr, "X509_new");
    // The field counts from zero: 2 means X.509 version 3, which extensions require.
    Check(X509_set_version(cert.get(), 2) == 1, "X509_set_version");
    Check(ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial) == 1, "serial number");
    // An hour of slack either side of now covers clock steps while the tests run.
    Check(X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600) != nullptr, "notBefore");
    Check(X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600) != nullptr, "notAfter");
    Check(X509_set_pubkey(cert.get(), key) == 1, "X509_set_pubkey");
    X509_NAME* name = X509_get_subject_name(cert.get());
    Check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                     reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0) == 1,
          "subject name");
    // When self-signed, the issuer name is read from this same certificate, so the subject name
    // must already be set.
    X509* signer = issuer ? issuer : cert.get();
    Check(X509_set_issuer_name(cert.get(), X509_get_subject_name(signer)) == 1, "issuer name");
    if (isAuthority) {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    } else {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        // Clients that connect by IP address match this entry, not the common name.
        AddExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1");
        // Copies the key identifier the authority got above, so the authority's certificate must
        // be finished first.
        AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    }
    // Signing comes last because the signature covers all the fields set above. X509_sign returns
    // the signature's length, hence the test for more than 0.
    Check(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "X509_sign");
    return cert;
}

// Writes the certificate if there is one, otherwise the private key, unencrypted.
void WritePem(const std::filesystem::path& path, X509* cert, EVP_PKEY* key) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    Check(f != nullptr, "opening a PEM file");
    bool ok =
        cert ? PEM_write_X509(f, cert) == 1 : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // fclose stands first so that the file is closed even after a failed write; it also reports
    // errors from flushing the buffer.
    ok = std::fclose(f) == 0 && ok;
    Check(ok, "writing a PEM file");
}

// The first call gives 1001. One server uses four numbers: an authority and a server certificate
// for each of its two authorities.
long NextSerial() {
    static long serial = 1000;
    return ++serial;
}

} // namespace

TestCertificateAuthority TestCertificateAuthority::Create(const std::filesystem::path& folder,
                                                          const std::string& name) {
    Key caKey = NewKey();
    Cert caCert = NewCert(caKey.get(), "Test CA " + name, NextSerial(), nullptr, nullptr, true);
    Key serverKey = NewKey();
    Cert serverCert = NewCert(serverKey.get(), "127.0.0.1", NextSerial(), caCert.get(), caKey.get(), false);

    // The authority's private key is not written out; it is gone when Create returns, so nothing
    // more can be signed with it.
    TestCertificateAuthority out;
    out.caPem = folder / (name + "-ca.pem");
    out.serverPem = folder / (name + "-server.pem");
    out.serverKey = folder / (name + "-server-key.pem");
    WritePem(out.caPem, caCert.get(), nullptr);
    WritePem(out.serverPem, serverCert.get(), nullptr);
    WritePem(out.serverKey, nullptr, serverKey.get());
    return out;
}

TlsTestServer::TlsTestServer(Mode mode) {
    // Both authorities are made in every mode, so CaPem and UntrustedCaPem name existing files
    // even for plain http.
    trusted_ = TestCertificateAuthority::Create(folder_.Path(), "trusted");
    untrusted_ = TestCertificateAuthority::Create(folder_.Path(), "untrusted");
    if (mode == Mode::PlainHttp) {
        server_ = std::make_unique<httplib::Server>();
    } else {
        const TestCertificateAuthority& shown = mode == Mode::Tls ? trusted_ : untrusted_;
        server_ = std::make_unique<httplib::SSLServer>(shown.serverPem.c_str(), shown.serverKey.c_str());
    }
    if (!server_->is_valid()) throw std::runtime_error("test server: cannot set up TLS");
    // One request per connection: a connection the client keeps open would hold up stopping for
    // the whole keep-alive time.
    server_->set_keep_alive_max_count(1);
    auto dispatch = [this](const char* method) {
        return [this, method](const httplib::Request& req, httplib::Response& res) { Dispatch(method, req, res); };
    };
    // One catch-all route per method; the real paths live in handlers_, which may change after
    // listening has begun.
    server_->Get(".*", dispatch("GET"));
    server_->Post(".*", dispatch("POST"));
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("test server: cannot bind to 127.0.0.1");
    baseUrl_ = std::string(mode == Mode::PlainHttp ? "http" : "https") + "://127.0.0.1:" + std::to_string(port_);
    // The socket is already listening, so clients may connect before the thread gets going.
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        listenEnded_ = true;
    });
    // stop() does nothing to a server that is not running yet, so the destructor could wait for ever.
    while (!server_->is_running() && !listenEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TlsTestServer::~TlsTestServer() { Stop(); }

void TlsTestServer::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    // The waiting handlers must be released before the join, since the listening thread ends only
    // after its requests have finished.
    stopped_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void TlsTestServer::NeverAnswer(const std::string& path) {
    // The wait gives up mutex_, so other requests are still dispatched meanwhile. A request that
    // comes once stopping_ is set gets its 503 at once.
    Handler hang = [this](const httplib::Request&, httplib::Response& res) {
        std::unique_lock<std::mutex> lock(mutex_);
        stopped_.wait(lock, [this] { return stopping_; });
        res.status = 503;
    };
    Get(path, hang);
    Post(path, hang);
}

void TlsTestServer::Get(const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A second handler for the same method and path replaces the first.
    handlers_["GET " + path] = std::move(handler);
}

void TlsTestServer::Post(const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_["POST " + path] = std::move(handler);
}

void TlsTestServer::Dispatch(const std::string& method, const httplib::Request& req, httplib::Response& res) {
    // The handler is copied under the lock and run outside it: NeverAnswer's handler locks mutex_
    // itself and would deadlock otherwise.
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = handlers_.find(method + " " + req.path);
        if (it != handlers_.end()) handler = it->second;
    }
    if (!handler) {
        res.status = 404;
        res.set_content("no handler for " + method + " " + req.path, "text/plain");
        return;
    }
    handler(req, res);
}

} // namespace testsupport
