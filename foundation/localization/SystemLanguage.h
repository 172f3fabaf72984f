// SystemLanguage: the language the device is set to, as the platform names it, and how it is read
// from the desktop's preferred locales.
#pragma once

#include <string>
#include <string_view>

namespace VornPlugin {

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown,
};

// "ChineseTraditional", "Polish", ...
std::string SystemLanguageName(SystemLanguage lang);

// One preferred locale as the desktop reports it: a language code ("zh", "pt", or with a script or
// region joined by '-' or '_', "zh-Hant") and an optional country or script ("TW", "Hans").
// Chinese is split by script first, then by region: Hans, CN and SG are simplified; Hant, TW, HK and
// MO traditional; plain "zh" is Chinese. Unknown codes give Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view language, std::string_view country);

// The device's language: the first of the desktop's preferred locales (Unknown when there is none).
SystemLanguage ReadDeviceLanguage();

} // namespace VornPlugin
