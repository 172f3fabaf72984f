// TypeRegistry: component types and plain data types by name, with their fields, properties and
// methods reachable by name. Templates set fields through it, scenes add components through it,
// UI callbacks and property bindings call and read members through it.
//
// Registration sits next to the type's definition, in its .cpp:
//   REGISTER_COMPONENT(MyComp) { r.Base<Behaviour>(); r.Field("speed", &MyComp::speed);
//                                r.Method("OnClick", &MyComp::OnClick); }
//   REGISTER_STRUCT(MyData) { r.Field("count", &MyData::count); }
// The registration runs when its object file is linked in; a type used only from templates
// needs its library linked whole (or some symbol of its file used from code).
//
// Field types understood in templates: bool, integers, float/double, std::string, enums (number
// or registered name), Vector2/3/4, Quaternion (Euler angles), Color, Rect, pointers and Ref<T>
// to objects, transforms, components or interfaces (a path from the template root), shared_ptr
// to a resource type (a resource path), JSON nodes as they stand, registered structs (a JSON
// object) and std::vector of any of these.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "engine/io/Resources.h"
#include "foundation/json/Json.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

// What a template's field values need while they are read: objects by path from the template
// root ("" or "." for the root itself, "Panel/Button" below it) and a place for errors.
class TemplateContext {
public:
    virtual ~TemplateContext() = default;
    virtual GameObject* FindObject(const std::string& path) = 0;
};

// Maps an object of a copied tree to its copy; objects outside the tree map to themselves.
using RemapFn = std::function<Object*(Object*)>;

struct FieldInfo {
    std::string name;
    std::string typeName;
    // The member's C++ type (enums: for their registered names).
    std::type_index type = typeid(void);
    // How the field travels as a Value; None when it cannot.
    ValueKind valueKind = ValueKind::None;
    bool readOnly = false;
    bool isProperty = false;
    // `self` points at the registered type itself (not at a base or at Component).
    std::function<bool(void* self, const VornPlugin::Data::Json::JToken& json, TemplateContext& ctx,
                       std::string& error)>
        setJson;
    std::function<Value(const void* self)> get;
    std::function<bool(void* self, const Value& value, std::string& error)> set;
    std::function<void(void* dst, const void* src, const RemapFn& remap)> copy;
};

struct MethodInfo {
    std::string name;
    // Any means the parameter takes any value (a Value parameter, or a C++ type carried in Any).
    std::vector<ValueKind> params;
    // The method takes the whole argument list as one std::vector<Value>, whatever its length.
    bool takesList = false;
    std::vector<std::string> paramTypeNames;
    ValueKind result = ValueKind::None;
    std::function<bool(void* self, const std::vector<Value>& args, Value& result, std::string& error)> invoke;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool isComponent = false;
    std::optional<std::type_index> base;
    // Null for abstract types and plain structs.
    std::function<std::unique_ptr<Component>()> create;
    // The component as a pointer to this type, or null when it is not one.
    std::function<void*(Component*)> fromComponent;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
};

template <class C>
class TypeBuilder;

class TypeRegistry {
public:
    template <class C>
    static bool Register(std::string_view name, void (*members)(TypeBuilder<C>&));
    template <class C>
    static bool RegisterStruct(std::string_view name, void (*members)(TypeBuilder<C>&));
    // Names of an enum's values for templates ("Coin" as well as 1).
    template <class E>
    static bool RegisterEnum(std::vector<std::pair<std::string, int>> names) {
        return RegisterEnumNames(typeid(E), std::move(names));
    }

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    // The most derived registered type the component is an instance of.
    static const TypeInfo* Of(const Component* component);
    // Every registered type, sorted by name (for listings and the template checker).
    static std::vector<const TypeInfo*> All();
    static const TypeInfo* BaseOf(const TypeInfo* info);
    // For messages: a component's registered type name, "GameObject" for an object, "void" for null.
    static std::string ClassName(const Object* obj);
    // One line per type and member, sorted: "Panel : Behaviour", "Panel.title ref Label",
    // "Panel.Show(string, int) -> bool".
    static std::string Listing();

