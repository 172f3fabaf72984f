// The node model: forgiving lookups, strict accessors and their error texts, conversions,
// member order, equality, Create, and a round trip of a document holding every kind.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/json/Json.h"

using namespace VornPlugin::Data::Json;

namespace {

// Returns the message of the JsonException the call raises. Any other exception type passes
// through and fails the test, and the text for no exception matches none of the expected messages.
std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const JsonException& e) {
        return e.what();
    }
    return "<no error>";
}

JObjectPtr Abc() { return JObject::Parse(R"({"a":1,"b":2,"c":3})"); }

} // namespace

// Looking up an absent member gives a None token that carries the requested name, not a null
// pointer. Callers can chain the Opt and Get accessors on it, while the strict ones raise and use
// the name in their message.
TEST(JsonModel, MissingMemberIsANamedNone) {
    auto object = std::make_shared<JObject>();
    JTokenPtr x = object->Item("x");
    EXPECT_TRUE(x->IsNone());
    EXPECT_FALSE(x->IsValid());
    EXPECT_EQ(x->Name(), "x");
    EXPECT_EQ(x->OptInt(5), 5);
    EXPECT_EQ(x->OptString(), "");
    EXPECT_EQ(x->GetInt(), std::nullopt);
    EXPECT_EQ(x->ToString(), "null");
    EXPECT_EQ(object->Count(), 0) << "a lookup must not add the member";

    auto other = std::make_shared<JObject>();
    // A None token may be stored; the member then exists and is written as null.
    other->Add("x", x);
    EXPECT_EQ(other->ToString(), R"({"x":null})");

    // The message names the token that was asked, "x", not the key "y" that was wanted from it.
    EXPECT_EQ(ErrorOf([&] { x->Item("y"); }), "Try to do Get[string]() on None token! (name=\"x\")");
    // The same step as a path does not raise: the walk ends in a None named after the last
    // segment.
    JTokenPtr y = object->Get("x.y");
    EXPECT_TRUE(y->IsNone());
    EXPECT_EQ(y->Name(), "y");
    EXPECT_EQ(ErrorOf([&] { object->Item("level")->AsInt(); }), "Try to do AsInt() on None token! (name=\"level\")");
}

// A message is made of the operation, the kind of the token and its name. The name is the member
// key the token was parsed under, and it is empty for a token built on its own, such as the JNull
// in the last case.
TEST(JsonModel, StrictAccessorErrorTexts) {
    auto object = JObject::Parse(R"({"s":"t","n":1,"o":{},"a":[]})");
    struct Case {
        std::function<void()> call;
        const char* error;
    };
    const Case cases[] = {
        {[&] { object->Item("s")->AsInt(); }, "Try to do AsInt() on String token! (name=\"s\")"},
        {[&] { object->Item("n")->AsString(); }, "Try to do AsString() on Number token! (name=\"n\")"},
        {[&] { object->Item("n")->AsBool(); }, "Try to do AsBool() on Number token! (name=\"n\")"},
        {[&] { object->Item("s")->AsLong(); }, "Try to do AsLong() on String token! (name=\"s\")"},
        {[&] { object->Item("s")->AsFloat(); }, "Try to do AsFloat() on String token! (name=\"s\")"},
        {[&] { object->Item("s")->AsDouble(); }, "Try to do AsDouble() on String token! (name=\"s\")"},
        {[&] { object->Item("a")->AsObject(); }, "Try to do AsObject() on Array token! (name=\"a\")"},
        {[&] { object->Item("o")->AsArray(); }, "Try to do AsArray() on Object token! (name=\"o\")"},
        {[&] { object->Item("n")->AsCollection(); }, "Try to do AsCollection() on Number token! (name=\"n\")"},
        {[&] { object->Item("o")->AsValue(); }, "Try to do AsValue() on Object token! (name=\"o\")"},
        {[&] { object->Item("n")->Count(); }, "Try to do Count() on Number token! (name=\"n\")"},
        {[&] { object->Item("n")->Item(0); }, "Try to do Get[int]() on Number token! (name=\"n\")"},
        {[&] { object->Item("n")->SetItem(0, nullptr); }, "Try to do Set[int]() on Number token! (name=\"n\")"},
        {[&] { object->Item("s")->SetItem("k", nullptr); }, "Try to do Set[string]() on String token! (name=\"s\")"},
        {[&] { JNull().AsBool(); }, "Try to do AsBool() on Null token! (name=\"\")"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.call), c.error) << c.error;
    // ErrorOf catches the base class, so the exact exception type needs a check of its own.
    EXPECT_THROW(object->Item("s")->AsInt(), JInvalidTypeException);
}

