// Value nodes: bool, the four number widths and string, each holding one plain value.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/json/JToken.h"

namespace VornPlugin::Data::Json {

class JValue : public JToken {
public:
    // The held value as a dynamically typed value (a JString holding no text gives monostate).
    virtual ValueVariant Value() const = 0;

    ValueVariant AsValue() const override { return Value(); }
    ValueVariant OptValue(const ValueVariant&) const override { return Value(); }
    std::optional<ValueVariant> GetValue() const override { return Value(); }

protected:
    explicit JValue(JType type) : JToken(type) {}
};

class JBool final : public JValue {
public:
    explicit JBool(bool v = false) : JValue(JType::Bool), value(v) {}
    bool value;

    ValueVariant Value() const override { return value; }
    bool Equals(const JToken& other) const override;
    std::size_t Hash() const override;
    std::string ToString() const override { return value ? "True" : "False"; }
    void Write(JsonWriter& writer) const override;

    using JToken::OptString;
    bool AsBool() const override { return value; }
    bool OptBool(bool) const override { return value; }
    std::optional<bool> GetBool() const override { return value; }
    std::string OptString(const std::string&) const override { return ToString(); }
};

// The number kinds share their conversions: integers widen exactly, long to int keeps the low
// 32 bits, floating values truncate toward zero when asked for integers.
template <class T>
class JNumber : public JValue {
public:
    T value;

    ValueVariant Value() const override { return value; }
    bool Equals(const JToken& other) const override;
    std::size_t Hash() const override;
    std::string ToString() const override;
    void Write(JsonWriter& writer) const override;

    using JToken::OptString;
    int32_t AsInt() const override { return ToInt(); }
    int64_t AsLong() const override { return ToLong(); }
    float AsFloat() const override { return static_cast<float>(value); }
    double AsDouble() const override { return static_cast<double>(value); }
    int32_t OptInt(int32_t) const override { return ToInt(); }
    int64_t OptLong(int64_t) const override { return ToLong(); }
    float OptFloat(float) const override { return static_cast<float>(value); }
    double OptDouble(double) const override { return static_cast<double>(value); }
    std::optional<int32_t> GetInt() const override { return ToInt(); }
    std::optional<int64_t> GetLong() const override { return ToLong(); }
    std::optional<float> GetFloat() const override { return static_cast<float>(value); }
    std::optional<double> GetDouble() const override { return static_cast<double>(value); }
    std::string OptString(const std::string&) const override { return ToString(); }

protected:
    explicit JNumber(T v) : JValue(JType::Number), value(v) {}
    int32_t ToInt() const;
    int64_t ToLong() const;
};

extern template class JNumber<int32_t>;
extern template class JNumber<int64_t>;
extern template class JNumber<float>;
extern template class JNumber<double>;

class JInt final : public JNumber<int32_t> {
public:
    explicit JInt(int32_t v = 0) : JNumber(v) {}
};

class JLong final : public JNumber<int64_t> {
public:
    explicit JLong(int64_t v = 0) : JNumber(v) {}
};

class JFloat final : public JNumber<float> {
public:
    explicit JFloat(float v = 0) : JNumber(v) {}
};

class JDouble final : public JNumber<double> {
public:
    explicit JDouble(double v = 0) : JNumber(v) {}
};

class JString final : public JValue {
public:
    JString() : JValue(JType::String) {}
    explicit JString(std::string v) : JValue(JType::String), value(std::move(v)) {}
    explicit JString(std::string_view v) : JValue(JType::String), value(v) {}
    explicit JString(const char* v) : JValue(JType::String), value(v ? v : "") {}
    // A JString holding no text (written as null, read back as an empty text).
    static JStringPtr NoText();

    // False for a JString that holds no text at all. (Declared first: it fits in the padding of
    // the node's header.)
    bool hasText = true;
    // UTF-8 text.
    std::string value;

    ValueVariant Value() const override;
    bool Equals(const JToken& other) const override;
    std::size_t Hash() const override;
    std::string ToString() const override { return value; }
    void Write(JsonWriter& writer) const override;

    using JToken::OptString;
    std::string AsString() const override { return value; }
    std::optional<std::string> GetString() const override { return value; }
    std::string OptString(const std::string& def) const override { return hasText ? value : def; }
    // Numbers and bools held as text, parsed with the invariant number format.
    bool OptBool(bool def) const override;
    int32_t OptInt(int32_t def) const override;
    int64_t OptLong(int64_t def) const override;
    float OptFloat(float def) const override;
    double OptDouble(double def) const override;
};

} // namespace VornPlugin::Data::Json
