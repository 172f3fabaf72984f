// Client: the root of the game's logic. One component on the object "Client" that survives scene
// loads; it owns the configuration and the modules, starts the modules strictly one after another,
// saves them into one document, and forwards pause and resume to the services.
#pragma once

#include "game/BaseModule.h"
#include "game/ClientConfig.h"
#include "game/ports/Port.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace ports {
class Ads;
class Stats;
} // namespace ports

class EventModule;
class GameModule;
// The platform service modules live above the game; the client names them only to hand them out.
class NativeModule;
class LoginModule;
class IAPModule;
class NotificationModule;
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

    // Logs the start and, unless start-up already finished, runs it over the modules added so far;
    // onDone gets null on success or the failure that was kept. The game's module list is added
    // before this by the services' RegisterModules, through AddModules.
    void Init(OnDone onDone);

    // The platform service modules, each made by the layer that owns it in its place of the module
    // order (the game knows them only as modules). An empty entry leaves its place out.
    struct ServiceModules {
        std::function<void(Client&)> Native, Ads, Analytcs, Login, IAP, Notification;
    };
    // Adds every module of the game in its fixed order, which is also the order of Init, Ready,
    // Destroy and of the save document: the Android bridge, the event bus, advertisements,
    // statistics, login, purchases, notifications, then the economy, the level rules, the daily
    // sign-in and the lucky wheel.
    void AddModules(const ServiceModules& services);
    // Makes a module of type T as Add does, keeps it in mod and returns it.
    template <class T>
    T& AddModule(T*& mod) {
        mod = &Add<T>();
        return *mod;
    }
    // Adds a module at the end of the list (the order of Init, Ready, Destroy and of the save
    // document), owned by the client. Returns it.
    BaseModule& Add(std::unique_ptr<BaseModule> mod);
    // Makes and adds a module: a component of the client's object for a component type, else a
    // plain object owned by the client.
    template <class T, class... A>
    T& Add(A&&... args) {
        static_assert(std::is_base_of_v<BaseModule, T>, "a module implements BaseModule");
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            static_assert(sizeof...(A) == 0, "a component module is made without arguments");
            T* mod = gameObject()->AddComponent<T>();
            modList.push_back(mod);
            return *mod;
        } else {
            auto owned = std::make_unique<T>(std::forward<A>(args)...);
            T& mod = *owned;
            Add(std::move(owned));
            return mod;
        }
    }
    // The first module of type T (or derived from it); null when none was added.
    template <class T>
    T* Get() const {
        for (BaseModule* mod : modList)
            if (auto* found = dynamic_cast<T*>(mod)) return found;
        return nullptr;
    }
    // The first module that implements port P, or the port's fallback (which logs once).
    template <class P>
    P& Port() const {
        if (P* found = Get<P>()) return *found;
        return ports::Fallback<P>();
    }
    // The modules in order.
    const std::vector<BaseModule*>& Modules() const { return modList; }

    // Typed look-ups of the game's own modules (null when not added).
    EventModule* Event() const;
    GameModule* Game() const;
    LevelModule* Level() const;
    DailySignModule* Sign() const;
    LuckyTurnModule* LuckyTurn() const;
    // The advertisement and statistics ports.
    ports::Ads& Ads() const;
    ports::Stats& Analytcs() const;
    // The platform service modules (null when not added); usable where their headers are included.
    template <class M = NativeModule>
    M* Native() const {
        return Get<M>();
    }
    template <class M = LoginModule>
    M* Login() const {
        return Get<M>();
    }
    template <class M = IAPModule>
    M* IAP() const {
        return Get<M>();
    }
    template <class M = NotificationModule>
    M* Notification() const {
        return Get<M>();
    }

    // Writes the save document when start-up has finished; nothing before.
    void Save();
    // Builds and writes the save document.
    void SaveData();
    // Ends this run: every scene object except the ones kept across loads goes, then the client's own
    // object, and the start scene "Menu" loads again.
    void RestartGame();
    // Destroys the client's own object.
    void Destroy();

    // Runs every module's per-frame hook, in list order (Utility calls it once start-up is done).
    void UpdateModules();

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    bool Inited = false;
    std::vector<BaseModule*> modList;
    // The last failure of start-up or of writing the save; reset when start-up begins.
    std::exception_ptr exception;
    ClientConfig Config;
    // The static tables, loaded at start-up.
    std::shared_ptr<VornPlugin::Data::JsonLiteDB::JsonLiteDB> DB;

    // The start scene.
    static constexpr const char* START_SCENE = "Menu";
    // The static tables' text resource.
    static constexpr const char* DATA_RESOURCE = "Data";
    // The one line a build asset that cannot be used is reported with, before its name; the
    // program then exits with status 1.
    static constexpr const char* UNUSABLE_ASSET_LINE = "Build asset missing or unreadable: ";

    // The message of a kept failure ("" for none).
    static std::string Describe(const std::exception_ptr& error);

    // The static tables: the downloaded copy when it loads and every module can work from it,
    // otherwise (one line says why) the built-in copy; null with the reason when neither loads.
    std::shared_ptr<VornPlugin::Data::JsonLiteDB::JsonLiteDB> LoadStaticTables(std::string& why) const;

private:
    engine::Coroutine StartInit(OnDone onDone);
    void FinishInit(const OnDone& onDone);

    std::vector<std::unique_ptr<BaseModule>> modules_;
};

// Marks its own object to survive scene loads.
class DontDestroyThis : public engine::Behaviour {
public:
    void Awake() override;
};
