// Encrypted preferences over the engine's store: hashed names, enciphered values, typed texts in the
// game's number format, and a hand-edited store that must not break a read.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "foundation/security/AESUtil.h"
#include "foundation/security/MD5Util.h"
#include "foundation/security/PlayerPrefsAES.h"

using namespace VornPlugin::Security;
using engine::PlayerPrefs;

namespace {

// Runs the encrypted preferences on top of the plain PlayerPrefs store, kept in a folder of the
// test's own. A value travels as text: a typed setter formats it, the text is enciphered, and it
// is stored under the MD5 of its name; a getter goes the other way and gives the caller's fallback
// when there is nothing usable. Tests see the middle of that path by writing through one layer and
// reading through another, such as SetFloat followed by GetString. The store and its path are
// shared by the whole process, so set-up and tear-down both empty the store.
class PlayerPrefsAESTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("prefsaes_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        // The path comes first, so that the reload looks in this test's folder and drops what an
        // earlier test left in memory.
        engine::Paths::SetPersistentDataPath(folder_);
        PlayerPrefs::Reload();
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        // Leave the store clean, so no later test saves these values anywhere.
        PlayerPrefs::DeleteAll();
        // Saved while the path still points at the test folder, so the emptied store is not
        // written over one elsewhere.
        PlayerPrefs::Save();
        engine::Paths::SetPersistentDataPath({});
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
};

// Collects warning lines while alive.
class WarningLog {
public:
    // The listener keeps this object's address, so a WarningLog must stay where it was built and
    // not be copied.
    WarningLog()
        : token_(engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
              if (level == engine::LogLevel::Warning) lines.push_back(line);
          })) {}
    // Runs before the members are destroyed, so no line can arrive for a vector that is already
    // gone.
    ~WarningLog() { engine::Log::RemoveListener(token_); }
    // Declared ahead of token_ and so built first: the list exists before the listener that fills
    // it is registered.
    std::vector<std::string> lines;

private:
    std::uint64_t token_;
};

} // namespace

TEST_F(PlayerPrefsAESTest, StoresHashedNameAndEncipheredValue) {
    PlayerPrefsAES::SetString("UDID", "device-42");
    const std::string stored = MD5Util::GetMD5("UDID");
    EXPECT_EQ(PlayerPrefsAES::StoredName("UDID"), stored);
    // The clear name must not be a key of the underlying store, or the hashing would hide nothing.
    EXPECT_FALSE(PlayerPrefs::HasKey("UDID"));
    ASSERT_TRUE(PlayerPrefs::HasKey(stored));
    // The default key and vector are fixed, so enciphering the same text again gives the same
    // stored value to compare with.
    EXPECT_EQ(PlayerPrefs::GetString(stored), AESUtil::DefaultEncrypt("device-42"));
    EXPECT_EQ(PlayerPrefsAES::GetString("UDID", "none"), "device-42");

    // Survives a save and a fresh load of the store.
    ASSERT_TRUE(PlayerPrefs::Save());
    std::ifstream file(PlayerPrefs::FilePath(), std::ios::binary);
    const std::string onDisk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Finding the hashed name first shows that this is the right file with content in it; the two
    // searches that must fail would also pass on an empty one.
    EXPECT_NE(onDisk.find(stored), std::string::npos);
    EXPECT_EQ(onDisk.find("UDID"), std::string::npos);
    EXPECT_EQ(onDisk.find("device-42"), std::string::npos);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefsAES::GetString("UDID", "none"), "device-42");
}

TEST_F(PlayerPrefsAESTest, AbsentOrEmptyGivesFallback) {
    EXPECT_EQ(PlayerPrefsAES::GetString("lang", "zh"), "zh");
    EXPECT_EQ(PlayerPrefsAES::GetString("lang"), "");
    PlayerPrefsAES::SetString("lang", "en");
    // An empty text replaces "en" but does not delete the entry: the plain store returns "" and
    // not "absent". Through the encrypted layer, a saved empty text still looks like a missing one
    // and gives the fallback.
    PlayerPrefsAES::SetString("lang", "");
    EXPECT_EQ(PlayerPrefs::GetString(MD5Util::GetMD5("lang"), "absent"), "");
    EXPECT_EQ(PlayerPrefsAES::GetString("lang", "zh"), "zh");
    EXPECT_EQ(PlayerPrefsAES::GetInt("lang", 9), 9);

    // Names differing only in letter case are different preferences.
    PlayerPrefsAES::SetString("Name", "upper");
    PlayerPrefsAES::SetString("name", "lower");
    EXPECT_EQ(PlayerPrefsAES::GetString("Name"), "upper");
    EXPECT_EQ(PlayerPrefsAES::GetString("name"), "lower");
}

