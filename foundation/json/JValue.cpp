/*
 * Gives the value nodes their comparison, hashing, number conversion and writing. Two nodes are
 * equal only when their concrete classes match, and each Hash is built to agree with the Equals
 * beside it. Number nodes convert through ToInt and ToLong and get their text from the Number
 * formatters. Text nodes run the other way: the Opt methods hand the held text to the Number
 * parsers and return the caller's default when nothing can be read.
 */
#include "foundation/json/JValue.h"

#include <cmath>
#include <functional>
#include <limits>
#include <typeinfo>

#include "foundation/json/JNull.h"
#include "foundation/json/JsonNumber.h"
#include "foundation/json/JsonWriter.h"

namespace VornPlugin::Data::Json {

namespace {

// Truncation toward zero; values beyond the integer's range saturate and NaN gives 0, where a
// plain cast would be undefined.
template <class I, class F>
I Truncate(F value) {
    if (std::isnan(value)) return 0;
    // The limit may round up when converted: the int32_t maximum 2147483647 becomes 2147483648 as
    // a float. Comparing with >= also catches that rounded value, which would not fit the cast
    // below.
    if (value >= static_cast<F>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    if (value <= static_cast<F>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
    return static_cast<I>(value);
}

} // namespace

bool JBool::Equals(const JToken& other) const {
    return typeid(other) == typeid(JBool) && static_cast<const JBool&>(other).value == value;
}

std::size_t JBool::Hash() const { return value ? 1 : 0; }

void JBool::Write(JsonWriter& writer) const { writer.Write(value); }

template <class T>
bool JNumber<T>::Equals(const JToken& other) const {
    // typeid sees the concrete class, so a JInt of 1 and a JLong of 1 are different.
    if (typeid(other) != typeid(*this)) return false;
    const T otherValue = static_cast<const JNumber<T>&>(other).value;
    if constexpr (std::is_floating_point_v<T>)
        return otherValue == value || (std::isnan(otherValue) && std::isnan(value));
    else
        return otherValue == value;
}

template <class T>
std::size_t JNumber<T>::Hash() const {
    // Equals treats two NaNs as equal, and 0 as equal to -0, so each pair needs one common hash.
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(value)) return 0x7FC00000u;
        if (value == 0) return 0;
    }
    return std::hash<T>()(value);
}

template <class T>
std::string JNumber<T>::ToString() const {
    if constexpr (std::is_same_v<T, float>) {
        return Number::FormatFloat(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return Number::FormatDouble(value);
    } else {
        std::string text;
        Number::AppendInt(text, value);
        return text;
    }
}

template <class T>
void JNumber<T>::Write(JsonWriter& writer) const {
    writer.Write(value);
}

template <class T>
int32_t JNumber<T>::ToInt() const {
    // Going through unsigned types keeps the low 32 bits, so 4294967297 gives 1. Floating values
    // saturate instead.
    if constexpr (std::is_same_v<T, int32_t>)
        return value;
    else if constexpr (std::is_same_v<T, int64_t>)
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
    else
        return Truncate<int32_t>(value);
}

template <class T>
int64_t JNumber<T>::ToLong() const {
    if constexpr (std::is_integral_v<T>)
        return value;
    else
        return Truncate<int64_t>(value);
}

template class JNumber<int32_t>;
template class JNumber<int64_t>;
template class JNumber<float>;
template class JNumber<double>;

JStringPtr JString::NoText() {
    auto node = std::make_shared<JString>();
    node->hasText = false;
    return node;
}

ValueVariant JString::Value() const {
    if (!hasText) return std::monostate();
    return value;
}

bool JString::Equals(const JToken& other) const {
    if (typeid(other) != typeid(JString)) return false;
    const auto& o = static_cast<const JString&>(other);
    return o.hasText == hasText && o.value == value;
}

// A node without text hashes like an empty text, though Equals tells them apart; that is only a
// collision.
std::size_t JString::Hash() const { return std::hash<std::string>()(value); }

void JString::Write(JsonWriter& writer) const {
    if (hasText)
        writer.Write(std::string_view(value));
    else
        writer.WriteNull();
}

bool JString::OptBool(bool def) const { return hasText ? Number::ParseBool(value).value_or(def) : def; }
// Text is not truncated or saturated as number nodes are: "1.5" and "2147483648" both give def.
int32_t JString::OptInt(int32_t def) const { return hasText ? Number::ParseInt(value).value_or(def) : def; }
int64_t JString::OptLong(int64_t def) const { return hasText ? Number::ParseLong(value).value_or(def) : def; }
float JString::OptFloat(float def) const { return hasText ? Number::ParseFloat(value).value_or(def) : def; }
double JString::OptDouble(double def) const { return hasText ? Number::ParseDouble(value).value_or(def) : def; }

void JNull::Write(JsonWriter& writer) const { writer.WriteNull(); }
void JNone::Write(JsonWriter& writer) const { writer.WriteNull(); }

} // namespace VornPlugin::Data::Json
