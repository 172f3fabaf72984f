// Covers a camera's whole view except one rectangular hole, through which one element stays
// visible: QuadMask draws the band around the hole with its material, DarkHole shades it through
// white vertex colours of alpha Alpha. The hole is placed in screen pixels or around a world
// position. Both build on the mesh renderer and the camera.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

#include <array>
#include <memory>
#include <string>

namespace engine {
class Material;
class Mesh;
} // namespace engine

namespace VornPlugin {

class QuadMask : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> Camera;
    engine::Material* Material = nullptr;
    bool UseCameraZ = true;
    // The hole in the mask's units, from the view's centre.
    engine::Rect rect;
    std::shared_ptr<engine::Mesh> mesh;
    // 0-3 the view's corners, 4-7 the hole's: bottom-left, top-left, top-right, bottom-right.
    std::array<engine::Vector3, 8> verts{};
    engine::Vector2 cornerScreen;
    float screenRate = 0.0f;
    static std::array<engine::Vector3, 4> mSides;

    void Start() override;
    // The hole from a screen rectangle in pixels (x, y of its lower-left corner).
    void Set(engine::Rect screenRect);
    // A hole of this many pixels centred on the world point's place on the screen.
    void SetByWorld(engine::Vector3 world, engine::Vector2 size);

    // The view's corners at that depth (bottom-left, top-left, top-right, bottom-right), in world
    // space or the reference's local space. Written into mSides, which the next call overwrites.
    static const std::array<engine::Vector3, 4>& GetWorldCorners(const engine::Camera* camera, float depth,
                                                                 const engine::Transform* reference = nullptr);
    static engine::Vector2 screenSize();

    std::string materialName() const;
    void SetMaterialName(const std::string& name);

private:
    engine::Camera* camera_ = nullptr; // found at start; null: nothing is drawn or placed
};

} // namespace VornPlugin

namespace Game {

class DarkHole : public engine::Behaviour {
public:
    static DarkHole* ins;
    engine::Ref<engine::Camera> cam;
    float Alpha = 0.5f;
    engine::Rect rect;
    engine::Vector2 cornerScreen;
    float screenRate = 0.0f;
    std::shared_ptr<engine::Mesh> mesh;
    // 0-3 the view's top-right, top-left, bottom-right, bottom-left; the hole's corners twice:
    // 4 and 8 top-right, 5 and 9 top-left, 6 and 10 bottom-left, 7 and 11 bottom-right.
    std::array<engine::Vector3, 12> verts{};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Set(engine::Rect screenRect);
    void SetByWorld(engine::Vector3 world, engine::Vector2 size);

    // The mesh made for an object whose template gives none: the view's edge band around the
    // hole, the top and bottom bands on the hole's first four corners, the sides on the others.
    static std::shared_ptr<engine::Mesh> StandardMesh();

private:
    // Places the object and the view's corners; false (logged) without a camera.
    bool SetUp();
};

} // namespace Game
