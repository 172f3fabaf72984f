#include "StackTestSupport.h"

#include "ui/EventDelegate.h"

#include <gtest/gtest.h>

using namespace VornUI;
using stacktest::ErrorLog;
using Strings = std::vector<std::string>;

namespace {

Strings& Heard() {
    static Strings heard;
    return heard;
}

// A component whose methods are called by name.
class Listener : public engine::Behaviour {
public:
    void OnDone() { Heard().push_back("done"); }
    void OnScore(int score, const std::string& who) { Heard().push_back(who + ":" + std::to_string(score)); }
    int Count() {
        Heard().push_back("count");
        return 1;
    }
    void Twice() {}
    void Twice(int) {}
};

} // namespace

REGISTER_COMPONENT(Listener) {
    r.Base<engine::Behaviour>();
    r.Method("OnDone", &Listener::OnDone);
    r.Method("OnScore", &Listener::OnScore);
    r.Method("Count", &Listener::Count);
    r.Method("Twice", static_cast<void (Listener::*)()>(&Listener::Twice));
    r.Method("Twice", static_cast<void (Listener::*)(int)>(&Listener::Twice));
}

namespace {

class EventDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Heard().clear();
        listener = engine::GameObject::Create("Holder")->AddComponent<Listener>();
    }
    void TearDown() override { engine::Application::Shutdown(); }

    // A plain callback that records `tag`.
    static EventDelegate::Callback Say(const std::string& tag) {
        return EventDelegate::Callback([tag] { Heard().push_back(tag); });
    }

    Listener* listener = nullptr;
};

TEST_F(EventDelegateTest, OneShotEntriesRunOnceAndEditsDuringTheRunSkipNothing) {
    EventDelegate::List list;
    EventDelegate::Add(&list, Say("a"), true);
    EventDelegate::Ptr self;
    self = EventDelegate::Add(&list, EventDelegate::Callback([&] {
        Heard().push_back("self");
        EventDelegate::Remove(&list, self);
    }));
    EventDelegate::Add(&list, Say("c"));
    list.push_back(nullptr);

    EventDelegate::Execute(&list);
    EXPECT_EQ(Heard(), (Strings{"a", "self", "c"}));
    ASSERT_EQ(list.size(), 2u);
    Heard().clear();
    EventDelegate::Execute(&list);
    EXPECT_EQ(Heard(), (Strings{"c"}));

    EventDelegate::Execute(nullptr);
    EXPECT_FALSE(EventDelegate::IsValid(nullptr));
    EXPECT_TRUE(EventDelegate::IsValid(&list));
}

TEST_F(EventDelegateTest, AddingKeepsOneEntryPerCallbackAndCopiesEntries) {
    EventDelegate::List list;
    auto say = Say("x");
    auto first = EventDelegate::Add(&list, say, true);
    auto second = EventDelegate::Add(&list, say, false);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(second->oneShot);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(EventDelegate::Remove(&list, say));
    EXPECT_TRUE(list.empty());

    {
        ErrorLog errors;
        std::vector<std::string> warnings;
        auto token = engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Warning) warnings.push_back(line);
        });
        EXPECT_EQ(EventDelegate::Add(nullptr, say), nullptr);
        engine::Log::RemoveListener(token);
        EXPECT_EQ(warnings, Strings{"Attempting to add a callback to a list that's null"});
    }

    // A stored entry is a copy sharing the parameter objects.
    auto original = std::make_shared<EventDelegate>(listener, "OnScore");
    ASSERT_EQ(original->parameters().size(), 2u);
    EventDelegate::Add(&list, original);
    ASSERT_EQ(list.size(), 1u);
    EventDelegate::Ptr stored = list[0];
    EXPECT_NE(stored, original);
    EXPECT_EQ(stored->mParameters[0], original->mParameters[0]);
    stored->SetTarget(nullptr);
    EXPECT_EQ(original->target(), listener);
    EventDelegate::Add(&list, std::make_shared<EventDelegate>(listener, "OnScore"));
    EXPECT_EQ(list.size(), 2u) << "the retargeted copy no longer equals a fresh entry";
    EventDelegate::Add(&list, std::make_shared<EventDelegate>(listener, "OnScore"));
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(EventDelegateTest, NamedMethodsAreFoundThroughTheRegistryAndDescribed) {
    EventDelegate byName(listener, "OnDone");
    EXPECT_TRUE(byName.isValid());
    EXPECT_TRUE(byName.Execute());
    EXPECT_EQ(Heard(), Strings{"done"});
    EXPECT_EQ(byName.ToString(), "Listener/OnDone");
    listener->SetEnabled(false);
    EXPECT_FALSE(byName.isEnabled());

    // A callback bound from code is stored as its target and method name.
    EventDelegate bound(EventDelegate::Callback::Bind(listener, "OnDone", &Listener::OnDone));
    EXPECT_EQ(bound.target(), listener);
    EXPECT_TRUE(bound.Equals(&byName));
    EXPECT_TRUE(bound.Equals(EventDelegate::Callback::Bind(listener, "OnDone", &Listener::OnDone)));

    EventDelegate plainA(Say("a")), plainB(Say("b")), empty;
    EXPECT_EQ(plainA.ToString(), "[delegate]");
    EXPECT_EQ(empty.ToString(), "");
    EXPECT_TRUE(plainA.Equals(&plainB));
    EXPECT_FALSE(plainA.Equals(Say("a")));
    EXPECT_FALSE(empty.Execute());
    EXPECT_TRUE(empty.Equals(static_cast<const EventDelegate*>(nullptr)));
}

TEST_F(EventDelegateTest, MethodsThatCannotBeCalledAreLoggedAndNeverCalled) {
    struct Case {
        const char* method;
        const char* error;
    };
    const Case cases[] = {
        {"Count", "Listener.Count must have a 'void' return type."},
        {"Missing", "Could not find method 'Missing' on Listener"},
        {"Twice", "Could not find method 'Twice' on Listener"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        ErrorLog errors;
        EventDelegate entry(listener, c.method);
        EXPECT_FALSE(entry.Execute());
        EXPECT_FALSE(entry.Execute());
        EXPECT_EQ(errors.lines, Strings{c.error});
    }
    EXPECT_TRUE(Heard().empty());
}

TEST_F(EventDelegateTest, ArgumentsComeFromParametersAndBadOnesAreRefused) {
    auto* source = engine::GameObject::Create("Source")->AddComponent<Listener>();
    EventDelegate entry(listener, "OnScore");
    ASSERT_EQ(entry.parameters().size(), 2u);
    EXPECT_EQ(entry.parameters()[0]->expectedType, "int");
    // Without a member name the parameter passes its object, which OnScore cannot take.
    entry.parameters()[0]->obj = source;
    entry.parameters()[1]->obj = source;
    ErrorLog errors;
    EXPECT_TRUE(entry.Execute());
    EXPECT_TRUE(Heard().empty());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(errors.lines[0].rfind("Error calling Listener.OnScore: ", 0), 0u) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find("\n  Expected: int, string\n  Received: Listener, Listener\n"), std::string::npos)
        << errors.lines[0];
    for (const auto& arg : entry.mArgs) EXPECT_TRUE(arg.IsNone());
}

} // namespace
