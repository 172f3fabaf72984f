/*
 * Registers a component with fields, a property and overloaded methods, plus a class derived from
 * it, then reaches them by name through TypeRegistry. Arguments travel as lists of Value and are
 * matched to the registered parameter types; a call leaves its mark in public members of the
 * component, which the tests read directly. A refused call answers false and describes the reason
 * in an error string. The fixture gives each test its own object carrying one Target.
 */
#include "CoreTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include <functional>

using namespace engine;
using namespace coretest;

namespace regtest {

enum class Coin { None = 0, Gold = 1, Gem = 2 };

// total, last, shown and kept are not registered, so they serve as a record of calls that the
// tests read from C++ and not through the registry.
class Target : public Behaviour {
public:
    int hits = 0;
    float total = 0;
    std::string last;
    Coin coin = Coin::None;
    Vector2 offset;
    Color tint = Color::white();
    std::vector<int> numbers;
    GameObject* other = nullptr;

    void Hit() { ++hits; }
    void Add(int a, float b) { total += static_cast<float>(a) + b; }
    void Say(const std::string& text) { last = text; }
    void Say(int n) { last = "#" + std::to_string(n); }
    // Writes "null" for a null pointer, so a call with no object differs from a call that never
    // happened, which leaves last empty.
    void Pick(Target* t) { last = t ? t->name() : "null"; }
    int Twice(int v) const { return v * 2; }
    void Show(const std::vector<Value>& args) { shown = args; }
    // Runs the callback before returning, so a lambda that captures locals of the test by
    // reference is still valid when called.
    void Later(std::function<void()> fn) { fn(); }
    void Keep(Value v) { kept = v; }
    std::vector<Value> shown;
    Value kept;
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }

private:
    float alpha_ = 1;
};

class Special : public Target {
public:
    bool special = false;
};

} // namespace regtest

using namespace regtest;

REGISTER_COMPONENT(regtest::Target) {
    r.Field("hits", &Target::hits);
    r.Field("coin", &Target::coin);
    r.Field("offset", &Target::offset);
    r.Field("tint", &Target::tint);
    r.Field("numbers", &Target::numbers);
    r.Field("other", &Target::other);
    // alpha_ is private, so the registry reaches it through this getter and setter, yet callers
    // use the same SetField and GetField as for a plain field.
    r.Property("alpha", &Target::alpha, &Target::SetAlpha);
    r.Method("Hit", &Target::Hit);
    r.Method("Add", &Target::Add);
    // &Target::Say alone is ambiguous between the two overloads; the casts pick one each. Both go
    // under one name, and Invoke chooses by argument type.
    r.Method("Say", static_cast<void (Target::*)(const std::string&)>(&Target::Say));
    r.Method("Say", static_cast<void (Target::*)(int)>(&Target::Say));
    r.Method("Pick", &Target::Pick);
    r.Method("Twice", &Target::Twice);
    r.Method("Show", &Target::Show);
    r.Method("Later", &Target::Later);
    r.Method("Keep", &Target::Keep);
}

REGISTER_COMPONENT(regtest::Special) {
    // Links Special to Target, so that lookups on a Special also find hits, alpha and Hit, which
    // are registered for Target only.
    r.Base<Target>();
    r.Field("special", &Special::special);
}

namespace {

// The variable exists only so that its initialiser registers the enum names while statics are set
// up; nothing reads it, hence maybe_unused.
[[maybe_unused]] const bool g_coinNames = TypeRegistry::RegisterEnum<Coin>({{"None", 0}, {"Gold", 1}, {"Gem", 2}});

class TypeRegistryTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        obj = GameObject::Create("t");
        target = obj->AddComponent<Target>();
    }
    GameObject* obj = nullptr;
    Target* target = nullptr;
};

