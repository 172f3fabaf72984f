// UIEvent<Args...>: a widget's notice (a click, a new value). Listeners added from code get the
// event's arguments; calls bound in a template name an object, a method and fixed arguments, and
// are made through the type registry.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "foundation/json/Json.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A call bound in a template: {"target": "Path/To/Object", "component": "MainMenu" (optional),
// "method": "OnBtnPlay", "args": [1, "two", true] (optional), "object": "Path" (optional object
// argument, passed after args)}. With no args given, the event's own arguments are passed when
// the method takes them, else none.
struct PersistentCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    VornPlugin::Data::Json::JTokenPtr args; // a JSON list, or null
    Ref<Object> object;
};

namespace ui_detail {
// Makes one bound call; logs (and returns false) when no component on the target has the method
// with matching arguments.
bool InvokePersistent(const PersistentCall& call, const std::vector<Value>& eventArgs);
// Logs an exception that escaped a listener, so one bad listener does not stop the others.
void ReportListenerError(const char* what);
} // namespace ui_detail

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns a token for RemoveListener.
    std::uint64_t AddListener(Listener listener) {
        listeners_.push_back({++nextToken_, std::move(listener)});
        return nextToken_;
    }
    void RemoveListener(std::uint64_t token) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->first == token) {
                listeners_.erase(it);
                return;
            }
        }
    }
    // Removes the listeners added from code; calls bound in the template stay.
    void RemoveAllListeners() { listeners_.clear(); }
    int GetListenerCount() const { return static_cast<int>(listeners_.size()); }
    int GetPersistentEventCount() const { return static_cast<int>(persistentCalls.size()); }

    // Template calls first, then code listeners, each in the order added. A listener added or
    // removed during the call takes effect from the next Invoke.
    void Invoke(Args... args) {
        if (!persistentCalls.empty()) {
            std::vector<Value> values;
            if constexpr (sizeof...(Args) > 0) values = {ToValue(args)...};
            auto calls = persistentCalls;
            for (const auto& call : calls) ui_detail::InvokePersistent(call, values);
        }
        if (listeners_.empty()) return;
        auto snapshot = listeners_;
        for (auto& entry : snapshot) {
            try {
                entry.second(args...);
            } catch (const std::exception& e) {
                ui_detail::ReportListenerError(e.what());
            }
        }
    }

    std::vector<PersistentCall> persistentCalls;

private:
    template <class T>
    static Value ToValue(const T& v) {
        if constexpr (std::is_enum_v<T>) {
            return Value(static_cast<int>(v));
        } else if constexpr (std::is_pointer_v<T>) {
            return Value(static_cast<Object*>(v));
        } else {
            return Value(v);
        }
    }

    std::vector<std::pair<std::uint64_t, Listener>> listeners_;
    std::uint64_t nextToken_ = 0;
};

} // namespace engine
