/*
 * Exercises callback lists whose entries are lambdas or component methods found by name, and then
 * the reading, writing and converting of component members by name. Listener methods and the
 * recording lambdas append to one shared record, so its order is the order of the calls. The
 * registration blocks publish methods, fields and properties as strings, and the delegates, the
 * JSON template and the property references reach the components through those strings. Log
 * watchers are created just before the steps they observe, and their lines are then compared with
 * the expected text.
 */
#include "StackTestSupport.h"

#include "engine/core/Template.h"
#include "ui/EventDelegate.h"
#include "ui/PropertyReference.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace VornUI;
using stacktest::ErrorLog;
using Strings = std::vector<std::string>;

namespace {

// The record is a function-local static handed out by reference, so callbacks append to the same
// vector that the tests read and clear. It outlives a single test, which is why the fixture
// empties it.
Strings& Heard() {
    static Strings heard;
    return heard;
}

// A component whose methods are called by name.
class Listener : public engine::Behaviour {
public:
    void OnDone() { Heard().push_back("done"); }
    // Records both arguments in one entry: OnScore(12, "Ann") leaves "Ann:12", so a swapped or
    // stale argument shows up in the comparison.
    void OnScore(int score, const std::string& who) { Heard().push_back(who + ":" + std::to_string(score)); }
    // Returns a value, which makes it unfit as a delegate method. The push is there to betray a
    // call that should have been refused.
    int Count() {
        Heard().push_back("count");
        return 1;
    }
    // Two overloads share one name, so the name alone does not settle which is meant, and a
    // delegate on "Twice" is expected to report that it found no method.
    void Twice() {}
    void Twice(int) {}
};

} // namespace

REGISTER_COMPONENT(Listener) {
    r.Method("OnDone", &Listener::OnDone);
    r.Method("OnScore", &Listener::OnScore);
    r.Method("Count", &Listener::Count);
    // The cast picks the overload; a bare &Listener::Twice would be ambiguous and would not
    // compile.
    r.Method("Twice", static_cast<void (Listener::*)()>(&Listener::Twice));
    r.Method("Twice", static_cast<void (Listener::*)(int)>(&Listener::Twice));
}

namespace {

// A component that notifies a delegate list, as a tweener does when it finishes.
class Notifier : public engine::Behaviour {
public:
    EventDelegate::List onFinished;
    // Passes the address of the member itself, so one-shot entries disappear from this component's
    // own list after the run.
    void Fire() { EventDelegate::Execute(&onFinished); }
};

enum class Kind { Manual = 0, Auto = 1 };

// Members of every convertible kind, read and written by name.
class Board : public engine::Behaviour {
public:
    int best = 0;
    float ratio = 0;
    bool flag = false;
    std::string label = "x";
    Kind kind = Kind::Manual;
    Board* link = nullptr;
    const std::string& player() const { return player_; }
    // Takes the text by value and moves it in. It is registered together with player(), which
    // makes "player" a property that can be written.
    void SetPlayer(std::string value) { player_ = std::move(value); }
    // Registered with a getter alone, so writing "level" by name has to fail.
    int level() const { return 7; }

private:
    std::string player_ = "Ann";
};

// The enum's names are registered as a side effect of initialising this constant. The conversion
// test asserts it first, because turning a Kind into text depends on the names.
const bool kindNames = engine::TypeRegistry::RegisterEnum<Kind>({{"Manual", 0}, {"Auto", 1}});

} // namespace

REGISTER_COMPONENT(Notifier) { r.Field("onFinished", &Notifier::onFinished); }
REGISTER_COMPONENT(Board) {
    r.Field("best", &Board::best);
    r.Field("ratio", &Board::ratio);
    r.Field("flag", &Board::flag);
    r.Field("label", &Board::label);
    r.Field("kind", &Board::kind);
    r.Field("link", &Board::link);
    r.Property("player", &Board::player, &Board::SetPlayer);
    r.Property("level", &Board::level);
}

namespace {

// Gives each test an empty record and one Listener on an object called "Holder". The tests do not
// destroy their objects themselves but leave that to the shutdown in TearDown.
class EventDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Heard().clear();
        listener = engine::GameObject::Create("Holder")->AddComponent<Listener>();
    }
    void TearDown() override { engine::Application::Shutdown(); }

    // A plain callback that records `tag`.
    static EventDelegate::Callback Say(const std::string& tag) {
        // The tag is captured by value, so the callback stays usable after the argument is gone.
        // Two calls with the same tag still give callbacks that do not compare equal, which a
        // later test relies on.
        return EventDelegate::Callback([tag] { Heard().push_back(tag); });
    }

    Listener* listener = nullptr;
};

