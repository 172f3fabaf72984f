// Stand-in web requests for the HTTP manager and the back-end client: each request made while a
// FakeWeb lives is recorded and stays open until the test finishes it.
#pragma once

#include "services/http/WebCall.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class FakeCall : public VornPlugin::Http::WebCall {
public:
    FakeCall(std::string url, std::vector<std::pair<std::string, std::string>> fields)
        : fields(std::move(fields)), url_(std::move(url)) {}

    const std::string& url() const override { return url_; }
    bool isDone() const override { return done_; }
    const std::string& error() const override { return error_; }
    long responseCode() const override { return code_; }
    const std::string& bytes() const override { return body_; }
    std::string text() const override { return body_; }
    float progress() const override { return done_ ? 1.0f : progress_; }
    void Abort() override {
        aborted = true;
        Finish({}, "Aborted");
    }

    // The request is done with the reply (an error text for a failure).
    void Finish(std::string body, std::string error = {}, long code = 200) {
        done_ = true;
        body_ = std::move(body);
        error_ = std::move(error);
        code_ = error_.empty() ? code : 0;
    }
    void SetProgress(float p) { progress_ = p; }
    // The value of a posted field ("" when absent).
    std::string Field(const std::string& name) const {
        for (const auto& [key, value] : fields)
            if (key == name) return value;
        return {};
    }

    std::vector<std::pair<std::string, std::string>> fields;
    bool aborted = false;

private:
    std::string url_;
    bool done_ = false;
    std::string error_;
    std::string body_;
    long code_ = 0;
    float progress_ = 0.0f;
};

class FakeWeb {
public:
    FakeWeb() {
        VornPlugin::Http::WebCalls::SetFactories(
            [this](const std::string& url) { return Make(url, {}); },
            [this](const std::string& url, const engine::WWWForm& form) { return Make(url, form.Fields()); });
    }
    ~FakeWeb() { VornPlugin::Http::WebCalls::SetFactories(nullptr, nullptr); }
    FakeWeb(const FakeWeb&) = delete;
    FakeWeb& operator=(const FakeWeb&) = delete;

    // Every request made, oldest first.
    std::vector<std::shared_ptr<FakeCall>> calls;

private:
    std::shared_ptr<FakeCall> Make(const std::string& url, std::vector<std::pair<std::string, std::string>> fields) {
        auto call = std::make_shared<FakeCall>(url, std::move(fields));
        calls.push_back(call);
        return call;
    }
};

} // namespace testsupport
