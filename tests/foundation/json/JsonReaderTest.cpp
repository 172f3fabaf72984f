// Reading JSON text: the lenient lexer, number typing, the grammar's error texts and the depth cap.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/json/Json.h"

using namespace VornPlugin::Data::Json;

namespace {

// Returns the text of the JsonException that the parse throws, or a marker when it succeeds, so
// that text wrongly accepted shows up as a mismatch in a comparison. Any other exception type is
// not caught here and fails the calling test.
std::string ErrorOf(const std::string& text) {
    try {
        JToken::Parse(text);
    } catch (const JsonException& e) {
        return e.what();
    }
    return "<no error>";
}

// Every token of the text as "Kind:value" for a compact comparison.
std::vector<std::string> Tokens(const std::string& text) {
    // A JsonException raised by Read passes through to the caller, so this suits only texts that
    // are expected to read to their end. Commas and colons leave no entry, because the reader
    // reports no token for them.
    JsonReader reader(text);
    std::vector<std::string> out;
    while (reader.Read()) {
        switch (reader.Token()) {
        case JsonToken::ObjectStart: out.push_back("{"); break;
        case JsonToken::ObjectEnd: out.push_back("}"); break;
        case JsonToken::ArrayStart: out.push_back("["); break;
        case JsonToken::ArrayEnd: out.push_back("]"); break;
        case JsonToken::PropertyName: out.push_back("Name:" + std::string(reader.StringValue())); break;
        case JsonToken::String: out.push_back("String:" + std::string(reader.StringValue())); break;
        case JsonToken::Int: out.push_back("Int:" + std::to_string(reader.IntValue())); break;
        case JsonToken::Long: out.push_back("Long:" + std::to_string(reader.LongValue())); break;
        case JsonToken::Float: out.push_back("Float:" + Number::FormatFloat(reader.FloatValue())); break;
        case JsonToken::Double: out.push_back("Double:" + Number::FormatDouble(reader.DoubleValue())); break;
        case JsonToken::Boolean: out.push_back(reader.BoolValue() ? "true" : "false"); break;
        case JsonToken::Null: out.push_back("null"); break;
        case JsonToken::None: out.push_back("?"); break;
        }
    }
    return out;
}

} // namespace

TEST(JsonReader, LenientTextReads) {
    auto single = JObject::Parse("{'a':'x\"y'}");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->Item("a")->AsString(), "x\"y");

    // The line break inside the literal matters: it ends the // comment. Without it the closing
    // brace would belong to the comment and the object would stay open.
    auto commented = JObject::Parse("{\"a\":1 /* c */ // d\n}");
    ASSERT_TRUE(commented);
    EXPECT_EQ(commented->Item("a")->AsInt(), 1);

    // White space is space and the characters 9 to 13.
    auto spaced = JArray::Parse("\t\n\v\f\r [ 1 ,\v2 ] ");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced->Count(), 2);

    // A byte order mark at the start of a file's text is no character of the document.
    auto marked = JObject::Parse("\xEF\xBB\xBF{\"a\":2}");
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->Item("a")->AsInt(), 2);
    // Inside the document the same three bytes are an ordinary character that no token starts
    // with. The error quotes the whole character, not just its first byte.
    EXPECT_EQ(ErrorOf("[\xEF\xBB\xBF]"), "Invalid character '\xEF\xBB\xBF' in input string");

    // A reader over a temporary text keeps the text.
    JsonReader fromTemporary(std::string("[7]"));
    ASSERT_TRUE(fromTemporary.Read());
    ASSERT_TRUE(fromTemporary.Read());
    EXPECT_EQ(fromTemporary.IntValue(), 7);

    // Control characters and line breaks inside strings are taken unchanged.
    auto raw = JArray::Parse("[\"a\tb\nc\"]");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->Item(0)->AsString(), "a\tb\nc");
}

TEST(JsonReader, OptionsTurnLeniencyOff) {
    JsonReader noComments("[1 /* c */]");
    noComments.AllowComments(false);
    // Only the array start is reported here. The next Read would report the 1, yet it is the one
    // expected to throw, because the reader goes on to the following token before it returns.
    ASSERT_TRUE(noComments.Read());
    try {
        noComments.Read();
        FAIL() << "comment accepted";
    } catch (const JsonException& e) {
        EXPECT_STREQ(e.what(), "Invalid character '/' in input string");
    }

    JsonReader noQuotes("['a']");
    noQuotes.AllowSingleQuotedStrings(false);
    // The first Read already throws although its own token is the bracket, since the reader has by
    // then moved on to the quote behind it.
    EXPECT_THROW(noQuotes.Read(), JsonException);
}

TEST(JsonReader, TokenSequence) {
    EXPECT_EQ(Tokens("{\"a\":[true,false,null,\"s\"],\"b\":{}}"),
              (std::vector<std::string>{"{", "Name:a", "[", "true", "false", "null", "String:s", "]", "Name:b", "{",
                                        "}", "}"}));
}

