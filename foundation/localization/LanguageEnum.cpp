/*
 * Turns language codes into text and text back into codes. One constant table of value and name
 * pairs feeds the listing, the printing and the parsing, so a language added there reaches them
 * together. Parsing trims the text, tries it as a name and only then as a decimal number.
 */
#include "foundation/localization/LanguageEnum.h"

#include <charconv>

namespace VornPlugin {

namespace {

struct NamedLanguage {
    LanguageEnum value;
    const char* name;
};

// AllLanguages returns the values in this row order, so a new row belongs at the place of its
// code.
constexpr NamedLanguage NAMES[] = {
    {LanguageEnum::unkonwn, "unkonwn"}, {LanguageEnum::zh, "zh"}, {LanguageEnum::zht, "zht"}, {LanguageEnum::en, "en"},
    {LanguageEnum::fr, "fr"},           {LanguageEnum::vi, "vi"}, {LanguageEnum::jp, "jp"},   {LanguageEnum::kr, "kr"},
    {LanguageEnum::de, "de"},           {LanguageEnum::ru, "ru"}, {LanguageEnum::pt, "pt"},   {LanguageEnum::es, "es"},
    {LanguageEnum::it, "it"},           {LanguageEnum::nl, "nl"},
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

} // namespace

const std::vector<LanguageEnum>& AllLanguages() {
    static const std::vector<LanguageEnum> all = [] {
        std::vector<LanguageEnum> v;
        for (const auto& n : NAMES) v.push_back(n.value);
        return v;
    }();
    return all;
}

std::string LanguageName(LanguageEnum lang) {
    for (const auto& n : NAMES) {
        if (n.value == lang) return n.name;
    }
    return std::to_string(static_cast<std::int32_t>(lang));
}

std::optional<LanguageEnum> ParseLanguage(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;

    for (const auto& n : NAMES) {
        if (EqualsIgnoreCase(text, n.name)) return n.value;
    }

    std::string_view digits = text;
    // from_chars takes a minus sign but no plus, so a plus is removed by hand. "+1001" becomes
    // 1001, while "+-5" is refused here because it would otherwise read as -5. A lone "+" leaves
    // no digits, which from_chars reports as an error.
    if (digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') return std::nullopt;
    }
    std::int32_t code = 0;
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, code);
    // A value beyond 32 bits sets ec, and trailing text such as in "1001x" leaves ptr short of
    // end.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    // Any 32-bit code parses, named or not, as stored codes always have: callers that only
    // accept the game's languages check the value themselves.
    return static_cast<LanguageEnum>(code);
}

} // namespace VornPlugin
