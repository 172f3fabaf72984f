// Show arguments of the screen stack and the typed OnUIShowArgs handlers that screens register.
// The stack hands a screen's arguments, as the caller of Overlay or Cover gave them, to the
// handler registered for the screen's type, spread into the handler's own parameter types.
#pragma once

#include "engine/core/Component.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace VornUI {

// Values of any type, in the order the screen's handler takes them. Callbacks travel as
// std::function of the handler's parameter type; texts as std::string or const char*.
using UIArgs = std::vector<std::any>;

namespace detail {

template <class T>
struct IsNullable : std::false_type {};
template <class T>
struct IsNullable<T*> : std::true_type {};
template <class T>
struct IsNullable<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsNullable<std::function<T>> : std::true_type {};

// One argument as the parameter type P. Exact types pass; so do the conversions a caller would
// expect from a plain call: const char* to string, a whole number to an enum or a float, a float
// width to another, and an empty value (or nullptr) to a pointer, shared pointer or callback.
template <class P>
bool FromAny(const std::any& a, P& out) {
    if (const P* p = std::any_cast<P>(&a)) {
        out = *p;
        return true;
    }
    if constexpr (IsNullable<P>::value) {
        if (!a.has_value() || a.type() == typeid(std::nullptr_t)) {
            out = P{};
            return true;
        }
    }
    if constexpr (std::is_same_v<P, std::string>) {
        if (const char* const* c = std::any_cast<const char*>(&a)) {
            out = *c ? std::string(*c) : std::string();
            return true;
        }
        if (char* const* c = std::any_cast<char*>(&a)) {
            out = *c ? std::string(*c) : std::string();
            return true;
        }
    }
    if constexpr (std::is_enum_v<P>) {
        if (const int* i = std::any_cast<int>(&a)) {
            out = static_cast<P>(*i);
            return true;
        }
    }
    if constexpr (std::is_floating_point_v<P>) {
        if (const float* f = std::any_cast<float>(&a)) return out = static_cast<P>(*f), true;
        if (const double* d = std::any_cast<double>(&a)) return out = static_cast<P>(*d), true;
        if (const int* i = std::any_cast<int>(&a)) return out = static_cast<P>(*i), true;
    }
    if constexpr (std::is_integral_v<P> && !std::is_same_v<P, bool>) {
        if (const int* i = std::any_cast<int>(&a)) return out = static_cast<P>(*i), true;
        if (const long* l = std::any_cast<long>(&a)) return out = static_cast<P>(*l), true;
        if (const long long* l = std::any_cast<long long>(&a)) return out = static_cast<P>(*l), true;
    }
    return false;
}

// A readable name of a held value's type, for the mismatch log line.
std::string DescribeAny(const std::any& a);
std::string DescribeType(const std::type_info& type);

} // namespace detail

// OnUIShowArgs handlers by screen type. A screen registers its handler with the type registry
// beside its other members:
//   REGISTER_COMPONENT(ShopDialog) { r.Method("OnUIShowArgs", &ShopDialog::OnUIShowArgs); }
// and the stack spreads the show arguments into it (numbers, flags and texts as such, other values
// such as callbacks and records as they are; an enum parameter then takes an int). A screen may
// instead register here, which also converts an enum value or a const char* exactly:
//   UIShowArgs::Register<ShopDialog>(&ShopDialog::OnUIShowArgs);
class UIShowArgs {
public:
    using Invoker = std::function<bool(engine::Component* self, const UIArgs& args, std::string& error)>;

    template <class C, class R, class Owner, class... P>
    static void Register(R (Owner::*method)(P...)) {
        static_assert(std::is_base_of_v<Owner, C>, "the handler must belong to the screen type");
        Add(
            typeid(C), sizeof...(P), [](engine::Component* self) -> bool { return dynamic_cast<C*>(self) != nullptr; },
            [method](engine::Component* self, const UIArgs& args, std::string& error) {
                return Call<C>(method, static_cast<C*>(dynamic_cast<C*>(self)), args, error,
                               std::index_sequence_for<P...>());
            });
    }

    // Whether the component's type (or one of its bases) has a handler, here or in the registry.
    static bool Has(const engine::Component* component);
    // Calls the handler of the component's type with the arguments spread into its parameters.
    // Returns false without calling it when there is none; when their number or types do not
    // match, logs one error and skips the call.
    static bool Invoke(engine::Component* component, const UIArgs& args);
    // Parameter count of the component's handler, or -1 without one.
    static int Arity(const engine::Component* component);

private:
    static void Add(std::type_index type, int arity, std::function<bool(engine::Component*)> matches, Invoker invoke);

    template <class C, class M, std::size_t... I>
    static bool Call(M method, C* self, const UIArgs& args, std::string& error, std::index_sequence<I...>) {
        using Traits = MethodArgs<M>;
        constexpr std::size_t n = sizeof...(I);
        if (args.size() != n) {
            error = "takes " + std::to_string(n) + " argument(s), got " + std::to_string(args.size());
            return false;
        }
        typename Traits::Tuple values{};
        bool ok = true;
        ((ok = ok && Convert(args[I], std::get<I>(values), I, error)), ...);
        if (!ok) return false;
        (self->*method)(std::get<I>(values)...);
        return true;
    }
    template <class P>
    static bool Convert(const std::any& a, P& out, std::size_t index, std::string& error) {
        if (detail::FromAny(a, out)) return true;
        error = "argument " + std::to_string(index + 1) + " wants " + detail::DescribeType(typeid(P)) + ", got " +
                detail::DescribeAny(a);
        return false;
    }
    template <class M>
    struct MethodArgs;
    template <class R, class O, class... P>
    struct MethodArgs<R (O::*)(P...)> {
        using Tuple = std::tuple<std::remove_cv_t<std::remove_reference_t<P>>...>;
    };
};

} // namespace VornUI
