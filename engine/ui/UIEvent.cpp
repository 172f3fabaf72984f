/*
 * Turns a call bound in a template into a real one: JSON arguments become Values, the target's
 * components are tried in turn through the type registry, and the first that accepts the method
 * and its arguments ends the search. UIEvent::Invoke comes here for its persistent calls, and
 * hands exceptions from code listeners here to be logged.
 */
#include "engine/ui/UIEvent.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine::ui_detail {
namespace {

using VornPlugin::Data::Json::JTokenPtr;

Value FromJson(const JTokenPtr& token) {
    if (!token || token->IsNull() || token->IsNone()) return Value();
    if (token->IsBool()) return Value(token->AsBool());
    if (token->IsString()) return Value(token->AsString());
    if (token->IsNumber()) {
        double d = token->AsDouble();
        // A whole number whose text holds a point or an exponent stays a float, so the way it is
        // written helps choose the type.
        if (d == static_cast<double>(static_cast<int>(d)) &&
            token->ToString().find_first_of(".eE") == std::string::npos) {
            return Value(static_cast<int>(d));
        }
        return Value(static_cast<float>(d));
    }
    return Value(token->ToString());
}

// Climbs from the component's own class through its bases, so a binding that names a base class
// also finds a derived component. An empty name matches any component.
bool Matches(const Component* c, const std::string& typeName) {
    if (typeName.empty()) return true;
    for (const TypeInfo* info = TypeRegistry::Of(c); info; info = TypeRegistry::BaseOf(info)) {
        if (info->name == typeName) return true;
    }
    return false;
}

} // namespace

bool InvokePersistent(const PersistentCall& call, const std::vector<Value>& eventArgs) {
    GameObject* target = call.target.Get();
    if (!target) {
        if (call.target.IsDestroyed()) return false; // its object is gone: the binding is dead
        Log::Warning("UI event: the call to " + call.method + " has no target");
        return false;
    }
    std::vector<Value> fixed;
    // An empty args list with no object leaves this false, and the event's own arguments are then
    // tried.
    bool bound = call.object.Get() != nullptr;
    if (call.args && call.args->IsArray()) {
        for (int i = 0; i < call.args->Count(); ++i) fixed.push_back(FromJson(call.args->Item(i)));
        bound = bound || call.args->Count() > 0;
    } else if (call.args && call.args->IsValue()) {
        fixed.push_back(FromJson(call.args));
        bound = true;
    }
    if (Object* o = call.object.Get()) fixed.emplace_back(o);

    std::string lastError;
    for (Component* c : target->GetAllComponents()) {
        if (!Matches(c, call.component) || !TypeRegistry::HasMethod(c, call.method)) continue;
        std::string error;
        // Fixed arguments when the template gave some; otherwise the event's own, then none.
        if (bound) {
            if (TypeRegistry::Invoke(c, call.method, fixed, nullptr, &error)) return true;
        } else {
            if (!eventArgs.empty() && TypeRegistry::Invoke(c, call.method, eventArgs, nullptr, &error)) return true;
            if (TypeRegistry::Invoke(c, call.method, {}, nullptr, &error)) return true;
        }
        // Stays empty when no component matched, which selects the other message below.
        lastError = error;
    }
    Log::Error("UI event: cannot call " + call.method + " on " + target->name +
               (lastError.empty() ? ": no component has it" : ": " + lastError));
    return false;
}

void ReportListenerError(const char* what) { Log::Exception(std::string("UI event listener failed: ") + what); }

} // namespace engine::ui_detail