// Pins how the spelling and size of a number choose its token. Whole numbers are Int within 32
// signed bits and Long within 64; a fraction or an exponent gives Float, or Double when the value
// is beyond float's range. So 1E2 is a Float although it is whole, and 2147483648, one above the
// largest Int, is a Long.
TEST(JsonReader, NumberTyping) {
    struct Case {
        const char* text;
        const char* token;
    };
    // The expected text also fixes the formatting: Float prints with seven significant digits, so
    // 3.14159265358979 gives 3.141593, and Double with fifteen. Values too small for a float
    // become Float 0, while 1e999 and 100000000000000000000 are expected as Int 0.
    const Case cases[] = {
        {"1", "Int:1"},
        {"-0", "Int:0"},
        {"2147483647", "Int:2147483647"},
        {"-2147483648", "Int:-2147483648"},
        {"2147483648", "Long:2147483648"},
        {"-9223372036854775808", "Long:-9223372036854775808"},
        {"2.5", "Float:2.5"},
        {"0.1", "Float:0.1"},
        {"1e39", "Double:1E+39"},
        {"-1e39", "Double:-1E+39"},
        {"1E2", "Float:100"},
        {"3.14159265358979", "Float:3.141593"},
        {"1e-50", "Float:0"},
        {"1e-400", "Float:0"},
        {"1e999", "Int:0"},
        {"100000000000000000000", "Int:0"},
        // Beyond the signed 64-bit range the nearest double is kept.
        {"18446744073709551615", "Double:1.84467440737096E+19"},
    };
    for (const Case& c : cases) {
        // The number is wrapped in an array because a bare number is no valid document. A good
        // read therefore gives exactly three tokens, with the number at index 1.
        auto tokens = Tokens(std::string("[") + c.text + "]");
        ASSERT_EQ(tokens.size(), 3u) << c.text;
        EXPECT_EQ(tokens[1], c.token) << c.text;
    }
}

TEST(JsonReader, NumbersBecomeMatchingNodes) {
    auto array = JArray::Parse("[1, 2.5, 2147483648, 1e39, 0.1]");
    ASSERT_TRUE(array);
    // The casts check the concrete node class, which the value accessors alone would not show. The
    // classes must match the token kinds: 1e39 is above the largest float, about 3.4e38, and so
    // needs a JDouble.
    EXPECT_NE(dynamic_cast<JInt*>(array->Item(0).get()), nullptr);
    EXPECT_NE(dynamic_cast<JFloat*>(array->Item(1).get()), nullptr);
    EXPECT_NE(dynamic_cast<JLong*>(array->Item(2).get()), nullptr);
    EXPECT_NE(dynamic_cast<JDouble*>(array->Item(3).get()), nullptr);
    EXPECT_NE(dynamic_cast<JFloat*>(array->Item(4).get()), nullptr);
    EXPECT_EQ(array->Item(1)->AsFloat(), 2.5f);
    EXPECT_EQ(array->Item(2)->AsLong(), 2147483648LL);
    EXPECT_EQ(array->Item(3)->AsDouble(), 1e39);
    EXPECT_EQ(array->Item(4)->AsFloat(), 0.1f);
    EXPECT_EQ(JArray::Parse("[3.14159265358979]")->ToString(), "[3.141593]");
    // The value underflows to negative zero. Negative and positive zero compare equal, so only
    // signbit can show that the sign was kept.
    EXPECT_TRUE(std::signbit(JArray::Parse("[-1e-50]")->Item(0)->AsFloat()));
}

TEST(JsonReader, ErrorTexts) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Three families of message: "Invalid token" when the grammar refuses a well-formed token,
    // "Invalid character" when no token can go on with that character, and the "proper JSON text"
    // message when input ends inside a value. Punctuation is named by its character code, so the
    // bracket in [1,] is 93. Spacing can change the family: in {1:2} the colon touches the number
    // and fails as a character, while in {1 :2} the number is complete and is refused as a token.
    const Case cases[] = {
        {"[1,]", "Invalid token '93' in input string"},
        {"{\"a\" 1}", "Invalid token 'Number' in input string"},
        {"\"text\"", "Invalid token '34' in input string"},
        {"5", "Invalid token 'Number' in input string"},
        {"true", "Invalid token 'True' in input string"},
        {"null", "Invalid token 'Null' in input string"},
        {"}", "Invalid token '125' in input string"},
        {"[1 2]", "Invalid token 'Number' in input string"},
        {"{\"a\":1,}", "Invalid token '125' in input string"},
        {"{,}", "Invalid token '44' in input string"},
        {"{1:2}", "Invalid character ':' in input string"},
        {"{1 :2}", "Invalid token 'Number' in input string"},
        {"{\"a\"::1}", "Invalid token '58' in input string"},
        {"[false:1]", "Invalid token '58' in input string"},
        {"[1, 2", "Input doesn't evaluate to proper JSON text"},
        {"[", "Input doesn't evaluate to proper JSON text"},
        {"{\"a\":", "Input doesn't evaluate to proper JSON text"},
        {"[\"abc", "Input doesn't evaluate to proper JSON text"},
        {"\"abc", "Input doesn't evaluate to proper JSON text"},
        {"[tru", "Input doesn't evaluate to proper JSON text"},
        {"[1 /* open", "Input doesn't evaluate to proper JSON text"},
        {"[\"\\u12", "Input doesn't evaluate to proper JSON text"},
        {"{} x", "Invalid character 'x' in input string"},
        {"[\"\\q\"]", "Invalid character 'q' in input string"},
        {"[\"\\u12G4\"]", "Invalid character 'G' in input string"},
        {"[01]", "Invalid character '1' in input string"},
        {"[1x]", "Invalid character 'x' in input string"},
        {"[1.]", "Invalid character ']' in input string"},
        {"[-]", "Invalid character ']' in input string"},
        {"[1e+]", "Invalid character ']' in input string"},
        {"[.5]", "Invalid character '.' in input string"},
        {"[+1]", "Invalid character '+' in input string"},
        {"[True]", "Invalid character 'T' in input string"},
        {"[nul]", "Invalid character ']' in input string"},
        {"[1/2]", "Invalid character '/' in input string"},
        {"[/x]", "Invalid character 'x' in input string"},
        {"[\xE4\xB8\xAD]", "Invalid character '\xE4\xB8\xAD' in input string"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.error) << c.text;
}

