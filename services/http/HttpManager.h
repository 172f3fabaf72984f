// HttpManager: the game's small HTTP client. Callers hand it a GET or a form POST with a completion
// callback, an optional progress callback and a time-out; once per frame it looks at every open
// request and reports completion, failure or time-out, each request exactly once, in the order the
// requests were added.
#pragma once

#include "services/http/WebCall.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VornPlugin::Http {

// error: empty on success, else the request's error text or "TimeOut".
using OnHttpResponse = std::function<void(const std::optional<std::string>& error, WebCall& www)>;
using OnProgress = std::function<void(float progress)>;

struct HttpRequest {
    WebCallPtr www;
    OnHttpResponse onDone;
    OnProgress onProgress;
    // Real seconds since start when the request was added.
    float AddTime = 0.0f;
    // Seconds; zero or less waits for ever.
    float TimeOut = 0.0f;

    void CallOnProgress();
    void CallOnDone(const std::optional<std::string>& error);
};

class HttpManager : public engine::Behaviour {
public:
    static constexpr const char* TIMEOUT_ERROR = "TimeOut";
    static constexpr float DEFAUT_TIMEOUT = 20.0f;

    static void Get(const std::string& url, OnHttpResponse onResponse, OnProgress onProgress, float TimeOut);
    static void Post(const std::string& url, const engine::WWWForm& form, OnHttpResponse onResponse,
                     OnProgress onProgress, float timeOut);
    static void SimpleGet(const std::string& url, OnHttpResponse onResponse, OnProgress onProgress = nullptr);
    static void SimplePost(const std::string& url, const engine::WWWForm& form, OnHttpResponse onResponse,
                           OnProgress onProgress = nullptr);

    // The instance: a new kept object "HttpManager(Auto)" when there is none.
    static HttpManager* ins();
    // Requests still waiting to be reported.
    static int PendingCount() { return static_cast<int>(_reqests.size()); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void Queue(WebCallPtr www, OnHttpResponse onResponse, OnProgress onProgress, float timeOut);
    // Drops every waiting request without callbacks, ending the ones still running.
    static void DropAll();

    static inline engine::Ref<HttpManager> _ins;
    static inline std::vector<std::shared_ptr<HttpRequest>> _reqests;
};

} // namespace VornPlugin::Http
