// Value: a small tagged value for members reached by name (method arguments, field reads and
// writes): nothing, bool, int, float, string, Vector2, Vector3, Color, an object reference, or
// any other C++ value carried as-is (Any: callbacks, data records).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <any>
#include <string>
#include <variant>

namespace engine {

enum class ValueKind { None, Bool, Int, Float, String, Vector2, Vector3, Color, Object, Any };

const char* ValueKindName(ValueKind kind);

class Value {
public:
    using Storage =
        std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3, Color, Ref<Object>, std::any>;

    Value() = default;
    Value(bool v) : data_(v) {}
    Value(int v) : data_(v) {}
    Value(float v) : data_(v) {}
    Value(double v) : data_(static_cast<float>(v)) {}
    Value(const char* v) : data_(std::string(v ? v : "")) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(Vector2 v) : data_(v) {}
    Value(Vector3 v) : data_(v) {}
    Value(Color v) : data_(v) {}
    Value(Object* v) : data_(Ref<Object>(v)) {}
    Value(Ref<Object> v) : data_(std::move(v)) {}
    // Any other value, kept as it is; a method parameter of exactly that type takes it.
    template <class T>
    static Value Any(T v) {
        Value out;
        out.data_ = std::any(std::move(v));
        return out;
    }

    ValueKind kind() const { return static_cast<ValueKind>(data_.index()); }
    bool IsNone() const { return kind() == ValueKind::None; }
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(data_);
    }
    // The stored alternative; throws std::bad_variant_access for another kind.
    template <class T>
    const T& Get() const {
        return std::get<T>(data_);
    }
    // The object for an Object value (null when destroyed or another kind).
    Object* AsObject() const { return Is<Ref<Object>>() ? Get<Ref<Object>>().Get() : nullptr; }
    // The carried value of an Any of type T, or null.
    template <class T>
    const T* AnyAs() const {
        return Is<std::any>() ? std::any_cast<T>(&Get<std::any>()) : nullptr;
    }
    const Storage& storage() const { return data_; }
    // Short text for logs ("int 3", "string \"a\"").
    std::string Describe() const;

private:
    Storage data_;
};

} // namespace engine
