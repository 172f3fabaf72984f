/*
 * Keeps one list of listeners for each event ID and runs them inside Trigger, before it returns to
 * the caller. A listener made from a member function holds a plain pointer to its object, so the
 * owner must remove it before that object goes away.
 */
#include "game/EventModule.h"

#include "engine/core/Log.h"

#include <exception>

void EventModule::Init(const std::shared_ptr<JsonLiteDB>&, const JObjectPtr&, std::function<void()> cb) {
    if (cb) cb();
}

void EventModule::Register(ClientEvent& evt, EventListener listener) {
    evtMap[evt.ID()].push_back(std::move(listener));
}

void EventModule::Remove(ClientEvent& evt, const EventListener& listener) {
    auto it = evtMap.find(evt.ID());
    if (it == evtMap.end()) return;
    auto& list = it->second;
    for (auto l = list.rbegin(); l != list.rend(); ++l) {
        if (l->SameAs(listener)) {
            // A reverse iterator's base lies one element further on, so it is advanced first to
            // erase the match itself: in A, B, A the second A goes. The erase invalidates the
            // iterators, hence the immediate return.
            list.erase(std::next(l).base());
            return;
        }
    }
}

void EventModule::Trigger(ClientEvent& evt, const EventArgs& args) {
    auto it = evtMap.find(evt.ID());
    if (it == evtMap.end() || it->second.empty()) return;
    // A listener may register or remove listeners of this event; that counts from the next trigger.
    const std::vector<EventListener> listeners = it->second;
    try {
        for (const auto& listener : listeners)
            if (listener.Func) listener.Func(evt, args);
    } catch (const std::exception& e) {
        engine::Log::Exception(std::string("ClientEvent ") + std::to_string(evt.ID()) + ": " + e.what());
    } catch (...) {
        engine::Log::Exception("ClientEvent " + std::to_string(evt.ID()) + ": a listener failed");
    }
}

void EventModule::RemoveAll(ClientEvent& evt) { evtMap.erase(evt.ID()); }

void EventModule::RemoveAll() { evtMap.clear(); }

// An event never registered and one whose list was emptied both give 0.
int EventModule::ListenerCount(const ClientEvent& evt) const {
    auto it = evtMap.find(evt.ID());
    return it == evtMap.end() ? 0 : static_cast<int>(it->second.size());
}
