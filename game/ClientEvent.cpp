/*
 * Hands every registration, removal and trigger to the event module of the current client, looked
 * up afresh on each call; without a client or its event module the call does nothing and nothing
 * is queued.
 */
#include "game/ClientEvent.h"

#include "game/Client.h"
#include "game/EventModule.h"

namespace {
EventModule* Bus() {
    if (Client::Ins == nullptr) return nullptr;
    return Client::Ins->Event();
}
} // namespace

ClientEvent::ClientEvent() : ID_(++EvtID_) {}

void ClientEvent::Register(EventListener listener) {
    if (auto* bus = Bus()) bus->Register(*this, std::move(listener));
}

void ClientEvent::Remove(const EventListener& listener) {
    if (auto* bus = Bus()) bus->Remove(*this, listener);
}

void ClientEvent::Trigger(const EventArgs& args) {
    if (auto* bus = Bus()) bus->Trigger(*this, args);
}

void ClientEvent::RemoveAll() {
    if (auto* bus = Bus()) bus->RemoveAll(*this);
}
