// Number text of the JSON layer: the invariant format ("." decimal, "," group, "-" sign) used by
// the writer, by value nodes' ToString and by the parsing of numbers held in strings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VornPlugin::Data::Json::Number {

// General format with at most `digits` (1 to 17) significant digits: plain notation when the decimal
// exponent is in [-4, digits), else mantissa, "E", sign and at least two exponent digits.
// Zero of either sign gives "0"; not-a-number and the infinities give "NaN", "Infinity", "-Infinity".
std::string FormatGeneral(double value, int digits);
void AppendGeneral(std::string& out, double value, int digits);

// A float with 7 and a double with 15 significant digits.
std::string FormatFloat(float value);
std::string FormatDouble(double value);

// Decimal integer text.
void AppendInt(std::string& out, int64_t value);
void AppendUInt(std::string& out, uint64_t value);

// Text parsing as done for numbers stored in strings: optional white space around, a leading
// sign; floats also take a decimal point, an exponent and "," group separators in the integer part.
// An empty result means the text is not a number of that kind (or does not fit).
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<int64_t> ParseLong(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// Power of ten of the first significant digit of a plain number text (sign, digits, ".",
// exponent); the lowest int64_t for a text whose digits are all zero.
int64_t LeadingExponent(std::string_view text);

// "true" or "false" in any letter case, with white space around.
std::optional<bool> ParseBool(std::string_view text);

} // namespace VornPlugin::Data::Json::Number

namespace VornPlugin::Data::Json {
// The invariant float and double texts are used across the project; reachable without Number::.
using Number::FormatDouble;
using Number::FormatFloat;
} // namespace VornPlugin::Data::Json
