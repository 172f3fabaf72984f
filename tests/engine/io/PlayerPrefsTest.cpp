/*
 * Checks that PlayerPrefs keeps typed values through save, reload and a restart, and that no
 * failure costs the player the stored file. The fixture points Paths at a temporary folder and
 * reloads the static store, so each test starts empty. Some tests damage prefs.json or fail single
 * file operations and then compare the bytes on disk. The restart tests run this same program
 * again as a child process, which a static initialiser recognises by an environment variable.
 */
#include "engine/io/PlayerPrefs.h"

#include "engine/io/Paths.h"
#include "IoTestSupport.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves it to the program to declare this variable; RunChild copies the environment from
// it.
extern char** environ;

using engine::File;
using engine::LogLevel;
using engine::Paths;
using engine::PlayerPrefs;
using namespace iotest;

namespace {

// Does two jobs: its presence marks the process as a child, and its value is the folder to use.
constexpr const char* CHILD_ENV = "TT_IO_PREFS_CHILD_DIR";
constexpr const char* CHILD_MODE_ENV = "TT_IO_PREFS_CHILD_MODE";

// Values with everything the file format has to carry: quotes, escapes, non-ASCII, extremes.
struct StoredValues {
    // Write and Check belong together and may run in different processes, so a value changed in
    // one must be changed in the other.
    static void Write() {
        PlayerPrefs::SetString("VORN_SESSION_LOG", "line \"one\"\n\tline two \\ é 中 😀");
        PlayerPrefs::SetString("empty", "");
        // Both strings hold characters that need escaping. The length 10 covers "nul", the zero
        // byte and "inside"; without it the value would end at the zero.
        PlayerPrefs::SetString(std::string("key with \x01 control"), std::string("nul\0inside", 10));
        PlayerPrefs::SetInt("min", INT32_MIN);
        PlayerPrefs::SetInt("max", INT32_MAX);
        PlayerPrefs::SetFloat("MusicVolume", 0.1f);
        // Rounds to the smallest positive float, about 1.4e-45, which is lost if the text form has
        // too few digits or flushes such values to zero.
        PlayerPrefs::SetFloat("tiny", 1e-45f);
        PlayerPrefs::SetFloat("huge", -FLT_MAX);
        PlayerPrefs::SetFloat("inf", INFINITY);
        PlayerPrefs::SetFloat("nan", NAN);
        PlayerPrefs::SetFloat("negativeZero", -0.0f);
    }
    static void Check() {
        EXPECT_EQ(PlayerPrefs::GetString("VORN_SESSION_LOG"), "line \"one\"\n\tline two \\ é 中 😀");
        EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
        // A stored empty string counts as a value, so the fallback must not be used.
        EXPECT_EQ(PlayerPrefs::GetString("empty", "fallback"), "");
        EXPECT_EQ(PlayerPrefs::GetString(std::string("key with \x01 control")), std::string("nul\0inside", 10));
        EXPECT_EQ(PlayerPrefs::GetInt("min"), INT32_MIN);
        EXPECT_EQ(PlayerPrefs::GetInt("max"), INT32_MAX);
        EXPECT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.1f) << "floats come back bit for bit";
        EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1e-45f);
        EXPECT_EQ(PlayerPrefs::GetFloat("huge"), -FLT_MAX);
        EXPECT_EQ(PlayerPrefs::GetFloat("inf"), INFINITY);
        // NaN compares unequal to itself, so equality can't be used here.
        EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
        // -0.0 equals 0.0, so only the sign bit shows the difference. The fallback is positive, so
        // a lost key fails as well.
        EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("negativeZero", 1.0f)));
    }
};

// When the test program is started as the child of a restart test, it does what the mode says
// and exits before any test runs.
const bool g_ranAsChild = [] {
    const char* dir = std::getenv(CHILD_ENV);
    if (dir == nullptr) return false;
    const char* mode = std::getenv(CHILD_MODE_ENV);
    if (mode != nullptr && std::string(mode) == "save-unused") {
        // A program that never used its preferences, saving on quit (XDG_DATA_HOME points at dir).
        std::exit(PlayerPrefs::Save() && !PlayerPrefs::IsDirty() ? 0 : 3);
    }
    // The folder has to be set before Reload, which reads from the folder in force at that moment.
    Paths::SetPersistentDataPath(dir);
    PlayerPrefs::Reload();
    StoredValues::Write();
    // Set and deleted before the save, so the parent can check that a deleted key does not reach
    // the file.
    PlayerPrefs::SetInt("unsaved", 1);
    PlayerPrefs::DeleteKey("unsaved");
    std::exit(PlayerPrefs::Save() ? 0 : 3);
}();

