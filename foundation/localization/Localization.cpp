/*
 * Keeps the current language together with what follows from it: the number culture, the resource
 * folder prefix and the default font tag. SetLanguage is the one place that writes the language
 * and the culture, and it ends by telling the listeners. SystemLang only works out a language,
 * from a streaming asset or else the device, so its result has to be passed to Init or SetLanguage
 * to take effect. The getters read the shared state at the time of the call, and the maps of
 * folder prefixes and culture names are built once on first use.
 */
#include "foundation/localization/Localization.h"

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"
#include "foundation/resources/UResources.h"

namespace VornPlugin {

namespace {

// culture is never null: it starts at the default, and SetLanguage only stores addresses of
// references there. CurrentCulture dereferences it unchecked on that ground.
struct State {
    LanguageEnum language = LanguageEnum::unkonwn;
    const CultureInfo* culture = &CultureInfo::Default();
    std::function<SystemLanguage()> deviceSource;
};

State& S() {
    static State state;
    return state;
}

const std::string EMPTY;

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

} // namespace

std::uint64_t LanguageChangeList::Add(LanguageChange listener) {
    // Tokens count up from 1 and Clear does not reset the counter, so an old token cannot remove a
    // listener added later.
    const std::uint64_t token = next_++;
    listeners_.emplace_back(token, std::move(listener));
    return token;
}

void LanguageChangeList::Remove(std::uint64_t token) {
    std::erase_if(listeners_, [token](const auto& entry) { return entry.first == token; });
}

void LanguageChangeList::Clear() { listeners_.clear(); }

void LanguageChangeList::Invoke(LanguageEnum old, LanguageEnum newer) const {
    const auto snapshot = listeners_; // a listener may add or remove listeners
    for (const auto& entry : snapshot) {
        // Calling an empty std::function would throw. Because the loop runs over a copy, a
        // listener removed during the round is still called in it, so what it captured must stay
        // valid until then.
        if (entry.second) entry.second(old, newer);
    }
}

const std::map<LanguageEnum, std::string>& Localization::CultureInfos() {
    static const std::map<LanguageEnum, std::string> cultures = {
        {LanguageEnum::zh, "zh-CN"}, {LanguageEnum::zht, "zh-TW"}, {LanguageEnum::en, "en-US"},
        {LanguageEnum::fr, "fr-FR"}, {LanguageEnum::vi, "vi-VN"},  {LanguageEnum::jp, "ja-JP"},
        {LanguageEnum::kr, "ko-KR"}, {LanguageEnum::de, "de-DE"},  {LanguageEnum::ru, "ru-RU"},
        {LanguageEnum::pt, "pt-PT"}, {LanguageEnum::es, "es-ES"},  {LanguageEnum::it, "it-IT"},
        {LanguageEnum::nl, "nl-NL"},
    };
    return cultures;
}

const std::map<LanguageEnum, std::string>& Localization::LanguagePath() {
    static const std::map<LanguageEnum, std::string> paths = [] {
        std::map<LanguageEnum, std::string> m;
        for (LanguageEnum lang : AllLanguages()) m[lang] = LanguageName(lang) + "/";
        // The loop also gave unkonwn the prefix "unkonwn/", so this must come after it.
        m[LanguageEnum::unkonwn] = "";
        return m;
    }();
    return paths;
}

LanguageEnum Localization::Language() { return S().language; }

void Localization::SetLanguage(LanguageEnum lang) {
    engine::Log::Info("设置语言:" + LanguageName(lang));
    const LanguageEnum old = S().language;
    // Language, culture and font are all switched before the listeners run, so a listener that
    // formats numbers or loads resources already gets the new language.
    S().language = lang;

    const auto& cultures = CultureInfos();
    const auto it = cultures.find(lang);
    S().culture = it != cultures.end() ? &CultureInfo::Get(it->second) : &CultureInfo::Default();

    // Texts without a font of their own draw with the face made for the language's script.
    const std::string& fontLang = FontLanguage(lang);
    // Moving from en to fr keeps the same tag and skips the rebuild, while zh to zht goes from
    // "zh-cn" to "zh-tw" and rebuilds the texts once the new default is in place.
    if (fontLang != engine::Font::DefaultLanguage()) {
        engine::Font::SetDefaultLanguage(fontLang);
        engine::Text::RebuildTextsUsingFont(nullptr);
    }

    if (OnLanguageChanged.Count() > 0) OnLanguageChanged.Invoke(old, lang);
}

void Localization::Init(LanguageEnum lang) { SetLanguage(lang); }

const std::string& Localization::FontLanguage(LanguageEnum lang) {
    static const std::string TRADITIONAL = "zh-tw", SIMPLIFIED = "zh-cn";
    return lang == LanguageEnum::zht ? TRADITIONAL : lang == LanguageEnum::zh ? SIMPLIFIED : EMPTY;
}

const std::string& Localization::CurrentPath() {
    const auto& paths = LanguagePath();
    const auto it = paths.find(S().language);
    return it != paths.end() ? it->second : EMPTY;
}

std::string Localization::ConvertAssetPath(const std::string& path) { return CurrentPath() + path; }

LanguageEnum Localization::FromSystemLanguage(SystemLanguage lang) {
    switch (lang) {
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified: return LanguageEnum::zh;
    case SystemLanguage::ChineseTraditional: return LanguageEnum::zht;
    case SystemLanguage::English: return LanguageEnum::en;
    case SystemLanguage::French: return LanguageEnum::fr;
    case SystemLanguage::German: return LanguageEnum::de;
    case SystemLanguage::Dutch: return LanguageEnum::nl;
    case SystemLanguage::Italian: return LanguageEnum::it;
    case SystemLanguage::Japanese: return LanguageEnum::jp;
    case SystemLanguage::Korean: return LanguageEnum::kr;
    case SystemLanguage::Portuguese: return LanguageEnum::pt;
    case SystemLanguage::Russian: return LanguageEnum::ru;
    case SystemLanguage::Spanish: return LanguageEnum::es;
    case SystemLanguage::Vietnamese: return LanguageEnum::vi;
    default: return LanguageEnum::unkonwn;
    }
}

SystemLanguage Localization::DeviceLanguage() { return S().deviceSource ? S().deviceSource() : ReadDeviceLanguage(); }

void Localization::SetDeviceLanguageSource(std::function<SystemLanguage()> source) {
    S().deviceSource = std::move(source);
}

LanguageEnum Localization::SystemLang() {
    // Read without a language folder: the file decides the language, so it cannot depend on one.
    const auto read = Update::UResources::LoadStreamingAsset("language.txt");
    if (read.IsOk()) {
        if (const auto lang = ParseLanguage(read.text)) {
            engine::Log::Info("使用StreamingAsset中的语言:" + Trimmed(read.text) + " => " + LanguageName(*lang));
            return *lang;
        }
        // A typo in the file should not leave the game without a language: use the device's.
        engine::Log::Warning("language.txt names no language: \"" + Trimmed(read.text) + "\"");
    }
    // Reached when the file cannot be read and also when its text does not parse.
    const SystemLanguage device = DeviceLanguage();
    const LanguageEnum result = FromSystemLanguage(device);
    engine::Log::Info("没有找到StreamingAsset中的语言,使用系统语言:" + SystemLanguageName(device) + " => " +
                      LanguageName(result));
    return result;
}

std::string Localization::LanguageStr() {
    switch (S().language) {
    case LanguageEnum::zh: return "zh_CN";
    case LanguageEnum::zht: return "zh_TW";
    default: return "en_US";
    }
}

// SetLanguage moves the pointer, so a reference kept from before goes on naming the earlier
// culture.
const CultureInfo& Localization::CurrentCulture() { return *S().culture; }

} // namespace VornPlugin