    // The member by name on the type or its bases; `owner` gets the type that declares it.
    static const FieldInfo* FindField(const TypeInfo* info, std::string_view name, const TypeInfo** owner = nullptr);
    // Like FindField, but only properties (`property` true) or only plain fields.
    static const FieldInfo* FindMember(const TypeInfo* info, std::string_view name, bool property,
                                       const TypeInfo** owner = nullptr);
    static std::vector<const MethodInfo*> FindMethods(const TypeInfo* info, std::string_view name,
                                                      std::vector<const TypeInfo*>* owners = nullptr);
    static std::optional<int> EnumValue(std::type_index type, std::string_view name);
    // The registered name of an enum's value, if it has one.
    static std::optional<std::string> EnumName(std::type_index type, int value);

    // Adds a component by type name; null with `error` set when the type is unknown or abstract.
    static Component* AddComponent(GameObject* object, std::string_view typeName, std::string* error = nullptr);
    // Fields and properties of a live component by name.
    static bool SetField(Component* component, std::string_view name, const Value& value, std::string* error = nullptr);
    static std::optional<Value> GetField(const Component* component, std::string_view name,
                                         std::string* error = nullptr);
    static bool SetFieldJson(Component* component, std::string_view name, const VornPlugin::Data::Json::JToken& json,
                             TemplateContext& ctx, std::string* error = nullptr);
    // Calls a method by name with typed arguments. A wrong count or wrong argument types is
    // refused (false, with `error` saying why); nothing is called then. An exception thrown by
    // the method passes to the caller.
    static bool Invoke(Component* component, std::string_view method, const std::vector<Value>& args,
                       Value* result = nullptr, std::string* error = nullptr);
    static bool HasMethod(const Component* component, std::string_view method);
    // Copies every registered field of `src` into `dst` (same type), remapping references.
    static void CopyFields(Component* dst, const Component* src, const RemapFn& remap);

    // ---- for the builders ----
    static TypeInfo& Slot(std::type_index type);
    static bool RegisterEnumNames(std::type_index type, std::vector<std::pair<std::string, int>> names);
    static std::string ShortName(std::string_view name);
};

namespace detail {

using JToken = VornPlugin::Data::Json::JToken;
using JTokenPtr = VornPlugin::Data::Json::JTokenPtr;

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct RefTarget {
    using type = std::remove_pointer_t<T>;
};
template <class T>
struct RefTarget<Ref<T>> {
    using type = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};

// Object pointers: GameObject, Transform, any component, or an interface implemented by one.
template <class T>
constexpr bool IsObjectPointer =
    std::is_pointer_v<T>&& std::is_class_v<std::remove_pointer_t<T>>&& std::is_polymorphic_v<std::remove_pointer_t<T>>;

template <class T>
T* ObjectAs(Object* obj) {
    if (!obj) return nullptr;
    if constexpr (std::is_same_v<std::remove_cv_t<T>, GameObject>) {
        if (auto* g = dynamic_cast<GameObject*>(obj)) return g;
        if (auto* c = dynamic_cast<Component*>(obj)) return c->gameObject();
        return nullptr;
    } else {
        if (auto* t = dynamic_cast<T*>(obj)) return t;
        // An object given where one of its components is wanted: its first such component.
        if (auto* g = dynamic_cast<GameObject*>(obj)) return g->GetComponent<T>();
        if (auto* c = dynamic_cast<Component*>(obj)) return c->gameObject()->GetComponent<T>();
        return nullptr;
    }
}

template <class T>
Object* AsObject(T* p) {
    if (!p) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
        return const_cast<Object*>(static_cast<const Object*>(p));
    } else {
        return const_cast<Object*>(dynamic_cast<const Object*>(p));
    }
}

