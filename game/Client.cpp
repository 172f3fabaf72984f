/*
 * Runs the game from start-up to restart over one ordered module list. StartInit loads the static
 * tables, reads the save and calls each module's Init in turn, the next waiting for the previous
 * callback. FinishInit then calls Ready on them all and sets Inited, which Save and the pause and
 * quit handlers wait for. Modules have to be added before Init, because the start-up walk works on
 * a copy of modList. Saving asks the same modules for their members and writes them as one
 * document.
 */
#include "game/Client.h"

#include "game/AsyncExt.h"
#include "game/DailySignModule.h"
#include "game/EventModule.h"
#include "game/GameModule.h"
#include "game/LevelModule.h"
#include "game/LuckyTurnModule.h"
#include "game/SaveData.h"

#include "game/ports/Ads.h"
#include "game/ports/Stats.h"

#include "foundation/resources/ResManager.h"
#include "foundation/resources/UResources.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"

#include <stdexcept>

using namespace VornPlugin::Data::Json;
using VornPlugin::Data::JsonLiteDB::JsonLiteDB;

Client* Client::Create() {
    engine::GameObject* object = engine::GameObject::Create("Client");
    engine::Object::DontDestroyOnLoad(object);
    Client* client = object->AddComponent<Client>();
    // Set only after AddComponent returns, so code that runs inside that call still sees the
    // previous client or null.
    Ins = client;
    return client;
}

bool Client::IsInited() { return Ins != nullptr && Ins->IsAlive() && Ins->Inited; }

void Client::Awake() { Config = ClientConfig::Load(); }

