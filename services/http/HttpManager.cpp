#include "services/http/HttpManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <exception>
#include <utility>

namespace VornPlugin::Http {

namespace {

// A callback that throws must not stop the other requests from being reported.
template <class F>
void Guarded(const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        engine::Log::Exception(std::string("HttpManager: ") + what + " callback failed: " + e.what());
    } catch (...) {
        engine::Log::Exception(std::string("HttpManager: ") + what + " callback failed");
    }
}

} // namespace

void HttpRequest::CallOnProgress() {
    if (onProgress) Guarded("progress", [&] { onProgress(www->progress()); });
}

void HttpRequest::CallOnDone(const std::optional<std::string>& error) {
    if (onDone) Guarded("completion", [&] { onDone(error, *www); });
}

HttpManager* HttpManager::ins() {
    if (HttpManager* current = _ins.Get()) return current;
    engine::GameObject* object = engine::GameObject::Create("HttpManager(Auto)");
    engine::Object::DontDestroyOnLoad(object);
    HttpManager* manager = object->AddComponent<HttpManager>();
    _ins = manager;
    return manager;
}

void HttpManager::Awake() {
    // A manager placed in a scene takes over from the one before it.
    _ins = this;
}

void HttpManager::OnDestroy() {
    if (_ins.Get() != nullptr && _ins.Get() != this) return;
    _ins = nullptr;
    DropAll();
}

void HttpManager::DropAll() {
    auto dropped = std::move(_reqests);
    _reqests.clear();
    for (auto& request : dropped) {
        if (!request->www->isDone()) request->www->Abort();
    }
}

void HttpManager::Queue(WebCallPtr www, OnHttpResponse onResponse, OnProgress onProgress, float timeOut) {
    ins();
    auto request = std::make_shared<HttpRequest>();
    request->www = std::move(www);
    request->onDone = std::move(onResponse);
    request->onProgress = std::move(onProgress);
    request->AddTime = engine::Time::realtimeSinceStartup();
    request->TimeOut = timeOut;
    _reqests.push_back(std::move(request));
}

void HttpManager::Get(const std::string& url, OnHttpResponse onResponse, OnProgress onProgress, float TimeOut) {
    Queue(WebCalls::Get(url), std::move(onResponse), std::move(onProgress), TimeOut);
}

void HttpManager::Post(const std::string& url, const engine::WWWForm& form, OnHttpResponse onResponse,
                       OnProgress onProgress, float timeOut) {
    Queue(WebCalls::Post(url, form), std::move(onResponse), std::move(onProgress), timeOut);
}

void HttpManager::SimpleGet(const std::string& url, OnHttpResponse onResponse, OnProgress onProgress) {
    Get(url, std::move(onResponse), std::move(onProgress), DEFAUT_TIMEOUT);
}

void HttpManager::SimplePost(const std::string& url, const engine::WWWForm& form, OnHttpResponse onResponse,
                             OnProgress onProgress) {
    Post(url, form, std::move(onResponse), std::move(onProgress), DEFAUT_TIMEOUT);
}

void HttpManager::Update() {
    if (_ins.Get() != this) return;
    const float now = engine::Time::realtimeSinceStartup();
    // Callbacks may add requests (examined in this same walk) or end the manager (which empties the list).
    for (std::size_t i = 0; i < _reqests.size();) {
        std::shared_ptr<HttpRequest> request = _reqests[i];
        if (request->www->isDone()) {
            _reqests.erase(_reqests.begin() + static_cast<std::ptrdiff_t>(i));
            const std::string& error = request->www->error();
            request->CallOnDone(error.empty() ? std::nullopt : std::optional<std::string>(error));
        } else if (request->TimeOut > 0 && now - request->AddTime >= request->TimeOut) {
            request->CallOnDone(std::string(TIMEOUT_ERROR));
            if (i < _reqests.size() && _reqests[i] == request) {
                _reqests.erase(_reqests.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                std::erase(_reqests, request);
            }
            // Its result is never reported; ending it frees the connection.
            if (!request->www->isDone()) request->www->Abort();
        } else {
            ++i;
        }
        request->CallOnProgress();
    }
}

} // namespace VornPlugin::Http