TEST(JsonReader, OnlyOneTopLevelValueIsRead) {
    // A stray closing bracket after a complete value is left unread.
    auto object = JObject::Parse("{\"a\":1}]");
    // Parse returns once the first value is complete. What follows is not checked against the
    // grammar, but a character that can start no token still fails, as the "{} x" case in
    // ErrorTexts shows.
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Count(), 1);
    // So is a cut-off token after it.
    EXPECT_TRUE(JObject::Parse("{} \"abc"));
    EXPECT_TRUE(JObject::Parse("{} /* open"));

    // Several texts may follow one another in one input.
    JsonReader reader("{}[1]");
    std::vector<JsonToken> seen;
    std::vector<bool> ends;
    while (reader.Read()) {
        seen.push_back(reader.Token());
        // Must be asked after each Read, since the answer belongs to the token just reported. It
        // is true only on the token that closes a top-level value, here at indices 1 and 4, and
        // turns false again when the next value starts.
        ends.push_back(reader.EndOfJson());
    }
    EXPECT_EQ(seen, (std::vector<JsonToken>{JsonToken::ObjectStart, JsonToken::ObjectEnd, JsonToken::ArrayStart,
                                            JsonToken::Int, JsonToken::ArrayEnd}));
    EXPECT_EQ(ends, (std::vector<bool>{false, true, false, false, true}));
    EXPECT_TRUE(reader.EndOfInput());
    // Reading on after the end keeps returning false and does not throw.
    EXPECT_FALSE(reader.Read());
}

TEST(JsonReader, TextWithoutTokensGivesNothing) {
    for (const char* text : {"", "   \n\t", "// only a comment", "/* c */ // d", "/* unterminated"}) {
        EXPECT_EQ(JToken::Parse(text), nullptr) << text;
        JsonReader reader(text);
        EXPECT_FALSE(reader.Read()) << text;
        EXPECT_TRUE(reader.EndOfInput()) << text;
    }
}

TEST(JsonReader, StringEscapes) {
    struct Case {
        const char* text;
        // A std::string and not a char pointer, because one case expects a single zero byte, which
        // a C string would take as its end.
        std::string value;
    };
    const Case cases[] = {
        {R"(["\"\'\/\\\b\f\n\r\t"])", "\"'/\\\b\f\n\r\t"},
        {R"(["\u4e2d"])", "\xE4\xB8\xAD"},
        {R"(["\u4E2D\u0041"])", "\xE4\xB8\xAD"
                                "A"},
        {R"(["\uD83D\uDE00"])", "\xF0\x9F\x98\x80"},
        {R"(["\u0000"])", std::string(1, '\0')},
        // A lone surrogate is kept in its three-byte form so it can be written back.
        {R"(["\uD83Dx"])", "\xED\xA0\xBD"
                           "x"},
        {R"(["a\u00e9b"])", "a\xC3\xA9"
                            "b"},
    };
    for (const Case& c : cases) {
        auto array = JArray::Parse(c.text);
        ASSERT_TRUE(array) << c.text;
        EXPECT_EQ(array->Item(0)->AsString(), c.value) << c.text;
    }
    // Consecutive escaped strings keep their own text.
    auto two = JArray::Parse(R"(["\t1", "\t2", "3"])");
    EXPECT_EQ(two->Item(0)->AsString(), "\t1");
    EXPECT_EQ(two->Item(1)->AsString(), "\t2");
    EXPECT_EQ(two->Item(2)->AsString(), "3");
}