// Parse has three outcomes: a token, nullptr for blank text or a root of the wrong kind, and an
// exception for broken text. OptParse turns the last two into the given fallback or, for JObject
// and JArray without one, an empty container.
TEST(JsonModel, ParseVariants) {
    EXPECT_EQ(JObject::Parse("[1]"), nullptr);
    EXPECT_EQ(JArray::Parse("{}"), nullptr);
    EXPECT_EQ(JObject::OptParse("[1]")->Count(), 0);
    EXPECT_EQ(JObject::OptParse("")->Count(), 0);
    EXPECT_EQ(JObject::OptParse("{bad")->Count(), 0);
    EXPECT_EQ(JArray::OptParse("{}")->Count(), 0);
    auto fallback = std::make_shared<JObject>();
    // Compares pointers: the fallback itself comes back, not a copy.
    EXPECT_EQ(JObject::OptParse("nope", fallback), fallback);
    EXPECT_EQ(JToken::Parse(""), nullptr);
    EXPECT_EQ(JToken::Parse(" \n"), nullptr);
    auto def = std::make_shared<JArray>();
    EXPECT_EQ(JToken::OptParse("[1,", def), def);
    EXPECT_THROW(JObject::Parse("{"), JsonException);
}

// A null pointer is turned into a JNull token on the way in, so members and items read back as
// tokens. Such a member exists, unlike the None that a missing one gives.
TEST(JsonModel, StoringNothingStoresNull) {
    auto object = std::make_shared<JObject>();
    object->SetItem("a", nullptr);
    EXPECT_TRUE(object->Item("a")->IsNull());
    EXPECT_EQ(object->ToString(), R"({"a":null})");

    auto array = std::make_shared<JArray>();
    array->Add(JTokenPtr());
    array->Insert(0, nullptr);
    array->Add(1);
    // The list is [null,null,1] by now, so this replaces the number at the end.
    array->SetItem(2, nullptr);
    EXPECT_EQ(array->ToString(), "[null,null,null]");
}

