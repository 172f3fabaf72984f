// WebRequest: the engine's HTTP(S) and file:// request. A request starts when it is made; every open
// request is driven by one libcurl multi handle that the frame polls once on the main thread (in the
// input phase, before Update), so results, progress and completion events appear on the main thread
// only. HTTPS is always verified; plain http goes only to 127.0.0.1, and only when the settings allow it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The text with every byte outside the unreserved set (letters, digits, "-._~") percent-encoded:
// safe as a query value or as one path segment.
std::string PercentEncode(std::string_view text);

// The engine's web form: ordered name/value text fields, sent form-encoded
// (application/x-www-form-urlencoded).
class WWWForm {
public:
    void AddField(const std::string& name, const std::string& value);
    const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }
    // "a=1&b=x%20y": every byte outside the unreserved set percent-encoded.
    std::string Encoded() const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

// Settings of every request made after they change. The program sets them from its command line;
// tests set them directly and put them back.
struct WebSettings {
    // PEM file of the certificate authorities to trust; empty: the system's bundle.
    std::string caBundle;
    // Allows plain http, and only to 127.0.0.1 (tests, a local back end).
    bool allowLocalHttp = false;
    // Seconds to connect before the request fails; 0: libcurl's default.
    double connectTimeout = 10.0;
    // Seconds a request may go with no bytes arriving or leaving (a server that never answers) before
    // it fails; 0: no limit.
    double responseTimeout = 30.0;
    // What InternetReachable answers: -1 finds out from the network interfaces, 0 says offline,
    // 1 online (tests that talk to 127.0.0.1).
    int reachability = -1;
};

class WebRequest {
public:
    using Completed = std::function<void(WebRequest&)>;

    // A GET of url: https://, http://127.0.0.1 (when allowed) or file:// (a local file, read at once
    // and done by the next poll). Never null; a refused address gives a request that is done with an
    // error text.
    static std::shared_ptr<WebRequest> Get(const std::string& url);
    // A form POST of url.
    static std::shared_ptr<WebRequest> Post(const std::string& url, const WWWForm& form);

    const std::string& url() const;
    // True once the request has finished, failed or been aborted.
    bool isDone() const;
    // Empty on success; otherwise one line saying what failed (transport error, "HTTP 500", "Aborted", ...).
    const std::string& error() const;
    // The HTTP status (0 for file:// and for transport failures).
    long responseCode() const;
    // The reply body as bytes, and as text (the same bytes; a leading UTF-8 byte-order mark removed).
    const std::string& bytes() const;
    std::string text() const;
    // 0 to 1: download progress (upload for a POST until it is sent); 1 once done.
    float progress() const;

    // Ends the request at once: done with the error "Aborted"; no completion event follows.
    void Abort();
    // Blocks the calling (main) thread, driving this request, until it is done or `seconds` have
    // passed; returns isDone().
    bool WaitDone(double seconds = 30.0);
    // Runs once on the main thread when the request finishes (not after Abort). Set it right after
    // making the request; a request finished before it was set calls it at the next poll.
    void OnCompleted(Completed callback);

    // Drives every open request; called once per frame by the frame loop (tests may call it).
    static void PollAll();
    // How many requests are still open.
    static int OpenCount();
    // Starts loading libcurl on a thread of its own, so the first request does not wait for it.
    static void LoadLibraryInBackground();
    static WebSettings& Settings();

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    struct State;

private:
    WebRequest();
    std::unique_ptr<State> state_;
};

// True when the device has a network connection (the desktop: an interface other than loopback is up,
// unless the settings say otherwise).
bool InternetReachable();

} // namespace engine
