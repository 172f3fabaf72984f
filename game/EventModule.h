// EventModule: the client's module for the event bus; it keeps the listeners of every event by the
// event's ID and calls them in registration order. It saves nothing.
#pragma once

#include "game/BaseModule.h"
#include "game/ClientEvent.h"

#include <map>
#include <vector>

class EventModule : public BaseModule {
public:
    void Init(const std::shared_ptr<JsonLiteDB>& db, const JObjectPtr& json, std::function<void()> cb) override;
    void Ready() override {}
    void Destroy() override {}
    std::string ToJsonKey() override { return {}; }
    JObjectPtr ToJsonValue() override { return nullptr; }

    // Registering the same listener twice makes it run twice.
    void Register(ClientEvent& evt, EventListener listener);
    // Removes the last occurrence; an emptied entry stays.
    void Remove(ClientEvent& evt, const EventListener& listener);
    // Calls the listeners of the moment in order. A listener that throws is logged and ends this
    // trigger: the ones after it are not called.
    void Trigger(ClientEvent& evt, const EventArgs& args);
    void RemoveAll(ClientEvent& evt);
    void RemoveAll();

    // Listeners currently registered for the event.
    int ListenerCount(const ClientEvent& evt) const;

    std::map<int, std::vector<EventListener>> evtMap;
};
