/*
 * Turns value kinds and stored values into short text. Both functions switch on ValueKind, which
 * kind() gets by casting the variant's index, so the enum must keep the same order as the
 * alternatives in Value::Storage.
 */
#include "engine/core/Value.h"

#include "foundation/json/JsonNumber.h"

namespace engine {

const char* ValueKindName(ValueKind kind) {
    switch (kind) {
    case ValueKind::None: return "none";
    case ValueKind::Bool: return "bool";
    case ValueKind::Int: return "int";
    case ValueKind::Float: return "float";
    case ValueKind::String: return "string";
    case ValueKind::Vector2: return "Vector2";
    case ValueKind::Vector3: return "Vector3";
    case ValueKind::Color: return "Color";
    case ValueKind::Object: return "object";
    case ValueKind::Any: return "any";
    }
    // Reached for a number outside the enum; the fallback text means callers never get a null
    // pointer.
    return "?";
}

std::string Value::Describe() const {
    switch (kind()) {
    case ValueKind::None: return "none";
    case ValueKind::Bool: return Get<bool>() ? "bool true" : "bool false";
    case ValueKind::Int: return "int " + std::to_string(Get<int>());
    case ValueKind::Float: return std::string("float ") + VornPlugin::Data::Json::Number::FormatFloat(Get<float>());
    case ValueKind::String: return "string \"" + Get<std::string>() + "\"";
    case ValueKind::Vector2: return "Vector2";
    case ValueKind::Vector3: return "Vector3";
    case ValueKind::Color: return "Color";
    // AsObject() gives null for a destroyed object, so the name is read only after that check.
    case ValueKind::Object: {
        Object* o = AsObject();
        return o ? "object " + o->GetName() : std::string("object null");
    }
    case ValueKind::Any: return "any";
    }
    return "?";
}

} // namespace engine
