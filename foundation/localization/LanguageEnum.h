// LanguageEnum: the languages the game knows, by their stored codes, with their names and folder
// prefixes. The game itself offers zh, zht and en.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VornPlugin {

// The codes are stored in preferences and sent to servers; never renumber them.
enum class LanguageEnum : std::int32_t {
    unkonwn = 0,
    zh = 1000,
    zht = 1001,
    en = 2000,
    fr = 3000,
    vi = 4000,
    jp = 5000,
    kr = 6000,
    de = 7000,
    ru = 8000,
    pt = 9000,
    es = 10000,
    it = 20000,
    nl = 30000,
};

// Every value, in code order.
const std::vector<LanguageEnum>& AllLanguages();

// The value's name ("zht"); an undefined code gives its number in decimal.
std::string LanguageName(LanguageEnum lang);

// A value from its name or its code in decimal, in any letter case, white space around it allowed
// ("ZHT", " 1001\n"). A number that fits 32 bits gives that code even when no language has it
// ("1234"); nothing for any other text.
std::optional<LanguageEnum> ParseLanguage(std::string_view text);

} // namespace VornPlugin
