/*
 * Converts numbers to and from text without consulting the locale. Formatting lets to_chars do the
 * rounding, then lays the resulting digits out again in plain or exponent notation. Parsing trims
 * the text first; integers are accumulated digit by digit with overflow checks, while floats are
 * rewritten by CleanFloatText before from_chars reads them. When from_chars reports a range error,
 * LeadingExponent decides between too large and too small. Failed parsing is reported as an empty
 * optional, not as an exception.
 */
#include "foundation/json/JsonNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace VornPlugin::Data::Json::Number {

void AppendGeneral(std::string& out, double value, int digits) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    if (value == 0) {
        out += '0';
        return;
    }
    // A double holds no more than 17 meaningful significant digits.
    digits = digits < 1 ? 1 : digits > 17 ? 17 : digits;
    // Correctly rounded digits and the exponent after rounding, e.g. "-1.234568e+07".
    char buf[64];
    // One digit stands before the point, hence digits - 1 decimals. The notation is chosen from
    // the exponent after rounding: 9999999.6 with 7 digits becomes 1.000000e+07 and ends as
    // "1E+07", not as "10000000".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
    const char* p = buf;
    const char* end = res.ptr;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    // Collects the digits without the point, at most 17 of them. Trailing zeros are dropped
    // afterwards, but one digit is kept because the code below reads mantissa[0].
    char mantissa[32];
    int count = 0;
    while (p < end && *p != 'e') {
        if (*p != '.') mantissa[count++] = *p;
        ++p;
    }
    int exponent = 0;
    if (p < end) {
        ++p; // 'e'
        bool expNegative = *p == '-';
        ++p;
        for (; p < end; ++p) exponent = exponent * 10 + (*p - '0');
        if (expNegative) exponent = -exponent;
    }
    while (count > 1 && mantissa[count - 1] == '0') --count;

    if (negative) out += '-';
    if (exponent >= -4 && exponent < digits) {
        if (exponent >= 0) {
            // Puts back zeros that were stripped from the integer part: 1200 has mantissa "12" and
            // exponent 3, so two zeros follow.
            for (int i = 0; i <= exponent; ++i) out += i < count ? mantissa[i] : '0';
            if (count > exponent + 1) {
                out += '.';
                out.append(mantissa + exponent + 1, mantissa + count);
            }
        } else {
            out += "0.";
            // For 0.00012 the exponent is -4, so three zeros go between the point and "12".
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out.append(mantissa, mantissa + count);
        }
        return;
    }
    out += mantissa[0];
    if (count > 1) {
        out += '.';
        out.append(mantissa + 1, mantissa + count);
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    int magnitude = exponent < 0 ? -exponent : exponent;
    // Pads the exponent to two digits, as in "1E-05".
    if (magnitude < 10) out += '0';
    AppendInt(out, magnitude);
}

std::string FormatGeneral(double value, int digits) {
    std::string out;
    AppendGeneral(out, value, digits);
    return out;
}

// Widening to double is exact, but exposes digits beyond a float's precision; rounding to 7 turns
// 0.1f back into "0.1".
std::string FormatFloat(float value) { return FormatGeneral(value, 7); }
std::string FormatDouble(double value) { return FormatGeneral(value, 15); }

