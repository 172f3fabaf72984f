// The language setting: names and codes, the device language, what language.txt decides, and what
// setting the language changes.
#include "L10nTestSupport.h"

#include "foundation/localization/LanguageEnum.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/SystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace VornPlugin;
using engine::LogLevel;
using l10ntest::LoaderGuard;
using l10ntest::LogRecorder;
using l10ntest::TempDir;
using l10ntest::WriteFile;

// Covers the whole path from a language text or a device locale to the active language. The first
// tests check the pure mappings: text to LanguageEnum, locale to SystemLanguage, and
// SystemLanguage to LanguageEnum. SystemLangTest then checks the choice between language.txt and
// the device, which only returns a language and does not set it. SetLanguageTest checks what
// changes when one is set: folder, culture, log line and listeners. The setting is shared by the
// whole process, so both fixtures hold a LoaderGuard that puts it back.
TEST(LanguageEnumTest, ParsesNamesAndCodesInAnyCaseAndRefusesTheRest) {
    // White space around the text is dropped, but the rest must be a name or a number as a whole,
    // with one sign at most. A number need not belong to a named language: 1234 is passed through,
    // while 99999999999 is too large and refused. "0" gives unkonwn, which is a valid answer and
    // differs from no answer.
    const struct {
        const char* text;
        std::optional<LanguageEnum> expected;
    } cases[] = {
        {"zht", LanguageEnum::zht},
        {"ZHT", LanguageEnum::zht},
        {"Zh", LanguageEnum::zh},
        {" en\r\n", LanguageEnum::en},
        {"1001", LanguageEnum::zht},
        {"2000", LanguageEnum::en},
        {"+1000", LanguageEnum::zh},
        {"30000", LanguageEnum::nl},
        {"UNKONWN", LanguageEnum::unkonwn},
        {"0", LanguageEnum::unkonwn},
        {"", std::nullopt},
        {"  \n", std::nullopt},
        {"klingon", std::nullopt},
        {"zh t", std::nullopt},
        {"1234", static_cast<LanguageEnum>(1234)},
        {"1001x", std::nullopt},
        {"-7", static_cast<LanguageEnum>(-7)},
        {"+-7", std::nullopt},
        {"99999999999", std::nullopt},
        {"zh-CN", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseLanguage(c.text), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(LanguageName(LanguageEnum::jp), "jp");
    // A value without a name is written as its number, the counterpart of the numbers accepted
    // above.
    EXPECT_EQ(LanguageName(static_cast<LanguageEnum>(42)), "42");
}

TEST(LanguageEnumTest, EveryLanguageHasItsFolderAndAllButUnknownACulture) {
    const auto& paths = Localization::LanguagePath();
    ASSERT_EQ(paths.size(), AllLanguages().size());
    for (LanguageEnum lang : AllLanguages()) {
        // The empty folder makes the language path and the plain path the same for unkonwn.
        const std::string expected = lang == LanguageEnum::unkonwn ? "" : LanguageName(lang) + "/";
        EXPECT_EQ(paths.at(lang), expected);
        EXPECT_EQ(Localization::CultureInfos().count(lang), lang == LanguageEnum::unkonwn ? 0u : 1u)
            << LanguageName(lang);
    }
    // The game's short names jp and kr differ from the standard language codes ja and ko, so a
    // culture name cannot be built from the enum name.
    EXPECT_EQ(Localization::CultureInfos().at(LanguageEnum::jp), "ja-JP");
    EXPECT_EQ(Localization::CultureInfos().at(LanguageEnum::kr), "ko-KR");
}

TEST(DeviceLanguageTest, LocalesMapOntoDeviceLanguages) {
    // For Chinese a script decides before the country: zh-Hant with CN is traditional, zh-Hans
    // with HK is simplified. Without a script TW, HK and MO mean traditional, CN and SG
    // simplified, and no country gives plain Chinese. Country and encoding may also be part of the
    // language text, as in zh_TW.UTF-8.
    const struct {
        const char* language;
        const char* country;
        SystemLanguage expected;
    } cases[] = {
        {"zh", "CN", SystemLanguage::ChineseSimplified},
        {"zh", "SG", SystemLanguage::ChineseSimplified},
        {"zh", "TW", SystemLanguage::ChineseTraditional},
        {"zh", "HK", SystemLanguage::ChineseTraditional},
        {"zh", "MO", SystemLanguage::ChineseTraditional},
        {"zh", "", SystemLanguage::Chinese},
        {"zh-Hans", "", SystemLanguage::ChineseSimplified},
        {"zh_Hant", "", SystemLanguage::ChineseTraditional},
        {"zh", "Hant", SystemLanguage::ChineseTraditional},
        {"zh-Hant", "CN", SystemLanguage::ChineseTraditional},
        {"zh-Hans", "HK", SystemLanguage::ChineseSimplified},
        {"ZH", "tw", SystemLanguage::ChineseTraditional},
        {"zh_TW.UTF-8", "", SystemLanguage::ChineseTraditional},
        {"en", "US", SystemLanguage::English},
        {"en", "GB", SystemLanguage::English},
        {"fr", "CA", SystemLanguage::French},
        {"de", "", SystemLanguage::German},
        {"nl", "BE", SystemLanguage::Dutch},
        {"it", "", SystemLanguage::Italian},
        {"ja", "JP", SystemLanguage::Japanese},
        {"ko", "KR", SystemLanguage::Korean},
        {"pt", "BR", SystemLanguage::Portuguese},
        {"ru", "", SystemLanguage::Russian},
        {"es", "MX", SystemLanguage::Spanish},
        {"vi", "VN", SystemLanguage::Vietnamese},
        {"pl", "PL", SystemLanguage::Polish},
        {"nb", "NO", SystemLanguage::Norwegian},
        {"xx", "", SystemLanguage::Unknown},
        {"", "", SystemLanguage::Unknown},
        {"C", "", SystemLanguage::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SystemLanguageFromLocale(c.language, c.country), c.expected)
            << c.language << " / " << c.country << " gave "
            << SystemLanguageName(SystemLanguageFromLocale(c.language, c.country));
    }
}

TEST(DeviceLanguageTest, DeviceLanguagesMapOntoGameLanguages) {
    // Polish and Thai are known as device languages but have no game language, so they end as
    // unkonwn just like Unknown. Chinese without a script counts as zh.
    const struct {
        SystemLanguage device;
        LanguageEnum expected;
    } cases[] = {
        {SystemLanguage::Chinese, LanguageEnum::zh},
        {SystemLanguage::ChineseSimplified, LanguageEnum::zh},
        {SystemLanguage::ChineseTraditional, LanguageEnum::zht},
        {SystemLanguage::English, LanguageEnum::en},
        {SystemLanguage::French, LanguageEnum::fr},
        {SystemLanguage::German, LanguageEnum::de},
        {SystemLanguage::Dutch, LanguageEnum::nl},
        {SystemLanguage::Italian, LanguageEnum::it},
        {SystemLanguage::Japanese, LanguageEnum::jp},
        {SystemLanguage::Korean, LanguageEnum::kr},
        {SystemLanguage::Portuguese, LanguageEnum::pt},
        {SystemLanguage::Russian, LanguageEnum::ru},
        {SystemLanguage::Spanish, LanguageEnum::es},
        {SystemLanguage::Vietnamese, LanguageEnum::vi},
        {SystemLanguage::Polish, LanguageEnum::unkonwn},
        {SystemLanguage::Thai, LanguageEnum::unkonwn},
        {SystemLanguage::Unknown, LanguageEnum::unkonwn},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Localization::FromSystemLanguage(c.device), c.expected) << SystemLanguageName(c.device);
    }
}

// The desktop reads its preferred locales from the environment; the first one decides.
TEST(DeviceLanguageTest, ReadsTheDesktopsPreferredLocale) {
    // All four are cleared first, since the others could take precedence over LANG, the one the
    // cases set.
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // The optional keeps an unset variable apart from an empty one, so each can be put back
    // exactly as it was.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const char* n : names) {
        const char* v = std::getenv(n);
        // The value is copied before unsetenv, because the pointer from getenv may not stay valid
        // after the environment changes.
        saved.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
        ::unsetenv(n);
    }
    const struct {
        const char* lang;
        SystemLanguage expected;
    } cases[] = {
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"fr_FR.UTF-8", SystemLanguage::French},
    };
    for (const auto& c : cases) {
        ::setenv("LANG", c.lang, 1);
        // An EXPECT lets the loop go on to the restore below. An ASSERT would leave the function
        // and keep the changed environment for later tests.
        EXPECT_EQ(ReadDeviceLanguage(), c.expected) << c.lang;
    }
    for (const auto& [n, v] : saved) {
        if (v)
            ::setenv(n.c_str(), v->c_str(), 1);
        else
            ::unsetenv(n.c_str());
    }
}