TEST_F(TypeRegistryTest, MethodByNameGetsItsTypedArguments) {
    std::string error;
    EXPECT_TRUE(TypeRegistry::Invoke(target, "Hit", {}, nullptr, &error)) << error;
    EXPECT_TRUE(TypeRegistry::Invoke(target, "Add", {Value(2), Value(0.5f)}, nullptr, &error)) << error;
    EXPECT_TRUE(TypeRegistry::Invoke(target, "Add", {Value(1), Value(3)}, nullptr, &error))
        << "an int widens to a float";
    EXPECT_EQ(target->hits, 1);
    // The first call adds 2 + 0.5 and the second 1 + 3, so 2.5 + 4 = 6.5.
    EXPECT_FLOAT_EQ(target->total, 6.5f);

    Value result;
    // The return value arrives through the third argument; callers that don't want one pass
    // nullptr.
    EXPECT_TRUE(TypeRegistry::Invoke(target, "Twice", {Value(21)}, &result, &error));
    EXPECT_EQ(result.Get<int>(), 42);

    // Overloads are told apart by their argument types.
    EXPECT_TRUE(TypeRegistry::Invoke(target, "Say", {Value("hi")}));
    EXPECT_EQ(target->last, "hi");
    EXPECT_TRUE(TypeRegistry::Invoke(target, "Say", {Value(7)}));
    EXPECT_EQ(target->last, "#7");

    // An object argument reaches a component parameter through its object.
    GameObject* friendObj = GameObject::Create("friend");
    friendObj->AddComponent<Target>();
    EXPECT_TRUE(TypeRegistry::Invoke(target, "Pick", {Value(friendObj)}, nullptr, &error)) << error;
    EXPECT_EQ(target->last, "friend");
    // An empty Value is accepted as a null reference, unlike an object that lacks the wanted
    // component, which is refused.
    EXPECT_TRUE(TypeRegistry::Invoke(target, "Pick", {Value()}, nullptr, &error)) << error;
    EXPECT_EQ(target->last, "null");
}

TEST_F(TypeRegistryTest, ArgumentListsAnyValuesAndCarriedCallbacks) {
    std::string error;
    GameObject* other = GameObject::Create("other");
    // A method whose parameter is a vector of Value takes the whole argument list: three arguments
    // of different types become three elements and not a count mismatch.
    ASSERT_TRUE(TypeRegistry::Invoke(target, "Show", {Value(1), Value("two"), Value(other)}, nullptr, &error)) << error;
    ASSERT_EQ(target->shown.size(), 3u);
    EXPECT_EQ(target->shown[1].Get<std::string>(), "two");
    EXPECT_EQ(target->shown[2].AsObject(), other);
    EXPECT_TRUE(TypeRegistry::Invoke(target, "Show", {}, nullptr, &error)) << "an empty list is a list too";
    EXPECT_TRUE(target->shown.empty());

    int calls = 0;
    std::function<void()> fn = [&] { ++calls; };
    // Value::Any carries a C++ object as it is. It has to hold the parameter's own type, so fn is
    // declared as std::function<void()> and not auto; an Any with an int inside is refused below.
    EXPECT_TRUE(TypeRegistry::Invoke(target, "Later", {Value::Any(fn)}, nullptr, &error)) << error;
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(TypeRegistry::Invoke(target, "Later", {Value::Any(42)}, nullptr, &error)) << "an Any of another type";
    EXPECT_FALSE(TypeRegistry::Invoke(target, "Later", {Value(3)}, nullptr, &error));
    EXPECT_EQ(calls, 1);

    EXPECT_TRUE(TypeRegistry::Invoke(target, "Keep", {Value(2.5f)}, nullptr, &error)) << error;
    EXPECT_EQ(target->kept.Get<float>(), 2.5f);
}

