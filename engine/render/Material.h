// Material: one of the renderer's named, built-in drawing effects ("UI/Default",
// "UI/Default-Grey", and for meshes "Unlit/Sprite/Transparent" and "Unlit/Sprite/Opaque"). There is one object per name for the whole program, so materials are
// compared by identity; copies made with Instantiate are materials of their own.
#pragma once

#include "engine/core/Math.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

class Texture2D;

enum class MaterialEffect {
    Normal, // texture times vertex colour, alpha blended
    Grey,   // the same, drawn from the texture's desaturated copy with desaturated vertex colours
    Opaque, // texture times vertex colour over black: nothing behind shows through
};

class Material {
public:
    static constexpr const char* DEFAULT_NAME = "UI/Default";
    static constexpr const char* GREY_NAME = "UI/Default-Grey";
    static constexpr const char* SPRITE_TRANSPARENT_NAME = "Unlit/Sprite/Transparent";
    static constexpr const char* SPRITE_OPAQUE_NAME = "Unlit/Sprite/Opaque";

    // The built-in material with this name; nullptr (and one logged warning) for an unknown name.
    static Material* Find(const std::string& name);
    // The material used when a graphic names none.
    static Material* Default();
    static Material* Grey();
    // The flat textured materials meshes are drawn with.
    static Material* SpriteTransparent();
    static Material* SpriteOpaque();
    // A copy with the same effect and properties, named "<name> (Instance)".
    static std::shared_ptr<Material> Instantiate(const Material& source);

    const std::string& name() const { return name_; }
    // One of the program-wide named materials (not a copy): every user of that effect shares it.
    bool IsBuiltIn() const;
    MaterialEffect effect() const { return effect_; }

    // Named properties that components read and write ("_Stencil", "_MainTex" offsets, ...).
    // They are kept with the material; drawing uses the effect, the "_MainTex" offset (the texture
    // repeats as it scrolls), and for meshes the "_MainTex" texture and "_Color".
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    float GetFloat(const std::string& property) const;
    bool HasProperty(const std::string& property) const;
    void SetColor(const std::string& property, Color value) { colors_[property] = value; }
    Color GetColor(const std::string& property) const;
    void SetTextureOffset(const std::string& property, Vector2 offset) { offsets_[property] = offset; }
    Vector2 GetTextureOffset(const std::string& property) const;
    // Textures by property; meshes drawn with the material sample "_MainTex" (mainTexture).
    void SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture);
    std::shared_ptr<Texture2D> GetTexture(const std::string& property) const;
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture2D> texture) { SetTexture("_MainTex", std::move(texture)); }

    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

private:
    Material(std::string name, MaterialEffect effect) : name_(std::move(name)), effect_(effect) {}

    std::string name_;
    MaterialEffect effect_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Vector2, std::less<>> offsets_;
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures_;
};

} // namespace engine
