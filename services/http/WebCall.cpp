#include "services/http/WebCall.h"

#include <utility>

namespace VornPlugin::Http {

namespace {

// The engine's own request behind the WebCall face.
class EngineWebCall final : public WebCall {
public:
    explicit EngineWebCall(std::shared_ptr<engine::WebRequest> request) : request_(std::move(request)) {}

    const std::string& url() const override { return request_->url(); }
    bool isDone() const override { return request_->isDone(); }
    const std::string& error() const override { return request_->error(); }
    long responseCode() const override { return request_->responseCode(); }
    const std::string& bytes() const override { return request_->bytes(); }
    std::string text() const override { return request_->text(); }
    float progress() const override { return request_->progress(); }
    void Abort() override { request_->Abort(); }

private:
    std::shared_ptr<engine::WebRequest> request_;
};

WebCalls::GetFactory& GetOverride() {
    static WebCalls::GetFactory factory;
    return factory;
}

WebCalls::PostFactory& PostOverride() {
    static WebCalls::PostFactory factory;
    return factory;
}

} // namespace

WebCallPtr WebCalls::Get(const std::string& url) {
    if (GetOverride()) return GetOverride()(url);
    return std::make_shared<EngineWebCall>(engine::WebRequest::Get(url));
}

WebCallPtr WebCalls::Post(const std::string& url, const engine::WWWForm& form) {
    if (PostOverride()) return PostOverride()(url, form);
    return std::make_shared<EngineWebCall>(engine::WebRequest::Post(url, form));
}

void WebCalls::SetFactories(GetFactory get, PostFactory post) {
    GetOverride() = std::move(get);
    PostOverride() = std::move(post);
}

} // namespace VornPlugin::Http
