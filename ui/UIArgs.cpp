/*
 * Keeps one process-wide table of show-argument handlers and calls the one that fits a screen.
 * Registration fills the table through Add; Has, Arity and Invoke search it through Lookup, exact
 * type first and bases second. A screen that is not in the table is tried by method name in the
 * engine's type registry, with its arguments turned into registry values.
 */
#include "ui/UIArgs.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace VornUI {

namespace {

struct Handler {
    std::type_index type;
    int arity;
    std::function<bool(engine::Component*)> matches;
    UIShowArgs::Invoker invoke;
};

// Built on first use, so a registration that runs during static initialisation finds a ready
// table. Adding may move the entries, which ends the life of pointers got from Lookup.
std::vector<Handler>& Handlers() {
    static std::vector<Handler> handlers;
    return handlers;
}

// The handler of the component's own type, else the first registered for one of its bases.
const Handler* Lookup(const engine::Component* component) {
    if (!component) return nullptr;
    auto& all = Handlers();
    std::type_index own(typeid(*component));
    // Exact types get a full pass of their own: with a base registered before its derived screen,
    // a single pass would stop at the base.
    for (const auto& h : all) {
        if (h.type == own) return &h;
    }
    auto* mutableComponent = const_cast<engine::Component*>(component);
    for (const auto& h : all) {
        if (h.matches(mutableComponent)) return &h;
    }
    return nullptr;
}

} // namespace

namespace detail {

std::string DescribeType(const std::type_info& type) {
    if (type == typeid(std::string)) return "string";
    if (type == typeid(const char*)) return "string";
    if (type == typeid(int)) return "int";
    if (type == typeid(float)) return "float";
    if (type == typeid(double)) return "double";
    if (type == typeid(bool)) return "bool";
    if (const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(type))) return info->name;
    return engine::detail::ReadableTypeName(type);
}

std::string DescribeAny(const std::any& a) {
    if (!a.has_value()) return "nothing";
    return DescribeType(a.type());
}

} // namespace detail

void UIShowArgs::Add(std::type_index type, int arity, std::function<bool(engine::Component*)> matches, Invoker invoke) {
    auto& all = Handlers();
    // Replacing in place keeps the entry's position, and so its rank when Lookup picks among
    // bases.
    for (auto& h : all) {
        if (h.type == type) {
            // A screen has one handler; registering again (a test, a second registration call)
            // replaces it.
            h.arity = arity;
            h.matches = std::move(matches);
            h.invoke = std::move(invoke);
            return;
        }
    }
    all.push_back({type, arity, std::move(matches), std::move(invoke)});
}

namespace {

constexpr const char* HANDLER = "OnUIShowArgs";

// Plain values travel as the registry's own kinds; everything else as it is.
engine::Value ToValue(const std::any& a) {
    // any_cast matches the exact held type, so a long is not taken as an int and goes through as
    // an opaque value. Empty and nullptr both become the empty value.
    if (!a.has_value()) return engine::Value();
    if (const bool* b = std::any_cast<bool>(&a)) return engine::Value(*b);
    if (const int* i = std::any_cast<int>(&a)) return engine::Value(*i);
    if (const float* f = std::any_cast<float>(&a)) return engine::Value(*f);
    if (const double* d = std::any_cast<double>(&a)) return engine::Value(*d);
    if (const std::string* s = std::any_cast<std::string>(&a)) return engine::Value(*s);
    if (const char* const* c = std::any_cast<const char*>(&a)) return engine::Value(*c);
    if (a.type() == typeid(std::nullptr_t)) return engine::Value();
    return engine::Value::Any(a);
}

} // namespace

bool UIShowArgs::Has(const engine::Component* component) {
    return Lookup(component) != nullptr || engine::TypeRegistry::HasMethod(component, HANDLER);
}

// Reads the typed table only. A handler without parameters gives 0, so -1 stays distinct.
int UIShowArgs::Arity(const engine::Component* component) {
    const Handler* h = Lookup(component);
    return h ? h->arity : -1;
}

bool UIShowArgs::Invoke(engine::Component* component, const UIArgs& args) {
    const Handler* h = Lookup(component);
    if (!h) {
        // Having no handler is not an error: it returns false without logging.
        if (!component || !engine::TypeRegistry::HasMethod(component, HANDLER)) return false;
        std::vector<engine::Value> values;
        values.reserve(args.size());
        for (const auto& a : args) values.push_back(ToValue(a));
        std::string error;
        if (!engine::TypeRegistry::Invoke(component, HANDLER, values, nullptr, &error)) {
            engine::Log::Error("OnUIShowArgs of " + detail::DescribeType(typeid(*component)) + " on " +
                               component->GetName() + " not called: " + error);
            return false;
        }
        return true;
    }
    std::string error;
    // Copy the invoker: the handler may register types and grow the table.
    Invoker invoke = h->invoke;
    // A mismatch comes back as text: two parameters given three arguments log "takes 2
    // argument(s), got 3".
    if (!invoke(component, args, error)) {
        engine::Log::Error("OnUIShowArgs of " + detail::DescribeType(typeid(*component)) + " on " +
                           component->GetName() + " not called: " + error);
        return false;
    }
    return true;
}

} // namespace VornUI
