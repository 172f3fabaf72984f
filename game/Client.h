// Client: the root of the game's logic. One component on the object "Client" that survives scene
// loads; it owns the configuration and the modules, starts the modules strictly one after another,
// saves them into one document, and forwards pause and resume to the services.
#pragma once

#include "game/BaseModule.h"
#include "game/ClientConfig.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class NativeModule;
class EventModule;
class AdsModule;
class AnalytcsModule;
class LoginModule;
class IAPModule;
class NotificationModule;
class GameModule;
class LevelModule;
class DailySignModule;
class LuckyTurnModule;

class Client : public engine::Behaviour {
public:
    using OnDone = std::function<void(std::exception_ptr)>;

    // The one client; set by Create, cleared when that client goes (at once on RestartGame).
    static inline Client* Ins = nullptr;

    // A new object "Client", kept across scene loads, with this component (which loads Config).
    static Client* Create();
    // True once the current client has finished start-up.
    static bool IsInited();

    // Logs the start, adds the modules and, unless start-up already finished, runs it; onDone gets
    // null on success or the failure that was kept.
    void Init(OnDone onDone);
    // The game's eleven modules, in the order of Init, Ready, Destroy and of the save document.
    void AddModules();
    // Adds a module: a component of the client's object for a component type, else a plain object
    // owned by the client.
    template <class T>
    void AddModule(T*& mod);

    // Writes the save document when start-up has finished; nothing before.
    void Save();
    // Builds and writes the save document.
    void SaveData();
    // Ends this run: every scene object except the ones kept across loads goes, then the client's own
    // object, and the start scene "Menu" loads again.
    void RestartGame();
    // Destroys the client's own object.
    void Destroy();

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    bool Inited = false;
    std::vector<BaseModule*> modList;
    // The last failure of start-up or of writing the save; reset when start-up begins.
    std::exception_ptr exception;
    ClientConfig Config;
    // The static tables, loaded at start-up.
    std::shared_ptr<VornPlugin::Data::JsonLiteDB::JsonLiteDB> DB;

    NativeModule* Native = nullptr;
    EventModule* Event = nullptr;
    AdsModule* Ads = nullptr;
    AnalytcsModule* Analytcs = nullptr;
    LoginModule* Login = nullptr;
    IAPModule* IAP = nullptr;
    NotificationModule* Notification = nullptr;
    GameModule* Game = nullptr;
    LevelModule* Level = nullptr;
    DailySignModule* Sign = nullptr;
    LuckyTurnModule* LuckyTurn = nullptr;

    // The start scene.
    static constexpr const char* START_SCENE = "Menu";
    // The static tables' text resource.
    static constexpr const char* DATA_RESOURCE = "Data";

    // The message of a kept failure ("" for none).
    static std::string Describe(const std::exception_ptr& error);

private:
    engine::Coroutine StartInit(OnDone onDone);
    void FinishInit(const OnDone& onDone);

    std::vector<std::unique_ptr<BaseModule>> ownedModules_;
};

template <class T>
void Client::AddModule(T*& mod) {
    static_assert(std::is_base_of_v<BaseModule, T>, "a module implements BaseModule");
    if constexpr (std::is_base_of_v<engine::Component, T>) {
        mod = gameObject()->AddComponent<T>();
    } else {
        auto owned = std::make_unique<T>();
        mod = owned.get();
        ownedModules_.push_back(std::move(owned));
    }
    modList.push_back(mod);
}

// Marks its own object to survive scene loads.
class DontDestroyThis : public engine::Behaviour {
public:
    void Awake() override;
};