// Uses an empty temporary folder as the asset root, so language.txt exists only in the tests that
// write it.
class SystemLangTest : public ::testing::Test {
protected:
    SystemLangTest() : guard_(root_.Path()) {}

    void WriteLanguageFile(const std::string& text) {
        WriteFile(root_.Path() / "StreamingAssets" / "language.txt", text);
    }
    void DeviceIs(SystemLanguage lang) {
        // The lambda copies lang, because the source is called after this method has returned.
        Localization::SetDeviceLanguageSource([lang] { return lang; });
    }

    // Declared before the guard, whose constructor needs its path, and therefore also removed
    // after the guard has let go of it.
    TempDir root_;
    LoaderGuard guard_;
};

TEST_F(SystemLangTest, TheFileWinsOverAnyDeviceLanguage) {
    WriteLanguageFile("zht");
    for (SystemLanguage device : {SystemLanguage::ChineseSimplified, SystemLanguage::English, SystemLanguage::Polish}) {
        DeviceIs(device);
        // A fresh recorder for each device keeps the expected count at 1.
        LogRecorder log;
        EXPECT_EQ(Localization::SystemLang(), LanguageEnum::zht) << SystemLanguageName(device);
        // The line shows the text of the file on the left and the language it was read as on the
        // right.
        EXPECT_EQ(log.Count(LogLevel::Info, "使用StreamingAsset中的语言:zht => zht"), 1);
    }
    // Asking does not set the language.
    EXPECT_EQ(Localization::Language(), LanguageEnum::unkonwn);
}

