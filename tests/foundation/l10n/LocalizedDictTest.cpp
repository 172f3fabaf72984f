// The text dictionary: loading tables language-first, what a bad table does, lookups, placeholders
// and line breaks.
#include "L10nTestSupport.h"

#include "foundation/localization/LString.h"
#include "foundation/localization/LocalizedDict.h"
#include "foundation/localization/LocalizedUtil.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace VornPlugin;
using engine::LogLevel;
using l10ntest::LoaderGuard;
using l10ntest::LogRecorder;

namespace {

// Follows a text from a JSON table into the shared dictionary and back out through a lookup, then
// tests the string helpers on their own. GoogleTest builds a new fixture object for each test, so
// the LoaderGuard on the fixture assets is in place before the body loads anything. The bodies
// compare texts and logged errors together, because a bad table or a missing key shows up in the
// log and not as an exception. Dictionary and language are process-wide, so no test may rely on
// what another one loaded.
class LocalizedDictTest : public ::testing::Test {
protected:
    LocalizedDictTest() : guard_(l10ntest::FixtureAssets()) {}

    // The order matters: UIPrefabText comes last, so its text is the one that stays when a key is
    // repeated.
    static void LoadAllThree() {
        LString::Load_LumetText();
        LString::Load_ScriptText();
        LString::Load_UIPrefabText();
    }
    static LocalizedDict& Dict() { return LocalizedDict::Ins(); }

    LoaderGuard guard_;
};

} // namespace

TEST_F(LocalizedDictTest, TablesLoadLanguageFirstAndALaterTableWinsADuplicate) {
    // The language must be set before the loads, because it decides which folder is tried first.
    Localization::Init(LanguageEnum::zh);
    LogRecorder log;
    LoadAllThree();

    // zh/LumetText is an array: logged and skipped. ScriptText exists only under the plain path.
    // zh/UIPrefabText repeats K_SHARED and, loaded last, wins.
    EXPECT_EQ(log.Count(LogLevel::Error, "LumetText is not one JSON object"), 1);
    EXPECT_EQ(LocalizedUtil::T("K_PLAIN"), "plain script");
    EXPECT_EQ(LocalizedUtil::T("K_ZH"), "中文");
    EXPECT_EQ(LocalizedUtil::T("K_SHARED"), "来自模板");
    EXPECT_EQ(log.Count(LogLevel::Error, "发现重复的keyK_SHARED,将替换该key对应的值"), 1);
    // K_SHARED counts once here, since the second text replaces the first instead of adding an
    // entry.
    EXPECT_EQ(Dict().Dict.size(), 8u);
}

TEST_F(LocalizedDictTest, BrokenOrMissingTablesAreLoggedAndTheRestStillLoads) {
    Localization::Init(LanguageEnum::en);
    LogRecorder log;
    LoadAllThree();
    // en/LumetText is cut short; there is no UIPrefabText in en/ or plain.
    EXPECT_EQ(log.Count(LogLevel::Error, "text table LumetText is not valid JSON"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "没有找到当前语言对应的资源UIPrefabText"), 1);
    // With no UIPrefabText to replace it, the text from ScriptText stays.
    EXPECT_EQ(LocalizedUtil::T("K_SHARED"), "from script");
    EXPECT_EQ(Dict().Dict.count("K_CUT"), 0u);

    // A missing table leaves what is loaded in place.
    const auto before = Dict().Dict.size();
    Dict().Load("NoSuchTable");
    EXPECT_EQ(Dict().Dict.size(), before);
}

TEST_F(LocalizedDictTest, MembersThatAreNotTextsAreSkippedAndTheOthersLoad) {
    LogRecorder log;
    Dict().Load("MixedValues");
    EXPECT_EQ(LocalizedUtil::T("K_FIRST"), "first");
    EXPECT_EQ(LocalizedUtil::T("K_LAST"), "last");
    // The dictionary is asked directly, because T would answer a missing key with the key itself.
    for (const char* key : {"K_NUMBER", "K_NULL", "K_OBJECT"}) {
        EXPECT_EQ(Dict().Dict.count(key), 0u) << key;
        EXPECT_EQ(log.Count(LogLevel::Error, std::string("the value of ") + key + " is not a text"), 1) << key;
    }
}

