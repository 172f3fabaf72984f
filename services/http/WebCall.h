// WebCall: one running web request as the HTTP manager and the back-end client see it. Requests
// are started through WebCalls, which makes engine web requests unless a test has put a stand-in
// in its place.
#pragma once

#include "engine/net/WebRequest.h"

#include <functional>
#include <memory>
#include <string>

namespace VornPlugin::Http {

class WebCall {
public:
    virtual ~WebCall() = default;

    virtual const std::string& url() const = 0;
    // True once the request has finished, failed or been aborted.
    virtual bool isDone() const = 0;
    // Empty on success; otherwise one line saying what failed.
    virtual const std::string& error() const = 0;
    virtual long responseCode() const = 0;
    virtual const std::string& bytes() const = 0;
    virtual std::string text() const = 0;
    // 0 to 1; 1 once done.
    virtual float progress() const = 0;
    // Ends the request at once (frees its connection).
    virtual void Abort() = 0;
};

using WebCallPtr = std::shared_ptr<WebCall>;

class WebCalls {
public:
    using GetFactory = std::function<WebCallPtr(const std::string& url)>;
    using PostFactory = std::function<WebCallPtr(const std::string& url, const engine::WWWForm& form)>;

    // Starts a GET or a form POST; never null.
    static WebCallPtr Get(const std::string& url);
    static WebCallPtr Post(const std::string& url, const engine::WWWForm& form);

    // Replaces how requests are started (tests); null factories go back to engine web requests.
    static void SetFactories(GetFactory get, PostFactory post);
};

} // namespace VornPlugin::Http