TEST(JsonModel, MemberOrder) {
    auto object = Abc();
    // Set on an existing name replaces the value and leaves the member in its place.
    object->Set("b", 5);
    EXPECT_EQ(object->Keys(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(object->ToString(), R"({"a":1,"b":5,"c":3})");

    // A name that occurs twice in the text keeps its first place and its last value.
    EXPECT_EQ(JObject::Parse(R"({"x":1,"y":2,"x":3})")->ToString(), R"({"x":3,"y":2})");

    // Many members: lookups, replacement and removal stay right once a hash index is in use.
    auto big = std::make_shared<JObject>();
    for (int i = 0; i < 100; ++i) big->Add("k" + std::to_string(i), i);
    big->Set("k50", -1);
    EXPECT_TRUE(big->Remove("k10"));
    EXPECT_FALSE(big->Remove("k10"));
    // Adding a removed name again puts it at the end, not back in its old place.
    big->Add("k10", 10);
    EXPECT_EQ(big->Count(), 100);
    EXPECT_EQ(big->Item("k50")->AsInt(), -1);
    EXPECT_EQ(big->Item("k99")->AsInt(), 99);
    EXPECT_EQ(big->Keys().back(), "k10");
    EXPECT_TRUE(big->Item("k100")->IsNone());
    int expected = 0;
    for (const auto& [name, node] : *big) {
        // k10 has moved to the end, so the count skips 10: after k9 the next name is k11. The loop
        // runs on to k99 and stops at k10.
        if (expected == 10) ++expected;
        if (name == "k10") break;
        EXPECT_EQ(name, "k" + std::to_string(expected));
        // Add also gives the node its member name.
        EXPECT_EQ(node->Name(), name);
        ++expected;
    }
    big->Clear();
    EXPECT_EQ(big->Count(), 0);
    // Clear has to empty the name lookup together with the members, or k1 would still be found.
    EXPECT_TRUE(big->Item("k1")->IsNone());

    // The index indexer of an object uses the decimal text of the index.
    auto numbered = JObject::Parse(R"({"3":"three"})");
    EXPECT_EQ(numbered->Item(3)->AsString(), "three");
    // On an object -1 is a name like any other, so there is no range check as on an array.
    numbered->SetItem(-1, JToken::Create("minus"));
    EXPECT_EQ(numbered->Item("-1")->AsString(), "minus");
}

// A token stores one name, and the last Add wins, so the shared node ends up as "b". The writer
// therefore has to take names from the object's own members; with the node's name, the first
// object would come out as {"b":7}.
TEST(JsonModel, SharedNodeIsWrittenUnderEachObjectsOwnName) {
    auto shared = JToken::Create(7);
    auto first = std::make_shared<JObject>();
    auto second = std::make_shared<JObject>();
    first->Add("a", shared);
    second->Add("b", shared);
    EXPECT_EQ(shared->Name(), "b");
    EXPECT_EQ(first->ToString(), R"({"a":7})");
    EXPECT_EQ(second->ToString(), R"({"b":7})");
}

// Only the Opt accessors read a number or bool out of a string. The strict and Get accessors go by
// the kind of the token, so "12" is no number for them.
TEST(JsonModel, StringsParsedAsNumbersAndBools) {
    JString twelve("12");
    EXPECT_EQ(twelve.OptInt(0), 12);
    EXPECT_THROW(twelve.AsInt(), JInvalidTypeException);
    EXPECT_EQ(twelve.GetInt(), std::nullopt);
    EXPECT_EQ(JString("abc").OptInt(7), 7);

    struct IntCase {
        const char* text;
        int32_t value; // 7 = the default came back
    };
    // Outer spaces and a leading sign are accepted; fractions, group commas, a space after the
    // sign and hex are not. 2147483648 is one above the largest int32 and gives the default, while
    // -2147483648 just fits. That value is written as a subtraction because 2147483648 is no int
    // literal.
    const IntCase ints[] = {
        {" 12 ", 12}, {"+3", 3},         {"-4", -4},
        {"1.5", 7},   {"1,000", 7},      {"", 7},
        {"- 1", 7},   {"2147483648", 7}, {"-2147483648", -2147483647 - 1},
        {"0x10", 7},
    };
    for (const IntCase& c : ints) EXPECT_EQ(JString(c.text).OptInt(7), c.value) << c.text;
    // The text that was too large for an int fits in 64 bits.
    EXPECT_EQ(JString("2147483648").OptLong(0), 2147483648LL);

    struct FloatCase {
        const char* text;
        double value; // -7 = the default came back
    };
    // Unlike for ints, group commas are accepted, but not before the first digit. An exponent
    // needs digits, and a value too small for a double becomes 0 instead of the default.
    const FloatCase floats[] = {
        {"1.5", 1.5}, {" -2.25e1 ", -22.5}, {"1,000.5", 1000.5}, {".5", 0.5}, {"5.", 5},
        {"1e", -7},   {"abc", -7},          {"1.5x", -7},        {",5", -7},  {"1e-999", 0},
    };
    for (const FloatCase& c : floats) {
        EXPECT_EQ(JString(c.text).OptDouble(-7), c.value) << c.text;
        EXPECT_EQ(JString(c.text).OptFloat(-7), static_cast<float>(c.value)) << c.text;
    }
    EXPECT_EQ(JString("1e39").OptFloat(-7), -7) << "beyond the float range is no float";
    // 1e39 lies above the largest float, about 3.4e38, but well within double.
    EXPECT_EQ(JString("1e39").OptDouble(-7), 1e39);

    // Letter case and outer spaces do not matter. Here and in the next line the default is the
    // opposite of the text, so a result that ignored the text would show.
    EXPECT_TRUE(JString(" TRUE ").OptBool(false));
    EXPECT_FALSE(JString("False").OptBool(true));
    // Any other word gives the default, and so does "1": numbers are not read as bools.
    EXPECT_TRUE(JString("yes").OptBool(true));
    EXPECT_FALSE(JString("1").OptBool(false));
}

TEST(JsonModel, ValueTextAndFallbacks) {
    JBool yes(true);
    // The text of a bool on its own is capitalised, while inside a document the writer uses the
    // JSON form true.
    EXPECT_EQ(yes.OptString(), "True");
    EXPECT_EQ(yes.ToString(), "True");
    EXPECT_EQ(JBool(false).OptString("x"), "False");
    // A bool does not count as 0 or 1, so the default comes back.
    EXPECT_EQ(yes.OptInt(3), 3);
    EXPECT_EQ(JFloat(1.5f).OptString(), "1.5");
    EXPECT_EQ(JDouble(1e20).ToString(), "1E+20");
    EXPECT_EQ(JDouble(3).ToString(), "3") << "no \".0\" outside the writer";
    EXPECT_EQ(JLong(-5).OptString(), "-5");
    // A string token on its own gives its raw text; quotes and escapes are added when a container
    // is written.
    EXPECT_EQ(JString("a\"b").ToString(), "a\"b");
    EXPECT_EQ(JNull().OptString("d"), "d");

    JInt number(4);
    // The Opt accessors for containers never answer null here: the wrong kind gives a new empty
    // array or object, while GetObject below gives nullptr.
    EXPECT_TRUE(number.OptCollection()->IsArray());
    EXPECT_EQ(number.OptCollection()->Count(), 0);
    JArray array;
    EXPECT_TRUE(array.OptObject()->IsObject());
    auto realArray = std::make_shared<JArray>();
    // A token of the right kind answers with itself, so changes made through the result reach the
    // original.
    EXPECT_EQ(realArray->OptArray(), realArray);
    EXPECT_EQ(realArray->OptCollection(), realArray);
    EXPECT_EQ(realArray->GetObject(), nullptr);
    EXPECT_EQ(realArray->GetArray(), realArray);

    EXPECT_EQ(JString("s").GetString(), "s");
    EXPECT_EQ(JInt(1).GetString(), std::nullopt);
    EXPECT_EQ(JBool(true).GetBool(), true);
    EXPECT_EQ(JInt(1).GetBool(), std::nullopt);
    EXPECT_EQ(JInt(1).GetValue(), ValueVariant(int32_t{1}));
    // JNull has no value to give, so GetValue is empty and OptValue returns the default.
    EXPECT_EQ(JNull().GetValue(), std::nullopt);
    EXPECT_EQ(JNull().OptValue(ValueVariant(2.0)), ValueVariant(2.0));
    EXPECT_EQ(JString("v").AsValue(), ValueVariant(std::string("v")));

    // This is a string token without a text, which differs from one holding "". It takes defaults
    // as a null would, its value is the empty variant, and it is written as null.
    auto noText = JString::NoText();
    EXPECT_EQ(noText->OptString("d"), "d");
    EXPECT_EQ(noText->OptString(), "");
    EXPECT_EQ(noText->Value(), ValueVariant(std::monostate()));
    auto holder = std::make_shared<JArray>();
    holder->Add(noText);
    EXPECT_EQ(holder->ToString(), "[null]");
}

TEST(JsonModel, NumberConversions) {
    // Fractions are cut off towards zero, not rounded down: -2.9 becomes -2, not -3.
    EXPECT_EQ(JDouble(2.9).AsInt(), 2);
    EXPECT_EQ(JDouble(-2.9).AsInt(), -2);
    EXPECT_EQ(JFloat(-2.9f).AsLong(), -2);
    // A long becomes an int by keeping its low 32 bits: 4294967297 is 2^32 + 1 and leaves 1.
    EXPECT_EQ(JLong(4294967297LL).AsInt(), 1);
    EXPECT_EQ(JLong(-1).AsInt(), -1);
    // The default is not used, as the token is a number; 2147483648 wraps round to the smallest
    // int.
    EXPECT_EQ(JLong(2147483648LL).OptInt(0), -2147483647 - 1);
    // 2^24 + 1 has no exact float, so it lands on the neighbour 2^24.
    EXPECT_EQ(JLong(16777217).AsFloat(), 16777216.f);
    EXPECT_EQ(JInt(7).AsDouble(), 7.0);
    // Widening keeps the rounding the float already had, so the result is not the double 0.1.
    EXPECT_EQ(JFloat(0.1f).AsDouble(), static_cast<double>(0.1f));
    EXPECT_EQ(JDouble(0.1).AsFloat(), 0.1f);
    EXPECT_EQ(JDouble(2.5).GetLong(), 2);
    // Out of range and NaN saturate instead of being undefined.
    EXPECT_EQ(JDouble(1e20).AsInt(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(JDouble(-1e20).AsLong(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(JFloat(std::numeric_limits<float>::quiet_NaN()).AsInt(), 0);
}

// A string index is read as a number, outer spaces allowed. Text that is no number raises the
// error of the string indexer, while a number outside the array raises the range error with the
// count and the array's name.
TEST(JsonModel, ArrayIndexers) {
    auto array = JArray::Parse("[10,20,30]");
    EXPECT_EQ(array->Item("1")->AsInt(), 20);
    EXPECT_EQ(array->Item(" 2 ")->AsInt(), 30);
    EXPECT_EQ(ErrorOf([&] { array->Item("x"); }), "Try to do Get[string]() on Array token! (name=\"\")");
    EXPECT_EQ(ErrorOf([&] { array->SetItem("x", nullptr); }), "Try to do Set[string]() on Array token! (name=\"\")");
    EXPECT_EQ(ErrorOf([&] { array->Item(5); }), "Index 5 out of array range! (count=3,name=\"\")");
    EXPECT_EQ(ErrorOf([&] { array->Item(-1); }), "Index -1 out of array range! (count=3,name=\"\")");
    // Setting at the index equal to the count does not append; it is out of range like any later
    // index.
    EXPECT_EQ(ErrorOf([&] { array->SetItem(3, nullptr); }), "Index 3 out of array range! (count=3,name=\"\")");
    EXPECT_THROW(array->Item(3), JIndexOutOfRangeException);

    auto owner = JObject::Parse(R"({"list":[1]})");
    // A path forgives missing members but not a bad array index, which raises as in a direct
    // lookup.
    EXPECT_EQ(ErrorOf([&] { owner->Get("list.4"); }), "Index 4 out of array range! (count=1,name=\"list\")");
    EXPECT_EQ(owner->Get("list.0")->AsInt(), 1);
    EXPECT_EQ((*owner)["list"]->Count(), 1);
}

TEST(JsonModel, PathWalk) {
    auto doc = JObject::Parse(R"({"a":{"b":[{"c":5}]},"n":1,"":{"":2}})");
    EXPECT_EQ(doc->Get("a.b.0.c")->AsInt(), 5);
    // The walk cannot go on inside a number, so it ends in a None named after the last segment.
    JTokenPtr deadEnd = doc->Get("n.x");
    EXPECT_TRUE(deadEnd->IsNone());
    EXPECT_EQ(deadEnd->Name(), "x");
    EXPECT_EQ(doc->Get("a.zz.yy")->Name(), "yy");
    EXPECT_EQ(doc->Get("a.zz")->Name(), "zz");
    // A single dot splits into two empty names: the first finds the inner object, the second its
    // value 2.
    EXPECT_EQ(doc->Get(".")->AsInt(), 2) << "empty segments are segments";
    // Called on a plain value, Get does not split the path, so the None carries all of "p.q".
    EXPECT_EQ(JInt(1).Get("p.q")->Name(), "p.q");
    // Inside an array a segment has to be a number, or the walk raises.
    EXPECT_THROW(doc->Get("a.b.x"), JInvalidTypeException);
}

TEST(JsonModel, ArrayListOperations) {
    auto array = std::make_shared<JArray>(std::vector<int>{1, 2, 3});
    EXPECT_EQ(array->ToString(), "[1,2,3]");
    EXPECT_EQ(array->First()->AsInt(), 1);
    EXPECT_EQ(array->Last()->AsInt(), 3);
    EXPECT_EQ(JArray().First(), nullptr);
    // The search compares by value, so a newly made token finds the one in the list.
    EXPECT_EQ(array->IndexOf(JToken::Create(2)), 1);
    EXPECT_EQ(array->IndexOf(JToken::Create(int64_t{2})), -1) << "JInt 2 is not JLong 2";
    EXPECT_TRUE(array->Contains(JToken::Create(3)));
    EXPECT_TRUE(array->Remove(JToken::Create(1)));
    EXPECT_FALSE(array->Remove(JToken::Create(1)));
    // Inserting at the index equal to the count appends: the list is [2,3] here and position 2 is
    // its end.
    array->Insert(2, JToken::Create("end"));
    EXPECT_EQ(array->ToString(), "[2,3,\"end\"]");
    array->RemoveAt(0);
    EXPECT_EQ(array->ToString(), "[3,\"end\"]");
    // Two items are left, so 2 is the last position Insert takes and 1 the last for RemoveAt.
    EXPECT_THROW(array->Insert(3, nullptr), std::out_of_range);
    EXPECT_THROW(array->RemoveAt(2), std::out_of_range);
    EXPECT_FALSE(array->IsReadOnly());

    std::vector<JTokenPtr> copy(4);
    // Two items starting at slot 1 fill slots 1 and 2 and leave slot 0 alone. Starting at slot 3
    // they would need a fifth slot, so that call raises.
    array->CopyTo(copy, 1);
    EXPECT_EQ(copy[0], nullptr);
    EXPECT_EQ(copy[2]->AsString(), "end");
    EXPECT_THROW(array->CopyTo(copy, 3), std::out_of_range);

    auto numbers = JArray::Parse("[1,2,3]");
    std::vector<int> doubled = numbers->ToList<int>([](const JTokenPtr& n) { return n->AsInt() * 2; });
    EXPECT_EQ(doubled, (std::vector<int>{2, 4, 6}));
    // Without a converter the two differ: ToList gives an empty list, ToArray keeps the length and
    // fills it with default values.
    EXPECT_TRUE(numbers->ToList<int>(nullptr).empty());
    EXPECT_EQ(numbers->ToArray<int>(nullptr), (std::vector<int>{0, 0, 0}));

    // A type that implements IToJson needs no converter: From calls ToJson on each item.
    struct Record : IToJson {
        int id;
        explicit Record(int i) : id(i) {}
        JObjectPtr ToJson() override {
            auto o = std::make_shared<JObject>();
            o->Add("id", id);
            return o;
        }
    };
    std::vector<Record> records{Record(1), Record(2)};
    EXPECT_EQ(JArray::From(records)->ToString(), R"([{"id":1},{"id":2}])");
    EXPECT_EQ(JArray::From(std::vector<std::string>{"a"}, [](const std::string& s) { return JToken::Create(s + s); })
                  ->ToString(),
              R"(["aa"])");
    std::vector<int>* none = nullptr;
    JArray empty;
    // A null pointer to a list adds nothing and does not raise.
    empty.AddRange(none);
    EXPECT_EQ(empty.Count(), 0);
}

// Values are equal only when both kind and value match, so an int 1 equals neither a long 1 nor a
// float 1. Containers are compared by identity: two empty objects differ, and an object equals
// itself. The name of a None plays no part.
TEST(JsonModel, Equality) {
    struct Case {
        JTokenPtr a;
        JTokenPtr b;
        bool equal;
    };
    auto object = std::make_shared<JObject>();
    const Case cases[] = {
        {JToken::Create(1), JToken::Create(1), true},
        {JToken::Create(1), JToken::Create(int64_t{1}), false},
        {JToken::Create(1), JToken::Create(1.0f), false},
        {JToken::Create(1.0f), JToken::Create(1.0), false},
        {JToken::Create("a"), JToken::Create("a"), true},
        {JToken::Create("a"), JToken::Create("A"), false},
        {JToken::Create(true), JToken::Create(true), true},
        {JToken::Create(0.0), JToken::Create(-0.0), true},
        {JToken::Create(std::nan("")), JToken::Create(std::nan("")), true},
        {std::make_shared<JNull>(), std::make_shared<JNull>(), true},
        {std::make_shared<JNone>("x"), std::make_shared<JNone>("y"), true},
        {std::make_shared<JNull>(), std::make_shared<JNone>(), false},
        {std::make_shared<JObject>(), std::make_shared<JObject>(), false},
        {object, object, true},
        {nullptr, nullptr, true},
        {nullptr, std::make_shared<JNull>(), false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(Equals(c.a, c.b), c.equal) << "case " << i;
        if (c.equal && c.a) {
            // Equal tokens must have equal hashes or the set below would miss them. The delicate
            // pair is 0.0 and -0.0, which are equal but differ in their bits.
            EXPECT_EQ(c.a->Hash(), c.b->Hash()) << "case " << i;
        }
    }
    // With these functors the set finds tokens by value, although each lookup uses a new pointer.
    std::unordered_set<JTokenPtr, JTokenHash, JTokenEqual> set{JToken::Create("k"), JToken::Create(2)};
    EXPECT_EQ(set.count(JToken::Create("k")), 1u);
    EXPECT_EQ(set.count(JToken::Create(int64_t{2})), 0u);
}

// The C++ type decides the token kind, and everything that stands for no value becomes a JNull: a
// null pointer, an empty optional or an empty variant.
TEST(JsonModel, CreateFromPlainValues) {
    enum class Color { Red = 0, Blue = 2 };
    EXPECT_TRUE(JToken::Create(nullptr)->IsNull());
    EXPECT_TRUE(JToken::Create(static_cast<const char*>(nullptr))->IsNull());
    EXPECT_TRUE(JToken::Create(std::optional<int>())->IsNull());
    EXPECT_EQ(JToken::Create(std::optional<double>(1.5))->ToString(), "1.5");
    EXPECT_NE(dynamic_cast<JLong*>(JToken::Create(int64_t{5}).get()), nullptr);
    EXPECT_NE(dynamic_cast<JInt*>(JToken::Create(short{5}).get()), nullptr);
    // The upper half of the unsigned range does not fit an int32, so unsigned int is stored as a
    // long; short fits and becomes a JInt.
    EXPECT_NE(dynamic_cast<JLong*>(JToken::Create(5u).get()), nullptr);
    EXPECT_NE(dynamic_cast<JFloat*>(JToken::Create(5.f).get()), nullptr);
    EXPECT_EQ(JToken::Create(std::vector<std::vector<int>>{{1}, {}})->ToString(), "[[1],[]]");
    EXPECT_EQ(JToken::Create(ValueVariant(std::string("s")))->AsString(), "s");
    EXPECT_TRUE(JToken::Create(ValueVariant())->IsNull());
    auto node = JToken::Create(2);
    // An existing token comes back as the same pointer instead of being wrapped or copied.
    EXPECT_EQ(JToken::Create(node), node);
    EXPECT_EQ(JToken::Create(node)->AsEnum<Color>(), Color::Blue);
    EXPECT_EQ(JNull().OptEnum(Color::Blue), Color::Blue);
    // Zero is a valid enum value and must not be taken for a missing one.
    EXPECT_EQ(JInt(0).GetEnum<Color>(), Color::Red);
    // Enums are read from numbers only, so the text "2" gives nothing.
    EXPECT_EQ(JString("2").GetEnum<Color>(), std::nullopt);

    // Explicit conversions go through the strict accessors.
    EXPECT_EQ(static_cast<std::string>(JString("s")), "s");
    EXPECT_EQ(static_cast<int32_t>(JDouble(2.9)), 2);
    EXPECT_EQ(static_cast<float>(JInt(5)), 5.f);
    // A bool is not made from a number, so the conversion raises; the outer cast to void discards
    // the unused result.
    EXPECT_THROW(static_cast<void>(static_cast<bool>(JInt(1))), JInvalidTypeException);

    struct Opaque {};
    try {
        // A type with no conversion still compiles and raises only when the call runs.
        JToken::Create(Opaque{});
        FAIL();
    } catch (const JInvalidTypeException& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind("Can not cast from ", 0), 0u) << text;
        // The start of the type name depends on the compiler, so only its end and the fixed text
        // after it are checked.
        EXPECT_NE(text.find("Opaque to VornPlugin.Data.Json.JToken!"), std::string::npos) << text;
    }
}

// The numbers are chosen so that parsing picks the kind that was written: 2^40 is too large for an
// int and comes back as a long, 0.25 as a float, and 1e39 is beyond float and comes back as a
// double. Equals would notice another kind even for the same value.
TEST(JsonModel, RoundTripOfEveryKind) {
    auto doc = std::make_shared<JObject>();
    doc->Add("bool", true);
    doc->Add("int", -7);
    doc->Add("long", int64_t{1} << 40);
    doc->Add("float", 0.25f);
    doc->Add("double", 1e39);
    // Mixes a three-byte character, a tab, a quote, a backslash, a slash and a four-byte
    // character. The writer escapes the last one as a surrogate pair and leaves the slash as it
    // is.
    doc->Add("string", std::string("\xE4\xB8\xAD\t\"\\/\xF0\x9F\x98\x80"));
    doc->Add("null", nullptr);
    auto inner = std::make_shared<JArray>();
    inner->Add(std::make_shared<JObject>());
    inner->Add(std::make_shared<JArray>());
    inner->Add(false);
    doc->Add("array", inner);

    const std::string compact = doc->ToString();
    EXPECT_EQ(compact, R"({"bool":true,"int":-7,"long":1099511627776,"float":0.25,"double":1E+39,)"
                       R"("string":"\u4E2D\t\"\\/\uD83D\uDE00","null":null,"array":[{},[],false]})");
    // The formatted text must parse to the same document as the compact one, with the members in
    // the same order.
    for (const std::string& text : {compact, doc->ToFormatString()}) {
        auto back = JObject::Parse(text);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->ToString(), compact);
        EXPECT_EQ(back->Keys(), doc->Keys());
        EXPECT_TRUE(Equals(back->Item("float"), doc->Item("float")));
        EXPECT_TRUE(Equals(back->Item("long"), doc->Item("long")));
        EXPECT_TRUE(Equals(back->Item("double"), doc->Item("double")));
        EXPECT_EQ(back->Item("string")->AsString(), doc->Item("string")->AsString());
        EXPECT_TRUE(back->Item("null")->IsNull());
    }
}