TEST_F(SystemLangTest, TheFileMayHoldAnyCaseACodeAndALineEnd) {
    // With an English device, a zh or zht answer can come only from the file.
    DeviceIs(SystemLanguage::English);
    // The second text starts with the three bytes of a UTF-8 byte order mark, which has to be
    // skipped before the name is parsed.
    const struct {
        const char* text;
        LanguageEnum expected;
    } cases[] = {{"ZHT\n", LanguageEnum::zht},
                 {"\xEF\xBB\xBFzh\r\n", LanguageEnum::zh},
                 {" 1001 ", LanguageEnum::zht},
                 {"En", LanguageEnum::en}};
    for (const auto& c : cases) {
        WriteLanguageFile(c.text);
        // Clears what the loaders have cached, so the rewritten file is read and not the text of
        // the previous case.
        LoaderGuard::Fresh();
        EXPECT_EQ(Localization::SystemLang(), c.expected) << c.text;
    }
}

TEST_F(SystemLangTest, WithoutTheFileTheDeviceDecides) {
    // A device language without a game language still gives an answer, unkonwn, but is logged with
    // a longer message that also says no language was found in the streaming assets.
    const struct {
        SystemLanguage device;
        LanguageEnum expected;
        const char* logged;
    } cases[] = {
        {SystemLanguage::ChineseTraditional, LanguageEnum::zht, "使用系统语言:ChineseTraditional => zht"},
        {SystemLanguage::Chinese, LanguageEnum::zh, "使用系统语言:Chinese => zh"},
        {SystemLanguage::ChineseSimplified, LanguageEnum::zh, "使用系统语言:ChineseSimplified => zh"},
        {SystemLanguage::English, LanguageEnum::en, "使用系统语言:English => en"},
        {SystemLanguage::Polish, LanguageEnum::unkonwn,
         "没有找到StreamingAsset中的语言,使用系统语言:Polish => unkonwn"},
    };
    for (const auto& c : cases) {
        DeviceIs(c.device);
        LogRecorder log;
        EXPECT_EQ(Localization::SystemLang(), c.expected) << SystemLanguageName(c.device);
        EXPECT_EQ(log.Count(LogLevel::Info, c.logged), 1) << c.logged;
    }
}

TEST_F(SystemLangTest, AFileNamingNoLanguageIsLoggedAndTheDeviceDecides) {
    WriteLanguageFile("klingon");
    DeviceIs(SystemLanguage::ChineseTraditional);
    LogRecorder log;
    EXPECT_EQ(Localization::SystemLang(), LanguageEnum::zht);
    // An unreadable name is a warning that quotes the text, while a file that is simply absent
    // leads only to the info line of the device choice.
    EXPECT_EQ(log.Count(LogLevel::Warning, "klingon"), 1);
}

TEST_F(SystemLangTest, ALanguageFolderDoesNotRedirectTheFile) {
    // language.txt is read by its plain name even while a language with a folder is set.
    WriteLanguageFile("en");
    // A decoy: a lookup that tried the language folder first would find this file and answer zht.
    WriteFile(root_.Path() / "StreamingAssets" / "zh" / "language.txt", "zht");
    Localization::SetLanguage(LanguageEnum::zh);
    EXPECT_EQ(Localization::SystemLang(), LanguageEnum::en);
}

class SetLanguageTest : public ::testing::Test {
protected:
    SetLanguageTest() : guard_(l10ntest::FixtureAssets()) {}
    LoaderGuard guard_;
};

