// The client's start-up, saving, pause handling and restart.
#include "game/ClientTestSupport.h"

#include "game/DailySignModule.h"
#include "game/EventModule.h"
#include "game/GameModule.h"
#include "game/LevelModule.h"
#include "game/LuckyTurnModule.h"
#include "game/SaveData.h"

#include "services/AdsModule.h"
#include "services/AnalytcsModule.h"
#include "services/IAPModule.h"
#include "services/LoginModule.h"
#include "services/NativeModule.h"
#include "services/NotificationModule.h"
#include "services/ServiceModules.h"

#include "engine/core/GameObject.h"

#include <algorithm>

using namespace clienttest;
using namespace VornPlugin::Data::Json;

namespace {

using ClientStartUp = ClientFixture;

TEST_F(ClientStartUp, FirstRunStartsFromDefaultsAndTheFirstSaveWritesEveryMemberInModuleOrder) {
    // The desktop host answers the native start from its settings file.
    testsupport::WriteFile(data_ / "DesktopHost.json", R"({"Config": {"TypeName": "desktop"}, "LoginData": null})");
    bool done = false;
    std::exception_ptr result = std::make_exception_ptr(std::runtime_error("not called"));
    Client* client = StartClient(&result, &done);
    ASSERT_TRUE(done);
    EXPECT_EQ(result, nullptr);
    EXPECT_TRUE(Client::IsInited());
    EXPECT_EQ(Client::Ins, client);
    EXPECT_TRUE(client->gameObject()->IsDontDestroyOnLoad());
    EXPECT_EQ(client->gameObject()->name, "Client");
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "客户端开始初始化"));
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "[客户端]初始化完成"));
    EXPECT_EQ(client->modList.size(), 11u);
    EXPECT_EQ(client->modList.front(), static_cast<BaseModule*>(client->Get<NativeModule>()));
    // Every module in its place, and the typed accessors give the same objects.
    const std::vector<BaseModule*> order = {
        client->Native(), client->Event(), client->Get<AdsModule>(), client->Get<AnalytcsModule>(),
        client->Login(),  client->IAP(),   client->Notification(),   client->Game(),
        client->Level(),  client->Sign(),  client->LuckyTurn()};
    EXPECT_EQ(client->modList, order);
    EXPECT_EQ(std::count(order.begin(), order.end(), nullptr), 0);
    EXPECT_EQ(client->Config.TypeName, "desktop");
    EXPECT_EQ(client->modList.back(), static_cast<BaseModule*>(client->LuckyTurn()));
    ASSERT_NE(client->DB, nullptr);
    EXPECT_NE((*client->DB)["Floor"], nullptr);
    EXPECT_FALSE(std::filesystem::exists(data_ / "SaveData"));

    client->Save();
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "[Save Data]"));
    auto saved = JObject::Parse(SavedText());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Keys(), (std::vector<std::string>{"ModGame", "ModLevel", "ModDailySign", "ModLuckyTurn"}));
    for (const auto& [key, member] : *saved) EXPECT_TRUE(member->IsObject()) << key;
    EXPECT_FALSE(std::filesystem::exists(data_ / "SaveData.bak")); // nothing to keep on the first save
}

// Probes with save keys, added ahead of the game's modules.
ProbeModule* AddSavingProbe(Client* client, const std::string& key) {
    ProbeModule* probe = &client->Add<ProbeModule>();
    probe->name = key;
    probe->key = key;
    probe->value = std::make_shared<JObject>();
    return probe;
}

