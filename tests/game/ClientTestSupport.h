// Shared set-up of the client tests: scratch asset and data folders, a scripted host, and modules
// that record what the client asks of them.
#pragma once

#include "common/TestSupport.h"
#include "services/ClientTestSupport.h"

#include "game/BaseModule.h"
#include "game/Client.h"

#include "services/ServiceModules.h"

#include "foundation/io/CacheFile.h"
#include "foundation/resources/ResManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/host/NativeHost.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace clienttest {

// A host whose answers the test sends by hand.
class ScriptedHost : public engine::NativeHost {
public:
    void SetCallback(CallbackSink onCallback, EventSink onEvent) override {
        callback = std::move(onCallback);
        event = std::move(onEvent);
    }
    std::string Call(const std::string& method, const std::vector<Arg>& args) override {
        calls.push_back(method);
        if (method == "init" && !args.empty()) initId = std::get<std::int32_t>(args[0]);
        return {};
    }
    void AnswerInit(const std::string& json) { callback(initId, json); }

    CallbackSink callback;
    EventSink event;
    std::vector<std::string> calls;
    int initId = -1;
};

// Records its calls in a shared journal; can hold its Init callback until the test lets it go.
// With a key it saves `value`, which Init takes from its member of the save document.
class ProbeModule : public BaseModule {
public:
    void Init(const std::shared_ptr<JsonLiteDB>& db, const JObjectPtr& json, std::function<void()> cb) override {
        journal->push_back(name + ".Init");
        seenDb = db;
        seenJson = json;
        if (!key.empty() && json) {
            auto member = json->Item(key);
            if (member && member->IsObject()) value = member->AsObject();
        }
        if (hold)
            held = std::move(cb);
        else if (cb)
            cb();
    }
    void Ready() override { journal->push_back(name + ".Ready"); }
    void Destroy() override { journal->push_back(name + ".Destroy"); }
    std::string ToJsonKey() override { return key; }
    JObjectPtr ToJsonValue() override { return value; }

    std::string key;
    JObjectPtr value;

    std::string name = "probe";
    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
    bool hold = false;
    std::function<void()> held;
    std::shared_ptr<JsonLiteDB> seenDb;
    JObjectPtr seenJson;
};

class ClientFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::RestartHeadless();
        engine::MainThreadQueue::Clear();
        engine::Paths::SetAssetRoots({assets_.Path(), GAME_SOURCE_ASSETS});
        engine::Paths::SetPersistentDataPath(data_.Path());
        engine::Resources::UnloadAll();
        VornPlugin::CacheFile::ResetRootDir();
        VornPlugin::Update::ResManager::DestroyInstance();
        testsupport::WriteFile(assets_ / "Resources/Data.json",
                               R"({"Floor": {"Columes": ["ID", "Floor"], "Values": [[1, 0]]}})");
        logToken_ = engine::Log::AddListener(
            [this](engine::LogLevel level, const std::string& line) { logs.emplace_back(level, line); });
    }
    void TearDown() override {
        engine::Log::RemoveListener(logToken_);
        engine::File::FailNthOperation(0);
        engine::Application::Shutdown();
        engine::MainThreadQueue::Clear();
        engine::NativeHost::SetCurrent(nullptr);
        VornPlugin::Update::ResManager::DestroyInstance();
        engine::Resources::UnloadAll();
        engine::Paths::ResetAssetRoots();
        engine::Paths::SetPersistentDataPath({});
        VornPlugin::CacheFile::ResetRootDir();
        Client::Ins = nullptr;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Application::Step(1.0f / 60.0f);
    }
    // Starts a client with the desktop host and runs frames until start-up has finished.
    Client* StartClient(std::exception_ptr* result = nullptr, bool* done = nullptr) {
        Client* client = Client::Create();
        auto finished = std::make_shared<bool>(false);
        services::RegisterModules(*client);
        client->Init([finished, result, done](std::exception_ptr e) {
            *finished = true;
            if (result) *result = e;
            if (done) *done = true;
        });
        for (int i = 0; i < 10 && !*finished; ++i) Frames(1);
        return client;
    }
    bool Logged(engine::LogLevel level, const std::string& text) const {
        for (const auto& [l, line] : logs)
            if (l == level && line.find(text) != std::string::npos) return true;
        return false;
    }
    std::string SavedText() const { return testsupport::ReadFile(data_ / "SaveData"); }

    testsupport::TempDir assets_{"client-assets"};
    testsupport::TempDir data_{"client-data"};
    std::vector<std::pair<engine::LogLevel, std::string>> logs;

private:
    std::uint64_t logToken_ = 0;
};

} // namespace clienttest
