// Material: one of the renderer's named, built-in drawing effects ("UI/Default",
// "UI/Default-Grey"). There is one object per name for the whole program, so materials are
// compared by identity.
#pragma once

#include <string>

namespace engine {

enum class MaterialEffect {
    Normal, // texture times vertex colour, alpha blended
    Grey,   // the same, drawn from the texture's desaturated copy with desaturated vertex colours
};

class Material {
public:
    static constexpr const char* DEFAULT_NAME = "UI/Default";
    static constexpr const char* GREY_NAME = "UI/Default-Grey";

    // The built-in material with this name; nullptr (and one logged warning) for an unknown name.
    static Material* Find(const std::string& name);
    // The material used when a graphic names none.
    static Material* Default();
    static Material* Grey();

    const std::string& name() const { return name_; }
    MaterialEffect effect() const { return effect_; }

    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

private:
    Material(std::string name, MaterialEffect effect) : name_(std::move(name)), effect_(effect) {}

    std::string name_;
    MaterialEffect effect_;
};

} // namespace engine
