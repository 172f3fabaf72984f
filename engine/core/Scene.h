// SceneManager: scenes are object templates (Resources "Scenes/<name>"). Loading one destroys
// every root not kept with DontDestroyOnLoad, then builds the scene's objects as new roots and
// tells the scene-loaded listeners.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct Scene {
    std::string name;
    // Counts loads, so a listener can tell two loads of the same scene apart.
    int loadIndex = 0;
    bool IsValid() const { return !name.empty(); }
};

class SceneManager {
public:
    using LoadedListener = std::function<void(const Scene&)>;
    // Reads a scene's template text by name; empty result: the scene does not exist.
    using SceneSource = std::function<std::string(const std::string& name)>;

    // Outside a frame the load happens at once; inside one it happens at the end of the frame
    // (after LateUpdate, before the deferred destroys), so the old scene's OnDestroy always runs
    // before the new scene's Awake. A later call in the same frame replaces an earlier one.
    // False (logged) when the scene cannot be found or read; the current scene then stays.
    static bool LoadScene(const std::string& name);
    static Scene GetActiveScene();

    static std::uint64_t AddSceneLoadedListener(LoadedListener listener);
    static void RemoveSceneLoadedListener(std::uint64_t token);

    // Where scene text comes from; by default Resources "Scenes/<name>" as a text asset.
    static void SetSceneSource(SceneSource source);

    // ---- frame loop side ----
    static void ProcessPendingLoad();
    // Forgets the active scene and any pending load (listeners stay).
    static void Reset();
};

} // namespace engine
