/*
 * Swaps the active scene: reads the scene's JSON, destroys the old roots, builds the new objects
 * and then calls the scene-loaded listeners. One function-local static holds the active scene, a
 * single pending name, the listeners and the source. A request made inside a frame or while a
 * scene is being torn down or built is only checked and stored; ProcessPendingLoad runs it later.
 * Any other request loads at once and then handles what was left pending.
 */
#include "engine/core/Scene.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "foundation/json/Json.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

namespace engine {
namespace {

struct SceneState {
    Scene active;
    std::optional<std::string> pending;
    std::vector<std::pair<std::uint64_t, SceneManager::LoadedListener>> listeners;
    std::uint64_t nextToken = 1;
    SceneManager::SceneSource source;
    int loads = 0;
    bool loading = false;
};

SceneState& State() {
    static SceneState s;
    return s;
}

VornPlugin::Data::Json::JObjectPtr ReadScene(const std::string& name) {
    using VornPlugin::Data::Json::JToken;
    auto& s = State();
    if (s.source) {
        std::string text = s.source(name);
        // Nothing is logged here, because both callers report a null result as a scene not found.
        if (text.empty()) return nullptr;
        try {
            auto token = JToken::Parse(text);
            if (token && token->IsObject()) return token->AsObject();
        } catch (const std::exception& e) {
            Log::Error("Scene " + name + " is not valid JSON: " + e.what());
            return nullptr;
        }
        Log::Error("Scene " + name + " is not a JSON object");
        return nullptr;
    }
    auto t = Template::Load("Scenes/" + name);
    return t ? t->json() : nullptr;
}

bool LoadNow(const std::string& name) {
    auto json = ReadScene(name);
    if (!json) {
        Log::Error("Scene not found: " + name);
        return false;
    }
    auto& s = State();
    // While this is set, a LoadScene call from a callback of the old or new objects is queued
    // instead of starting a second load inside this one.
    s.loading = true;
    // The old scene is gone (OnDisable/OnDestroy done) before the new one wakes.
    World::DestroyAllRoots(false);
    Template::InstantiateScene(*json);
    s.loading = false;
    s.active = Scene{name, ++s.loads};
    // Listeners may add or remove listeners as they run, so the loop uses a copy. The check
    // against the live list skips those removed meanwhile; added ones wait for the next load.
    auto listeners = s.listeners;
    for (auto& [token, fn] : listeners) {
        bool still =
            std::any_of(s.listeners.begin(), s.listeners.end(), [t = token](const auto& e) { return e.first == t; });
        if (!still || !fn) continue;
        try {
            fn(s.active);
        } catch (const std::exception& e) {
            Log::Exception(std::string("Scene-loaded listener: ") + e.what());
        }
    }
    return true;
}

} // namespace

bool SceneManager::LoadScene(const std::string& name) {
    // Inside a frame, or asked by a handler of a load that is running: after it, in order.
    if (Application::InFrame() || State().loading) {
        // Reading now lets the caller learn of a failure at once; LoadNow reads the scene again
        // later.
        if (!ReadScene(name)) {
            Log::Error("Scene not found: " + name);
            return false;
        }
        State().pending = name;
        return true;
    }
    bool ok = LoadNow(name);
    ProcessPendingLoad();
    return ok;
}

Scene SceneManager::GetActiveScene() { return State().active; }

std::uint64_t SceneManager::AddSceneLoadedListener(LoadedListener listener) {
    auto& s = State();
    std::uint64_t token = s.nextToken++;
    s.listeners.emplace_back(token, std::move(listener));
    return token;
}

void SceneManager::RemoveSceneLoadedListener(std::uint64_t token) {
    auto& l = State().listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [token](const auto& e) { return e.first == token; }), l.end());
}

void SceneManager::SetSceneSource(SceneSource source) { State().source = std::move(source); }

void SceneManager::ProcessPendingLoad() {
    auto& s = State();
    // A handler of each load may ask for another; a bound keeps two scenes that ask for each
    // other from spinning here for ever.
    for (int round = 0; round < 8 && s.pending && !s.loading; ++round) {
        std::string name = std::move(*s.pending);
        // Cleared before the load, so that a request made during it survives for the next round.
        s.pending.reset();
        LoadNow(name);
    }
}

void SceneManager::Reset() {
    State().active = {};
    State().pending.reset();
}

} // namespace engine