// The list goes in as a, self, c, null. The first run must call the three callbacks in order
// although one entry is spent and another removes itself midway.
TEST_F(EventDelegateTest, OneShotEntriesRunOnceAndEditsDuringTheRunSkipNothing) {
    EventDelegate::List list;
    EventDelegate::Add(&list, Say("a"), true);
    // Declared before the lambda that captures it by reference. It is filled when Add returns and
    // read during the run, by which time it names the entry to remove.
    EventDelegate::Ptr self;
    self = EventDelegate::Add(&list, EventDelegate::Callback([&] {
        Heard().push_back("self");
        EventDelegate::Remove(&list, self);
    }));
    EventDelegate::Add(&list, Say("c"));
    // A null entry must be stepped over without ending the run, and it is not cleaned out.
    list.push_back(nullptr);

    EventDelegate::Execute(&list);
    EXPECT_EQ(Heard(), (Strings{"a", "self", "c"}));
    // Of four entries "a" was one-shot and "self" removed itself, so "c" and the null entry
    // remain.
    ASSERT_EQ(list.size(), 2u);
    Heard().clear();
    EventDelegate::Execute(&list);
    EXPECT_EQ(Heard(), (Strings{"c"}));

    EventDelegate::Execute(nullptr);
    EXPECT_FALSE(EventDelegate::IsValid(nullptr));
    EXPECT_TRUE(EventDelegate::IsValid(&list));
}

// Execute lets a callback's exception reach the caller, while ExecuteCaught turns it into a false
// result and a log line.
TEST_F(EventDelegateTest, AFailingCallbackIsCaughtAndLoggedWhenAskedFor) {
    EventDelegate::List list;
    EventDelegate::Add(&list, EventDelegate::Callback([] { throw std::runtime_error("boom"); }));
    EventDelegate::Add(&list, Say("after"));
    EXPECT_THROW(EventDelegate::Execute(&list), std::runtime_error);
    // Created after the throwing run, so the one expected line can come from ExecuteCaught alone.
    ErrorLog failures(engine::LogLevel::Exception);
    EXPECT_FALSE(EventDelegate::ExecuteCaught(&list));
    EXPECT_EQ(failures.lines, Strings{"A callback failed: boom"});
    // A failure drops no entries, and it ends the run: "after" was not reached in either attempt,
    // so the record is still empty.
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(Heard().empty());
}

TEST_F(EventDelegateTest, AddingKeepsOneEntryPerCallbackAndCopiesEntries) {
    EventDelegate::List list;
    auto say = Say("x");
    auto first = EventDelegate::Add(&list, say, true);
    // Adding the same callback again returns the entry already there. Its one-shot mark stays true
    // although false is passed this time.
    auto second = EventDelegate::Add(&list, say, false);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(second->oneShot);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(EventDelegate::Remove(&list, say));
    EXPECT_TRUE(list.empty());

    {
        ErrorLog warnings(engine::LogLevel::Warning);
        EXPECT_EQ(EventDelegate::Add(nullptr, say), nullptr);
        EXPECT_EQ(warnings.lines, Strings{"Attempting to add a callback to a list that's null"});
    }

    // A stored entry is a copy sharing the parameter objects.
    auto original = std::make_shared<EventDelegate>(listener, "OnScore");
    // Checked with ASSERT because mParameters[0] is indexed further down and must exist.
    ASSERT_EQ(original->parameters().size(), 2u);
    EventDelegate::Add(&list, original);
    ASSERT_EQ(list.size(), 1u);
    EventDelegate::Ptr stored = list[0];
    // Two separate entries point at one parameter object, so a change to that object is seen
    // through both.
    EXPECT_NE(stored, original);
    EXPECT_EQ(stored->mParameters[0], original->mParameters[0]);
    // The target, unlike the parameters, belongs to the copy: clearing it leaves the original
    // aimed at the listener.
    stored->SetTarget(nullptr);
    EXPECT_EQ(original->target(), listener);
    EventDelegate::Add(&list, std::make_shared<EventDelegate>(listener, "OnScore"));
    EXPECT_EQ(list.size(), 2u) << "the retargeted copy no longer equals a fresh entry";
    // A further fresh entry equals the one just added, so the size stays at 2.
    EventDelegate::Add(&list, std::make_shared<EventDelegate>(listener, "OnScore"));
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(EventDelegateTest, NamedMethodsAreFoundThroughTheRegistryAndDescribed) {
    EventDelegate byName(listener, "OnDone");
    EXPECT_TRUE(byName.isValid());
    EXPECT_TRUE(byName.Execute());
    EXPECT_EQ(Heard(), Strings{"done"});
    EXPECT_EQ(byName.ToString(), "Listener/OnDone");
    // Whether the entry counts as enabled follows the state of its target component.
    listener->SetEnabled(false);
    EXPECT_FALSE(byName.isEnabled());

    // A callback bound from code is stored as its target and method name.
    EventDelegate bound(EventDelegate::Callback::Bind(listener, "OnDone", &Listener::OnDone));
    EXPECT_EQ(bound.target(), listener);
    EXPECT_TRUE(bound.Equals(&byName));
    EXPECT_TRUE(bound.Equals(EventDelegate::Callback::Bind(listener, "OnDone", &Listener::OnDone)));

    // A plain callback has no target or method name to print, so it shows as "[delegate]", and an
    // entry with nothing in it shows as empty text.
    EventDelegate plainA(Say("a")), plainB(Say("b")), empty;
    EXPECT_EQ(plainA.ToString(), "[delegate]");
    EXPECT_EQ(empty.ToString(), "");
    // Two entries that both hold plain callbacks compare equal even with different callbacks,
    // while an entry compared with a separately made callback does not.
    EXPECT_TRUE(plainA.Equals(&plainB));
    EXPECT_FALSE(plainA.Equals(Say("a")));
    // An empty entry reports false when executed, and it equals a null entry.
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
        // Watches from before the entry is built, so the line is caught whether construction or
        // the first call writes it.
        ErrorLog errors;
        EventDelegate entry(listener, c.method);
        EXPECT_FALSE(entry.Execute());
        // The second call fails as well but must add no second line, so a broken entry that fires
        // repeatedly does not flood the log.
        EXPECT_FALSE(entry.Execute());
        EXPECT_EQ(errors.lines, Strings{c.error});
    }
    EXPECT_TRUE(Heard().empty());
}