// Runs this test program again as a child in the given mode; answers its exit status (-1: no exit).
int RunChild(const std::string& mode, const fs::path& dir) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        // The three variables are dropped from the copy and added again below, so the child sees
        // exactly one value for each.
        if (text.rfind(std::string(CHILD_ENV) + "=", 0) == 0 || text.rfind(std::string(CHILD_MODE_ENV) + "=", 0) == 0 ||
            text.rfind("XDG_DATA_HOME=", 0) == 0) {
            continue;
        }
        env.push_back(std::move(text));
    }
    env.push_back(std::string(CHILD_ENV) + "=" + dir.string());
    env.push_back(std::string(CHILD_MODE_ENV) + "=" + mode);
    env.push_back("XDG_DATA_HOME=" + dir.string());
    std::vector<char*> envp;
    // The pointers are taken only once env is complete, because adding to the vector could move
    // its strings. env must stay alive until the spawn.
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    // On Linux this path leads to the running program itself, so the child is the same test binary
    // whatever its name or location. It is a writable array because argv takes char*.
    char program[] = "/proc/self/exe";
    char* argv[] = {program, nullptr};

    pid_t child = 0;
    if (::posix_spawn(&child, program, nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    // A child killed by a signal has no exit status and gives -1, which differs from the child's
    // own failure status 3.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::SetPersistentDataPath(dir_.Path());
        PlayerPrefs::Reload();
    }
    void TearDown() override {
        // Disarmed first, so that a failure still pending can't hit the Reload. The Reload comes
        // before the path is reset, while the store still belongs to the temporary folder.
        File::FailNthOperation(0);
        PlayerPrefs::Reload(); // drop whatever this test left unsaved
        Paths::SetPersistentDataPath({});
    }
    fs::path PrefsFile() const { return dir_ / "prefs.json"; }

    TempDir dir_;
};

} // namespace

TEST_F(PlayerPrefsTest, ValuesKeepTheirTypeAndFallbacksAnswerOtherwise) {
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("k", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 2.5f), 2.5f);

    PlayerPrefs::SetInt("k", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("k", 7), 5);
    // Nothing is converted between types: the key holds the int 5, yet reading it as a string or
    // float gives the fallback.
    EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 2.5f), 2.5f);

    PlayerPrefs::SetString("k", "5"); // a setter of another type takes the key over
    EXPECT_EQ(PlayerPrefs::GetInt("k", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "5");

    PlayerPrefs::SetInt("Lang", 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("lang")) << "keys are case-sensitive";
    PlayerPrefs::DeleteKey("k");
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("Lang"));
}

TEST_F(PlayerPrefsTest, SavedValuesComeBackAfterReloadAndUnsavedOnesDoNot) {
    StoredValues::Write();
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("unsaved", 1);
    PlayerPrefs::Reload();
    StoredValues::Check();
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
    EXPECT_FALSE(PlayerPrefs::IsDirty());

    // The deletion has to be saved as well; otherwise Reload would bring the old values back.
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("min"));
}

TEST_F(PlayerPrefsTest, SaveWritesOnlyWhenSomethingChanged) {
    PlayerPrefs::SetFloat("SoundVolume", 0.5f);
    // NaN never equals itself, so a plain comparison would take the repeated set below for a
    // change and write the file again.
    PlayerPrefs::SetFloat("nan", NAN);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::uint64_t before = File::OperationCount();
    PlayerPrefs::SetFloat("SoundVolume", 0.5f); // the same value again
    PlayerPrefs::SetFloat("nan", NAN);
    // Deleting a key that isn't there changes nothing and must not mark the store dirty.
    PlayerPrefs::DeleteKey("never-set");
    EXPECT_FALSE(PlayerPrefs::IsDirty());
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(File::OperationCount(), before) << "an unchanged store touches no file";

    PlayerPrefs::SetFloat("SoundVolume", 0.25f);
    EXPECT_TRUE(PlayerPrefs::IsDirty());
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_GT(File::OperationCount(), before);
}

