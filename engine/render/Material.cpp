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

Material* Material::Find(const std::string& name) {
    if (name == DEFAULT_NAME) return Default();
    if (name == GREY_NAME) return Grey();
    Log::Warning("Material: no built-in material named \"" + name + "\"");
    return nullptr;
}

} // namespace engine
