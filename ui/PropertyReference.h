// PropertyReference: a stored reference to a named field or property of a component, read and
// written through the type registry with conversion between numbers, text and the member's type.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Value.h"

#include <cstddef>
#include <string>
#include <typeindex>

namespace VornUI {

// A member's or a value's type as conversions see it: how it travels as a Value and its name
// ("int", "float", "bool", "string", an enum's or a class's name, "void").
struct PropertyType {
    engine::ValueKind kind = engine::ValueKind::None;
    std::string name = "void";
    // The C++ type where one is known (an enum's, for its value names).
    std::type_index type = typeid(void);

    static PropertyType Of(const engine::FieldInfo& member);
    // The runtime type of a value; "void" for none.
    static PropertyType Of(const engine::Value& value);
    static PropertyType Int() { return {engine::ValueKind::Int, "int", typeid(int)}; }
    static PropertyType Float() { return {engine::ValueKind::Float, "float", typeid(float)}; }
    static PropertyType Bool() { return {engine::ValueKind::Bool, "bool", typeid(bool)}; }
    static PropertyType Text() { return {engine::ValueKind::String, "string", typeid(std::string)}; }

    bool IsVoid() const { return kind == engine::ValueKind::None; }
    bool IsText() const { return kind == engine::ValueKind::String; }
    bool IsInt() const { return kind == engine::ValueKind::Int && name == "int"; }
    bool IsFloat() const { return kind == engine::ValueKind::Float; }
    bool IsEnum() const { return kind == engine::ValueKind::Int && name != "int"; }
    // Types whose members can hold none: text, object references and carried values.
    bool IsClass() const;
    // A value of `from` fits as it is: the same type, or an object type deriving from this one.
    bool Accepts(const PropertyType& from) const;
};

class PropertyReference {
public:
    PropertyReference() = default;
    PropertyReference(engine::Component* target, std::string name) : mTarget(target), mName(std::move(name)) {}

    engine::Component* target() const { return mTarget.Get(); }
    void SetTarget(engine::Component* value);
    const std::string& name() const { return mName; }
    void SetName(std::string value);
    void Set(engine::Component* target, std::string name);
    void Clear();
    // Forgets the members found, so the next use looks them up again.
    void Reset();

    bool isValid() const { return mTarget.Get() != nullptr && !mName.empty(); }
    bool isEnabled() const;

    // Looks up the field and the property of that name; true when either exists.
    bool Cache();
    PropertyType GetPropertyType();
    // The member's value, or none.
    engine::Value Get();
    // Writes the value converted to the member's type; false (logged) when it does not convert.
    bool Set(const engine::Value& value);

    // "Class.name", "Class.[property]" without a name, empty without a target.
    std::string ToString() const { return ToString(mTarget.Get(), mName); }
    static std::string ToString(const engine::Component* target, const std::string& property);
    bool Equals(const PropertyReference* other) const;
    std::size_t GetHashCode() const { return s_Hash(); }

    // Converts `value` of type `from` to `to` in place; false when it cannot.
    static bool Convert(engine::Value& value, const PropertyType& from, const PropertyType& to);
    // Whether any value of `from` converts to `to`.
    static bool Convert(const PropertyType& from, const PropertyType& to);
    // Whether the value converts to `to` (none always does); the value itself is left as it is.
    static bool Convert(const engine::Value& value, const PropertyType& to);
    // Converts the value to this reference's member type in place.
    bool Convert(engine::Value& value);

    engine::Ref<engine::Component> mTarget;
    std::string mName;
    const engine::FieldInfo* mField = nullptr;
    const engine::FieldInfo* mProperty = nullptr;

private:
    static std::size_t s_Hash();
    void* Self(const engine::TypeInfo* owner) const;

    const engine::TypeInfo* mFieldOwner = nullptr;
    const engine::TypeInfo* mPropertyOwner = nullptr;
};

} // namespace VornUI
