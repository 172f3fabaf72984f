// CultureInfo: how numbers are written as text in one culture (separators and sign). The game's
// number text asks Localization::CurrentCulture(); the C library's locale is never changed.
#pragma once

#include <string>

namespace VornPlugin {

struct CultureInfo {
    std::string Name;                   // "zh-CN", "en-US", ...
    std::string NumberDecimalSeparator; // "."
    std::string NumberGroupSeparator;   // ","
    std::string NegativeSign;           // "-"

    // The culture of that name; an unknown name gives en-US.
    static const CultureInfo& Get(const std::string& name);
    // en-US: what a language without a culture of its own uses.
    static const CultureInfo& Default();
};

} // namespace VornPlugin