void AppendInt(std::string& out, int64_t value) {
    // The longest 64-bit texts, signed or unsigned, take 20 characters, so to_chars cannot run out
    // of room.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void AppendUInt(std::string& out, uint64_t value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

int64_t LeadingExponent(std::string_view text);

namespace {

// Space, plus the control characters from tab to carriage return. Bytes of multi-byte UTF-8
// characters do not match, whether char is signed or not.
bool IsSpace(char c) { return c == ' ' || (c >= 9 && c <= 13); }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Folds ASCII letters only; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    uint64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, since unsigned arithmetic would wrap silently and let an
        // overlong number pass as a small one.
        if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    const uint64_t maxPositive = static_cast<uint64_t>(std::numeric_limits<T>::max());
    if (negative) {
        // The negative range reaches one further, so "-2147483648" fits int32_t while "2147483648"
        // does not. The negation is done unsigned because the positive counterpart of the minimum
        // does not exist in T.
        if (magnitude > maxPositive + 1) return std::nullopt;
        return static_cast<T>(0 - magnitude);
    }
    if (magnitude > maxPositive) return std::nullopt;
    return static_cast<T>(magnitude);
}

// Rewrites a float text to the plain form from_chars takes; false when it is no number.
bool CleanFloatText(std::string_view text, std::string& clean, bool& negative) {
    std::size_t i = 0;
    negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    bool digits = false;
    // A comma needs a digit before it, but group sizes are not checked: "1,23" reads as 123.
    while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || (text[i] == ',' && digits))) {
        if (text[i] != ',') {
            clean += text[i];
            digits = true;
        }
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        clean += '.';
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            clean += text[i++];
            digits = true;
        }
    }
    // Accepts "5." and ".5", but not a lone point or sign.
    if (!digits) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        clean += 'e';
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            if (text[i] == '-') clean += '-';
            ++i;
        }
        bool expDigits = false;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            clean += text[i++];
            expDigits = true;
        }
        if (!expDigits) return false;
    }
    return i == text.size();
}

template <class T>
std::optional<T> ParseFloating(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "NaN")) return std::numeric_limits<T>::quiet_NaN();
    if (EqualsIgnoreCase(text, "Infinity") || EqualsIgnoreCase(text, "+Infinity"))
        return std::numeric_limits<T>::infinity();
    if (EqualsIgnoreCase(text, "-Infinity")) return -std::numeric_limits<T>::infinity();
    std::string clean;
    bool negative;
    if (!CleanFloatText(text, clean, negative)) return std::nullopt;
    T value{};
    auto res = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    // One error code covers both directions: "1e400" has leading exponent 400 and fails, "1e-400"
    // has -400 and becomes zero.
    if (res.ec == std::errc::result_out_of_range) {
        // Too small rounds to zero; too large is no value of this type.
        if (LeadingExponent(clean) >= 0) return std::nullopt;
        value = 0;
    } else if (res.ec != std::errc() || res.ptr != clean.data() + clean.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace

// For "0.00012e3" the first nonzero digit is at -4, and the exponent moves it to -1.
int64_t LeadingExponent(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    int64_t position = 0; // power of ten of the digit at i
    int64_t intDigits = 0;
    std::size_t j = i;
    while (j < text.size() && ((text[j] >= '0' && text[j] <= '9') || text[j] == ',')) intDigits += text[j++] != ',';
    position = intDigits - 1;
    // Marks that no nonzero digit was found; an exponent cannot change that, so it is returned
    // unadjusted.
    int64_t first = std::numeric_limits<int64_t>::min();
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        const char c = text[i];
        if (c == '.' || c == ',') continue;
        if (c != '0') {
            first = position;
            break;
        }
        --position;
    }
    if (first == std::numeric_limits<int64_t>::min()) return first;
    std::size_t e = text.find_first_of("eE");
    if (e != std::string_view::npos) {
        std::size_t k = e + 1;
        bool negative = false;
        if (k < text.size() && (text[k] == '-' || text[k] == '+')) negative = text[k++] == '-';
        // Digits stop counting once the value reaches 1000000000, so a very long exponent cannot
        // overflow and still dominates texts of ordinary length.
        int64_t exponent = 0;
        for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k)
            if (exponent < 1000000000) exponent = exponent * 10 + (text[k] - '0');
        first += negative ? -exponent : exponent;
    }
    return first;
}

std::optional<int32_t> ParseInt(std::string_view text) { return ParseInteger<int32_t>(text); }
std::optional<int64_t> ParseLong(std::string_view text) { return ParseInteger<int64_t>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseFloating<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseFloating<double>(text); }

// Only the two words count; "1", "0" and empty text give no value.
std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

} // namespace VornPlugin::Data::Json::Number