TEST_F(PlayerPrefsTest, FailedSaveAtAnyStepKeepsMemoryAndFileAndRetries) {
    PlayerPrefs::SetInt("level", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string savedBytes = ReadRaw(PrefsFile());
    // Changes only memory. The file still holds level 1, and each round below tries to save this
    // same change.
    PlayerPrefs::SetInt("level", 2);

    // Fails operation 1, then 2 and so on, until a save finishes with the failure still pending. A
    // failed save leaves the store dirty, so the next round needs no new change.
    for (int n = 1;; ++n) {
        ASSERT_LE(n, 100);
        LogCapture log;
        File::FailNthOperation(n);
        bool saved = PlayerPrefs::Save();
        bool fired = !File::FailurePending();
        File::FailNthOperation(0);
        if (!fired) {
            EXPECT_TRUE(saved);
            break;
        }
        SCOPED_TRACE("failing operation " + std::to_string(n));
        if (saved) {
            // Only a failed folder sync after the rename: the new file is in place and whole.
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
            EXPECT_EQ(log.Count(LogLevel::Warning), 1);
            EXPECT_FALSE(PlayerPrefs::IsDirty());
            // Reads the value back from disk, to show that the save reported as successful really
            // reached the file.
            PlayerPrefs::Reload();
            EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
            // Puts level 1 back into the file and leaves level 2 unsaved, so the next round starts
            // like the others.
            PlayerPrefs::SetInt("level", 1);
            ASSERT_TRUE(PlayerPrefs::Save());
            PlayerPrefs::SetInt("level", 2);
            continue;
        }
        EXPECT_GE(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(PlayerPrefs::IsDirty()) << "a later Save must try again";
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
        EXPECT_EQ(ReadRaw(PrefsFile()), savedBytes);
    }
    EXPECT_FALSE(PlayerPrefs::IsDirty());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
}

TEST_F(PlayerPrefsTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    const char* corrupt[] = {
        "",
        "not json",
        "{",
        "[]",
        "{\"a\": 1}",
        "{\"a\": {\"int\": 1.5}}",
        "{\"a\": {\"int\": 2147483648}}",
        "{\"a\": {\"bool\": true}}",
        "{\"a\": {\"string\": \"\\ud800\"}}",
        "{\"a\": {\"string\": \"unterminated}}",
        "{\"a\": {\"float\": \"one\"}}",
        "{} {}",
        "\x89PNG\r\n\x1a\n",
    };
    for (const char* bytes : corrupt) {
        SCOPED_TRACE(bytes);
        WriteRaw(PrefsFile(), bytes);
        std::error_code ec;
        // The copy kept in the last round is removed, or this one would get a numbered name. The
        // error_code form does not throw when there is none, as in the first round.
        fs::remove(dir_ / "prefs.json.corrupt", ec);
        LogCapture log;
        PlayerPrefs::Reload();
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("prefs.json.corrupt"));
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        EXPECT_FALSE(fs::exists(PrefsFile()));
        EXPECT_EQ(ReadRaw(dir_ / "prefs.json.corrupt"), bytes) << "the player's file is kept byte for byte";

        PlayerPrefs::SetInt("fresh", 1);
        EXPECT_TRUE(PlayerPrefs::Save());
        // Saving writes a new prefs.json and leaves the kept file as it was.
        EXPECT_EQ(ReadRaw(dir_ / "prefs.json.corrupt"), bytes);
    }
}

// A save killed in the middle leaves its temporary file; the next load removes it, and only it.
TEST_F(PlayerPrefsTest, LoadRemovesTemporaryFilesLeftByAKilledSave) {
    // True marks the files that must go: ".prefs.json.tmp" and then exactly six letters or digits,
    // as in Ab12Cd. Five or seven characters, a dash, a missing first dot or the name of another
    // file all mean it stays.
    const std::pair<std::string, bool> files[] = {
        {".prefs.json.tmpAb12Cd", true},   {".prefs.json.tmp9zZ0aQ", true},      {".prefs.json.tmpAb12C", false},
        {".prefs.json.tmpAb12Cd7", false}, {".prefs.json.tmpAb-2Cd", false},     {"prefs.json.tmpAb12Cd", false},
        {".SaveData.tmpAb12Cd", false},    {".prefs.json.bak.tmpAb12Cd", false},
    };
    for (const auto& [name, stale] : files) WriteRaw(dir_ / name, "half");
    // "Folder" also has six letters, so the name fits the pattern; it stays because it is a
    // folder.
    fs::create_directories(dir_ / ".prefs.json.tmpFolder");
    LogCapture log;
    PlayerPrefs::Reload();
    for (const auto& [name, stale] : files) {
        EXPECT_EQ(fs::exists(dir_ / name), !stale) << name;
        // The slash and comma pin the whole name. Without the slash, "prefs.json.tmpAb12Cd", which
        // stays, would be found in the line for ".prefs.json.tmpAb12Cd", which is removed.
        EXPECT_EQ(log.Count(LogLevel::Info, "/" + name + ","), stale ? 1 : 0) << name;
    }
    EXPECT_TRUE(fs::is_directory(dir_ / ".prefs.json.tmpFolder"));
    EXPECT_EQ(log.Total(), 2);
}

// A second corrupt file does not overwrite the first one kept.
TEST_F(PlayerPrefsTest, EveryCorruptFileIsKeptUnderItsOwnName) {
    const std::pair<std::string, std::string> rounds[] = {{"{first", "prefs.json.corrupt"},
                                                          {"second", "prefs.json.corrupt.1"}};
    for (const auto& [bytes, keptAs] : rounds) {
        WriteRaw(PrefsFile(), bytes);
        LogCapture log;
        PlayerPrefs::Reload();
        EXPECT_EQ(log.Count(LogLevel::Warning, "moved aside as " + keptAs), 1) << keptAs;
    }
    // Checked only after both rounds, so a second file that replaced the first would be noticed.
    for (const auto& [bytes, keptAs] : rounds) EXPECT_EQ(ReadRaw(dir_ / keptAs), bytes) << keptAs;
}

TEST_F(PlayerPrefsTest, HandWrittenFileWithEscapesIsRead) {
    WriteRaw(PrefsFile(), " { \"a\" : { \"string\" : \"\\u00e9\\ud83d\\ude00\\/\\b\" } ,\n"
                          "\"b\":{\"int\":-3},\"c\":{\"float\":1e3}, \"b\": {\"int\": 4} }\n");
    LogCapture log;
    PlayerPrefs::Reload();
    EXPECT_EQ(log.Total(), 0);
    EXPECT_EQ(PlayerPrefs::GetString("a"), "é😀/\b");
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 4) << "a repeated key: the last one counts";
    EXPECT_EQ(PlayerPrefs::GetFloat("c"), 1000.0f);
}

