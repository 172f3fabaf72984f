// Writing JSON text: the number format, string escapes, pretty printing and misuse errors.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "foundation/json/Json.h"

using namespace VornPlugin::Data::Json;

namespace {

// Feeds values and call sequences to JsonWriter and compares the exact text, or the exact
// exception message, that comes out. WrittenInArray puts one value inside an array, because a
// validating writer refuses a bare value at the top, and then cuts the two brackets off again.
// WriterError replays a sequence on a fresh writer and turns the exception into a string, so the
// misuse table can hold plain messages. The later tests follow the state a writer carries between
// calls and where its text goes, and the last one checks the UTF-8 and UTF-16 conversions.
template <class T>
std::string WrittenInArray(T value) {
    JsonWriter writer;
    writer.WriteArrayStart();
    writer.Write(value);
    writer.WriteArrayEnd();
    std::string text = writer.ToString();
    // Compact output puts nothing between the brackets and the value, so "[3.0]" with its 5
    // characters gives substr(1, 3), which is "3.0".
    return text.substr(1, text.size() - 2);
}

// Returns the message of the first JsonException. The fallback text matches no expected message,
// so a sequence that is wrongly accepted fails its row too.
std::string WriterError(const std::function<void(JsonWriter&)>& calls) {
    JsonWriter writer;
    try {
        calls(writer);
    } catch (const JsonException& e) {
        return e.what();
    }
    return "<no error>";
}

} // namespace

