// The event bus: listeners in registration order, identity by value, a failing listener ends
// its trigger, nothing is kept while no client exists.
#include "RulesTestSupport.h"

#include "engine/core/Log.h"

#include <stdexcept>

using namespace rulestest;

namespace {

// Checks how an event passes calls to its listeners, using a screen whose handlers write to a
// journal that the tests read back. OnA also writes the number of arguments, so the journal shows
// both the order and what was passed. Registration needs a current client, and a listener offered
// without one is dropped.
struct Screen {
    std::vector<std::string>* journal;
    void OnA(ClientEvent&, const EventArgs& args) { journal->push_back("A" + std::to_string(args.size())); }
    void OnB(ClientEvent&, const EventArgs&) { journal->push_back("B"); }
    void Fail(ClientEvent&, const EventArgs&) { throw std::runtime_error("listener failed"); }
};

class EventBus : public ClientShellFixture {
protected:
    std::vector<std::string> journal;
    Screen screen{&journal};
    ClientEvent evt;
};

TEST_F(EventBus, EveryEventTakesTheNextNumber) {
    ClientEvent second;
    // Numbers come from one shared counter. The fixture's event was built just before this one,
    // and EvtID gives the number handed out last.
    EXPECT_EQ(second.ID(), evt.ID() + 1);
    EXPECT_EQ(ClientEvent::EvtID(), second.ID());
    EXPECT_NE(LevelModule::EventOnRefreshGameBoard.ID(), GameModule::EventOnTomorrow.ID());
}

TEST_F(EventBus, ListenersRunInRegistrationOrderAndAreRemovedByNamingThemAgain) {
    evt.Trigger();                                        // no listeners: nothing
    evt.Remove(EventListener::Of(&screen, &Screen::OnA)); // never registered: nothing
    evt.Register(EventListener::Of(&screen, &Screen::OnA));
    evt.Register(EventListener::Of(&screen, &Screen::OnB));
    evt.Register(EventListener::Of(&screen, &Screen::OnA)); // twice runs twice
    evt.Trigger({1, std::string("x")});
    EXPECT_EQ(journal, (std::vector<std::string>{"A2", "B", "A2"}));
    journal.clear();
    evt.Remove(EventListener::Of(&screen, &Screen::OnA)); // the last occurrence
    evt.Trigger();
    EXPECT_EQ(journal, (std::vector<std::string>{"A0", "B"}));
    Screen other{&journal};
    // A listener is matched by object and method together. Only the method is the same here, so
    // both registrations stay.
    evt.Remove(EventListener::Of(&other, &Screen::OnB)); // another object's: not the same listener
    journal.clear();
    evt.Trigger();
    EXPECT_EQ(journal.size(), 2u);
    evt.RemoveAll();
    journal.clear();
    evt.Trigger();
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventBus, AFailingListenerIsLoggedAndEndsThatTrigger) {
    std::vector<std::string> logged;
    const auto token = engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Exception) logged.push_back(line);
    });
    // The failing listener goes first, so an empty journal proves that OnB was not reached.
    evt.Register(EventListener::Of(&screen, &Screen::Fail));
    evt.Register(EventListener::Of(&screen, &Screen::OnB));
    EXPECT_NO_THROW(evt.Trigger());
    // Taken off before the test ends, because the log listener writes to a local vector.
    engine::Log::RemoveListener(token);
    EXPECT_TRUE(journal.empty());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("listener failed"), std::string::npos);
}

TEST_F(EventBus, AListenerAddedDuringATriggerRunsFromTheNextOne) {
    evt.Register(EventListener::Named(this, "adder", [&](ClientEvent& e, const EventArgs&) {
        journal.push_back("adder");
        e.Register(EventListener::Of(&screen, &Screen::OnB));
    }));
    evt.Trigger();
    EXPECT_EQ(journal, (std::vector<std::string>{"adder"}));
    journal.clear();
    // Runs the B added by the first trigger and adds another B, which would run from the third.
    evt.Trigger();
    EXPECT_EQ(journal, (std::vector<std::string>{"adder", "B"}));
}

TEST_F(EventBus, NothingIsKeptWhileNoClientExists) {
    Client::Ins = nullptr;
    evt.Register(EventListener::Of(&screen, &Screen::OnB));
    // Restored before the trigger, so that the empty journal comes from the dropped registration
    // and not from triggering without a client.
    Client::Ins = client;
    evt.Trigger();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(events.ListenerCount(evt), 0);
    Client::Ins = nullptr;
    EXPECT_NO_THROW(evt.Trigger());
    Client::Ins = client;
}

} // namespace
