// A build that lacks what the game loads at start, or ships it broken, stops with one clear line and
// exit status 1: never a blank window.
#include "AppTestSupport.h"

#include "foundation/security/PlayerPrefsAES.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <sstream>
#include <vector>

using namespace apptest;

namespace {

namespace fs = std::filesystem;

// The asset files of the start, as resource paths with their extension.
const char* const START_FILES[] = {"Scenes/Menu.json", "AESKey.json", "DESKey.json", "Data.json"};

// Puts the shipped asset roots back even when an assertion leaves the test early.
struct AssetRootsGuard {
    ~AssetRootsGuard() {
        Paths::ResetAssetRoots();
        Resources::UnloadAll();
    }
};

// Runs the program to its end with what it writes to stderr going to `output`; its exit status.
int RunProgram(std::vector<std::string> args, const fs::path& output) {
    args.insert(args.begin(), GAME_PROGRAM);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 2, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

using BuildAssets = AppFixture;

TEST_F(BuildAssets, AMissingOrUnreadableOneStopsTheStartWithOneLine) {
    struct Case {
        const char* file;
        std::optional<std::string> bytes; // nothing: the file is missing
        const char* name;                 // as the line names it
    };
    const Case cases[] = {
        {"Scenes/Menu.json", std::nullopt, "Scenes/Menu"},
        {"Scenes/Menu.json", "{}", "Scenes/Menu"},
        {"AESKey.json", std::nullopt, "AESKey"},
        {"AESKey.json", R"({"key": "too short", "iv": "JxE5qhrApG+rSwOr"})", "AESKey"},
        {"DESKey.json", std::nullopt, "DESKey"},
        {"DESKey.json", "not json", "DESKey"},
        {"Data.json", std::nullopt, "Data"},
        {"Data.json", "[1, 2]", "Data"},
    };
    // A stored language: the start would need the preferences key at once.
    Paths::SetPersistentDataPath(data.Path());
    PlayerPrefs::Reload();
    VornPlugin::Security::PlayerPrefsAES::SetString("lang", "zh");
    ASSERT_TRUE(PlayerPrefs::Save());

    ScratchDir assets;
    std::vector<std::pair<fs::path, std::string>> shipped;
    for (const char* file : START_FILES) {
        fs::path stem = fs::path(file).replace_extension();
        auto from = Resources::ResolveFile(stem.string(), {".json"});
        ASSERT_TRUE(from) << file;
        shipped.emplace_back(assets / "Resources" / file, testsupport::ReadFile(*from));
    }
    AssetRootsGuard guard;
    Paths::SetAssetRoots({assets.Path()});
    for (const auto& [path, bytes] : shipped) testsupport::WriteFile(path, bytes);
    ASSERT_EQ(GameStart::FirstUnusableAsset("Menu"), "") << "the copied set is whole";

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.bytes ? " holding " + *c.bytes : " missing"));
        for (const auto& [path, bytes] : shipped) testsupport::WriteFile(path, bytes);
        const fs::path broken = assets / "Resources" / c.file;
        if (c.bytes)
            testsupport::WriteFile(broken, *c.bytes);
        else
            fs::remove(broken);
        Resources::UnloadAll();
        testsupport::LogCapture log;
        EXPECT_FALSE(Boot());
        const std::string line = std::string("Build asset missing or unreadable: ") + c.name;
        if (std::string(c.name) == Client::DATA_RESOURCE) {
            // The tables are checked as the client loads them, once the start scene is open (here
            // without the rest of the shipped assets): the same line, and the program ends.
            EXPECT_EQ(log.Count(LogLevel::Error, line), 1);
            EXPECT_TRUE(Application::IsQuitting());
        } else {
            EXPECT_EQ(log.lines, std::vector<std::string>{line});
            EXPECT_EQ(log.Errors(), 1);
        }
    }
}

// The program itself: that one line on stderr and exit status 1, before any window opens.
TEST_F(BuildAssets, TheProgramExitsWithStatusOne) {
    const fs::path output = data / "stderr.txt";
    const int status = RunProgram(
        {"--headless", "--frames", "3", "--data-dir", (data / "player").string(), "--scene", "NoSuchScene"}, output);
    EXPECT_EQ(status, 1);
    std::istringstream lines(testsupport::ReadFile(output));
    std::vector<std::string> logged;
    for (std::string line; std::getline(lines, line);) logged.push_back(line);
    ASSERT_EQ(logged.size(), 1u) << testsupport::ReadFile(output);
    EXPECT_NE(logged[0].find("Build asset missing or unreadable: Scenes/NoSuchScene"), std::string::npos);
}

// A game run ends with status 0 only after the main menu was shown: a damaged downloaded "Data" gives
// way to the built-in tables, and a run that ends before the menu says so and fails.
TEST_F(BuildAssets, TheProgramSucceedsOnlyWhenTheMainMenuWasShown) {
    struct Case {
        const char* what;
        const char* frames;
        int status;
        const char* line; // on stderr
    };
    const Case cases[] = {
        {"a damaged download", "600", 0, "the built-in tables are used"},
        {"too few frames", "1", 1, "Start-up ended without reaching the main menu"},
    };
    const fs::path player = data / "player";
    testsupport::WriteFile(player / "Update/Data", std::string("PK\x03\x04", 4));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path output = data / "stderr.txt";
        EXPECT_EQ(
            RunProgram({"--headless", "--quit-on-menu", "--frames", c.frames, "--data-dir", player.string()}, output),
            c.status);
        EXPECT_NE(testsupport::ReadFile(output).find(c.line), std::string::npos) << testsupport::ReadFile(output);
    }
}

} // namespace
