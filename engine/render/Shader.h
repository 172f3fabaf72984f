// Shader: values every drawing effect can read, set by name for the whole program ("_Wind"), as
// opposed to a material's own properties.
#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {

class Shader {
public:
    static void SetGlobalColor(const std::string& name, Color value);
    // White when it was never set.
    static Color GetGlobalColor(const std::string& name);
    static bool HasGlobalColor(const std::string& name);
};

} // namespace engine