TEST_F(LocalizedDictTest, LookupsFormatThenRestoreLineBreaksAndFallBackToTheKey) {
    Dict().Load("ScriptText");
    const struct {
        const char* key;
        // An empty list means no formatting at all: K_LEVEL without arguments keeps its "{0}",
        // while {"5"} gives "Level 5".
        std::vector<std::string> args;
        const char* expected;
        int errors;
    } cases[] = {
        {"K_PLAIN", {}, "plain script", 0},
        {"K_LINES", {}, "one\r\ntwo", 0},
        {"K_LEVEL", {}, "Level {0}", 0},
        {"K_LEVEL", {"5"}, "Level 5", 0},
        {"K_PAIR", {"10", "20"}, "20 coins and 10 diamonds", 0},
        {"K_LINES_ARG", {"3"}, "Day 3\r\ncome back", 0},
        // An argument is put in before line breaks are restored.
        {"K_LEVEL", {"$$$"}, "Level \r\n", 0},
        {"K_EMPTY", {}, "K_EMPTY", 1},
        {"K_MISSING", {}, "K_MISSING", 1},
        {"K_MISSING", {"1"}, "K_MISSING", 1},
        {"k_plain", {}, "k_plain", 1},
    };
    for (const auto& c : cases) {
        // A new recorder for each case keeps the counts apart; K_MISSING is looked up in two cases
        // and each expects one error.
        LogRecorder log;
        EXPECT_EQ(Dict().Localized(c.key, c.args), c.expected) << c.key;
        EXPECT_EQ(log.Count(LogLevel::Error, std::string("没有找到相应的本地化字符串:") + c.key), c.errors) << c.key;
    }

    // Every miss is logged again.
    LogRecorder log;
    // The returned text is dropped on purpose, as only the log entries of the two calls are
    // counted below.
    LocalizedUtil::T("K_MISSING");
    LocalizedUtil::ToLocalized("K_MISSING");
    EXPECT_EQ(log.Count(LogLevel::Error, "没有找到相应的本地化字符串:K_MISSING"), 2);

    EXPECT_EQ(LocalizedUtil::T("K_LEVEL", 12), "Level 12");
    // Arguments are numbered by position, not by where they appear: 30 is {0} and lands at the
    // diamonds, 5 is {1} and lands at the coins, which the text puts first.
    EXPECT_EQ(LocalizedUtil::ToLocalized("K_PAIR", 30, 5), "5 coins and 30 diamonds");
}

TEST_F(LocalizedDictTest, UnLoadEmptiesAndLoadingAgainRefills) {
    Dict().Load("ScriptText");
    Dict().UnLoad();
    EXPECT_TRUE(Dict().Dict.empty());
    EXPECT_EQ(LocalizedUtil::T("K_PLAIN"), "K_PLAIN");
    // The same table name must load a second time, so UnLoad may not leave it marked as loaded.
    Dict().Load("ScriptText");
    EXPECT_EQ(LocalizedUtil::T("K_PLAIN"), "plain script");
}

TEST(LocalizedUtilTest, FormatFillsIndexedPlaceholdersAndLeavesBadOnesAsWritten) {
    const struct {
        const char* pattern;
        std::vector<std::string> args;
        const char* expected;
        // True where the pattern comes back unchanged with one error: an index past the arguments,
        // a space or nothing inside the braces, a missing closing brace, or an index too large for
        // 64 bits. A format after the colon is dropped without an error, so "{0:0.00}" with "2"
        // gives "2".
        bool logged;
    } cases[] = {
        {"{0}/{1}", {"3", "7"}, "3/7", false},
        {"{1}{0}{1}", {"a", "b"}, "bab", false},
        {"{{0}} is {0}", {"x"}, "{0} is x", false},
        {"{0:0.00}", {"2"}, "2", false},
        {"no placeholders", {"x"}, "no placeholders", false},
        {"{0}", {""}, "", false},
        {"{2}", {"a"}, "{2}", true},
        {"{ 0}", {"a"}, "{ 0}", true},
        {"open {0", {"a"}, "open {0", true},
        {"{}", {"a"}, "{}", true},
        {"lone } brace", {"a"}, "lone } brace", false},
        {"{99999999999999999999}", {"a"}, "{99999999999999999999}", true},
    };
    for (const auto& c : cases) {
        LogRecorder log;
        EXPECT_EQ(LocalizedUtil::Format(c.pattern, c.args), c.expected) << c.pattern;
        EXPECT_EQ(log.Errors(), c.logged ? 1 : 0) << c.pattern;
    }
}

