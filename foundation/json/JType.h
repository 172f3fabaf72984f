// The kind of a JSON node; the names appear in the error texts of the accessors.
#pragma once

#include <cstdint>

namespace VornPlugin::Data::Json {

enum class JType : int32_t {
    None = 0,
    Null = 1,
    Bool = 2,
    Number = 3,
    String = 4,
    Object = 5,
    Array = 6,
};

// "None", "Null", "Bool", ... as used in error texts.
const char* JTypeName(JType type);

} // namespace VornPlugin::Data::Json