TEST_F(ClientStartUp, EveryModuleSeesTheWholeDocumentAndAMissingMemberLeavesItsDefaults) {
    const std::string saved = R"({"ProbeA":{"v":1},"Other":{"x":1}})";
    testsupport::WriteFile(data_ / "SaveData", saved);
    Client* client = Client::Create();
    ProbeModule* a = AddSavingProbe(client, "ProbeA");
    ProbeModule* b = AddSavingProbe(client, "ProbeB");
    ProbeModule* unsaved = AddSavingProbe(client, "");
    services::RegisterModules(*client);
    client->Init(nullptr);
    Frames(4);
    ASSERT_TRUE(Client::IsInited());
    ASSERT_NE(a->seenJson, nullptr);
    EXPECT_EQ(a->seenJson->ToString(), saved);
    EXPECT_EQ(b->seenJson, a->seenJson);
    EXPECT_EQ(a->value->ToString(), R"({"v":1})");
    EXPECT_EQ(b->value->ToString(), "{}");

    unsaved->value = JObject::Parse(R"({"never":1})");
    b->value = nullptr; // a null value writes nothing for its module
    client->Save();
    auto doc = JObject::Parse(SavedText());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Keys(), (std::vector<std::string>{"ProbeA", "ModGame", "ModLevel", "ModDailySign", "ModLuckyTurn"}));
    EXPECT_EQ(doc->Item("ProbeA")->ToString(), R"({"v":1})");
    // The save it replaced is kept whole.
    EXPECT_EQ(testsupport::ReadFile(data_ / "SaveData.bak"), saved);
}

TEST_F(ClientStartUp, TheGameModulesReadBackWhatTheySaved) {
    Client* first = StartClient();
    first->Save();
    const std::string defaults = SavedText();
    first->Destroy();
    Frames(1);

    // Without "ModLevel" only that member starts again from its defaults: here every module's
    // defaults are what was saved, so the save comes back the same.
    auto doc = JObject::Parse(defaults);
    ASSERT_NE(doc, nullptr);
    doc->Remove("ModLevel");
    testsupport::WriteFile(data_ / "SaveData", doc->ToString());
    Client* second = StartClient();
    ASSERT_TRUE(Client::IsInited());
    second->Save();
    EXPECT_EQ(SavedText(), defaults);
}

// A module that is also a component lives on the client's object.
class ComponentModule : public engine::Behaviour, public BaseModule {
public:
    void Init(const std::shared_ptr<JsonLiteDB>&, const JObjectPtr&, std::function<void()> cb) override {
        if (cb) cb();
    }
    void Ready() override {}
    void Destroy() override {}
    std::string ToJsonKey() override { return {}; }
    JObjectPtr ToJsonValue() override { return nullptr; }
};

TEST_F(ClientStartUp, AComponentModuleIsAddedToTheClientsObject) {
    Client* client = Client::Create();
    ComponentModule* mod = &client->Add<ComponentModule>();
    ASSERT_NE(mod, nullptr);
    EXPECT_EQ(client->gameObject()->GetComponent<ComponentModule>(), mod);
    EXPECT_EQ(client->modList.back(), static_cast<BaseModule*>(mod));
    // The out-parameter form keeps the new module where it is asked to.
    EventModule* plain = nullptr;
    EXPECT_EQ(&client->AddModule(plain), plain);
    EXPECT_EQ(client->modList.back(), static_cast<BaseModule*>(plain));
}

TEST_F(ClientStartUp, AModuleThatAnswersLaterHoldsBackEveryModuleAfterIt) {
    auto host = std::make_shared<ScriptedHost>();
    engine::NativeHost::SetCurrent(host);
    Client* client = Client::Create();
    ProbeModule* first = &client->Add<ProbeModule>();
    first->name = "first";
    first->hold = true;
    bool done = false;
    services::RegisterModules(*client);
    client->Init([&](std::exception_ptr) { done = true; });
    ProbeModule* last = &client->Add<ProbeModule>();
    last->name = "last";
    last->journal = first->journal;
    const auto& journal = *first->journal;

    EXPECT_TRUE(journal.empty()) << "start-up waits a frame";
    Frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"first.Init"}));
    EXPECT_TRUE(host->calls.empty()) << "the native module started before the first one answered";
    ASSERT_NE(first->seenDb, nullptr);
    EXPECT_TRUE(first->seenDb->Inited());

    first->held();
    EXPECT_EQ(host->calls, (std::vector<std::string>{"init"}));
    Frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"first.Init"}));
    EXPECT_FALSE(client->Inited);
    EXPECT_FALSE(done);

    host->AnswerInit(R"({"Config": {"TypeName": "tv", "SupportPay": true}, "LoginData": {"uid": 7}})");
    EXPECT_EQ(journal, (std::vector<std::string>{"first.Init", "last.Init", "first.Ready", "last.Ready"}));
    EXPECT_TRUE(client->Inited);
    EXPECT_TRUE(done);
    EXPECT_EQ(client->Config.TypeName, "tv");
    EXPECT_TRUE(client->Config.SupportPay);
    ASSERT_NE(client->Get<LoginModule>()->LoginData, nullptr);
    EXPECT_EQ(client->Get<LoginModule>()->LoginData->Item("uid")->AsInt(), 7);

    // A second answer to the same id is dropped.
    host->AnswerInit(R"({"Config": {"TypeName": "other"}})");
    EXPECT_EQ(client->Config.TypeName, "tv");
}

