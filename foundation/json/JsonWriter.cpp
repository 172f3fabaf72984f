#include "foundation/json/JsonWriter.h"

#include <cmath>
#include <stdexcept>

#include "foundation/json/JsonException.h"
#include "foundation/json/JsonNumber.h"
#include "foundation/json/Utf.h"

namespace VornPlugin::Data::Json {

namespace {

enum class Item { Value, Property, Start, ObjectEnd, ArrayEnd };

const char HEX[] = "0123456789ABCDEF";

// Bytes written as they are: printable ASCII except the quote and the backslash.
struct PlainTable {
    bool plain[256] = {};
    constexpr PlainTable() {
        for (int c = 0x20; c < 0x7F; ++c) plain[c] = c != '"' && c != '\\';
    }
};
constexpr PlainTable PLAIN;

} // namespace

JsonWriter::JsonWriter() : out_(&own_) { contexts_.emplace_back(); }

JsonWriter::JsonWriter(std::string& buffer) : out_(&buffer), ownBuffer_(false) { contexts_.emplace_back(); }

JsonWriter::JsonWriter(std::ostream* sink) : out_(&own_), sink_(sink), ownBuffer_(false) {
    if (!sink) throw std::invalid_argument("JsonWriter needs a stream to write to");
    contexts_.emplace_back();
}

void JsonWriter::IndentValue(int value) {
    if (indentValue_ != 0) indentation_ = indentation_ / indentValue_ * value;
    indentValue_ = value;
}

void JsonWriter::Reset() {
    hasReachedEnd_ = false;
    contexts_.clear();
    contexts_.emplace_back();
    indentation_ = 0;
    if (ownBuffer_ || sink_) own_.clear();
    wroteAnything_ = false;
}

std::string JsonWriter::ToString() const { return ownBuffer_ ? own_ : std::string(); }

std::string JsonWriter::TakeString() {
    if (!ownBuffer_) return std::string();
    std::string text = std::move(own_);
    own_.clear();
    return text;
}

void JsonWriter::Flush() {
    if (sink_ && !own_.empty()) {
        sink_->write(own_.data(), static_cast<std::streamsize>(own_.size()));
        own_.clear();
    }
}

void JsonWriter::PutNewlineAndIndent() {
    if (wroteAnything_) out_->push_back('\n');
    out_->append(static_cast<std::size_t>(indentation_ > 0 ? indentation_ : 0), '\t');
}

static void Check(bool validate, bool reachedEnd, const WriterContext& context, Item item) {
    if (!validate) return;
    if (reachedEnd) throw JsonException("A complete JSON symbol has already been written");
    switch (item) {
    case Item::ArrayEnd:
        if (!context.InArray) throw JsonException("Can't close an array here");
        break;
    case Item::ObjectEnd:
        if (!context.InObject || context.ExpectingValue) throw JsonException("Can't close an object here");
        break;
    case Item::Start:
        if (context.InObject && !context.ExpectingValue) throw JsonException("Expected a property");
        break;
    case Item::Property:
        if (!context.InObject || context.ExpectingValue) throw JsonException("Can't add a property here");
        break;
    case Item::Value:
        if (!context.InArray && !(context.InObject && context.ExpectingValue))
            throw JsonException("Can't add a value here");
        break;
    }
}

// Validation, the separator and the pretty-printing layout that come before an item's text.
#define JSON_WRITER_BEGIN(item)                                                                                        \
    WriterContext& context = contexts_.back();                                                                         \
    if (!context.ExpectingValue) ++context.Count;                                                                      \
    Check(validate_, hasReachedEnd_, context, item);                                                                   \
    const bool propertyValue = context.ExpectingValue;                                                                 \
    if (context.Count > 1 && !propertyValue) out_->push_back(',');                                                     \
    if (prettyPrint_ && !propertyValue) PutNewlineAndIndent();

void JsonWriter::WriteObjectStart() {
    JSON_WRITER_BEGIN(Item::Start)
    out_->push_back('{');
    wroteAnything_ = true;
    WriterContext next;
    next.InObject = true;
    contexts_.push_back(next);
    indentation_ += indentValue_;
    Flush();
}

void JsonWriter::WriteArrayStart() {
    JSON_WRITER_BEGIN(Item::Start)
    out_->push_back('[');
    wroteAnything_ = true;
    WriterContext next;
    next.InArray = true;
    contexts_.push_back(next);
    indentation_ += indentValue_;
    Flush();
}

static void EndContext(std::vector<WriterContext>& contexts, bool& reachedEnd) {
    if (contexts.size() > 1) contexts.pop_back();
    if (contexts.size() == 1)
        reachedEnd = true;
    else
        contexts.back().ExpectingValue = false;
}

void JsonWriter::WriteObjectEnd() {
    WriterContext& context = contexts_.back();
    if (!context.ExpectingValue) ++context.Count;
    Check(validate_, hasReachedEnd_, context, Item::ObjectEnd);
    indentation_ -= indentValue_;
    if (prettyPrint_) PutNewlineAndIndent();
    out_->push_back('}');
    wroteAnything_ = true;
    EndContext(contexts_, hasReachedEnd_);
    Flush();
}

void JsonWriter::WriteArrayEnd() {
    WriterContext& context = contexts_.back();
    if (!context.ExpectingValue) ++context.Count;
    Check(validate_, hasReachedEnd_, context, Item::ArrayEnd);
    indentation_ -= indentValue_;
    if (prettyPrint_) PutNewlineAndIndent();
    out_->push_back(']');
    wroteAnything_ = true;
    EndContext(contexts_, hasReachedEnd_);
    Flush();
}

void JsonWriter::WritePropertyName(std::string_view name) {
    JSON_WRITER_BEGIN(Item::Property)
    PutString(name);
    if (prettyPrint_)
        out_->append(": ");
    else
        out_->push_back(':');
    wroteAnything_ = true;
    context.ExpectingValue = true;
    Flush();
}

#define JSON_WRITER_VALUE(text_code)                                                                                   \
    JSON_WRITER_BEGIN(Item::Value)                                                                                     \
    text_code;                                                                                                         \
    wroteAnything_ = true;                                                                                             \
    context.ExpectingValue = false;                                                                                    \
    Flush();

void JsonWriter::Write(bool value) { JSON_WRITER_VALUE(out_->append(value ? "true" : "false")) }

void JsonWriter::Write(int32_t value) { JSON_WRITER_VALUE(Number::AppendInt(*out_, value)) }

void JsonWriter::Write(int64_t value) { JSON_WRITER_VALUE(Number::AppendInt(*out_, value)) }

void JsonWriter::Write(uint64_t value) { JSON_WRITER_VALUE(Number::AppendUInt(*out_, value)) }

// Non-finite numbers have no JSON form; they are written as null so the text stays readable.
static void AppendFloating(std::string& out, double value, int digits) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    const std::size_t start = out.size();
    Number::AppendGeneral(out, value, digits);
    for (std::size_t i = start; i < out.size(); ++i)
        if (out[i] == '.' || out[i] == 'E') return;
    out += ".0";
}