// A readable name for a C++ type that is not registered (namespaces dropped).
std::string ReadableTypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    using U = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (std::is_same_v<U, bool>)
        return "bool";
    else if constexpr (std::is_integral_v<U>)
        return "int";
    else if constexpr (std::is_floating_point_v<U>)
        return "float";
    else if constexpr (std::is_same_v<U, std::string>)
        return "string";
    else if constexpr (std::is_same_v<U, Vector2>)
        return "Vector2";
    else if constexpr (std::is_same_v<U, Vector3>)
        return "Vector3";
    else if constexpr (std::is_same_v<U, Vector4>)
        return "Vector4";
    else if constexpr (std::is_same_v<U, Quaternion>)
        return "Quaternion";
    else if constexpr (std::is_same_v<U, Color>)
        return "Color";
    else if constexpr (std::is_same_v<U, Rect>)
        return "Rect";
    else if constexpr (std::is_same_v<U, JTokenPtr>)
        return "json";
    else if constexpr (std::is_same_v<U, Value>)
        return "any";
    else if constexpr (std::is_same_v<U, std::vector<Value>>)
        return "values";
    else if constexpr (IsRef<U>::value)
        return "ref " + TypeName<typename IsRef<U>::Target>();
    else if constexpr (IsVector<U>::value)
        return "list " + TypeName<typename IsVector<U>::Element>();
    else if constexpr (IsSharedPtr<U>::value)
        return "resource " + TypeName<typename IsSharedPtr<U>::Element>();
    else if constexpr (std::is_pointer_v<U>)
        return "ref " + TypeName<std::remove_pointer_t<U>>();
    else if constexpr (std::is_same_v<U, void>)
        return "void";
    else {
        if (const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(U)))) return info->name;
        return ReadableTypeName(typeid(U));
    }
}

// ---- Value conversions ----
template <class T, class = void>
struct ValueIO {
    static constexpr bool supported = false;
    static constexpr ValueKind kind = ValueKind::None;
};

template <class T, ValueKind K>
struct PlainValueIO {
    static constexpr bool supported = true;
    static constexpr ValueKind kind = K;
    static bool From(const Value& v, T& out) {
        if (!v.Is<T>()) return false;
        out = v.Get<T>();
        return true;
    }
    static Value To(const T& v) { return Value(v); }
};
template <>
struct ValueIO<bool> : PlainValueIO<bool, ValueKind::Bool> {};

// Every integer type but bool, and every enum, travels as an int.
template <class T>
struct ValueIO<T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>> {
    static constexpr bool supported = true;
    static constexpr ValueKind kind = ValueKind::Int;
    static bool From(const Value& v, T& out) {
        if (!v.Is<int>()) return false;
        out = static_cast<T>(v.Get<int>());
        return true;
    }
    static Value To(T v) { return Value(static_cast<int>(v)); }
};

template <class T>
struct ValueIO<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr bool supported = true;
    static constexpr ValueKind kind = ValueKind::Float;
    // An int widens to a float; nothing else converts.
    static bool From(const Value& v, T& out) {
        if (v.Is<float>()) {
            out = static_cast<T>(v.Get<float>());
            return true;
        }
        if (v.Is<int>()) {
            out = static_cast<T>(v.Get<int>());
            return true;
        }
        return false;
    }
    static Value To(T v) { return Value(static_cast<float>(v)); }
};

template <>
struct ValueIO<std::string> : PlainValueIO<std::string, ValueKind::String> {};
template <>
struct ValueIO<Vector2> : PlainValueIO<Vector2, ValueKind::Vector2> {};
template <>
struct ValueIO<Vector3> : PlainValueIO<Vector3, ValueKind::Vector3> {};
template <>
struct ValueIO<Color> : PlainValueIO<Color, ValueKind::Color> {};

template <class T>
struct ValueIO<T, std::enable_if_t<IsObjectPointer<T>>> {
    using Target = std::remove_pointer_t<T>;
    static constexpr bool supported = true;
    static constexpr ValueKind kind = ValueKind::Object;
    // None and a destroyed object read as null; an object of the wrong type is refused.
    static bool From(const Value& v, T& out) {
        if (v.IsNone()) {
            out = nullptr;
            return true;
        }
        if (!v.Is<Ref<Object>>()) return false;
        Object* obj = v.AsObject();
        out = ObjectAs<Target>(obj);
        return obj == nullptr || out != nullptr;
    }
    static Value To(T v) { return Value(AsObject(v)); }
};

template <class T>
struct ValueIO<Ref<T>> {
    static constexpr bool supported = true;
    static constexpr ValueKind kind = ValueKind::Object;
    static bool From(const Value& v, Ref<T>& out) {
        T* p = nullptr;
        if (!ValueIO<T*>::From(v, p)) return false;
        out = p;
        return true;
    }
    static Value To(const Ref<T>& v) { return Value(AsObject(v.Get())); }
};

