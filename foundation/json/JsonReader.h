// Pull reader of JSON text: checks the grammar and hands out one token at a time with its value.
// Lenient where the game's data needs it: // and /* */ comments, 'single-quoted' strings.
#pragma once

#include <cstdint>
#include <deque>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "foundation/json/JsonToken.h"
#include "foundation/json/NodeStorage.h"

namespace VornPlugin::Data::Json {

class JToken;

// Value of a reader token or of a value node: nothing, bool, int, long, float, double or text.
using ValueVariant = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;

class JsonReader {
public:
    // Containers nested deeper than this raise a JsonException instead of exhausting the stack.
    static constexpr int MAX_DEPTH = 512;

    // Reads the caller's text in place; the text must outlive the reader. A leading UTF-8 byte
    // order mark is skipped, as text decoding does for files.
    explicit JsonReader(std::string_view text);
    explicit JsonReader(const char* text) : JsonReader(std::string_view(text ? text : "")) {}
    // Takes a temporary text over, so the reader never views a string that is gone.
    explicit JsonReader(std::string&& text);
    // Reads the whole stream first; a null stream is an argument error (std::invalid_argument).
    explicit JsonReader(std::istream* source);

    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    bool AllowComments() const { return allowComments_; }
    void AllowComments(bool on) { allowComments_ = on; }
    bool AllowSingleQuotedStrings() const { return allowSingleQuotes_; }
    void AllowSingleQuotedStrings(bool on) { allowSingleQuotes_ = on; }
    bool SkipNonMembers() const { return skipNonMembers_; }
    void SkipNonMembers(bool on) { skipNonMembers_ = on; }

    // Advances to the next token: true with a token, false once the input is exhausted.
    bool Read();

    JsonToken Token() const { return token_; }
    // The token's value: text for PropertyName and String, the number, the bool, else nothing.
    ValueVariant Value() const;

    // Typed views of the current token's value (valid for the matching token only).
    // StringValue points into the input or into the reader's buffer until the next Read.
    std::string_view StringValue() const { return stringValue_; }
    int32_t IntValue() const { return static_cast<int32_t>(intValue_); }
    int64_t LongValue() const { return intValue_; }
    float FloatValue() const { return static_cast<float>(doubleValue_); }
    double DoubleValue() const { return doubleValue_; }
    bool BoolValue() const { return intValue_ != 0; }

    // Reads one complete top-level value and builds its nodes directly: the node that Read and
    // JToken::ParseToken would give, without handing out each token. Null when no value is left.
    // Must be called at the start of a top-level value (std::logic_error otherwise).
    std::shared_ptr<JToken> ReadValueNode();

    // One complete top-level value has been read; the next Read starts another one.
    bool EndOfJson() const { return endOfJson_; }
    // The input is exhausted.
    bool EndOfInput() const { return endOfInput_; }
    // Marks both ends; Read returns false from then on.
    void Close();

private:
    // Lexer tokens.
    enum class Lex : uint8_t {
        End,
        ObjectStart,
        ObjectEnd,
        ArrayStart,
        ArrayEnd,
        Colon,
        Comma,
        String,
        Number,
        True,
        False,
        Null
    };
    // What each open container expects next.
    enum class State : uint8_t {
        ArrayFirst,
        ArrayValue,
        ArrayNext,
        ObjectFirst,
        ObjectName,
        ObjectColon,
        ObjectValue,
        ObjectNext
    };

    void NextLex();
    [[gnu::always_inline]] void NextPunctuation();
    [[gnu::always_inline]] void NextValue();
    void SkipSpaceAndComments();
    void LexString(char quote);
    void LexNumber();
    void LexKeyword(std::string_view word, Lex kind);
    void TruncatedToken();
    void SetNumberToken();
    void Produce(JsonToken token);
    void StartValue();
    void Push(State state);
    std::shared_ptr<JToken> BuildValue();
    // Built inline in the loops of containers.
    [[gnu::always_inline]] std::shared_ptr<JToken> BuildScalar();
    // The current plain value, packed, for an array of plain values.
    [[gnu::always_inline]] detail::PackedValue PackScalar();
    std::shared_ptr<JToken> BuildObject();
    std::shared_ptr<JToken> BuildArray();
    std::string_view ArenaCopy(std::string_view text);
    void EnterContainer();
    template <class T, class... Args>
    std::shared_ptr<T> MakeNode(Args&&... args);
    [[noreturn]] void InvalidCharacter(std::size_t at) const;
    [[noreturn]] void InvalidToken() const;
    [[noreturn]] static void Incomplete();

    std::string owned_;
    std::string_view text_;
    std::size_t pos_ = 0;

    bool allowComments_ = true;
    bool allowSingleQuotes_ = true;
    bool skipNonMembers_ = true;

    // Look-ahead token from the lexer: the reader always holds the token after the one it handed out.
    Lex lex_ = Lex::End;
    std::string_view lexText_; // number text, or string contents (in lexBuffer_ when it held escapes)
    bool lexDecoded_ = false;
    bool lexFraction_ = false; // the number text holds a fraction or an exponent
    bool lexIntReady_ = false; // a short integer whose value the lexer already knows
    int64_t lexInt_ = 0;
    std::string lexBuffer_;
    std::string valueBuffer_;
    bool lexStarted_ = false;

    std::vector<State> stack_;
    // Node building: open containers, and members/elements gathered before their container ends.
    int nesting_ = 0;
    struct NodeArena* arena_ = nullptr;
    std::vector<std::pair<std::string_view, std::shared_ptr<JToken>>> memberScratch_;
    std::vector<std::shared_ptr<JToken>> elementScratch_;
    std::vector<detail::PackedValue> packedScratch_;
    bool valueStarted_ = false; // a top-level value has begun in this round

    JsonToken token_ = JsonToken::None;
    std::string_view stringValue_;
    int64_t intValue_ = 0;
    double doubleValue_ = 0;

    bool endOfJson_ = false;
    bool endOfInput_ = false;
};

} // namespace VornPlugin::Data::Json
