/*
 * Keeps the four built-in materials as function-local statics, each made on the first call of its
 * accessor, and looks them up by name. Their addresses stay the same while the program runs, so
 * pointers can be compared and callers must not delete them. Instantiate gives a separate object
 * whose property maps can change without touching the source. Reading a property that was never
 * set gives a neutral value.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace engine {

Material* Material::Default() {
    static Material material(DEFAULT_NAME, MaterialEffect::Normal);
    return &material;
}

Material* Material::Grey() {
    static Material material(GREY_NAME, MaterialEffect::Grey);
    return &material;
}

Material* Material::SpriteTransparent() {
    static Material material(SPRITE_TRANSPARENT_NAME, MaterialEffect::Normal);
    return &material;
}

Material* Material::SpriteOpaque() {
    static Material material(SPRITE_OPAQUE_NAME, MaterialEffect::Opaque);
    return &material;
}

Material* Material::Find(const std::string& name) {
    if (name == DEFAULT_NAME) return Default();
    if (name == GREY_NAME) return Grey();
    if (name == SPRITE_TRANSPARENT_NAME) return SpriteTransparent();
    if (name == SPRITE_OPAQUE_NAME) return SpriteOpaque();
    Log::Warning("Material: no built-in material named \"" + name + "\"");
    return nullptr;
}

// Compares addresses, not names, so a copy never counts as built-in.
bool Material::IsBuiltIn() const {
    return this == Default() || this == Grey() || this == SpriteTransparent() || this == SpriteOpaque();
}

std::shared_ptr<Material> Material::Instantiate(const Material& source) {
    // The constructor is private, so make_shared could not reach it.
    std::shared_ptr<Material> copy(new Material(source.name_ + " (Instance)", source.effect_));
    copy->floats_ = source.floats_;
    copy->colors_ = source.colors_;
    copy->offsets_ = source.offsets_;
    // Copies the map of pointers: both materials then refer to the same texture objects.
    copy->textures_ = source.textures_;
    return copy;
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture) {
    textures_[property] = std::move(texture);
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

// An unset property reads as 0, the same as a stored 0; HasProperty tells the two apart.
float Material::GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

bool Material::HasProperty(const std::string& property) const {
    return floats_.count(property) != 0 || colors_.count(property) != 0 || offsets_.count(property) != 0;
}

Color Material::GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::white() : it->second;
}

Vector2 Material::GetTextureOffset(const std::string& property) const {
    auto it = offsets_.find(property);
    return it == offsets_.end() ? Vector2{} : it->second;
}

} // namespace engine
