/*
 * Draws a textured rectangle from a four-corner mesh and, separately, drives two global wind
 * colours with sine waves. Start creates the mesh and fills in the parts that stay fixed;
 * LateUpdate then rewrites the corners from the current size and colour. The setters store a value
 * and raise _needUpdate, so they can be called before Start, and the mesh follows in LateUpdate.
 */
#include "ui/PotSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

#include <cmath>

namespace VornPlugin {

using namespace engine;

void PotSprite::SetSize(Vector2 size) {
    if (size == _size) return;
    _size = size;
    _needUpdate = true;
}

void PotSprite::SetTexture(std::shared_ptr<Texture2D> texture) {
    if (texture == _texture) return;
    _texture = std::move(texture);
    _needUpdate = true;
}

void PotSprite::SetTransparent(bool transparent) {
    if (transparent == _transparent) return;
    _transparent = transparent;
    _needUpdate = true;
}

void PotSprite::ApplyMaterial() {
    Material* shader = _transparent ? Material::SpriteTransparent() : Material::SpriteOpaque();
    // A new instance is made only when the effect differs; other calls just refresh the texture.
    // Owning an instance keeps SetMainTexture from changing the material it was made from.
    if (!_material || _material->effect() != shader->effect()) {
        _material = Material::Instantiate(*shader);
        MeshRenderer* renderer = GetComponent<MeshRenderer>();
        if (!renderer) renderer = gameObject()->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(_material);
    }
    _material->SetMainTexture(_texture);
}

void PotSprite::Start() {
    ApplyMaterial();
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
    mesh = std::make_shared<Mesh>();
    mesh->name = "PotSprite";
    filter->mesh = mesh;
    vertices = {};
    triangles = {0, 1, 2, 2, 3, 0};
    // Same corner order as the vertices in LateUpdate: bottom left, top left, top right, bottom
    // right.
    uv = {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}};
    colors.fill(Color);
    _needUpdate = true;
}

void PotSprite::LateUpdate() {
    // The flag stays raised after Start, so the mesh is rewritten every frame; Color has no setter
    // and reaches the mesh this way. A size of 100 by 100 puts the corners at -0.5 and 0.5.
    if (!_needUpdate || !mesh) return;
    const float w = _size.x * 0.01f, h = _size.y * 0.01f;
    vertices = {Vector3{-w / 2, -h / 2, 0}, Vector3{-w / 2, h / 2, 0}, Vector3{w / 2, h / 2, 0},
                Vector3{w / 2, -h / 2, 0}};
    colors.fill(Color);
    mesh->vertices.assign(vertices.begin(), vertices.end());
    mesh->triangles.assign(triangles.begin(), triangles.end());
    mesh->uv.assign(uv.begin(), uv.end());
    mesh->colors.assign(colors.begin(), colors.end());
    ApplyMaterial();
}

} // namespace VornPlugin

namespace Game {

using namespace engine;

void AtsMobileVegatation::Start() {
    const engine::Color wind(Wind.x, Wind.y, Wind.z, Wind.w);
    Shader::SetGlobalColor("_Wind", wind);
    Shader::SetGlobalColor("_GrassWind", wind);
}

// The sine swings x, y and z between full strength and its reverse, while w stays constant. At a
// frequency of 0.75 one full swing takes 2 pi / 0.75, about 8.4 seconds.
void AtsMobileVegatation::Update() {
    const float t = Time::realtimeSinceStartup();
    const float s1 = std::sin(t * WindFrequency), s2 = std::sin(t * GrassWindFrequency);
    Shader::SetGlobalColor("_Wind", engine::Color(Wind.x * s1, Wind.y * s1, Wind.z * s1, Wind.w));
    Shader::SetGlobalColor("_GrassWind", engine::Color(Wind.x * s2, Wind.y * s2, Wind.z * s2, Wind.w));
}

} // namespace Game
