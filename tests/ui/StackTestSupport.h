// Shared pieces of the screen-stack tests: a recording screen component, templates made from
// JSON text, and a stack on a canvas object, torn down between tests.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/json/Json.h"
#include "ui/UIBehaviour.h"
#include "ui/UIMod.h"
#include "ui/UIRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace stacktest {

// Every callback a recorder hears, as "tag:Callback(arg)".
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Recorder : public VornUI::UIBehaviour {
public:
    std::string tag;
    void OnUISpawned() override { Calls().push_back(tag + ":Spawned"); }
    void OnUIDespawn() override { Calls().push_back(tag + ":Despawn"); }
    void OnUIClose() override { Calls().push_back(tag + ":Close"); }
    void OnUIShow(const VornUI::UIArgs& args) override {
        Calls().push_back(tag + ":Show(" + std::to_string(args.size()) + ")");
    }
    void OnUIResume(bool fromCover) override { Calls().push_back(tag + ":Resume(" + (fromCover ? "1" : "0") + ")"); }
    void OnUIPause(bool cover) override { Calls().push_back(tag + ":Pause(" + (cover ? "1" : "0") + ")"); }
};

// Collects error lines (or the lines of another level) while alive.
class ErrorLog {
public:
    explicit ErrorLog(engine::LogLevel wanted = engine::LogLevel::Error) {
        token_ = engine::Log::AddListener([this, wanted](engine::LogLevel level, const std::string& line) {
            if (level == wanted) lines.push_back(line);
        });
    }
    ~ErrorLog() { engine::Log::RemoveListener(token_); }
    std::vector<std::string> lines;

private:
    std::uint64_t token_;
};

// A screen template whose root carries a recorder tagged `tag`.
inline std::shared_ptr<engine::Template> Screen(const std::string& tag, const std::string& extra = "") {
    std::string json = R"({"name": ")" + tag + R"(", "rect": {"stretch": true}, "components": [
        {"type": "StackRecorder", "fields": {"tag": ")" +
                       tag + R"("}})" + extra + "]}";
    return std::make_shared<engine::Template>(VornPlugin::Data::Json::JObject::Parse(json), "Test/" + tag);
}

class StackTest : public ::testing::Test {
protected:
    void SetUp() override {
        VornUI::RegisterTypes();
        Calls().clear();
        root = engine::GameObject::Create("Stack", std::make_unique<engine::RectTransform>());
        canvas = root->AddComponent<engine::Canvas>();
        stack = root->AddComponent<VornUI::UIMod<>>();
    }
    void TearDown() override { engine::Application::Shutdown(); }

    // The calls since the last Take, cleared.
    std::vector<std::string> Take() {
        auto out = Calls();
        Calls().clear();
        return out;
    }

    engine::GameObject* root = nullptr;
    engine::Canvas* canvas = nullptr;
    VornUI::UIMod<>* stack = nullptr;
};

} // namespace stacktest
