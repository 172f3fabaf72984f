// Writer of JSON text, compact or pretty-printed with tabs, checking that the calls form one
// valid document. Numbers use the invariant format; text outside printable ASCII is \u-escaped.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace VornPlugin::Data::Json {

// One open level of the document (plus one for the top).
struct WriterContext {
    int Count = 0;
    bool InArray = false;
    bool InObject = false;
    bool ExpectingValue = false;
};

class JsonWriter {
public:
    // Writes into a text buffer of its own (ToString gives the text so far).
    JsonWriter();
    // Appends to the caller's buffer.
    explicit JsonWriter(std::string& buffer);
    // Writes to the caller's stream; a null stream is an argument error (std::invalid_argument).
    explicit JsonWriter(std::ostream* sink);

    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    bool PrettyPrint() const { return prettyPrint_; }
    void PrettyPrint(bool on) { prettyPrint_ = on; }
    int IndentValue() const { return indentValue_; }
    // Rescales the current indentation to the new step.
    void IndentValue(int value);
    bool Validate() const { return validate_; }
    void Validate(bool on) { validate_ = on; }

    void WriteObjectStart();
    void WriteObjectEnd();
    void WriteArrayStart();
    void WriteArrayEnd();
    void WritePropertyName(std::string_view name);

    void Write(bool value);
    void Write(int32_t value);
    void Write(int64_t value);
    void Write(uint64_t value);
    void Write(float value);
    void Write(double value);
    void Write(std::string_view text);
    void Write(const std::string& text) { Write(std::string_view(text)); }
    // A null pointer writes null.
    void Write(const char* text);
    void WriteNull();

    // Starts a new document: fresh contexts, own buffer emptied.
    void Reset();

    // The text written so far into the writer's own buffer; empty for a caller's buffer or stream.
    std::string ToString() const;
    // Takes the own buffer's text out of the writer.
    std::string TakeString();

    // The stream given at construction, or null.
    std::ostream* TextWriter() const { return sink_; }

private:
    void PutNewlineAndIndent();
    void PutString(std::string_view text);
    void Flush();

    std::string own_;
    std::string* out_;
    std::ostream* sink_ = nullptr;
    bool ownBuffer_ = true;
    bool wroteAnything_ = false;

    bool prettyPrint_ = false;
    int indentValue_ = 1;
    int indentation_ = 0;
    bool validate_ = true;
    bool hasReachedEnd_ = false;
    std::vector<WriterContext> contexts_;
};

} // namespace VornPlugin::Data::Json