TEST(JsonReader, ValueVariantAndStreamSource) {
    std::istringstream in("{\"n\":\"x\",\"i\":3,\"f\":1.5,\"b\":true}");
    JsonReader reader(&in);
    std::vector<ValueVariant> values;
    while (reader.Read()) values.push_back(reader.Value());
    // One value for each token: two braces, four names and four member values. The indices below
    // count in that order, so names stand at the odd places from 1 to 7 and their values at the
    // even places from 2 to 8.
    ASSERT_EQ(values.size(), 10u);
    EXPECT_EQ(values[1], ValueVariant(std::string("n")));
    EXPECT_EQ(values[2], ValueVariant(std::string("x")));
    // The exact types matter, since variants that hold different alternatives compare unequal even
    // when the numbers agree. This checks the kind of number as well as its value.
    EXPECT_EQ(values[4], ValueVariant(int32_t{3}));
    EXPECT_EQ(values[6], ValueVariant(1.5f));
    EXPECT_EQ(values[8], ValueVariant(true));
    // A closing brace carries no value, so the variant holds monostate and not what was left from
    // the token before it.
    EXPECT_EQ(values[9], ValueVariant(std::monostate()));
    // The cast selects the stream constructor. A null stream is a caller's error and gives
    // invalid_argument, not a JsonException.
    EXPECT_THROW(JsonReader(static_cast<std::istream*>(nullptr)), std::invalid_argument);

    JsonReader closed("[1]");
    closed.Close();
    EXPECT_FALSE(closed.Read());
}

TEST(JsonReader, NestingIsCapped) {
    const int limit = JsonReader::MAX_DEPTH;
    const std::string deepest = std::string(limit, '[') + std::string(limit, ']');
    auto array = JArray::Parse(deepest);
    ASSERT_TRUE(array);
    int depth = 1;
    // Follows the first child down to the innermost array, which is empty and ends the loop. The
    // outermost array is counted by the starting value 1, so 512 levels take 511 steps.
    for (JTokenPtr node = array; node->Count() > 0; node = node->Item(0)) ++depth;
    EXPECT_EQ(depth, limit);

    // The message spells the limit out as a number, so a change to MAX_DEPTH must be carried into
    // these expected texts too.
    EXPECT_EQ(ErrorOf(std::string(limit + 1, '[') + std::string(limit + 1, ']')), "Input nests deeper than 512 levels");
    // Far deeper text fails the same way instead of running out of stack.
    EXPECT_EQ(ErrorOf(std::string(200000, '[')), "Input nests deeper than 512 levels");
    std::string objects;
    for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
    EXPECT_EQ(ErrorOf(objects), "Input nests deeper than 512 levels");
    // OptParse turns the failure into an empty object instead of throwing.
    EXPECT_EQ(JObject::OptParse(objects)->Count(), 0);
}

TEST(JsonReader, TokenWalkAndDirectBuildAgree) {
    // The texts cover what the two ways of building could treat differently: a repeated name, a
    // name with escapes, an empty name, empty containers and each number kind.
    const char* texts[] = {
        R"({"a":1,"b":[true,null,"x",{"c":2.5}],"a":"again","\u0041\t":{"":[]}})",
        R"([[],[[1e39,-0.5,2147483648]],{"k":"\u4e2d\"","k2":{}}])",
        "{ }",
    };
    for (const char* text : texts) {
        JsonReader reader(text);
        // ParseToken starts from the token the reader stands on, so one Read has to come before
        // it. It then consumes the reader up to the matching close, which is why EndOfJson holds
        // afterwards.
        ASSERT_TRUE(reader.Read());
        JTokenPtr walked = JToken::ParseToken(reader);
        JTokenPtr built = JToken::Parse(text);
        ASSERT_TRUE(walked && built) << text;
        EXPECT_EQ(walked->ToString(), built->ToString()) << text;
        EXPECT_TRUE(reader.EndOfJson());
    }
    JsonReader scalar("[5]");
    // Two reads step over the bracket to the 5. ParseToken on a plain value does not move the
    // reader on, so the next Read reaches the closing bracket.
    scalar.Read();
    scalar.Read();
    EXPECT_EQ(JToken::ParseToken(scalar)->AsInt(), 5);
    scalar.Read();
    EXPECT_EQ(JToken::ParseToken(scalar), nullptr) << "an array end starts no node";
}

TEST(JsonReader, BuildsOneTopLevelValueAtATime) {
    JsonReader reader("{\"a\":1} [2] ");
    // Unlike ParseToken, this needs no Read before it. Each call takes one whole top-level value
    // and leaves the reader at its end, so EndOfJson is true while EndOfInput stays false as long
    // as another value follows.
    JTokenPtr first = reader.ReadValueNode();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ToString(), "{\"a\":1}");
    EXPECT_TRUE(reader.EndOfJson());
    EXPECT_FALSE(reader.EndOfInput());
    JTokenPtr second = reader.ReadValueNode();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->ToString(), "[2]");
    // Only white space is left, which gives a null node and no error.
    EXPECT_EQ(reader.ReadValueNode(), nullptr);
    EXPECT_TRUE(reader.EndOfInput());
}

