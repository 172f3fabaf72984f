// NativeDelegate: the numbered one-shot callbacks and named event handlers through which the host
// layer answers the native module.
#pragma once

#include "foundation/json/Json.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class NativeDelegate {
public:
    using Callback = std::function<void(const VornPlugin::Data::Json::JObjectPtr&)>;
    // An event handler; the same handle registered twice runs twice and is removed one at a time.
    using Handler = std::shared_ptr<const Callback>;

    // The id under which the callback waits for its answer; -1 (nothing stored) for a null callback.
    // Ids start at 1 and are never reused within a run.
    int WrapCallback(Callback callback);
    // Runs and forgets the callback of that id; an unknown or used id is dropped. Content that is not
    // a JSON object reaches the callback as null.
    void OnCallback(int id, const std::string& json);
    // Runs the handlers of a named event, in the order they were added.
    void OnEvent(const std::string& name, const std::string& json);
    // Appends the handler to the event's list; the handle is what RemoveEvent takes.
    Handler RegisterEvent(const std::string& name, Callback handler);
    void RegisterEvent(const std::string& name, const Handler& handler);
    // Removes the last registration of the handler; an unknown name or handler does nothing.
    void RemoveEvent(const std::string& name, const Handler& handler);

    std::map<int, Callback> cbList;
    std::map<std::string, std::vector<Handler>> evtList;
    int cbID = 0;

private:
    static VornPlugin::Data::Json::JObjectPtr ParseObject(const std::string& json);
};
