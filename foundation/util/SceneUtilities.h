// Small components that act once where a scene or template places them: the frame rate and
// screen sleep, per-layer cull distances, templates built on creation, an object that removes
// itself, and the static-batching request.
#pragma once

#include "engine/core/Behaviour.h"
#include "foundation/util/Singleton.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Template;
}

struct LayerCullData {
    int Layer = 0; // 0 to 31
    int Distance = 0;
};

// Per-layer cull distances for the camera beside it, scaled by Bias: meshes of a layer farther away
// than its distance are not drawn.
class CameraLayerCull : public Singleton<CameraLayerCull> {
public:
    static inline float Bias = 1.0f;
    std::vector<LayerCullData> LayerCull;

    void Start() override;
    // The distances given out at the last start, by layer; 0 is the far plane.
    static const std::array<float, 32>& LayerCullDistances() { return distances_; }

private:
    static inline std::array<float, 32> distances_{};
};

// Sets the frame rate and keeps the screen awake when created.
class CommonPlayerSetting : public engine::Behaviour {
public:
    int targetFrameRate = 60;
    bool neverSleep = true;

    void Awake() override;
};

// Builds templates when created: first Templates, then the ones loaded from TemplatesInRes.
class LoadTemplatesOnCreate : public engine::Behaviour {
public:
    // Under this object with their local placement; otherwise at the scene's root.
    bool _asParent = false;
    std::vector<std::shared_ptr<engine::Template>> Templates;
    std::vector<std::string> TemplatesInRes;

    void Awake() override;
};

// Removes its object as soon as it is created (placeholders that only help while editing).
class DestroyOnCreate : public engine::Behaviour {
public:
    void Awake() override;
};

// Asks for the static graphics below it to be drawn batched.
class StaticBatchThis : public engine::Behaviour {
public:
    void Start() override;
};