TEST(LocalizedUtilTest, ValuesAreWrittenInvariantlyWithTheCulturesDecimalSeparator) {
    // These tests have no fixture class, so this one holds its own guard while it changes the
    // language.
    LoaderGuard guard(l10ntest::FixtureAssets());
    Localization::SetLanguage(LanguageEnum::zh);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through double would
    // change the last digit.
    EXPECT_EQ(LocalizedUtil::Format("{0}|{1}|{2}|{3}|{4}|{5}", 5, -3, 0.5f, 1.25, true, std::int64_t{9007199254740993}),
              "5|-3|0.5|1.25|True|9007199254740993");
    // The float must not be widened to double first, or digits of its rounding error would show
    // after 0.1.
    EXPECT_EQ(LocalizedUtil::FormatArg(0.1f), "0.1");
    EXPECT_EQ(LocalizedUtil::FormatArg(2.0f), "2");
    EXPECT_EQ(LocalizedUtil::FormatArg(-1.5), "-1.5");
    Localization::SetLanguage(LanguageEnum::de);
    EXPECT_EQ(LocalizedUtil::FormatArg(0.5f), "0,5");
    // German changes the decimal separator only; no grouping turns this into "1.500".
    EXPECT_EQ(LocalizedUtil::FormatArg(1500), "1500");
}

TEST(LocalizedUtilTest, LineBreaksAndPlaceholdersConvertBothWays) {
    // "\r\n" is one break and gives one "$$$", but "\n\r" is two breaks and gives six signs.
    EXPECT_EQ(LocalizedUtil::ReplaceNewLine("a\r\nb\rc\nd\n\re"), "a$$$b$$$c$$$d$$$$$$e");
    // Marks are taken from the left, three signs at a time, so of four signs the last one stays as
    // text.
    EXPECT_EQ(LocalizedUtil::RecoverNewLine("a$$$b$$$$c"), "a\r\nb\r\n$c");
    // Only "\r\n" survives the round trip unchanged; a lone "\r" or "\n" would come back as
    // "\r\n".
    EXPECT_EQ(LocalizedUtil::RecoverNewLine(LocalizedUtil::ReplaceNewLine("x\r\ny")), "x\r\ny");
    EXPECT_EQ(LocalizedUtil::RecoverNewLine(""), "");
}

TEST(LocalizedUtilTest, ScriptChecksCoverTheIdeographRangeAndLatinLettersOnly) {
    const struct {
        const char* text;
        bool chinese;
        // One matching character is enough, so "Z9" passes on its Z, while digits, "é" and
        // full-width letters do not count.
        bool chineseOrEnglish;
    } cases[] = {
        {"", false, false},       {"123 !?", false, false}, {"abc", false, true},       {"Z9", false, true},
        {"\u4e00", true, true},                                                         // first of the range
        {"\u9fa5", true, true},                                                         // last of the range
        {"\u9fa6", false, false},                                                       // just past it
        {"\u3400", false, false},                                                       // extension A is outside
        {"\u3007", false, false},                                                       // ideographic zero
        {"\uff41", false, false},                                                       // full-width a
        {"é", false, false},      {"x中", true, true},      {"\xe4\xb8", false, false}, // a cut-off sequence is no character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocalizedUtil::ContainChinese(c.text), c.chinese) << c.text;
        EXPECT_EQ(LocalizedUtil::ContainChineseOrEnglish(c.text), c.chineseOrEnglish) << c.text;
    }
}