TEST_F(TypeRegistryTest, WrongCallsAreRefusedWithoutCalling) {
    struct Case {
        const char* method;
        std::vector<Value> args;
        // Compared as a substring, so the rest of the message may be worded freely.
        const char* errorPart;
    };
    GameObject* plain = GameObject::Create("plain");
    // Conversion is strict apart from int to float: the string "1" is no int and true is no float.
    // 1.5f fits neither Say overload, and plain has no Target for Pick to receive.
    const Case cases[] = {
        {"Hit", {Value(1)}, "takes 0"},
        {"Add", {Value(1)}, "takes 2"},
        {"Add", {Value("1"), Value(2.0f)}, "argument 1 wants int"},
        {"Add", {Value(1), Value(true)}, "argument 2 wants float"},
        {"Say", {Value(1.5f)}, "wants"},
        {"Pick", {Value(plain)}, "wants ref Target"},
        {"Nope", {}, "no method Nope"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a message left by an earlier case can't satisfy the search
        // below.
        std::string error;
        EXPECT_FALSE(TypeRegistry::Invoke(target, c.method, c.args, nullptr, &error)) << c.method;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.method << ": " << error;
    }
    // The untouched members show that a refusal comes before the method body runs, even when only
    // the second argument is wrong.
    EXPECT_EQ(target->hits, 0);
    EXPECT_FLOAT_EQ(target->total, 0);
    EXPECT_EQ(target->last, "");
    Object::Destroy(target);
    std::string error;
    EXPECT_FALSE(TypeRegistry::Invoke(target, "Hit", {}, nullptr, &error)) << "no calls on a destroyed component";
}

TEST_F(TypeRegistryTest, FieldsAndPropertiesByNameIncludingInheritedOnes) {
    // obj now carries a Target and a Special. The calls below go to the Special, which has its own
    // inherited hits and alpha.
    auto* s = obj->AddComponent<Special>();
    std::string error;
    EXPECT_TRUE(TypeRegistry::SetField(s, "hits", Value(5), &error)) << error;
    EXPECT_TRUE(TypeRegistry::SetField(s, "special", Value(true), &error)) << error;
    EXPECT_TRUE(TypeRegistry::SetField(s, "alpha", Value(0.25f), &error)) << error;
    EXPECT_EQ(s->hits, 5);
    EXPECT_TRUE(s->special);
    EXPECT_FLOAT_EQ(s->alpha(), 0.25f);
    EXPECT_EQ(TypeRegistry::GetField(s, "alpha")->Get<float>(), 0.25f);
    // An enum field travels as its integer, so Coin::None reads as 0.
    EXPECT_EQ(TypeRegistry::GetField(s, "coin")->Get<int>(), 0);
    // A value of the wrong type is refused and the field keeps its earlier 5.
    EXPECT_FALSE(TypeRegistry::SetField(s, "hits", Value("many"), &error));
    EXPECT_EQ(s->hits, 5);
    EXPECT_FALSE(TypeRegistry::GetField(s, "numbers").has_value()) << "a list does not travel as a value";
    EXPECT_TRUE(TypeRegistry::Invoke(s, "Hit", {})) << "methods of the base are found";
    EXPECT_EQ(TypeRegistry::Of(s)->name, "Special");
}

TEST_F(TypeRegistryTest, ListingShowsTypesFieldsAndMethods) {
    const TypeInfo* info = TypeRegistry::Find("Target");
    ASSERT_NE(info, nullptr);
    bool found = false;
    // Compares addresses: All and Find must hand out the same TypeInfo, not equal copies.
    for (const TypeInfo* t : TypeRegistry::All()) found |= t == info;
    EXPECT_TRUE(found);
    const FieldInfo* numbers = TypeRegistry::FindField(info, "numbers");
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->typeName, "list int");
    auto adds = TypeRegistry::FindMethods(info, "Add");
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0]->params, (std::vector<ValueKind>{ValueKind::Int, ValueKind::Float}));
    std::string listing = TypeRegistry::Listing();
    // The trailing newline pins the end of each line: "Target.Add(int, float)" followed by a
    // return type would not match.
    for (const char* line : {"Special : Target\n", "Target.Add(int, float)\n", "Target.Twice(int) -> int\n",
                             "Target.numbers list int\n", "Target.other ref GameObject\n"}) {
        EXPECT_NE(listing.find(line), std::string::npos) << line;
    }
    std::string error;
    EXPECT_EQ(TypeRegistry::AddComponent(obj, "Missing", &error), nullptr);
    EXPECT_NE(error.find("unknown component type"), std::string::npos);
}

} // namespace