// Method parameters and results: everything ValueIO carries, a Value itself (anything goes),
// and any other copyable type carried inside an Any value.
template <class T, class = void>
struct ArgIO {
    static constexpr bool supported = std::is_copy_constructible_v<T>;
    static constexpr ValueKind kind = ValueKind::Any;
    static bool From(const Value& v, T& out) {
        if (const T* p = v.AnyAs<T>()) {
            out = *p;
            return true;
        }
        return false;
    }
    static Value To(const T& v) { return Value::Any(v); }
};
template <class T>
struct ArgIO<T, std::enable_if_t<ValueIO<T>::supported>> : ValueIO<T> {};
template <>
struct ArgIO<Value> {
    static constexpr bool supported = true;
    static constexpr ValueKind kind = ValueKind::Any;
    static bool From(const Value& v, Value& out) {
        out = v;
        return true;
    }
    static Value To(const Value& v) { return v; }
};

// A field type may read itself from a template and copy itself in object copies its own way:
// specialize this with `static constexpr bool enabled = true`, `static bool In(const JToken&, T&,
// TemplateContext&, std::string& error)` and `static void Copy(T& dst, const T& src, const RemapFn&)`.
template <class T>
struct CustomField {
    static constexpr bool enabled = false;
};

// ---- JSON conversions (templates) ----
template <class T>
bool JsonIn(const JToken& json, T& out, TemplateContext& ctx, std::string& error);

bool ReadFloats(const JToken& json, float* out, int count, const char* const* names, int required, std::string& error);
bool ReadColor(const JToken& json, Color& out, std::string& error);
bool ReadStruct(const JToken& json, void* self, const TypeInfo& info, TemplateContext& ctx, std::string& error);
std::optional<int> ReadEnum(const JToken& json, std::type_index type, std::string& error);
Object* ReadObjectPath(const JToken& json, TemplateContext& ctx, bool& isNull, std::string& error);
void CopyStruct(void* dst, const void* src, const TypeInfo& info, const RemapFn& remap);

template <class T>
bool JsonIn(const JToken& json, T& out, TemplateContext& ctx, std::string& error) {
    using namespace VornPlugin::Data::Json;
    if constexpr (CustomField<T>::enabled) {
        return CustomField<T>::In(json, out, ctx, error);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.IsBool()) return error = "expected true or false", false;
        out = json.AsBool();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (!json.IsNumber()) return error = "expected a number", false;
        out = static_cast<T>(json.AsLong());
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.IsNumber()) return error = "expected a number", false;
        out = static_cast<T>(json.AsDouble());
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        auto v = ReadEnum(json, typeid(T), error);
        if (!v) return false;
        out = static_cast<T>(*v);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (json.IsNull()) return out.clear(), true;
        if (!json.IsString()) return error = "expected a string", false;
        out = json.AsString();
        return true;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        static const char* const names[] = {"x", "y"};
        return ReadFloats(json, &out.x, 2, names, 2, error);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        static const char* const names[] = {"x", "y", "z"};
        return ReadFloats(json, &out.x, 3, names, 2, error);
    } else if constexpr (std::is_same_v<T, Vector4>) {
        static const char* const names[] = {"x", "y", "z", "w"};
        return ReadFloats(json, &out.x, 4, names, 4, error);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        Vector3 e;
        static const char* const names[] = {"x", "y", "z"};
        if (!ReadFloats(json, &e.x, 3, names, 1, error)) return false;
        out = Quaternion::Euler(e);
        return true;
    } else if constexpr (std::is_same_v<T, Color>) {
        return ReadColor(json, out, error);
    } else if constexpr (std::is_same_v<T, Rect>) {
        static const char* const names[] = {"x", "y", "width", "height"};
        return ReadFloats(json, &out.x, 4, names, 4, error);
    } else if constexpr (std::is_same_v<T, JTokenPtr>) {
        out = JToken::Parse(json.ToString());
        return true;
    } else if constexpr (IsObjectPointer<T> || IsRef<T>::value) {
        using Target = typename RefTarget<T>::type;
        bool isNull = false;
        Object* obj = ReadObjectPath(json, ctx, isNull, error);
        if (isNull) return out = nullptr, true;
        if (!obj) return false;
        Target* target = ObjectAs<Target>(obj);
        if (!target) return error = "no " + TypeName<Target>() + " on " + obj->GetName(), false;
        out = target;
        return true;
    } else if constexpr (IsSharedPtr<T>::value) {
        using Element = typename IsSharedPtr<T>::Element;
        if (json.IsNull()) return out = nullptr, true;
        if (!json.IsString()) return error = "expected a resource path", false;
        std::string path = json.AsString();
        if (path.empty()) return out = nullptr, true;
        out = Resources::Load<Element>(path);
        if (!out) return error = "no resource " + path, false;
        return true;
    } else if constexpr (IsVector<T>::value) {
        using Element = typename IsVector<T>::Element;
        if (json.IsNull()) return out.clear(), true;
        if (!json.IsArray()) return error = "expected a list", false;
        T list;
        auto& arr = const_cast<JToken&>(json);
        int n = arr.Count();
        list.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            Element e{};
            JTokenPtr item = arr.Item(i);
            if (!item || !JsonIn(*item, e, ctx, error)) {
                error = "item " + std::to_string(i) + ": " + error;
                return false;
            }
            list.push_back(std::move(e));
        }
        out = std::move(list);
        return true;
    } else if constexpr (std::is_class_v<T> && std::is_default_constructible_v<T>) {
        const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(T)));
        if (!info) return error = std::string("type ") + typeid(T).name() + " is not registered", false;
        return ReadStruct(json, &out, *info, ctx, error);
    } else {
        error = "this field cannot be set from a template";
        return false;
    }
}

