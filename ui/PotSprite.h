// PotSprite: a flat textured rectangle of a given size (in hundredths of a world unit) centred on
// its object, drawn through the cameras, opaque or transparent; rebuilt after every frame's
// updates, so a changed colour shows in the next frame. AtsMobileVegatation feeds the swaying wind
// to the vegetation effects through the global colours "_Wind" and "_GrassWind".
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <array>
#include <memory>

namespace engine {
class Material;
class Mesh;
class Texture2D;
} // namespace engine

namespace VornPlugin {

class PotSprite : public engine::Behaviour {
public:
    std::shared_ptr<engine::Texture2D> _texture;
    engine::Color Color = engine::Color::white();
    engine::Vector2 _size{100, 100};
    bool _transparent = false;
    bool _needUpdate = false;

    std::shared_ptr<engine::Mesh> mesh;
    std::array<engine::Vector3, 4> vertices{};
    std::array<int, 6> triangles{};
    std::array<engine::Vector2, 4> uv{};
    std::array<engine::Color, 4> colors{};
    std::shared_ptr<engine::Material> _material;

    engine::Vector2 Size() const { return _size; }
    void SetSize(engine::Vector2 size);
    const std::shared_ptr<engine::Texture2D>& Texture() const { return _texture; }
    void SetTexture(std::shared_ptr<engine::Texture2D> texture);
    bool Transparent() const { return _transparent; }
    void SetTransparent(bool transparent);

    void Start() override;
    void LateUpdate() override;

private:
    // The material for the current choice of opaque or transparent, with the texture.
    void ApplyMaterial();
};

} // namespace VornPlugin

namespace Game {

class AtsMobileVegatation : public engine::Behaviour {
public:
    engine::Vector4 Wind{0.85f, 0.075f, 0.4f, 0.5f};
    float WindFrequency = 0.75f;
    float GrassWindFrequency = 1.5f;

    void Start() override;
    void Update() override;
};

} // namespace Game
