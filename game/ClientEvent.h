// ClientEvent: one named change that modules announce and screens listen to. Listeners are kept by
// the client's event module, so nothing is stored while no client exists.
#pragma once

#include <any>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class ClientEvent;

// The argument list of a trigger.
using EventArgs = std::vector<std::any>;

// A listener with an identity: the same operation on the same object is the same listener, so a
// screen removes one by naming it again.
struct EventListener {
    const void* Target = nullptr;
    std::string Key;
    std::function<void(ClientEvent&, const EventArgs&)> Func;

    bool SameAs(const EventListener& other) const { return Target == other.Target && Key == other.Key; }

    // A member function of an object.
    template <class C>
    static EventListener Of(C* target, void (C::*method)(ClientEvent&, const EventArgs&)) {
        EventListener listener;
        listener.Target = target;
        listener.Key.assign(sizeof(method), '\0');
        std::memcpy(listener.Key.data(), &method, sizeof(method));
        listener.Func = [target, method](ClientEvent& e, const EventArgs& args) { (target->*method)(e, args); };
        return listener;
    }
    // Any callable, named by the caller: (target, key) is its identity.
    static EventListener Named(const void* target, std::string key,
                               std::function<void(ClientEvent&, const EventArgs&)> func) {
        return EventListener{target, std::move(key), std::move(func)};
    }
};

class ClientEvent {
public:
    // Takes the next number of the run's counter (the first event gets 1).
    ClientEvent();
    ClientEvent(const ClientEvent&) = delete;
    ClientEvent& operator=(const ClientEvent&) = delete;

    int ID() const { return ID_; }

    void Register(EventListener listener);
    void Remove(const EventListener& listener);
    void Trigger(const EventArgs& args = {});
    void RemoveAll();

    // Events created so far in the run.
    static int EvtID() { return EvtID_; }

private:
    static inline int EvtID_ = 0;
    int ID_;
};