// A file that cannot be read, or a corrupt one that cannot be moved aside, is never written over:
// under a failure of any single step, the player's bytes are still on disk afterwards.
TEST_F(PlayerPrefsTest, UnreadableFileIsNeverWrittenOver) {
    const std::string bytes = "{broken";
    // The failure is armed for Reload only, so it falls on reading the file or on moving it aside.
    // The loop ends once Reload finishes without reaching it.
    for (int n = 1;; ++n) {
        ASSERT_LE(n, 100);
        SCOPED_TRACE("failing operation " + std::to_string(n));
        WriteRaw(PrefsFile(), bytes);
        std::error_code ec;
        fs::remove(dir_ / "prefs.json.corrupt", ec);
        File::FailNthOperation(n);
        PlayerPrefs::Reload();
        bool fired = !File::FailurePending();
        // Disarmed before the save, so a refusal there comes from the failed load and not from the
        // armed failure.
        File::FailNthOperation(0);
        PlayerPrefs::SetString("new", "value");
        bool saved = PlayerPrefs::Save();
        bool kept = ReadRaw(dir_ / "prefs.json.corrupt") == bytes;
        // If the bytes did not reach the kept file, prefs.json holds the only copy, so Save has to
        // refuse.
        if (!kept) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(ReadRaw(PrefsFile()), bytes);
        }
        if (!fired) {
            EXPECT_TRUE(kept);
            EXPECT_TRUE(saved);
            break;
        }
    }

    // A folder in the file's place: not readable as a file and not moved.
    fs::remove(PrefsFile());
    // The inner folder makes the obstacle non-empty, and finding it afterwards shows that nothing
    // was moved or replaced.
    fs::create_directories(PrefsFile() / "inside");
    LogCapture log;
    PlayerPrefs::Reload();
    EXPECT_GE(log.Count(LogLevel::Error), 1);
    PlayerPrefs::SetInt("x", 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::is_directory(PrefsFile() / "inside"));
}

// The values written by another run of the program are there in this one.
TEST_F(PlayerPrefsTest, ValuesSurviveARestartOfTheProgram) {
    // Makes sure this process took the normal path and is not itself a child.
    ASSERT_FALSE(g_ranAsChild);
    // The child writes the values and this process never does, so after the Reload they can only
    // come from the file.
    ASSERT_EQ(RunChild("write", dir_.Path()), 0);
    PlayerPrefs::Reload();
    StoredValues::Check();
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
}

// The save on quit of a program that never touched its preferences creates no folder or file.
TEST_F(PlayerPrefsTest, SaveOfAnUnusedStoreTouchesNothing) {
    // A folder of its own, which the child gets as XDG_DATA_HOME, so anything it creates by
    // default would show up here.
    TempDir xdg;
    ASSERT_EQ(RunChild("save-unused", xdg.Path()), 0);
    EXPECT_TRUE(fs::is_empty(xdg.Path()));
}
