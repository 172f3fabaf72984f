/*
 * Resolves a member name on a component through the type registry, then reads or writes it,
 * converting values on the way in. The lookup is lazy: the first read, write or type query fills
 * the cached field and property with their owners, and changing the target or name through the
 * setters drops them. Writing goes through GetPropertyType for the wanted type and Convert for the
 * value before the member's own setter is called. PropertyType carries the type rules, which the
 * static Convert overloads share.
 */
#include "ui/PropertyReference.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "foundation/json/JsonNumber.h"

#include <cmath>
#include <string_view>

namespace VornUI {

using engine::TypeRegistry;
using engine::Value;
using engine::ValueKind;
namespace Number = VornPlugin::Data::Json::Number;

namespace {

// Object member types are listed as "ref Name".
std::string PlainTypeName(const std::string& name) { return name.rfind("ref ", 0) == 0 ? name.substr(4) : name; }

// Walks the registry's base chain by name. A name the registry does not know has no chain and
// derives from "Object" alone; the limit of 64 steps ends the walk even if the chain loops.
bool DerivesFrom(const std::string& from, const std::string& to) {
    if (to == "Object") return true;
    const engine::TypeInfo* info = TypeRegistry::Find(from);
    for (int guard = 0; info && guard < 64; info = TypeRegistry::BaseOf(info), ++guard) {
        if (info->name == to) return true;
    }
    return false;
}

std::string TextOf(const Value& value, const PropertyType& from) {
    switch (value.kind()) {
    case ValueKind::None: return "null";
    case ValueKind::Bool: return value.Get<bool>() ? "true" : "false";
    case ValueKind::Int:
        // The name needs the enum's C++ type, which comes with a member's FieldInfo; a type taken
        // from a bare Value is plain "int" and prints as a number. A number without a name in the
        // enum also falls through to the digits.
        if (from.IsEnum()) {
            if (auto name = TypeRegistry::EnumName(from.type, value.Get<int>())) return *name;
        }
        return std::to_string(value.Get<int>());
    case ValueKind::Float: return Number::FormatFloat(value.Get<float>());
    case ValueKind::String: return value.Get<std::string>();
    case ValueKind::Vector2: {
        auto v = value.Get<engine::Vector2>();
        return "(" + Number::FormatFloat(v.x) + ", " + Number::FormatFloat(v.y) + ")";
    }
    case ValueKind::Vector3: {
        auto v = value.Get<engine::Vector3>();
        return "(" + Number::FormatFloat(v.x) + ", " + Number::FormatFloat(v.y) + ", " + Number::FormatFloat(v.z) + ")";
    }
    case ValueKind::Color: {
        auto c = value.Get<engine::Color>();
        return "RGBA(" + Number::FormatFloat(c.r) + ", " + Number::FormatFloat(c.g) + ", " + Number::FormatFloat(c.b) +
               ", " + Number::FormatFloat(c.a) + ")";
    }
    case ValueKind::Object: {
        engine::Object* obj = value.AsObject();
        return obj ? obj->GetName() + " (" + TypeRegistry::ClassName(obj) + ")" : "null";
    }
    case ValueKind::Any: return from.name;
    }
    return from.name;
}

} // namespace

// ---- types ----

PropertyType PropertyType::Of(const engine::FieldInfo& member) {
    PropertyType t;
    t.kind = member.valueKind;
    t.name = PlainTypeName(member.typeName);
    t.type = member.type;
    return t;
}

PropertyType PropertyType::Of(const Value& value) {
    switch (value.kind()) {
    case ValueKind::None: return {};
    case ValueKind::Bool: return Bool();
    case ValueKind::Int: return Int();
    case ValueKind::Float: return Float();
    case ValueKind::String: return Text();
    case ValueKind::Vector2: return {ValueKind::Vector2, "Vector2", typeid(engine::Vector2)};
    case ValueKind::Vector3: return {ValueKind::Vector3, "Vector3", typeid(engine::Vector3)};
    case ValueKind::Color: return {ValueKind::Color, "Color", typeid(engine::Color)};
    case ValueKind::Object:
        return {ValueKind::Object, TypeRegistry::ClassName(value.AsObject()), typeid(engine::Object)};
    case ValueKind::Any: return {ValueKind::Any, "any", typeid(void)};
    }
    return {};
}

bool PropertyType::IsClass() const {
    return kind == ValueKind::String || kind == ValueKind::Object || kind == ValueKind::Any;
}

// Enums share the Int kind, so the name comparison is what keeps two enums, or an enum and an int,
// apart. Objects may also match through a base: a derived object fits a base-typed member, but a
// base object does not fit a derived one.
bool PropertyType::Accepts(const PropertyType& from) const {
    if (kind != from.kind) return false;
    if (name == from.name) return true;
    return kind == ValueKind::Object && DerivesFrom(from.name, name);
}

// ---- the reference ----

std::size_t PropertyReference::s_Hash() {
    static const std::size_t hash = std::hash<std::string_view>()("PropertyBinding");
    return hash;
}

// The cached members and owners belong to the old target's type, so they must be dropped with it.
// Code that assigns mTarget or mName directly has to call Reset itself.
void PropertyReference::SetTarget(engine::Component* value) {
    mTarget = value;
    Reset();
}

void PropertyReference::SetName(std::string value) {
    mName = std::move(value);
    Reset();
}

void PropertyReference::Set(engine::Component* target, std::string name) {
    mTarget = target;
    mName = std::move(name);
    Reset();
}

void PropertyReference::Clear() { Set(nullptr, {}); }

void PropertyReference::Reset() {
    mField = mProperty = nullptr;
    mFieldOwner = mPropertyOwner = nullptr;
}

// Components that are not Behaviours have no enabled flag here and count as enabled while they
// exist.
bool PropertyReference::isEnabled() const {
    engine::Component* target = mTarget.Get();
    if (!target) return false;
    if (auto* behaviour = dynamic_cast<engine::Behaviour*>(target)) return behaviour->enabled();
    return true;
}

bool PropertyReference::Cache() {
    Reset();
    if (!isValid()) return false;
    const engine::TypeInfo* info = TypeRegistry::Of(mTarget.Get());
    // The owner is the type that declares the member, possibly a base of the target's type. It is
    // kept because the accessors need a pointer to that type, which Self produces.
    mField = TypeRegistry::FindMember(info, mName, false, &mFieldOwner);
    mProperty = TypeRegistry::FindMember(info, mName, true, &mPropertyOwner);
    return mField || mProperty;
}

// Fetches the target anew on each call, so a reference whose target has gone yields null although
// its members are still cached. Callers must test the result before using an accessor.
void* PropertyReference::Self(const engine::TypeInfo* owner) const {
    engine::Component* target = mTarget.Get();
    return target && owner ? owner->fromComponent(target) : nullptr;
}

PropertyType PropertyReference::GetPropertyType() {
    if (!mField && !mProperty && isValid()) Cache();
    if (mProperty) return PropertyType::Of(*mProperty);
    if (mField) return PropertyType::Of(*mField);
    return {};
}

Value PropertyReference::Get() {
    // A failed lookup leaves both pointers null, so it is repeated on the next call and a member
    // that can be found later is picked up. When both kinds exist, the property is read, matching
    // the type GetPropertyType reports.
    if (!mField && !mProperty && isValid()) Cache();
    if (mProperty) {
        void* self = Self(mPropertyOwner);
        return self ? mProperty->get(self) : Value();
    }
    if (mField) {
        void* self = Self(mFieldOwner);
        return self ? mField->get(self) : Value();
    }
    return {};
}

bool PropertyReference::Set(const Value& value) {
    if (!mField && !mProperty && isValid()) Cache();
    if (!mField && !mProperty) return false;
    PropertyType to = GetPropertyType();
    std::string error;
    // None skips Convert, which would turn it into the text "null" for a text member.
    if (value.IsNone()) {
        // What "nothing" is for the member: an empty text, a null reference.
        Value none = to.IsText() ? Value(std::string()) : Value();
        bool written = mProperty ? (!mProperty->readOnly && Self(mPropertyOwner) &&
                                    mProperty->set(Self(mPropertyOwner), none, error))
                                 : (Self(mFieldOwner) && mField->set(Self(mFieldOwner), none, error));
        // Success is reported only for types that can hold none, so clearing a number or a bool
        // returns false.
        return written && to.IsClass();
    }
    // Conversion works on a copy because the caller's value is const.
    Value converted = value;
    if (!Convert(converted)) {
        engine::Log::Error("Unable to convert " + PropertyType::Of(value).name + " to " + to.name);
        return false;
    }
    if (mField) {
        void* self = Self(mFieldOwner);
        return self && mField->set(self, converted, error);
    }
    // Without a field, mProperty is set here, since the check at the top has returned otherwise.
    if (mProperty->readOnly) return false;
    void* self = Self(mPropertyOwner);
    return self && mProperty->set(self, converted, error);
}

std::string PropertyReference::ToString(const engine::Component* target, const std::string& property) {
    if (!target) return "";
    return TypeRegistry::ClassName(target) + "." + (property.empty() ? "[property]" : property);
}

bool PropertyReference::Equals(const PropertyReference* other) const {
    // A null pointer equals a reference that lacks a target or a name.
    if (!other) return !isValid();
    return mTarget == other->mTarget && mName == other->mName;
}

// ---- conversions ----

bool PropertyReference::Convert(Value& value, const PropertyType& from, const PropertyType& to) {
    // The order matters: a fitting value passes untouched, then text takes anything, and only then
    // is none refused. Past that point text and floats can become int, and text can become float;
    // an int is not turned into a float, and an enum target takes only its own enum.
    if (to.Accepts(from)) return true;
    if (to.IsText()) {
        value = TextOf(value, from);
        return true;
    }
    if (value.IsNone()) return false;
    if (to.IsInt()) {
        if (from.IsText() && value.Is<std::string>()) {
            auto parsed = Number::ParseInt(value.Get<std::string>());
            if (!parsed) return false;
            value = static_cast<int>(*parsed);
            return true;
        }
        if (from.IsFloat() && value.Is<float>()) {
            // Halves go to the even neighbour, as the default rounding mode does.
            float rounded = std::nearbyint(value.Get<float>());
            // Written so that NaN fails too, as its comparisons are false. The upper bound is
            // exclusive because 2147483648 does not fit an int and casting it would be undefined;
            // 2.5 passes as 2 and 3.5 as 4.
            if (!(rounded >= -2147483648.0f && rounded < 2147483648.0f)) return false;
            value = static_cast<int>(rounded);
            return true;
        }
        return false;
    }
    if (to.IsFloat()) {
        if (from.IsText() && value.Is<std::string>()) {
            auto parsed = Number::ParseFloat(value.Get<std::string>());
            if (!parsed) return false;
            value = *parsed;
            return true;
        }
        return false;
    }
    return false;
}

// Judges by type alone, so it is stricter than the value overloads: string to int is false here
// because "abc" would fail, although the value "12" converts.
bool PropertyReference::Convert(const PropertyType& from, const PropertyType& to) {
    return to.Accepts(from) || to.IsText();
}

bool PropertyReference::Convert(const Value& value, const PropertyType& to) {
    if (value.IsNone()) return true;
    Value copy = value;
    return Convert(copy, PropertyType::Of(value), to);
}

bool PropertyReference::Convert(Value& value) {
    if (!mTarget.Get()) return false;
    PropertyType to = GetPropertyType();
    // Passing the member's type as both source and target makes Accepts succeed at once, so none
    // stays none instead of becoming text.
    if (value.IsNone()) return to.IsClass() && Convert(value, to, to);
    return Convert(value, PropertyType::Of(value), to);
}

} // namespace VornUI