TEST(JsonWriter, DoubleFormat) {
    struct Case {
        double value;
        const char* text;
    };
    // Doubles keep 15 significant digits. 123456789012345 fits and stays plain, while
    // 1234567890123456 is rounded and takes an exponent; 999999999999999.9 rounds up to 1E+15.
    // Small values switch to an exponent between 0.0001 and 0.00001. Plain whole numbers get ".0",
    // negative zero loses its sign, and NaN and infinity become null because JSON has no number
    // for them.
    const Case cases[] = {
        {3, "3.0"},
        {1e20, "1E+20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345.0, "123456789012345.0"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {999999999999999.9, "1E+15"},
        {1e-300, "1E-300"},
        {0.0, "0.0"},
        {-0.0, "0.0"},
        {100, "100.0"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(WrittenInArray(c.value), c.text) << c.text;

    // Digit counts outside what a double holds are clamped, not overrun.
    EXPECT_EQ(Number::FormatGeneral(0.1, 17), "0.10000000000000001");
    // Asking for 400 digits gives the same text as asking for 17.
    EXPECT_EQ(Number::FormatGeneral(0.1, 400), "0.10000000000000001");
    // Rounding is to nearest on the exact binary value; an exact tie goes to the even digit.
    EXPECT_EQ(Number::FormatGeneral(25, 0), "2E+01");
    // 25 lies halfway between 20 and 30 and goes to 2E+01, while 35 goes up to 4E+01. A digit
    // count of 0 still yields one digit.
    EXPECT_EQ(Number::FormatGeneral(35, 1), "4E+01");
}

TEST(JsonWriter, FloatAndIntegerFormat) {
    struct Case {
        float value;
        const char* text;
    };
    // Floats keep 7 significant digits, so 12345678 becomes 1.234568E+07. They must not be widened
    // and written as doubles: 0.1f would then show its binary error as 0.100000001490116.
    const Case cases[] = {
        {1234567.f, "1234567.0"}, {12345678.f, "1.234568E+07"}, {0.1f, "0.1"}, {3.14159265f, "3.141593"},
        {1e-5f, "1E-05"},         {-1.5e10f, "-1.5E+10"},       {0.f, "0.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(WrittenInArray(c.value), c.text) << c.text;

    EXPECT_EQ(WrittenInArray(int32_t{3}), "3");
    EXPECT_EQ(WrittenInArray(int32_t{-2147483647 - 1}), "-2147483648");
    // The minimum is spelled as a subtraction because the minus sign is not part of a C++ literal,
    // and 9223372036854775808 alone does not fit a signed 64-bit type.
    EXPECT_EQ(WrittenInArray(int64_t{-9223372036854775807LL - 1}), "-9223372036854775808");
    EXPECT_EQ(WrittenInArray(uint64_t{18446744073709551615ULL}), "18446744073709551615");
    EXPECT_EQ(WrittenInArray(true), "true");
    // The cast makes T a const char*, so this goes through the string overload with a null pointer
    // and gives null, not an empty string.
    EXPECT_EQ(WrittenInArray(static_cast<const char*>(nullptr)), "null");
}

TEST(JsonWriter, StringEscapes) {
    struct Case {
        std::string text;
        const char* json;
    };
    // Everything outside printable ASCII is escaped with upper-case hex, while the slash and the
    // single quote stay as they are. U+1F600 lies above U+FFFF and becomes the pair D83D DE00. A
    // lone surrogate stored as three bytes keeps its value and is not replaced.
    const Case cases[] = {
        {"\xE4\xB8\xAD/\"", "\"\\u4E2D/\\\"\""},
        {"a\tb", "\"a\\tb\""},
        {"\x7F", "\"\\u007F\""},
        {"\b\f\n\r\\", "\"\\b\\f\\n\\r\\\\\""},
        {std::string("\x01\x1F", 2), "\"\\u0001\\u001F\""},
        {std::string(1, '\0'), "\"\\u0000\""},
        {" ~", "\" ~\""},
        {"'", "\"'\""},
        {"\xC3\xA9", "\"\\u00E9\""},
        {"\xF0\x9F\x98\x80", "\"\\uD83D\\uDE00\""},
        {"\xED\xA0\xBD", "\"\\uD83D\""},
        // Malformed UTF-8 is written as the replacement character.
        {"\xFF", "\"\\uFFFD\""},
    };
    // The view carries its length, so the row holding a single zero byte is not cut down to an
    // empty string.
    for (const Case& c : cases) EXPECT_EQ(WrittenInArray(std::string_view(c.text)), c.json) << c.json;
}

TEST(JsonWriter, PrettyPrintUsesTabs) {
    auto doc = JObject::Parse(R"({"a":1,"b":[1,2],"c":{}})");
    // An empty container still breaks the line before its closing bracket, which is indented to
    // the depth of the container itself.
    EXPECT_EQ(doc->ToFormatString(), "{\n\t\"a\": 1,\n\t\"b\": [\n\t\t1,\n\t\t2\n\t],\n\t\"c\": {\n\t}\n}");
    EXPECT_EQ(doc->ToString(), R"({"a":1,"b":[1,2],"c":{}})");
    EXPECT_EQ(JObject().ToFormatString(), "{\n}");
    EXPECT_EQ(JArray::Parse(R"([{"a":1}])")->ToFormatString(), "[\n\t{\n\t\t\"a\": 1\n\t}\n]");
    EXPECT_EQ(JArray().ToFormatString(), "[\n]");

    JsonWriter wide;
    wide.PrettyPrint(true);
    // The value counts tabs per nesting level: the element at depth 1 gets two, the closing
    // bracket at depth 0 gets none.
    wide.IndentValue(2);
    wide.WriteArrayStart();
    wide.Write(int32_t{1});
    wide.WriteArrayEnd();
    EXPECT_EQ(wide.ToString(), "[\n\t\t1\n]");
}

TEST(JsonWriter, MisuseErrors) {
    struct Case {
        std::function<void(JsonWriter&)> calls;
        const char* error;
    };
    const Case cases[] = {
        {[](JsonWriter& w) {
             w.WriteObjectStart();
             w.WriteObjectEnd();
             w.WriteObjectStart();
         },
         "A complete JSON symbol has already been written"},
        {[](JsonWriter& w) {
             w.WriteArrayStart();
             w.WriteArrayEnd();
             // The finished state is checked before the context. Without that order this call
             // would report "Can't add a value here", as it does on a fresh writer.
             w.Write(int32_t{1});
         },
         "A complete JSON symbol has already been written"},
        {[](JsonWriter& w) {
             w.WriteObjectStart();
             w.WriteArrayEnd();
         },
         "Can't close an array here"},
        {[](JsonWriter& w) { w.WriteArrayEnd(); }, "Can't close an array here"},
        {[](JsonWriter& w) {
             w.WriteArrayStart();
             w.WriteObjectEnd();
         },
         "Can't close an object here"},
        {[](JsonWriter& w) {
             w.WriteObjectStart();
             w.WritePropertyName("a");
             // A name that still waits for its value keeps the object open.
             w.WriteObjectEnd();
         },
         "Can't close an object here"},
        {[](JsonWriter& w) {
             w.WriteObjectStart();
             w.WriteObjectStart();
         },
         "Expected a property"},
        {[](JsonWriter& w) {
             w.WriteObjectStart();
             w.WriteArrayStart();
         },
         "Expected a property"},
        {[](JsonWriter& w) { w.WritePropertyName("a"); }, "Can't add a property here"},
        {[](JsonWriter& w) {
             w.WriteArrayStart();
             w.WritePropertyName("a");
         },
         "Can't add a property here"},
        {[](JsonWriter& w) {
             w.WriteObjectStart();
             w.WritePropertyName("a");
             w.WritePropertyName("b");
         },
         "Can't add a property here"},
        {[](JsonWriter& w) { w.Write(int32_t{1}); }, "Can't add a value here"},
        {[](JsonWriter& w) {
             w.WriteObjectStart();
             // A string written where a name is due is not taken as the name; only
             // WritePropertyName supplies one.
             w.Write("x");
         },
         "Can't add a value here"},
    };
    for (const Case& c : cases) EXPECT_EQ(WriterError(c.calls), c.error) << c.error;

    // Value nodes cannot be pretty-printed at the top; their ToString is their own text.
    try {
        JInt(5).ToFormatString();
        // Reached only when nothing was thrown.
        FAIL();
    } catch (const JsonException& e) {
        EXPECT_STREQ(e.what(), "Can't add a value here");
    }
    EXPECT_THROW(JNull().ToFormatString(), JsonException);
    EXPECT_EQ(JInt(5).ToString(), "5");
}

TEST(JsonWriter, ResetAndValidationOff) {
    JsonWriter writer;
    writer.WriteObjectStart();
    writer.WriteObjectEnd();
    EXPECT_THROW(writer.WriteObjectStart(), JsonException);
    // Reset drops the text as well as the finished state, so the result below is "[]" and not
    // "{}[]".
    writer.Reset();
    writer.WriteArrayStart();
    writer.WriteArrayEnd();
    EXPECT_EQ(writer.ToString(), "[]");

    JsonWriter loose;
    // Only the checks are switched off. The separator is still written between the two top-level
    // values.
    loose.Validate(false);
    loose.Write(int32_t{1});
    loose.Write(int32_t{2});
    EXPECT_EQ(loose.ToString(), "1,2");
}

TEST(JsonWriter, CallerBufferAndStream) {
    // The text already in the buffer shows that the writer appends and does not clear it first.
    std::string buffer = "x=";
    JsonWriter intoBuffer(buffer);
    intoBuffer.WriteArrayStart();
    intoBuffer.Write("a");
    intoBuffer.WriteArrayEnd();
    EXPECT_EQ(buffer, "x=[\"a\"]");
    // The output went to the caller's string, so the writer has no text of its own to return.
    EXPECT_EQ(intoBuffer.ToString(), "");

    std::ostringstream out;
    JsonWriter intoStream(&out);
    intoStream.PrettyPrint(true);
    intoStream.WriteObjectStart();
    intoStream.WritePropertyName("k");
    intoStream.Write(1.5);
    intoStream.WriteObjectEnd();
    EXPECT_EQ(out.str(), "{\n\t\"k\": 1.5\n}");
    EXPECT_EQ(intoStream.TextWriter(), &out);
    // The cast picks the stream constructor. A null stream is an argument error and not a
    // JsonException.
    EXPECT_THROW(JsonWriter(static_cast<std::ostream*>(nullptr)), std::invalid_argument);
}

TEST(Utf, ConversionsKeepEveryCodeUnit) {
    const std::u16string units = u"a\u00e9\u4e2d\U0001F600";
    const std::string utf8 = Utf::ToUtf8(units);
    EXPECT_EQ(utf8, "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf::ToUtf16(utf8), units);
    // The 10 bytes hold four characters; the first three take one unit each and U+1F600 takes two,
    // which makes 5.
    EXPECT_EQ(Utf::Utf16Length(utf8), 5u);

    // An unpaired surrogate must survive the round trip, unlike malformed bytes, which are
    // replaced.
    const std::u16string lone = {u'x', char16_t(0xDC00), u'y'};
    EXPECT_EQ(Utf::ToUtf16(Utf::ToUtf8(lone)), lone);
    // Overlong forms, stray continuation bytes and cut-off sequences decode as U+FFFD.
    EXPECT_EQ(Utf::ToUtf16("\xC0\xAF"), (std::u16string{char16_t(0xFFFD), char16_t(0xFFFD)}));
    EXPECT_EQ(Utf::ToUtf16("\x80"), std::u16string(1, char16_t(0xFFFD)));
    // The cut-off sequence gives one replacement for each of its two bytes, not one for the whole
    // sequence.
    EXPECT_EQ(Utf::ToUtf16("\xE4\xB8"), (std::u16string{char16_t(0xFFFD), char16_t(0xFFFD)}));
}