TEST_F(ClientStartUp, AnInitAnswerThatIsNotAnObjectStillLetsStartUpFinish) {
    auto host = std::make_shared<ScriptedHost>();
    engine::NativeHost::SetCurrent(host);
    Client* client = Client::Create();
    bool done = false;
    services::RegisterModules(*client);
    client->Init([&](std::exception_ptr e) { done = e == nullptr; });
    Frames(2);
    host->AnswerInit("not json");
    EXPECT_TRUE(done);
    EXPECT_EQ(client->Config.TypeName, "test");
    EXPECT_EQ(client->Get<LoginModule>()->LoginData, nullptr);
}

TEST_F(ClientStartUp, MissingOrBrokenStaticTablesStopStartUpAndSaySo) {
    for (const std::string& data : {std::string(), std::string("{broken"), std::string("[1]")}) {
        SCOPED_TRACE(data);
        engine::Application::Shutdown();
        engine::Resources::UnloadAll();
        std::filesystem::remove(assets_ / "Resources/Data.json");
        if (!data.empty()) testsupport::WriteFile(assets_ / "Resources/Data.json", data);
        // With no tables of its own the test must not fall through to the shipped ones.
        if (data.empty()) {
            engine::Paths::SetAssetRoots({assets_.Path()});
        } else {
            engine::Paths::SetAssetRoots({assets_.Path(), GAME_SOURCE_ASSETS});
        }
        bool done = false;
        std::exception_ptr result;
        StartClient(&result, &done);
        EXPECT_TRUE(done);
        EXPECT_NE(result, nullptr);
        EXPECT_FALSE(Client::IsInited());
    }
}

TEST_F(ClientStartUp, SaveAndResumeBeforeStartUpHasFinishedDoNothing) {
    auto host = std::make_shared<ScriptedHost>();
    engine::NativeHost::SetCurrent(host);
    Client* client = Client::Create();
    client->Save();
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    services::RegisterModules(*client);
    client->Init(nullptr);
    Frames(2); // now waiting for the host
    client->Save();
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    EXPECT_FALSE(std::filesystem::exists(data_ / "SaveData"));
    EXPECT_FALSE(client->Get<AnalytcsModule>()->SessionRunning);
    EXPECT_FALSE(Logged(engine::LogLevel::Info, "[Save Data]"));

    host->AnswerInit(R"({"Config": {}, "LoginData": null})");
    ASSERT_TRUE(Client::IsInited());
    client->Get<NotificationModule>()->AddRepeat(std::make_shared<NotificationInfo>());
    host->calls.clear();
    engine::Application::SetPaused(true);
    EXPECT_FALSE(client->Get<AnalytcsModule>()->SessionRunning);
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "localNotification"), 1)
        << "the daily notification goes out";
    EXPECT_TRUE(std::filesystem::exists(data_ / "SaveData")) << "the economy saves on pause";
    std::filesystem::remove(data_ / "SaveData");
    engine::Application::SetPaused(false);
    EXPECT_TRUE(client->Get<AnalytcsModule>()->SessionRunning);
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "cleanNotification"), 1) << "and is cleared again";
    EXPECT_TRUE(std::filesystem::exists(data_ / "SaveData")) << "resume saves";
}