// Escapes at every place relative to the reader's eight-byte steps, in texts short and long,
// with either quote and with plain runs between them.
TEST(JsonReader, EscapedStringsOfEveryLengthAndPlace) {
    const std::pair<std::string, std::string> escapes[] = {
        {"\\\"", "\""}, {"\\n", "\n"}, {"\\u00e9", "\xC3\xA9"}, {"\\uD83D\\uDE00", "\xF0\x9F\x98\x80"}};
    for (std::size_t length : {1u, 7u, 8u, 9u, 17u, 70u, 3000u}) {
        // Short strings try every place and longer ones every 23rd, which keeps the 3000-letter
        // case to 131 places. The length counts plain letters; the escapes come on top of it.
        for (std::size_t at = 0; at <= length; at += length > 20 ? 23 : 1) {
            for (const auto& [escape, decoded] : escapes) {
                std::string raw, expected;
                for (std::size_t i = 0; i < length; ++i) {
                    // Besides the chosen place, every 29th letter gets an escape, so long strings
                    // have several with plain runs between them. When at equals length, which
                    // happens only for the short strings, no escape is added and the plain case is
                    // covered.
                    if (i == at || i % 29 == 28) {
                        raw += escape;
                        expected += decoded;
                    }
                    raw += static_cast<char>('a' + i % 26);
                    expected += static_cast<char>('a' + i % 26);
                }
                for (char quote : {'"', '\''}) {
                    const std::string text = std::string("[") + quote + raw + quote + ",1]";
                    JArrayPtr array = JArray::Parse(text);
                    ASSERT_TRUE(array) << text;
                    EXPECT_EQ(array->Item(0)->AsString(), expected) << text;
                    // Runs the same text through the token reader, so that both the built node and
                    // the reported token must decode alike.
                    EXPECT_EQ(Tokens(text)[1], "String:" + expected) << text;
                }
            }
        }
    }
}

// Nodes parsed under the same member name share that name; renaming one leaves the others, and
// names outlive their document.
TEST(JsonReader, MemberNamesSharedAcrossTheDocument) {
    const std::string longName = "a member name longer than any small string";
    JTokenPtr first, second;
    {
        JArrayPtr doc = JArray::Parse("[{\"" + longName + "\":1,\"k\":2},{\"" + longName + "\":3,\"k\":4}]");
        first = doc->Item(0)->Item(longName);
        second = doc->Item(1)->Item(longName);
        JObject other;
        // Adding a node that already has a container renames that same node, as the name lives on
        // the node. The first document still finds it under "k", because lookup goes by the
        // container's own key.
        other.Add("renamed", doc->Item(0)->Item("k"));
        EXPECT_EQ(doc->Item(0)->Item("k")->Name(), "renamed");
        EXPECT_EQ(doc->Item(1)->Item("k")->Name(), "k");
    }
    EXPECT_EQ(first->Name(), longName);
    // Runs after the document is gone: clearing one node's name must not touch the text that the
    // other node still shows.
    second->SetName("");
    EXPECT_EQ(second->Name(), "");
    EXPECT_EQ(first->Name(), longName);

    // Repeated names, escaped or not, in small and large objects keep their first place.
    EXPECT_EQ(JObject::Parse(R"({"a\"b":1,"c":2,"a\u0022b":3})")->ToString(), R"({"a\"b":3,"c":2})");
    std::string many = "{", kept = "{";
    // Twelve entries over ten names: i = 10 and 11 repeat k0 and k1. The expected text therefore
    // has k0 as 10 and k1 as 11, each still in its first place.
    for (int i = 0; i < 12; ++i) {
        many += "\"k" + std::to_string(i % 10) + "\":" + std::to_string(i) + ",";
        if (i < 10)
            kept += std::string(i ? "," : "") + "\"k" + std::to_string(i) + "\":" + std::to_string(i < 2 ? i + 10 : i);
    }
    // Turns the last trailing comma into the closing brace.
    many.back() = '}';
    EXPECT_EQ(JObject::Parse(many)->ToString(), kept + "}");
}

TEST(JsonReader, PartsOfADocumentOutliveIt) {
    JTokenPtr kept;
    JTokenPtr keptName;
    {
        auto doc = JObject::Parse(R"({"a":{"b":["long enough to leave the small-string buffer",2]},"c\n":{"d":1}})");
        // Get follows a dotted path through the members, while Item takes one literal name.
        kept = doc->Get("a.b");
        keptName = doc->Item("c\n");
        doc->Set("a", 0); // replacing a parsed member releases its node early
    }
    ASSERT_TRUE(kept->IsArray());
    EXPECT_EQ(kept->Item(0)->AsString(), "long enough to leave the small-string buffer");
    EXPECT_EQ(keptName->Name(), "c\n");
    EXPECT_EQ(keptName->Item("d")->AsInt(), 1);

    // A failed parse leaves nothing behind (the sanitizer build checks for leaks).
    for (const char* bad : {R"({"a":[1,2,{"b":)", R"([{"a":1},{"b":2},x])"})
        EXPECT_THROW(JToken::Parse(bad), JsonException) << bad;
}