TEST_F(SetLanguageTest, LogsSwitchesFolderAndCulture) {
    // Only zh and zht have a languageStr of their own; the others give en_US, even where the
    // culture differs. German swaps the two separators, and French groups with U+202F, a narrow
    // no-break space. For unkonwn, which has no culture entry, en-US is used.
    const struct {
        LanguageEnum lang;
        const char* path;
        const char* culture;
        const char* decimal;
        const char* group;
        const char* languageStr;
    } cases[] = {
        {LanguageEnum::zh, "zh/", "zh-CN", ".", ",", "zh_CN"},
        {LanguageEnum::zht, "zht/", "zh-TW", ".", ",", "zh_TW"},
        {LanguageEnum::en, "en/", "en-US", ".", ",", "en_US"},
        {LanguageEnum::de, "de/", "de-DE", ",", ".", "en_US"},
        {LanguageEnum::fr, "fr/", "fr-FR", ",", "\u202F", "en_US"},
        {LanguageEnum::jp, "jp/", "ja-JP", ".", ",", "en_US"},
        {LanguageEnum::unkonwn, "", "en-US", ".", ",", "en_US"},
    };
    for (const auto& c : cases) {
        // Created before the call it observes, and anew for each language, so it holds the one
        // line of that setting.
        LogRecorder log;
        Localization::SetLanguage(c.lang);
        EXPECT_EQ(log.Count(LogLevel::Info, "设置语言:" + LanguageName(c.lang)), 1);
        EXPECT_EQ(Localization::Language(), c.lang);
        EXPECT_EQ(Localization::CurrentPath(), c.path);
        // The folder is put in front without looking for the file: en gets its prefix although the
        // fixtures have no en copy of ShopDialog.
        EXPECT_EQ(Localization::ConvertAssetPath("UI/Menu/ShopDialog"), std::string(c.path) + "UI/Menu/ShopDialog");
        const CultureInfo& culture = Localization::CurrentCulture();
        EXPECT_EQ(culture.Name, c.culture);
        EXPECT_EQ(culture.NumberDecimalSeparator, c.decimal);
        EXPECT_EQ(culture.NumberGroupSeparator, c.group);
        EXPECT_EQ(culture.NegativeSign, "-");
        EXPECT_EQ(Localization::LanguageStr(), c.languageStr);
    }
}

TEST_F(SetLanguageTest, EverySettingNotifiesAlsoWhenNothingChanges) {
    std::vector<std::pair<LanguageEnum, LanguageEnum>> seen;
    const auto token = Localization::OnLanguageChanged.Add(
        [&seen](LanguageEnum old, LanguageEnum newer) { seen.emplace_back(old, newer); });
    // Init notifies just as SetLanguage does. The first pair starts from unkonwn, the language
    // that a guard leaves behind.
    Localization::Init(LanguageEnum::zh);
    // The same language again still reaches the listeners, as the pair (zh, zh), so a listener
    // that cares only about changes has to compare the two values itself.
    Localization::SetLanguage(LanguageEnum::zh);
    Localization::SetLanguage(LanguageEnum::en);
    const std::vector<std::pair<LanguageEnum, LanguageEnum>> expected = {{LanguageEnum::unkonwn, LanguageEnum::zh},
                                                                         {LanguageEnum::zh, LanguageEnum::zh},
                                                                         {LanguageEnum::zh, LanguageEnum::en}};
    EXPECT_EQ(seen, expected);

    Localization::OnLanguageChanged.Remove(token);
    Localization::SetLanguage(LanguageEnum::zht);
    // The count stays at 3 after the fourth setting, which shows that the token removed the
    // listener.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SetLanguageTest, AListenerMayRemoveItselfWhileBeingTold) {
    int first = 0, second = 0;
    // Declared ahead of the lambda, which captures it by reference: Add returns the token only
    // after the lambda was made, and the lambda reads it later, when it is called.
    std::uint64_t token = 0;
    token = Localization::OnLanguageChanged.Add([&](LanguageEnum, LanguageEnum) {
        ++first;
        // Runs while the listeners are being called. The removal must not make the same round skip
        // the listener that follows.
        Localization::OnLanguageChanged.Remove(token);
    });
    // Stays registered with a reference to a local. The guard clears the listeners before it sets
    // the language back, so this one is not called after the test has ended.
    Localization::OnLanguageChanged.Add([&](LanguageEnum, LanguageEnum) { ++second; });
    Localization::SetLanguage(LanguageEnum::en);
    Localization::SetLanguage(LanguageEnum::en);
    EXPECT_EQ(first, 1);
    // One call per setting, including the first, during which the other listener removed itself.
    EXPECT_EQ(second, 2);
}