// ---- copies (object clones) ----
template <class T>
void CopyValue(T& dst, const T& src, const RemapFn& remap) {
    if constexpr (CustomField<T>::enabled) {
        CustomField<T>::Copy(dst, src, remap);
    } else if constexpr (IsObjectPointer<T>) {
        using Target = std::remove_pointer_t<T>;
        dst = src ? ObjectAs<Target>(remap(AsObject(src))) : nullptr;
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        Target* p = src.Get();
        dst = p ? ObjectAs<Target>(remap(AsObject(p))) : nullptr;
    } else if constexpr (IsVector<T>::value) {
        if constexpr (std::is_copy_assignable_v<typename IsVector<T>::Element>) {
            dst.resize(src.size());
            for (std::size_t i = 0; i < src.size(); ++i) CopyValue(dst[i], src[i], remap);
        }
    } else if constexpr (std::is_copy_assignable_v<T>) {
        dst = src;
        if constexpr (std::is_class_v<T>) {
            if (const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(T)))) {
                if (!info->isComponent) CopyStruct(&dst, &src, *info, remap);
            }
        }
    }
}

template <class T>
struct MemberFn;
template <class R, class O, class... A>
struct MemberFn<R (O::*)(A...)> {
    using Owner = O;
    using Result = R;
    static constexpr std::size_t arity = sizeof...(A);
    template <std::size_t I>
    using Arg = std::tuple_element_t<I, std::tuple<A...>>;
};
template <class R, class O, class... A>
struct MemberFn<R (O::*)(A...) const> : MemberFn<R (O::*)(A...)> {};

