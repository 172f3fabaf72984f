// Localization: the game's current language, the folder its resources are looked up in first, the
// number-formatting culture that follows it, and the language the build or the device asks for.
#pragma once

#include "foundation/localization/CultureInfo.h"
#include "foundation/localization/LanguageEnum.h"
#include "foundation/localization/SystemLanguage.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace VornPlugin {

// The listeners told about every setting of the language, also when it does not change.
class LanguageChangeList {
public:
    using LanguageChange = std::function<void(LanguageEnum old, LanguageEnum newer)>;

    // Returns a token for Remove.
    std::uint64_t Add(LanguageChange listener);
    void Remove(std::uint64_t token);
    void Clear();
    std::size_t Count() const { return listeners_.size(); }
    // Calls every listener in the order added; a listener added or removed meanwhile takes effect
    // from the next call.
    void Invoke(LanguageEnum old, LanguageEnum newer) const;

private:
    std::vector<std::pair<std::uint64_t, LanguageChange>> listeners_;
    std::uint64_t next_ = 1;
};

class Localization {
public:
    // Language -> culture name, for every language that has one (unkonwn has none).
    static const std::map<LanguageEnum, std::string>& CultureInfos();
    // Language -> folder prefix ("zh/"); unkonwn has the empty prefix.
    static const std::map<LanguageEnum, std::string>& LanguagePath();

    static inline LanguageChangeList OnLanguageChanged;

    // The current language (unkonwn until set).
    static LanguageEnum Language();
    // Logs the choice, switches the culture and tells OnLanguageChanged. Nothing loaded already is
    // reloaded; only later loads see the new folder.
    static void SetLanguage(LanguageEnum lang);
    // The start module's one call: the same as SetLanguage.
    static void Init(LanguageEnum lang);

    // The font configuration's language tag whose face draws the language ("zh-tw" for zht,
    // "zh-cn" for zh, "" for the rest: the default face).
    static const std::string& FontLanguage(LanguageEnum lang);

    // The folder prefix of the current language ("" for unkonwn).
    static const std::string& CurrentPath();
    // CurrentPath() + path: "zh/" + "UI/Menu/ShopDialog".
    static std::string ConvertAssetPath(const std::string& path);

    // What the build or the device asks for: the streaming asset "language.txt" when it names a
    // language, else the device's language mapped onto ours. Does not set the language.
    static LanguageEnum SystemLang();
    // The language code sent to the back end: "zh_CN", "zh_TW", or "en_US" for any other language.
    static std::string LanguageStr();

    // How numbers and dates are written in the current language (en-US without a culture row).
    static const CultureInfo& CurrentCulture();

    // The device language as the platform reports it: SDL's preferred locales unless replaced.
    static SystemLanguage DeviceLanguage();
    // Replaces the device language source (tests); an empty function restores the real one.
    static void SetDeviceLanguageSource(std::function<SystemLanguage()> source);
    // The language the device language maps onto (Chinese and ChineseSimplified give zh, ...).
    static LanguageEnum FromSystemLanguage(SystemLanguage lang);
};

} // namespace VornPlugin
