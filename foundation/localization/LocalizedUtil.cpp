/*
 * Supplies the text operations behind key lookup: placeholder filling, line break conversion,
 * number printing and script checks. T and ToLocalized pass the key on to LocalizedDict, whose
 * Localized calls back into Format and RecoverNewLine here. Floating values read the current
 * culture when they are converted, so text made before a SetLanguage keeps the older separators.
 */
#include "foundation/localization/LocalizedUtil.h"

#include "engine/core/Log.h"
#include "foundation/json/Utf.h"
#include "foundation/localization/LocalizedDict.h"
#include "foundation/localization/Localization.h"

#include <cmath>

namespace VornPlugin {

namespace {

// Shortest round-trip text of a floating value, with the culture's separators.
template <class F>
std::string FormatFloating(F value) {
    // to_chars would write these values as "nan" and "inf", so they are handled first.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308.
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "0";
    std::string text(buf, ptr);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    const CultureInfo& culture = Localization::CurrentCulture();
    std::string out;
    // Only a minus at the very start becomes the culture's sign; the one in an exponent is kept,
    // so -1e-05 gives the sign followed by "1E-05".
    for (char c : text) {
        if (c == '.') {
            out += culture.NumberDecimalSeparator;
        } else if (c == '-' && out.empty()) {
            out += culture.NegativeSign;
        } else {
            out += c;
        }
    }
    return out;
}

bool IsChinese(char32_t cp) { return cp >= 0x4E00 && cp <= 0x9FA5; }
bool IsLatinLetter(char32_t cp) { return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z'); }

template <class Pred>
bool AnyCodePoint(std::string_view text, Pred pred) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // The loop has no step of its own and relies on DecodeNext moving pos forward.
        if (pred(Data::Json::Utf::DecodeNext(text, pos))) return true;
    }
    return false;
}

std::string ReplaceAll(const std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = text.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(text, pos, hit - pos);
        out.append(to);
        // Scanning resumes after the match, so replaced text is not searched again. from must not
        // be empty, or pos would stay put and the loop would not end.
        pos = hit + from.size();
    }
    out.append(text, pos, std::string::npos);
    return out;
}

} // namespace

std::string LocalizedUtil::FormatArg(float value) { return FormatFloating(value); }
std::string LocalizedUtil::FormatArg(double value) { return FormatFloating(value); }

std::string LocalizedUtil::T(const std::string& key) { return Localized(key, {}); }
std::string LocalizedUtil::ToLocalized(const std::string& key) { return Localized(key, {}); }

std::string LocalizedUtil::Localized(const std::string& key, const std::vector<std::string>& args) {
    return LocalizedDict::Ins().Localized(key, args);
}

std::string LocalizedUtil::RecoverNewLine(const std::string& text) {
    return ReplaceAll(text, NEWLINE_PLACEHOLDER, "\r\n");
}

std::string LocalizedUtil::ReplaceNewLine(const std::string& text) {
    // "\r\n" goes first, because otherwise its two characters would each give a placeholder and
    // "a\r\nb" would become "a$$$$$$b".
    return ReplaceAll(ReplaceAll(ReplaceAll(text, "\r\n", NEWLINE_PLACEHOLDER), "\r", NEWLINE_PLACEHOLDER), "\n",
                      NEWLINE_PLACEHOLDER);
}

bool LocalizedUtil::ContainChinese(std::string_view text) { return AnyCodePoint(text, IsChinese); }

bool LocalizedUtil::ContainChineseOrEnglish(std::string_view text) {
    return AnyCodePoint(text, [](char32_t cp) { return IsChinese(cp) || IsLatinLetter(cp); });
}

std::string LocalizedUtil::Format(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    bool faulty = false;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // Doubled braces are tested before placeholders, which makes "{{0}}" come out as "{0}".
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            i += 2;
            continue;
        }
        if (c == '{') {
            // {index} or {index:format} / {index,alignment}; the format part is not interpreted.
            std::size_t j = i + 1;
            std::size_t index = 0;
            bool digits = false;
            // The limit keeps index from overflowing. In "{12345678}" the loop stops at 1234567,
            // and the digit left over makes the placeholder malformed.
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && index < 1000000) {
                index = index * 10 + static_cast<std::size_t>(pattern[j] - '0');
                digits = true;
                ++j;
            }
            const std::size_t close = pattern.find('}', j);
            const bool wellFormed =
                digits && close != std::string::npos && (close == j || pattern[j] == ':' || pattern[j] == ',');
            if (wellFormed && index < args.size()) {
                // An argument is copied out without being scanned, so "{1}" inside it stays
                // literal.
                out += args[index];
                i = close + 1;
                continue;
            }
            // Just the brace is copied and the scan goes on behind it, so "{5} {0}" with the one
            // argument "a" gives "{5} a".
            faulty = true;
        }
        out += c;
        ++i;
    }
    if (faulty) engine::Log::Error("text has a placeholder without a value: " + pattern);
    return out;
}

} // namespace VornPlugin