template <class A>
using Plain = std::remove_cv_t<std::remove_reference_t<A>>;

} // namespace detail

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Fields and methods of B are found through this type as well.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, C>, "Base must be a base class");
        info_.base = std::type_index(typeid(B));
        return *this;
    }

    template <class M, class Owner>
    TypeBuilder& Field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>, "the field must belong to the type");
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = detail::TypeName<M>();
        f.type = typeid(M);
        f.valueKind = detail::ValueIO<M>::kind;
        f.setJson = [member](void* self, const detail::JToken& json, TemplateContext& ctx, std::string& error) {
            M value{};
            if (!detail::JsonIn(json, value, ctx, error)) return false;
            static_cast<C*>(self)->*member = std::move(value);
            return true;
        };
        f.get = [member](const void* self) -> Value {
            if constexpr (detail::ValueIO<M>::supported) {
                return detail::ValueIO<M>::To(static_cast<const C*>(self)->*member);
            } else {
                return Value();
            }
        };
        f.set = [member, fname = f.name](void* self, const Value& v, std::string& error) {
            if constexpr (detail::ValueIO<M>::supported) {
                M value{};
                if (!detail::ValueIO<M>::From(v, value)) {
                    error = "field " + fname + " wants " + detail::TypeName<M>() + ", got " + v.Describe();
                    return false;
                }
                static_cast<C*>(self)->*member = std::move(value);
                return true;
            } else {
                (void)self;
                (void)v;
                error = "field " + fname + " cannot be set by value";
                return false;
            }
        };
        f.copy = [member](void* dst, const void* src, const RemapFn& remap) {
            detail::CopyValue(static_cast<C*>(dst)->*member, static_cast<const C*>(src)->*member, remap);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A property through a getter and (optionally) a setter; templates and copies use the setter.
    template <class G, class S = std::nullptr_t>
    TypeBuilder& Property(std::string name, G getter, S setter = nullptr) {
        using M = detail::Plain<typename detail::MemberFn<G>::Result>;
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = detail::TypeName<M>();
        f.type = typeid(M);
        f.valueKind = detail::ValueIO<M>::kind;
        f.isProperty = true;
        f.readOnly = std::is_same_v<S, std::nullptr_t>;
        f.get = [getter](const void* self) -> Value {
            if constexpr (detail::ValueIO<M>::supported) {
                return detail::ValueIO<M>::To((const_cast<C*>(static_cast<const C*>(self))->*getter)());
            } else {
                return Value();
            }
        };
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            f.setJson = [setter](void* self, const detail::JToken& json, TemplateContext& ctx, std::string& error) {
                M value{};
                if (!detail::JsonIn(json, value, ctx, error)) return false;
                (static_cast<C*>(self)->*setter)(std::move(value));
                return true;
            };
            f.set = [setter, fname = f.name](void* self, const Value& v, std::string& error) {
                if constexpr (detail::ValueIO<M>::supported) {
                    M value{};
                    if (!detail::ValueIO<M>::From(v, value)) {
                        error = "property " + fname + " wants " + detail::TypeName<M>() + ", got " + v.Describe();
                        return false;
                    }
                    (static_cast<C*>(self)->*setter)(std::move(value));
                    return true;
                } else {
                    (void)self;
                    (void)v;
                    error = "property " + fname + " cannot be set by value";
                    return false;
                }
            };
            f.copy = [getter, setter](void* dst, const void* src, const RemapFn& remap) {
                M value{};
                detail::CopyValue(value, static_cast<M>((const_cast<C*>(static_cast<const C*>(src))->*getter)()),
                                  remap);
                (static_cast<C*>(dst)->*setter)(std::move(value));
            };
        } else {
            f.setJson = [fname = f.name](void*, const detail::JToken&, TemplateContext&, std::string& error) {
                error = "property " + fname + " is read-only";
                return false;
            };
            f.set = [fname = f.name](void*, const Value&, std::string& error) {
                error = "property " + fname + " is read-only";
                return false;
            };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A method callable by name. Parameters of the Value kinds convert from Values (an int widens
    // to a float); a Value parameter takes anything; a single std::vector<Value> parameter takes
    // the whole argument list; any other copyable type comes inside Value::Any. Overloads are
    // registered one by one under the same name, each picked out with a static_cast.
    template <class F>
    TypeBuilder& Method(std::string name, F fn) {
        using Traits = detail::MemberFn<F>;
        static_assert(std::is_base_of_v<typename Traits::Owner, C>, "the method must belong to the type");
        MethodInfo m;
        m.name = std::move(name);
        AddParams<Traits>(m, std::make_index_sequence<Traits::arity>());
        if constexpr (Traits::arity == 1) {
            using P0 = detail::Plain<typename Traits::template Arg<0>>;
            if constexpr (std::is_same_v<P0, std::vector<Value>>) {
                m.takesList = true;
                m.params.clear();
            }
        }
        using R = detail::Plain<typename Traits::Result>;
        if constexpr (!std::is_void_v<R>) m.result = detail::ArgIO<R>::kind;
        m.invoke = [fn, mname = m.name](void* self, const std::vector<Value>& args, Value& result, std::string& error) {
            return Call<Traits>(fn, mname, static_cast<C*>(self), args, result, error,
                                std::make_index_sequence<Traits::arity>());
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

private:
    template <class Traits, std::size_t... I>
    static void AddParams(MethodInfo& m, std::index_sequence<I...>) {
        (CheckParam<detail::Plain<typename Traits::template Arg<I>>>(), ...);
        m.params = {detail::ArgIO<detail::Plain<typename Traits::template Arg<I>>>::kind...};
        m.paramTypeNames = {detail::TypeName<typename Traits::template Arg<I>>()...};
    }
    template <class P>
    static void CheckParam() {
        static_assert(detail::ArgIO<P>::supported || std::is_same_v<P, std::vector<Value>>,
                      "method parameters must be copyable");
    }

    template <class Traits, class F, std::size_t... I>
    static bool Call(F fn, const std::string& name, C* self, const std::vector<Value>& args, Value& result,
                     std::string& error, std::index_sequence<I...>) {
        if constexpr (Traits::arity == 1) {
            using P0 = detail::Plain<typename Traits::template Arg<0>>;
            if constexpr (std::is_same_v<P0, std::vector<Value>>) {
                using R = detail::Plain<typename Traits::Result>;
                if constexpr (std::is_void_v<R>) {
                    (self->*fn)(args);
                    result = Value();
                } else {
                    result = detail::ArgIO<R>::To((self->*fn)(args));
                }
                return true;
            }
        }
        if (args.size() != Traits::arity) {
            error = "method " + name + " takes " + std::to_string(Traits::arity) + " argument(s), got " +
                    std::to_string(args.size());
            return false;
        }
        std::tuple<detail::Plain<typename Traits::template Arg<I>>...> converted{};
        bool ok = true;
        ((ok = ok && Convert(args[I], std::get<I>(converted), name, I, error)), ...);
        if (!ok) return false;
        using R = detail::Plain<typename Traits::Result>;
        if constexpr (std::is_void_v<R>) {
            (self->*fn)(std::get<I>(converted)...);
            result = Value();
        } else {
            result = detail::ArgIO<R>::To((self->*fn)(std::get<I>(converted)...));
        }
        return true;
    }
    template <class P>
    static bool Convert(const Value& v, P& out, const std::string& name, std::size_t index, std::string& error) {
        if (detail::ArgIO<P>::From(v, out)) return true;
        error = "method " + name + " argument " + std::to_string(index + 1) + " wants " + detail::TypeName<P>() +
                ", got " + v.Describe();
        return false;
    }

    TypeInfo& info_;
};

template <class C>
bool TypeRegistry::Register(std::string_view name, void (*members)(TypeBuilder<C>&)) {
    static_assert(std::is_base_of_v<Component, C>, "REGISTER_COMPONENT needs a component type");
    TypeInfo& info = Slot(std::type_index(typeid(C)));
    info.name = ShortName(name);
    info.isComponent = true;
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C> && !std::is_base_of_v<Transform, C>) {
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
    }
    info.fromComponent = [](Component* c) -> void* { return dynamic_cast<C*>(c); };
    TypeBuilder<C> builder(info);
    if (members) members(builder);
    return true;
}

template <class C>
bool TypeRegistry::RegisterStruct(std::string_view name, void (*members)(TypeBuilder<C>&)) {
    TypeInfo& info = Slot(std::type_index(typeid(C)));
    info.name = ShortName(name);
    TypeBuilder<C> builder(info);
    if (members) members(builder);
    return true;
}

} // namespace engine

#define ENGINE_REG_CAT2(a, b) a##b
#define ENGINE_REG_CAT(a, b) ENGINE_REG_CAT2(a, b)

// Registers a component type under its own name (namespaces dropped) and opens the member list.
#define REGISTER_COMPONENT(Type) REGISTER_COMPONENT_AS(Type, #Type)
#define REGISTER_COMPONENT_AS(Type, Name)                                                                              \
    static void ENGINE_REG_CAT(engine_members_, __LINE__)(::engine::TypeBuilder<Type> & r);                            \
    [[maybe_unused]] static const bool ENGINE_REG_CAT(engine_registered_, __LINE__) =                                  \
        ::engine::TypeRegistry::Register<Type>(Name, &ENGINE_REG_CAT(engine_members_, __LINE__));                      \
    static void ENGINE_REG_CAT(engine_members_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<Type> & r)

// Registers a plain data type (used as a field of components) and opens its member list.
#define REGISTER_STRUCT(Type)                                                                                          \
    static void ENGINE_REG_CAT(engine_members_, __LINE__)(::engine::TypeBuilder<Type> & r);                            \
    [[maybe_unused]] static const bool ENGINE_REG_CAT(engine_registered_, __LINE__) =                                  \
        ::engine::TypeRegistry::RegisterStruct<Type>(#Type, &ENGINE_REG_CAT(engine_members_, __LINE__));               \
    static void ENGINE_REG_CAT(engine_members_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<Type> & r)