// Freeing a container gives its children's memory back to their documents in one step; children
// from other documents, from the heap and ones still held elsewhere are each given back right
// (the sanitizer build checks for leaks and use after free), on any thread.
TEST(JsonReader, ContainersMixingDocumentsFreeEachPart) {
    const char* text = R"([[1,"a string long enough for the heap"],{"k":[2,3]},4])";
    JTokenPtr held;
    {
        JArrayPtr first = JArray::Parse(text);
        JArrayPtr second = JArray::Parse(text);
        JArray mixed;
        mixed.Add(first->Item(0));
        mixed.Add(second->Item(1));
        mixed.Add(5);
        // The containers now hold each other's parts without a cycle: first holds second, and the
        // object in second holds the 4 from first. A cycle of owning pointers would never be
        // freed.
        first->Add(second);
        second->Item(1)->Set("other", first->Item(2));
        held = second->Item(0)->Item(1);
        // Drops this owner of the first document while mixed and second still hold nodes from it.
        // The other containers go at the end of the block, leaving only the string in held.
        first.reset();
    }
    EXPECT_EQ(held->AsString(), "a string long enough for the heap");

    JTokenPtr doc = JToken::Parse(text);
    JTokenPtr part = doc->Item(1);
    // The document is moved into the thread so that its last owner lets go there, while part is
    // still held here. The join makes sure the release is over before part is read.
    std::thread([moved = std::move(doc)]() mutable { moved.reset(); }).join();
    EXPECT_EQ(part->ToString(), R"({"k":[2,3]})");
}

// Damaged text either reads or fails with a JsonException, and the direct node builder agrees
// with the token walk on every outcome, error texts included.
TEST(JsonReader, DamagedTextFailsCleanlyAndBothPathsAgree) {
    const std::string original = R"({"a":[1,-2.5e3,"x\ty",{'b':null}],"c":true, /* note */ "d":{"e":[[]]}})";
    const std::string alphabet = "{}[]:,\"'\\/*-+.0123456789eEtrufalsn \t\nxu";
    // A fixed seed makes every run produce the same texts, so a failure can be repeated.
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are dropped before
        // the small remainders are taken.
        return seed >> 8;
    };
    // Folds a result into one string: the written node, "empty" for a null node, or the error
    // text. Only JsonException is caught, so any other exception ends the test as a failure.
    const auto outcome = [](const std::function<JTokenPtr()>& parse) -> std::string {
        try {
            JTokenPtr node = parse();
            return node ? "ok " + node->ToString() : "empty";
        } catch (const JsonException& e) {
            return std::string("error ") + e.what();
        }
    };
    int failures = 0;
    for (int round = 0; round < 1500; ++round) {
        std::string text = original;
        const int edits = 1 + static_cast<int>(next() % 3);
        for (int e = 0; e < edits; ++e) {
            // The remainder needs a text that is not empty. At most three single-character edits
            // are made to a much longer original, so the size cannot reach zero.
            const std::size_t at = next() % text.size();
            switch (next() % 3) {
            case 0: text[at] = alphabet[next() % alphabet.size()]; break;
            case 1: text.erase(at, 1); break;
            default: text.insert(at, 1, alphabet[next() % alphabet.size()]); break;
            }
        }
        const std::string direct = outcome([&] { return JToken::Parse(text); });
        const std::string walked = outcome([&] {
            JsonReader reader(text);
            // Text without tokens must give null here too, to match what Parse returns for it.
            return reader.Read() ? JToken::ParseToken(reader) : nullptr;
        });
        EXPECT_EQ(direct, walked) << text;
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix and adds 1 for each failed parse.
        failures += direct.rfind("error", 0) == 0;
    }
    EXPECT_GT(failures, 500) << "the damage should break most texts";
}

// A document spread over many arena chunks reads back to its own text, twice in a row (the second
// parse reuses the memory of the first), and its containers still grow and shrink afterwards,
// their lists moving from the document's memory to the heap.
TEST(JsonReader, LargeDocumentsAndParsedContainersThatGrow) {
    std::string text = "{\"rows\":[";
    for (int i = 0; i < 20000; ++i) {
        if (i) text += ',';
        // The text is built just as the writer would print it, without spaces and with quotes
        // escaped, because it is later compared with ToString character by character.
        text += "[" + std::to_string(i) + ",\"row \\\"" + std::to_string(i) +
                "\\\" of the table\",{\"k\":" + std::to_string(i % 7) + "}]";
    }
    text += "],\"last\":true}";
    for (int round = 0; round < 2; ++round) {
        JObjectPtr doc = JObject::Parse(text);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->ToString(), text);
    }

    JArrayPtr rows;
    JObjectPtr cell;
    {
        JObjectPtr doc = JObject::Parse(text);
        rows = doc->Item("rows")->AsArray();
        // Row 5 carries k = 5 % 7 = 5, the value checked below. Both rows and cell are kept past
        // the block, so all later growth happens after the document pointer is gone.
        cell = rows->Item(5)->Item(2)->AsObject();
    }
    for (int i = 0; i < 100; ++i) cell->Add("m" + std::to_string(i), i);
    EXPECT_EQ(cell->Item("k")->AsInt(), 5);
    EXPECT_EQ(cell->Item("m99")->Name(), "m99");
    EXPECT_TRUE(cell->Remove("k"));
    // The original k plus 100 new members made 101, and removing k leaves 100.
    EXPECT_EQ(cell->Count(), 100);
    rows->Add("tail");
    rows->RemoveAt(0);
    // One row was added and one removed, so the count is back at 20000 and the first row is now
    // number 1.
    EXPECT_EQ(rows->Count(), 20000);
    EXPECT_EQ(rows->Last()->AsString(), "tail");
    EXPECT_EQ(rows->First()->Item(1)->AsString(), "row \"1\" of the table");
}