TEST_F(EventDelegateTest, ArgumentsComeFromParametersAndBadOnesAreRefused) {
    auto* source = engine::GameObject::Create("Source")->AddComponent<Listener>();
    EventDelegate entry(listener, "OnScore");
    ASSERT_EQ(entry.parameters().size(), 2u);
    // The expected type is taken from the method's signature and is known before an argument is
    // supplied.
    EXPECT_EQ(entry.parameters()[0]->expectedType, "int");
    // Without a member name the parameter passes its object, which OnScore cannot take.
    entry.parameters()[0]->obj = source;
    entry.parameters()[1]->obj = source;
    ErrorLog errors;
    // True here although OnScore never ran: the method was found, and the refused arguments are
    // reported through the log alone.
    EXPECT_TRUE(entry.Execute());
    EXPECT_TRUE(Heard().empty());
    ASSERT_EQ(errors.lines.size(), 1u);
    // rfind with position 0 matches only at the start of the line, so this is a prefix test.
    EXPECT_EQ(errors.lines[0].rfind("Error calling Listener.OnScore: ", 0), 0u) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find("\n  Expected: int, string\n  Received: Listener, Listener\n"), std::string::npos)
        << errors.lines[0];
    // The argument slots are emptied again even after a refused call, so no object reference
    // lingers in them.
    for (const auto& arg : entry.mArgs) EXPECT_TRUE(arg.IsNone());
}

TEST_F(EventDelegateTest, TemplateListsCallMethodsWithArgumentsFromOtherObjects) {
    // Targets and parameter objects are given by object name, and "Ears" comes before the notifier
    // that refers to it. The first entry names no component and still has to find OnDone on the
    // Listener. The board sets "best" but leaves "player" at its default, "Ann".
    auto json = VornPlugin::Data::Json::JObject::Parse(R"({"name": "Root", "children": [
        {"name": "Ears", "components": [{"type": "Listener"}]},
        {"name": "Score", "components": [{"type": "Board", "fields": {"best": 12}}]},
        {"name": "Tween", "components": [{"type": "Notifier", "fields": {"onFinished": [
            {"target": "Ears", "method": "OnDone", "oneShot": true},
            {"target": "Ears", "component": "Listener", "method": "OnScore", "parameters": [
                {"obj": "Score", "field": "best"}, {"obj": "Score", "component": "Board", "field": "player"}]}
        ]}}]}]})");
    ErrorLog errors;
    engine::GameObject* root = engine::Template::Instantiate(*json);
    ASSERT_NE(root, nullptr);
    // The streamed message is evaluated only on failure, so lines[0] is not touched while the
    // vector is empty.
    EXPECT_TRUE(errors.lines.empty()) << errors.lines[0];
    auto* notifier = root->GetComponentInChildren<Notifier>();
    ASSERT_EQ(notifier->onFinished.size(), 2u);
    EXPECT_EQ(notifier->onFinished[1]->ToString(), "Listener/OnScore");

    notifier->Fire();
    EXPECT_EQ(Heard(), (Strings{"done", "Ann:12"}));
    Heard().clear();
    // Parameters are read afresh at each run, so 13 arrives without rebinding. "done" is missing
    // this time because that entry was one-shot.
    root->GetComponentInChildren<Board>()->best = 13;
    notifier->Fire();
    EXPECT_EQ(Heard(), Strings{"Ann:13"});

    // A copy calls its own listener with its own board's members.
    engine::GameObject* copy = engine::Template::Clone(root);
    auto* copied = copy->GetComponentInChildren<Notifier>();
    ASSERT_EQ(copied->onFinished.size(), 1u);
    EXPECT_EQ(copied->onFinished[0]->target(), copy->GetComponentInChildren<Listener>());
    // The two boards now differ in name. "Bo:13" proves that the copy reads its own board, and
    // that 13 was carried over from the original.
    copy->GetComponentInChildren<Board>()->SetPlayer("Bo");
    Heard().clear();
    copied->Fire();
    EXPECT_EQ(Heard(), Strings{"Bo:13"});
}