TEST_F(ClientStartUp, RestartGameEndsTheRunAndLeavesNoClientUntilTheNextOne) {
    Client* client = StartClient();
    ProbeModule* probe = &client->Add<ProbeModule>();
    auto journal = probe->journal;
    engine::GameObject::Create("Board");
    auto* keeper = engine::GameObject::Create("Keeper");
    keeper->AddComponent<DontDestroyThis>();
    EXPECT_TRUE(keeper->IsDontDestroyOnLoad());

    client->RestartGame();
    EXPECT_EQ(Client::Ins, nullptr);
    EXPECT_FALSE(Client::IsInited());
    Frames(1);
    EXPECT_EQ(engine::GameObject::FindRoot("Board"), nullptr);
    EXPECT_EQ(engine::GameObject::FindRoot("Client"), nullptr);
    EXPECT_NE(engine::GameObject::FindRoot("Keeper"), nullptr);
    EXPECT_EQ(*journal, (std::vector<std::string>{"probe.Destroy"}));
    EXPECT_EQ(Client::Ins, nullptr);

    Client* next = StartClient();
    EXPECT_EQ(Client::Ins, next);
    EXPECT_TRUE(Client::IsInited());
}

TEST_F(ClientStartUp, AFailedSaveIsKeptAsTheExceptionAndTheSaveOnDiskStaysWhole) {
    Client* client = Client::Create();
    ProbeModule* probe = AddSavingProbe(client, "ProbeA");
    services::RegisterModules(*client);
    client->Init(nullptr);
    Frames(4);
    ASSERT_TRUE(Client::IsInited());
    probe->value->Add("n", 1);
    client->Save();
    ASSERT_EQ(client->exception, nullptr);

    int failures = 0;
    for (int n = 1; n < 60; ++n) {
        probe->value->Add("n", n + 1);
        client->exception = nullptr;
        logs.clear();
        engine::File::FailNthOperation(n);
        client->Save();
        const bool fired = !engine::File::FailurePending();
        engine::File::FailNthOperation(0);
        const std::string now = SavedText();
        auto parsed = JObject::Parse(now);
        ASSERT_NE(parsed, nullptr) << "step " << n;
        if (!fired) {
            EXPECT_EQ(client->exception, nullptr);
            break;
        }
        if (!client->exception) {
            // A failed folder sync after a rename: that file is in place, so the save went through.
            EXPECT_TRUE(Logged(engine::LogLevel::Warning, "could not be confirmed")) << "step " << n;
            EXPECT_EQ(parsed->Item("ProbeA")->Item("n")->AsInt(), n + 1) << "step " << n;
            continue;
        }
        ++failures;
        EXPECT_TRUE(Logged(engine::LogLevel::Error, "saving failed")) << "step " << n;
        EXPECT_FALSE(Logged(engine::LogLevel::Info, "[Save Data]")) << "step " << n;
        const int saved = parsed->Item("ProbeA")->Item("n")->AsInt();
        EXPECT_TRUE(saved == n || saved == n + 1) << "step " << n << ": " << now;
        // The backup is always a whole document too.
        if (std::filesystem::exists(data_ / "SaveData.bak")) {
            EXPECT_NE(JObject::Parse(testsupport::ReadFile(data_ / "SaveData.bak")), nullptr) << "step " << n;
        }
        // Start the next round from a clean save holding the new value.
        client->exception = nullptr;
        client->Save();
        ASSERT_EQ(client->exception, nullptr);
    }
    EXPECT_GE(failures, 4);
}

TEST_F(ClientStartUp, ABrokenSaveIsMovedAsideAndTheGameStartsFromTheBackup) {
    testsupport::WriteFile(data_ / "SaveData", "{\"ProbeA\":{\"v\":");
    testsupport::WriteFile(data_ / "SaveData.bak", R"({"ProbeA":{"v":50}})");
    Client* client = Client::Create();
    ProbeModule* probe = AddSavingProbe(client, "ProbeA");
    bool done = false;
    std::exception_ptr result;
    services::RegisterModules(*client);
    client->Init([&](std::exception_ptr e) {
        done = true;
        result = e;
    });
    Frames(4);
    ASSERT_TRUE(done);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(testsupport::ReadFile(data_ / "SaveData.corrupt"), "{\"ProbeA\":{\"v\":");
    EXPECT_EQ(probe->value->ToString(), R"({"v":50})");
    client->Save();
    auto doc = JObject::Parse(SavedText());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Item("ProbeA")->ToString(), R"({"v":50})");
}

} // namespace
