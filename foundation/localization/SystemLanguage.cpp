/*
 * Turns a locale such as "pt" with "BR" into a SystemLanguage value, and a value into its name.
 * Both directions read the one table ROWS: names are found by value, languages by the first subtag
 * of the locale. Chinese leaves the table path, because its script or region decides between three
 * values. ReadDeviceLanguage sends SDL's first preferred locale through the same conversion. Input
 * that matches nothing ends as Unknown, so callers get a value and not an error.
 */
#include "foundation/localization/SystemLanguage.h"

#include <SDL_locale.h>
#include <SDL_stdinc.h>

#include <string>
#include <vector>

namespace VornPlugin {

namespace {

struct LanguageRow {
    SystemLanguage value;
    const char* name;
    const char* codes; // ISO 639 codes, space separated (old ones included)
};

// A locale is given the first row whose codes match, so a code belongs in one row only. Rows with
// empty codes (ChineseSimplified, ChineseTraditional, Unknown) serve the name lookup and cannot be
// reached by code.
const LanguageRow ROWS[] = {
    {SystemLanguage::Afrikaans, "Afrikaans", "af"},
    {SystemLanguage::Arabic, "Arabic", "ar"},
    {SystemLanguage::Basque, "Basque", "eu"},
    {SystemLanguage::Belarusian, "Belarusian", "be"},
    {SystemLanguage::Bulgarian, "Bulgarian", "bg"},
    {SystemLanguage::Catalan, "Catalan", "ca"},
    {SystemLanguage::Chinese, "Chinese", "zh"},
    {SystemLanguage::Czech, "Czech", "cs"},
    {SystemLanguage::Danish, "Danish", "da"},
    {SystemLanguage::Dutch, "Dutch", "nl"},
    {SystemLanguage::English, "English", "en"},
    {SystemLanguage::Estonian, "Estonian", "et"},
    {SystemLanguage::Faroese, "Faroese", "fo"},
    {SystemLanguage::Finnish, "Finnish", "fi"},
    {SystemLanguage::French, "French", "fr"},
    {SystemLanguage::German, "German", "de"},
    {SystemLanguage::Greek, "Greek", "el"},
    {SystemLanguage::Hebrew, "Hebrew", "he iw"},
    {SystemLanguage::Hungarian, "Hungarian", "hu"},
    {SystemLanguage::Icelandic, "Icelandic", "is"},
    {SystemLanguage::Indonesian, "Indonesian", "id in"},
    {SystemLanguage::Italian, "Italian", "it"},
    {SystemLanguage::Japanese, "Japanese", "ja"},
    {SystemLanguage::Korean, "Korean", "ko"},
    {SystemLanguage::Latvian, "Latvian", "lv"},
    {SystemLanguage::Lithuanian, "Lithuanian", "lt"},
    {SystemLanguage::Norwegian, "Norwegian", "no nb nn"},
    {SystemLanguage::Polish, "Polish", "pl"},
    {SystemLanguage::Portuguese, "Portuguese", "pt"},
    {SystemLanguage::Romanian, "Romanian", "ro"},
    {SystemLanguage::Russian, "Russian", "ru"},
    {SystemLanguage::SerboCroatian, "SerboCroatian", "sh sr hr bs"},
    {SystemLanguage::Slovak, "Slovak", "sk"},
    {SystemLanguage::Slovenian, "Slovenian", "sl"},
    {SystemLanguage::Spanish, "Spanish", "es"},
    {SystemLanguage::Swedish, "Swedish", "sv"},
    {SystemLanguage::Thai, "Thai", "th"},
    {SystemLanguage::Turkish, "Turkish", "tr"},
    {SystemLanguage::Ukrainian, "Ukrainian", "uk"},
    {SystemLanguage::Vietnamese, "Vietnamese", "vi"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", ""},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional", ""},
    {SystemLanguage::Hindi, "Hindi", "hi"},
    {SystemLanguage::Unknown, "Unknown", ""},
};

// Changes ASCII letters only, so the result does not depend on the C locale as std::tolower would.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// "zh-Hant_TW.UTF-8@euro" -> {"zh", "hant", "tw"}: the encoding and modifier are dropped.
std::vector<std::string> Subtags(std::string_view text) {
    std::string_view s = text;
    const auto cut = s.find_first_of(".@");
    if (cut != std::string_view::npos) s = s.substr(0, cut);
    std::vector<std::string> parts;
    std::string current;
    // Empty parts are skipped, so "zh--TW" gives the same two subtags as "zh-TW".
    for (char c : s) {
        if (c == '-' || c == '_') {
            if (!current.empty()) parts.push_back(Lower(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    // The last part has no separator after it and is stored here.
    if (!current.empty()) parts.push_back(Lower(current));
    return parts;
}

// Compares whole words, not substrings: in "he iw", "iw" matches on the second turn, while "w"
// matches nothing.
bool HasCode(const char* codes, const std::string& code) {
    std::string_view list(codes);
    while (!list.empty()) {
        const auto space = list.find(' ');
        // Without a space left, npos makes substr take the whole rest, and the break below ends
        // the walk.
        const std::string_view one = list.substr(0, space);
        if (one == code) return true;
        if (space == std::string_view::npos) break;
        list.remove_prefix(space + 1);
    }
    return false;
}

SystemLanguage ChineseVariant(const std::vector<std::string>& tags) {
    // A script says more than a region (zh-Hant-CN is traditional), so look at scripts first.
    for (const auto& t : tags) {
        if (t == "hans") return SystemLanguage::ChineseSimplified;
        if (t == "hant") return SystemLanguage::ChineseTraditional;
    }
    for (const auto& t : tags) {
        if (t == "cn" || t == "sg") return SystemLanguage::ChineseSimplified;
        if (t == "tw" || t == "hk" || t == "mo") return SystemLanguage::ChineseTraditional;
    }
    // Another region, or none at all, says nothing about the script.
    return SystemLanguage::Chinese;
}

} // namespace

std::string SystemLanguageName(SystemLanguage lang) {
    for (const auto& r : ROWS) {
        if (r.value == lang) return r.name;
    }
    return "Unknown";
}

// For ("zh", "TW") the tags are {"zh", "tw"} and ChineseVariant answers ChineseTraditional. For
// ("pt", "BR") only "pt" is compared with the table, so the country changes nothing.
SystemLanguage SystemLanguageFromLocale(std::string_view language, std::string_view country) {
    std::vector<std::string> tags = Subtags(language);
    // Must come before the country is added: with an empty language, a country "TR" would
    // otherwise become the first tag and read as Turkish.
    if (tags.empty()) return SystemLanguage::Unknown;
    // Added behind the language's own subtags, so the front stays the language code and a script
    // passed as the country is still seen.
    for (auto& t : Subtags(country)) tags.push_back(std::move(t));

    const std::string& code = tags.front();
    if (code == "zh") return ChineseVariant(tags);
    for (const auto& r : ROWS) {
        if (r.codes[0] != '\0' && HasCode(r.codes, code)) return r.value;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage ReadDeviceLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) return SystemLanguage::Unknown;
    SystemLanguage result = SystemLanguage::Unknown;
    // SDL ends the list with an entry whose language is null, so an empty list keeps Unknown.
    if (locales[0].language != nullptr) {
        result = SystemLanguageFromLocale(locales[0].language, locales[0].country != nullptr ? locales[0].country : "");
    }
    // Freed only after the conversion, because language and country point into SDL's memory.
    SDL_free(locales);
    return result;
}

} // namespace VornPlugin