// Rows of plain values and small objects are kept compact until their nodes are asked for: the
// nodes must then be the ones a parse of nodes would give, made once even when several threads ask
// first, and kept by their container like any other.
TEST(JsonReader, RowsOfPlainValuesGiveTheSameNodes) {
    const std::string text = R"([[1,-2147483649,2.5,1e39,true,false,null,"short","esc\"aped\u4e2d",)"
                             R"("a text long enough to be held outside the value"],[1,"x",[2],3]])";
    auto table = JArray::Parse(text);
    ASSERT_TRUE(table);
    // Must come before any Item call, so that the text is written while the rows are still
    // compact. The writer normalises: 1e39 becomes 1E+39 and the escape's hex digits become upper
    // case.
    EXPECT_EQ(table->ToString(), R"([[1,-2147483649,2.5,1E+39,true,false,null,"short","esc\"aped\u4E2D",)"
                                 R"("a text long enough to be held outside the value"],[1,"x",[2],3]])");

    auto row = table->Item(0)->AsArray();
    EXPECT_EQ(row->Count(), 10);
    // A node's own ToString differs from its form inside a container: strings come without quotes
    // or escapes, and booleans as True and False.
    const struct {
        int index;
        JType type;
        const char* text;
    } cases[] = {
        {0, JType::Number, "1"},
        {1, JType::Number, "-2147483649"},
        {2, JType::Number, "2.5"},
        {3, JType::Number, "1E+39"},
        {4, JType::Bool, "True"},
        {5, JType::Bool, "False"},
        {6, JType::Null, "null"},
        {7, JType::String, "short"},
        {8, JType::String, "esc\"aped\xE4\xB8\xAD"},
        {9, JType::String, "a text long enough to be held outside the value"},
    };
    for (const auto& c : cases) {
        JTokenPtr node = row->Item(c.index);
        EXPECT_EQ(node->Type(), c.type) << c.index;
        EXPECT_EQ(node->ToString(), c.text) << c.index;
        EXPECT_EQ(node, row->Item(c.index)) << "fetched twice, the same node: " << c.index;
    }
    EXPECT_NE(dynamic_cast<JLong*>(row->Item(1).get()), nullptr);
    EXPECT_NE(dynamic_cast<JFloat*>(row->Item(2).get()), nullptr);
    EXPECT_NE(dynamic_cast<JDouble*>(row->Item(3).get()), nullptr);
    std::static_pointer_cast<JInt>(row->Item(0))->value = 7;
    // Once nodes exist the container must write from them; text still taken from the compact
    // values would show 1 and not 7.
    EXPECT_EQ(table->ToString().substr(0, 4), "[[7,");

    auto mixed = table->Item(1)->AsArray();
    EXPECT_EQ(mixed->ToString(), R"([1,"x",[2],3])");
    EXPECT_EQ(mixed->Item(2)->Item(0)->AsInt(), 2);

    // The first readers race to make the nodes; all of them see the same ones.
    auto rows = JArray::Parse(R"([[1,2,3],[4,5,6],[7,8,9],[10,11,12]])");
    // Sized before the threads start, so each thread appends only to its own inner vector and
    // needs no lock. The addresses are compared after the joins, and equal lists mean that each
    // node was made once.
    std::vector<std::vector<JToken*>> seen(4);
    std::vector<std::thread> readers;
    for (std::size_t t = 0; t < seen.size(); ++t)
        readers.emplace_back([&rows, &seen, t] {
            // The rows come from a fresh parse that nothing has walked yet. An access before the
            // threads start would make the nodes early and leave nothing to race for.
            for (const JTokenPtr& r : *rows)
                for (const JTokenPtr& cell : *r->AsArray()) seen[t].push_back(cell.get());
        });
    for (std::thread& reader : readers) reader.join();
    for (const auto& s : seen) EXPECT_EQ(s, seen[0]);

    // Small objects (records) likewise, with their containers held apart; a repeated name keeps its
    // first place and takes the last value.
    const std::string records = R"([{"id":1,"tags":["a","b"],"name":"first","id":2,"sub":{"k":null}},)"
                                R"({"m1":1,"m2":2,"m3":3,"m4":4,"m5":5,"m6":6,"m7":7,"m8":8,"m9":[9],"m10":10}])";
    auto list = JArray::Parse(records);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->ToString(), R"([{"id":2,"tags":["a","b"],"name":"first","sub":{"k":null}},)"
                                R"({"m1":1,"m2":2,"m3":3,"m4":4,"m5":5,"m6":6,"m7":7,"m8":8,"m9":[9],"m10":10}])");
    auto record = list->Item(0)->AsObject();
    // Five entries were written, but id occurs twice, so four members remain.
    EXPECT_EQ(record->Count(), 4);
    EXPECT_EQ(record->Item("tags")->Name(), "tags");
    EXPECT_EQ(record->Item("name")->Name(), "name");
    EXPECT_EQ(record->Item("id"), record->Item("id"));
    EXPECT_EQ(record->Keys(), (std::vector<std::string>{"id", "tags", "name", "sub"}));
    JTokenPtr sub = record->Item("sub");
    record->Set("sub", 5);
    record->Set("extra", "x");
    // Setting an existing name keeps its place and a new name goes to the end. The replaced sub
    // node stays usable through the pointer taken before.
    EXPECT_EQ(list->Item(0)->ToString(), R"({"id":2,"tags":["a","b"],"name":"first","sub":5,"extra":"x"})");
    EXPECT_TRUE(sub->Item("k")->IsNull());
    // A number in the path picks an array element, so this is element 0 of m9.
    EXPECT_EQ(list->Item(1)->Get("m9.0")->AsInt(), 9);

    auto many = JArray::Parse(R"([{"a":1,"b":[2],"c":"three"},{"a":4,"b":[5],"c":"six"}])");
    std::vector<std::vector<JToken*>> members(4);
    std::vector<std::thread> walkers;
    for (std::size_t t = 0; t < members.size(); ++t)
        walkers.emplace_back([&many, &members, t] {
            for (const JTokenPtr& r : *many)
                for (const auto& [name, node] : *r->AsObject()) members[t].push_back(node.get());
        });
    for (std::thread& walker : walkers) walker.join();
    for (const auto& m : members) EXPECT_EQ(m, members[0]);

    // A large object that lost a member builds its lookup table again on the next lookup: readers
    // starting together on it all find every member.
    std::string wide = "{";
    for (int m = 0; m < 1000; ++m) wide += (m ? ",\"k" : "\"k") + std::to_string(m) + "\":" + std::to_string(m);
    wide += ",\"gone\":0}";
    constexpr int READERS = 4;
    JObjectPtr shared;
    // Start signal for the readers: they spin until it reaches their round, so that all four begin
    // their lookups close together.
    std::atomic<int> round{0};
    std::atomic<int> finished{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> lookers;
    for (int t = 0; t < READERS; ++t)
        lookers.emplace_back([&, t] {
            for (int r = 1; r <= 20; ++r) {
                while (round.load() < r) std::this_thread::yield();
                for (int m = 0; m < 1000; m += 7) {
                    // Each reader starts a quarter further along, at keys 0, 250, 500 and 750, and
                    // wraps at 1000, so they ask for different names at the same time.
                    const int k = (m + t * 250) % 1000;
                    const JToken* node = shared->Find("k" + std::to_string(k));
                    if (!node || node->AsInt() != k) ++wrong;
                }
                ++finished;
            }
        });
    for (int r = 1; r <= 20; ++r) {
        // The shared pointer is a plain variable, so it may be replaced only while no reader uses
        // it. The wait at the end of each round ensures this by holding until all four readers
        // have counted themselves finished.
        shared = JObject::Parse(wide);
        shared->Remove("gone");
        // Has to follow the parse and the removal: a reader that sees the new round number is then
        // sure to see the finished object too.
        round.store(r);
        while (finished.load() < r * READERS) std::this_thread::yield();
    }
    for (std::thread& looker : lookers) looker.join();
    EXPECT_EQ(wrong, 0);

    // A row outlives its document, before and after its nodes are made.
    JArrayPtr keptPacked = JArray::Parse(R"([["kept while packed, a long text"]])")->Item(0)->AsArray();
    // The temporary document was released at the end of the statement before, so the row's nodes
    // are first made here, after it is gone. The next case is the reverse, with the node made
    // while its document still lives.
    EXPECT_EQ(keptPacked->Item(0)->AsString(), "kept while packed, a long text");
    JTokenPtr keptCell = JArray::Parse(R"([["kept cell, a text long enough"]])")->Item(0)->Item(0);
    EXPECT_EQ(keptCell->AsString(), "kept cell, a text long enough");
    JTokenPtr keptMember = JObject::Parse(R"({"list":[1,2],"text":"a member text, long enough"})")->Item("list");
    EXPECT_EQ(keptMember->ToString(), "[1,2]");
    JTokenPtr keptRecord = JArray::Parse(R"([{"list":[1,2],"text":"a member text, long enough"}])")->Item(0);
    // The record was fetched but none of its members, so text is asked for only after the array
    // around it has gone.
    EXPECT_EQ(keptRecord->Item("text")->AsString(), "a member text, long enough");
}
