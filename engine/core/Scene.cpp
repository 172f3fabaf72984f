#include "engine/core/Scene.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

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
};

SceneState& State() {
    static SceneState s;
    return s;
}

bool LoadNow(const std::string& name) {
    (void)name;
    return false;
}

} // namespace

bool SceneManager::LoadScene(const std::string& name) {
    if (Application::InFrame()) {
        State().pending = name;
        return true;
    }
    return LoadNow(name);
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
    if (!s.pending) return;
    std::string name = std::move(*s.pending);
    s.pending.reset();
    LoadNow(name);
}

void SceneManager::Reset() {
    State().active = {};
    State().pending.reset();
}

} // namespace engine