TEST_F(EventDelegateTest, PropertyReferencesConvertWhatTheyCanAndRefuseTheRest) {
    ASSERT_TRUE(kindNames);
    auto* board = engine::GameObject::Create("Board")->AddComponent<Board>();
    using engine::Value;
    struct Case {
        const char* member;
        Value in;
        bool ok;
        Value stored; // none: the member keeps its value
        const char* error;
    };
    // Floats round to the nearest int with halves going to the even neighbour: 2.5 gives 2 and 3.5
    // gives 4. An empty value is refused by an int without a log line, but becomes "" for text and
    // null for a link. The cases run on one board, so order matters: the refused "abc" must leave
    // the 4 stored by the case above it.
    const Case cases[] = {
        {"best", Value("12"), true, Value(12), nullptr},
        {"best", Value(2.5f), true, Value(2), nullptr},
        {"best", Value(3.5f), true, Value(4), nullptr},
        {"best", Value("abc"), false, {}, "Unable to convert string to int"},
        {"best", Value(true), false, {}, "Unable to convert bool to int"},
        {"best", Value(), false, {}, nullptr},
        {"ratio", Value(3), false, {}, "Unable to convert int to float"},
        {"ratio", Value(" 0.25"), true, Value(0.25f), nullptr},
        {"flag", Value("true"), false, {}, "Unable to convert string to bool"},
        {"flag", Value(true), true, Value(true), nullptr},
        {"label", Value(3), true, Value("3"), nullptr},
        {"label", Value(2.5f), true, Value("2.5"), nullptr},
        {"label", Value(), true, Value(""), nullptr},
        {"kind", Value(1), false, {}, "Unable to convert int to Kind"},
        {"kind", Value("Auto"), false, {}, "Unable to convert string to Kind"},
        {"player", Value(false), true, Value("false"), nullptr},
        {"level", Value(8), false, {}, nullptr},
        {"link", Value(static_cast<engine::Object*>(board)), true, Value(static_cast<engine::Object*>(board)), nullptr},
        {"link", Value(), true, Value(static_cast<engine::Object*>(nullptr)), nullptr},
        {"missing", Value(1), false, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " <- " + c.in.Describe());
        PropertyReference ref(board, c.member);
        Value before = ref.Get();
        ErrorLog errors;
        EXPECT_EQ(ref.Set(c.in), c.ok);
        Value after = ref.Get();
        // A refused write is compared with the value read beforehand, an accepted one with the
        // value the case names.
        EXPECT_EQ(after.Describe(), (c.stored.IsNone() && !c.ok ? before : c.stored).Describe());
        EXPECT_EQ(errors.lines, c.error ? Strings{c.error} : Strings{});
    }

    // An enum's text is its name when its type is known.
    PropertyReference kind(board, "kind");
    board->kind = Kind::Auto;
    Value value = kind.Get();
    // This overload rewrites the value in place and needs the source type to find the enum's name.
    // The one with two types merely answers whether such a conversion exists.
    EXPECT_TRUE(PropertyReference::Convert(value, kind.GetPropertyType(), PropertyType::Text()));
    EXPECT_EQ(value.Describe(), Value("Auto").Describe());
    EXPECT_TRUE(PropertyReference::Convert(kind.GetPropertyType(), PropertyType::Text()));
    EXPECT_FALSE(PropertyReference::Convert(PropertyType::Int(), kind.GetPropertyType()));
    EXPECT_EQ(kind.ToString(), "Board.kind");
    // A reference without a member name prints a placeholder, and one without a target reads as
    // none with a void type instead of failing.
    EXPECT_EQ(PropertyReference(board, "").ToString(), "Board.[property]");
    EXPECT_EQ(PropertyReference().Get().kind(), engine::ValueKind::None);
    EXPECT_TRUE(PropertyReference().GetPropertyType().IsVoid());
}

} // namespace