// An exception_ptr cannot be read directly, so it is rethrown here to reach its message. Anything
// not derived from std::exception gets a fixed text.
std::string Client::Describe(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

void Client::Init(OnDone onDone) {
    engine::Log::Info("客户端开始初始化");
    if (!Inited) StartCoroutine(StartInit(std::move(onDone)));
}

BaseModule& Client::Add(std::unique_ptr<BaseModule> mod) {
    // The reference is taken before the pointer is moved from. modList fixes the order and holds
    // plain pointers; modules_ owns the object. Component modules appear in modList only, since
    // their game object holds them.
    BaseModule& added = *mod;
    modList.push_back(mod.get());
    modules_.push_back(std::move(mod));
    return added;
}

void Client::AddModules(const ServiceModules& services) {
    // Calling an empty std::function throws, so a service that was not supplied is skipped here.
    auto service = [this](const std::function<void(Client&)>& add) {
        if (add) add(*this);
    };
    service(services.Native);
    Add<EventModule>();
    service(services.Ads);
    service(services.Analytcs);
    service(services.Login);
    service(services.IAP);
    service(services.Notification);
    Add<GameModule>();
    Add<LevelModule>();
    Add<DailySignModule>();
    Add<LuckyTurnModule>();
}

EventModule* Client::Event() const { return Get<EventModule>(); }
GameModule* Client::Game() const { return Get<GameModule>(); }
LevelModule* Client::Level() const { return Get<LevelModule>(); }
DailySignModule* Client::Sign() const { return Get<DailySignModule>(); }
LuckyTurnModule* Client::LuckyTurn() const { return Get<LuckyTurnModule>(); }
ports::Ads& Client::Ads() const { return Port<ports::Ads>(); }
ports::Stats& Client::Analytcs() const { return Port<ports::Stats>(); }

namespace {

// The tables in `text`, or null with the reason in `why`.
std::shared_ptr<JsonLiteDB> ParseTables(const std::string& text, std::string& why) {
    // Text that fails to parse and tables that stay uninitialised end the same way: null, with the
    // reason in why.
    try {
        auto db = std::make_shared<JsonLiteDB>();
        db->Load(JObject::Parse(text));
        if (db->Inited()) return db;
        why = "the tables are not an object";
    } catch (const std::exception& e) {
        why = e.what();
    }
    return nullptr;
}

} // namespace

std::shared_ptr<JsonLiteDB> Client::LoadStaticTables(std::string& why) const {
    using VornPlugin::Update::ResManager;
    if (VornPlugin::Update::UResources::ReqFile(ResManager::ResourceKey(DATA_RESOURCE))) {
        // A download that cannot be used costs the player its changes, never the game or its progress.
        std::string reason = "no text asset";
        auto found = ResManager::Ins().Load(DATA_RESOURCE, typeid(engine::TextAsset), &reason);
        std::shared_ptr<JsonLiteDB> db;
        // static_pointer_cast checks nothing itself, so the recorded type has to match exactly
        // before the cast.
        if (found.object && found.type == std::type_index(typeid(engine::TextAsset)))
            db = ParseTables(std::static_pointer_cast<engine::TextAsset>(found.object)->text, reason);
        // One refusal is enough. If the second module returns a reason, db becomes null and the
        // loop stops before the third, which keeps that reason for the warning below. A module
        // that accepts leaves reason empty.
        for (BaseModule* mod : modList) {
            if (!db) break;
            reason = mod->CheckTables(*db);
            if (!reason.empty()) db = nullptr;
        }
        if (db) return db;
        engine::Log::Warning(std::string("[客户端]downloaded \"") + DATA_RESOURCE + "\" not used (" + reason +
                             "); the built-in tables are used");
    }
    auto builtIn = engine::Resources::Load<engine::TextAsset>(DATA_RESOURCE);
    if (!builtIn) {
        why = std::string("the static tables \"") + DATA_RESOURCE + "\" are missing";
        return nullptr;
    }
    return ParseTables(builtIn->text, why);
}

engine::Coroutine Client::StartInit(OnDone onDone) {
    // Waiting a frame keeps the work below out of the caller's own Init call.
    co_await engine::NextFrame();
    exception = nullptr;

    // Without the static tables no level can be played: start-up stops here, says so in the one
    // line of a broken build, and the program ends with status 1. They are read once, here.
    std::string why;
    auto db = LoadStaticTables(why);
    if (!db) {
        exception = std::make_exception_ptr(std::runtime_error(std::string("[客户端]") + why));
        engine::Log::Error(std::string(UNUSABLE_ASSET_LINE) + DATA_RESOURCE);
        engine::Application::Quit(1);
        // Inited stays false on this path, so a later Save writes nothing over the player's
        // progress.
        if (onDone) onDone(exception);
        co_return;
    }
    DB = db;

    // The :: is needed because inside Client the plain name finds the member function SaveData.
    JObjectPtr json = ::SaveData::Load();

    // The final step may run from a module's callback on a later frame: it checks that this client
    // is still there first.
    auto life = Life();
    // db and json are captured by value: a module may continue the walk on a later frame, when
    // this coroutine's locals are gone. The lambdas keep the tables and the document alive until
    // then.
    AsyncExt::ForEachAsync<BaseModule*>(
        modList, [db, json](BaseModule* mod, std::function<void()> next) { mod->Init(db, json, std::move(next)); },
        [this, life, onDone] {
            if (life->alive) FinishInit(onDone);
        });
}

void Client::FinishInit(const OnDone& onDone) {
    // Starts only after the last module's Init callback, so a module may rely in Ready on what the
    // others set up in Init.
    for (BaseModule* mod : modList) mod->Ready();
    if (exception)
        engine::Log::Exception(Describe(exception));
    else
        engine::Log::Info("[客户端]初始化完成");
    // Set even when a failure was kept, and before onDone, so that the callback can already call
    // Save.
    Inited = true;
    if (onDone) onDone(exception);
}

void Client::Save() {
    if (Inited) SaveData();
}

void Client::SaveData() {
    // Failures do not leave this method; they are logged and kept in exception for later readers.
    try {
        auto document = std::make_shared<JObject>();
        for (BaseModule* mod : modList) {
            const std::string key = mod->ToJsonKey();
            if (key.empty()) continue;
            // A null value leaves the key out of the document altogether, rather than writing an
            // empty member.
            if (auto value = mod->ToJsonValue()) document->Add(key, value);
        }
        std::string error;
        // A failed write is turned into an exception so that it shares the handler with a module
        // that throws while giving its state.
        if (!::SaveData::Write(document->ToString(), error)) throw std::runtime_error(error);
        engine::Log::Info("[Save Data]");
    } catch (const std::exception& e) {
        exception = std::current_exception();
        engine::Log::Error(std::string("Client: saving failed: ") + e.what());
    }
}

void Client::OnApplicationPause(bool paused) {
    // Events are ignored before start-up has finished, and by a client that is no longer the
    // current one.
    if (!IsInited() || Ins != this) return;
    for (BaseModule* mod : modList) mod->OnApplicationPause(paused);
    if (!paused) SaveData();
}

void Client::OnApplicationQuit() {
    if (!IsInited() || Ins != this) return;
    for (BaseModule* mod : modList) mod->OnApplicationQuit();
}

void Client::UpdateModules() {
    for (BaseModule* mod : modList) mod->Update();
}

void Client::RestartGame() {
    for (engine::GameObject* root : engine::GameObject::GetRootObjects()) {
        // The client's object is passed over here because Destroy below removes it, clearing Ins
        // before the start scene is loaded.
        if (root != gameObject() && !root->IsDontDestroyOnLoad()) engine::Object::Destroy(root);
    }
    Destroy();
    engine::SceneManager::LoadScene(START_SCENE);
}

void Client::Destroy() {
    // The object is dead from this moment; nothing may reach it through Ins until the next client.
    if (Ins == this) Ins = nullptr;
    engine::Object::Destroy(gameObject());
}

void Client::OnDestroy() {
    // The hooks run while modules_ still owns its modules; those are freed only when the client
    // itself is destructed.
    for (BaseModule* mod : modList) mod->Destroy();
    // A newer client may already be registered by now, and its entry must stay.
    if (Ins == this) Ins = nullptr;
}

void DontDestroyThis::Awake() { engine::Object::DontDestroyOnLoad(gameObject()); }