void JsonWriter::Write(float value) { JSON_WRITER_VALUE(AppendFloating(*out_, value, 7)) }

void JsonWriter::Write(double value) { JSON_WRITER_VALUE(AppendFloating(*out_, value, 15)) }

void JsonWriter::Write(std::string_view text) { JSON_WRITER_VALUE(PutString(text)) }

void JsonWriter::Write(const char* text) {
    if (!text) {
        WriteNull();
        return;
    }
    Write(std::string_view(text));
}

void JsonWriter::WriteNull() { JSON_WRITER_VALUE(out_->append("null")) }

void JsonWriter::PutString(std::string_view text) {
    std::string& out = *out_;
    out.push_back('"');
    std::size_t runStart = 0;
    std::size_t i = 0;
    const auto escapeUnit = [&out](char16_t unit) {
        char buf[6] = {'\\',           'u', HEX[(unit >> 12) & 0xF], HEX[(unit >> 8) & 0xF], HEX[(unit >> 4) & 0xF],
                       HEX[unit & 0xF]};
        out.append(buf, 6);
    };
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (PLAIN.plain[c]) {
            ++i;
            continue;
        }
        out.append(text.data() + runStart, i - runStart);
        switch (c) {
        case '"':
            out.append("\\\"");
            ++i;
            break;
        case '\\':
            out.append("\\\\");
            ++i;
            break;
        case '\b':
            out.append("\\b");
            ++i;
            break;
        case '\t':
            out.append("\\t");
            ++i;
            break;
        case '\n':
            out.append("\\n");
            ++i;
            break;
        case '\f':
            out.append("\\f");
            ++i;
            break;
        case '\r':
            out.append("\\r");
            ++i;
            break;
        default:
            if (c < 0x80) {
                escapeUnit(c);
                ++i;
            } else {
                char32_t cp = Utf::DecodeNext(text, i);
                if (cp >= 0x10000) {
                    cp -= 0x10000;
                    escapeUnit(static_cast<char16_t>(0xD800 + (cp >> 10)));
                    escapeUnit(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
                } else {
                    escapeUnit(static_cast<char16_t>(cp));
                }
            }
            break;
        }
        runStart = i;
    }
    out.append(text.data() + runStart, i - runStart);
    out.push_back('"');
}

} // namespace VornPlugin::Data::Json