TEST_F(PlayerPrefsAESTest, TypedRoundTrips) {
    PlayerPrefsAES::SetString("s", "密码 p@ss");
    // The lowest value has a magnitude one above the highest, 2147483648 against 2147483647, so a
    // parser that reads the digits first and negates afterwards would overflow.
    PlayerPrefsAES::SetInt("i", std::numeric_limits<std::int32_t>::min());
    PlayerPrefsAES::SetLong("l", std::numeric_limits<std::int64_t>::max());
    PlayerPrefsAES::SetFloat("f", 1.0f / 3.0f);
    PlayerPrefsAES::SetDouble("d", 1.0 / 3.0);
    PlayerPrefsAES::SetBool("t", true);
    PlayerPrefsAES::SetBool("b", false);

    EXPECT_EQ(PlayerPrefsAES::GetString("s"), "密码 p@ss");
    // The fallbacks in this test differ from the stored values, so a getter that quietly fell back
    // would be caught.
    EXPECT_EQ(PlayerPrefsAES::GetInt("i", 1), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(PlayerPrefsAES::GetLong("l", 1), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(PlayerPrefsAES::GetString("f"), "0.3333333");
    // Seven digits do not bring back 1.0f / 3.0f exactly: 0.3333333 reads as the float one step
    // below it, so the expected value is the written text and not the original number.
    EXPECT_EQ(PlayerPrefsAES::GetFloat("f", 1.0f), 0.3333333f);
    EXPECT_EQ(PlayerPrefsAES::GetString("d"), "0.333333333333333");
    // Doubles are written with fifteen digits, which also falls a little short of 1.0 / 3.0.
    EXPECT_EQ(PlayerPrefsAES::GetDouble("d", 1.0), 0.333333333333333);
    EXPECT_EQ(PlayerPrefsAES::GetString("t"), "True");
    EXPECT_TRUE(PlayerPrefsAES::GetBool("t", false));
    EXPECT_EQ(PlayerPrefsAES::GetString("b"), "False");
    EXPECT_FALSE(PlayerPrefsAES::GetBool("b", true));
}

TEST_F(PlayerPrefsAESTest, NumberTextsWrittenInTheGamesFormat) {
    // Floats carry at most seven significant digits and no trailing zeros, so -2.0 becomes "-2".
    // Ten million would need eight digits before the point and turns into "1E+07", with a sign and
    // two digits in the exponent, while 123456.7 just fits.
    const std::pair<float, std::string> floats[] = {
        {1.5f, "1.5"},
        {-2.0f, "-2"},
        {1e7f, "1E+07"},
        {1.234567e-5f, "1.234567E-05"},
        {123456.7f, "123456.7"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& [value, text] : floats) {
        PlayerPrefsAES::SetFloat("f", value);
        // Read as a string, since GetFloat would parse the text again and hide how it was written.
        EXPECT_EQ(PlayerPrefsAES::GetString("f"), text);
    }
    // Nine significant digits fit a double's format; held to a float's seven, this would turn into
    // exponent form.
    PlayerPrefsAES::SetDouble("d", 12345678.9);
    EXPECT_EQ(PlayerPrefsAES::GetString("d"), "12345678.9");
    PlayerPrefsAES::SetInt("i", -42);
    EXPECT_EQ(PlayerPrefsAES::GetString("i"), "-42");
}

TEST_F(PlayerPrefsAESTest, TypedGettersParseStoredText) {
    struct IntCase {
        const char* text;
        std::int64_t expected; // 7 is the fallback
    };
    // Blanks around the number and one leading sign are accepted; a fraction, a group comma, a
    // blank after the sign or trailing letters give the fallback. 2147483648 is one past the
    // largest 32-bit value and gives 7, while -2147483648 is the smallest and is read.
    const IntCase ints[] = {
        {"12", 12},
        {"  -12\t", -12},
        {"+12", 12},
        {"12abc", 7},
        {"1.5", 7},
        {"1,000", 7},
        {"- 1", 7},
        {"", 7},
        {"+", 7},
        {"2147483648", 7},
        {"-2147483648", -2147483648LL},
    };
    for (const auto& c : ints) {
        // SetString plants any text under the name, even one that no typed setter would write.
        PlayerPrefsAES::SetString("n", c.text);
        EXPECT_EQ(PlayerPrefsAES::GetInt("n", 7), c.expected) << '"' << c.text << '"';
    }
    PlayerPrefsAES::SetString("n", "9223372036854775807");
    EXPECT_EQ(PlayerPrefsAES::GetLong("n", 7), std::numeric_limits<std::int64_t>::max());
    // One above the largest 64-bit value: it gives the fallback and neither wraps nor stops at the
    // maximum.
    PlayerPrefsAES::SetString("n", "9223372036854775808");
    EXPECT_EQ(PlayerPrefsAES::GetLong("n", 7), 7);

    struct DoubleCase {
        const char* text;
        double expected; // 7 is the fallback
    };
    // Unlike the integers, these may hold group commas before the point, so "1,234.5" is 1234.5,
    // but a leading comma is refused. Digits may be missing on one side of the point. Too small
    // and too large differ: 1e-400 becomes 0, while 1e400 gives the fallback.
    const DoubleCase doubles[] = {
        {"0.25", 0.25},  {" -1.5e3 ", -1500}, {"1,234.5", 1234.5}, {".5", 0.5},    {"5.", 5},
        {"+2E-2", 0.02}, {"1e-400", 0},       {"1e400", 7},        {",5", 7},      {"1.2.3", 7},
        {"1e", 7},       {"0x10", 7},         {"abc", 7},          {"1,5.2,5", 7},
    };
    for (const auto& c : doubles) {
        PlayerPrefsAES::SetString("x", c.text);
        EXPECT_EQ(PlayerPrefsAES::GetDouble("x", 7), c.expected) << '"' << c.text << '"';
    }
    // Letter case does not matter on reading, though the setter writes "-Infinity".
    PlayerPrefsAES::SetString("x", "-infinity");
    EXPECT_EQ(PlayerPrefsAES::GetFloat("x", 7), -std::numeric_limits<float>::infinity());
    PlayerPrefsAES::SetString("x", "NaN");
    // NaN is unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(PlayerPrefsAES::GetFloat("x", 7)));
    // 1e39 fits a double, but the largest float is about 3.4e38, so the float getter must check
    // its own range.
    PlayerPrefsAES::SetString("x", "1e39");
    EXPECT_EQ(PlayerPrefsAES::GetFloat("x", 7), 7.0f); // beyond float

    // No value means that the text is not a boolean and the caller's fallback decides. Even "1" is
    // refused.
    const std::pair<const char*, std::optional<bool>> bools[] = {
        {"TRUE", true},        {" false\n", false}, {"True", true},
        {"yes", std::nullopt}, {"1", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [text, expected] : bools) {
        PlayerPrefsAES::SetString("b", text);
        // Trying both fallbacks tells a parsed value from an echoed one: "TRUE" gives true both
        // times, "yes" gives whatever was passed in.
        for (bool fallback : {false, true}) {
            EXPECT_EQ(PlayerPrefsAES::GetBool("b", fallback), expected.value_or(fallback)) << text;
        }
    }
}

// A store edited by hand (or by another build with other keys) must not stop the game: the
// caller's default comes back and one warning says which preference was bad.
TEST_F(PlayerPrefsAESTest, UndecipherableValueGivesFallbackWithWarning) {
    const std::string stored = MD5Util::GetMD5("OrbiPass_Password");
    // Each value fails at its own step: the first has characters outside the Base64 alphabet, the
    // second decodes but is too short for an AES block, and the third has 7 characters where
    // Base64 needs a multiple of four.
    const std::string bad[] = {"not base64 ***", "QUJD", /* 3 bytes: not a whole block */ "hunter2"};
    for (const auto& value : bad) {
        // Written straight to the plain store under the hashed name, so the value skips the
        // enciphering that SetString would do.
        PlayerPrefs::SetString(stored, value);
        WarningLog log;
        EXPECT_EQ(PlayerPrefsAES::GetString("OrbiPass_Password", "fallback"), "fallback") << value;
        EXPECT_EQ(PlayerPrefsAES::GetInt("OrbiPass_Password", 5), 5);
        // Two reads, two warnings: each failed read reports for itself. The log is made anew for
        // each value, so counts do not add up across the loop.
        ASSERT_EQ(log.lines.size(), 2u) << value;
        // The warning gives the name as the caller knows it; the hash would not tell a reader
        // which preference is bad.
        EXPECT_NE(log.lines[0].find("OrbiPass_Password"), std::string::npos);
        EXPECT_EQ(log.lines[0].find(value), std::string::npos) << "the stored value must stay out of the log";
    }
}
