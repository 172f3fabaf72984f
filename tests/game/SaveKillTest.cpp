// Kills a process at random moments while it saves in a loop, and checks after every kill that the
// save on disk is a whole document: the one being replaced or the one replacing it.
#include "services/ClientTestSupport.h"

#include "game/SaveData.h"

#include "foundation/io/CacheFile.h"
#include "foundation/json/Json.h"

#include "engine/core/Log.h"
#include "engine/io/Paths.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <csignal>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace VornPlugin::Data::Json;

namespace {

constexpr const char* CHILD_ENV = "TT_SAVE_KILL_CHILD_DIR";
constexpr const char* READY_FD_ENV = "TT_SAVE_KILL_READY_FD";

// The document of save number n: its parts depend on n, so a mix of two saves never checks out.
std::string DocumentText(int n) {
    auto doc = std::make_shared<JObject>();
    doc->Add("n", n);
    doc->Add("pad", std::string(static_cast<size_t>(200 + (n % 37) * 61), static_cast<char>('a' + n % 26)));
    doc->Add("check", n * 7 + 3);
    return doc->ToString();
}

// The save number held by a whole document, or -1 when the text is not one.
int SaveNumberOf(const std::string& text) {
    auto doc = JObject::OptParse(text, nullptr);
    if (!doc || !doc->ContainsKey("n")) return -1;
    const int n = doc->Item("n")->OptInt(-1);
    if (n < 0 || text != DocumentText(n)) return -1;
    return n;
}

// The child: goes on from the save it finds and saves forever; says when its first save is done.
[[noreturn]] void RunChild(const char* dir) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Exception);
    engine::Paths::SetPersistentDataPath(dir);
    VornPlugin::CacheFile::ResetRootDir();
    auto start = SaveData::Load();
    int n = start->Item("n")->OptInt(0);
    const char* fdText = std::getenv(READY_FD_ENV);
    const int readyFd = fdText ? std::atoi(fdText) : -1;
    std::string error;
    for (bool first = true;; first = false) {
        SaveData::Write(DocumentText(++n), error);
        if (first && readyFd >= 0) {
            const char byte = 'r';
            (void)!::write(readyFd, &byte, 1);
            ::close(readyFd);
        }
    }
}

// One folder with its own chain of children.
struct Lane {
    std::unique_ptr<testsupport::TempDir> dir;
    int lastSeen = 1;
    int advanced = 0;
    pid_t child = -1;
    int readyFd = -1;
};

pid_t SpawnChild(const std::filesystem::path& dir, int& readyFd) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        // A child must never outlive a parent that stopped on a failed check.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(ready[0]);
        ::setenv(CHILD_ENV, dir.c_str(), 1);
        ::setenv(READY_FD_ENV, std::to_string(ready[1]).c_str(), 1);
        ::execl("/proc/self/exe", "game_tests", "--gtest_filter=SaveKill.ASaveKilledAtAnyMomentLeavesAWholeDocument",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    readyFd = ready[0];
    return child;
}

TEST(SaveKill, ASaveKilledAtAnyMomentLeavesAWholeDocument) {
    if (const char* dir = std::getenv(CHILD_ENV)) RunChild(dir);

    // Several folders at once keep the whole run short; each is checked on its own.
    constexpr int LANES = 4;
    constexpr int KILLS = 200;
    std::vector<Lane> lanes(LANES);
    for (auto& lane : lanes) {
        lane.dir = std::make_unique<testsupport::TempDir>("savekill");
        testsupport::WriteFile(*lane.dir / "SaveData", DocumentText(1));
    }
    std::mt19937 random(20261231u);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    int kills = 0;
    for (int round = 0; kills < KILLS; ++round) {
        for (auto& lane : lanes) {
            lane.child = SpawnChild(lane.dir->Path(), lane.readyFd);
            ASSERT_GT(lane.child, 0);
        }
        // Every child is killed and reaped before anything is checked, so a failed check leaves
        // nothing running.
        std::vector<bool> gotReady(LANES);
        std::vector<int> status(LANES);
        for (int i = 0; i < LANES; ++i) {
            char byte = 0;
            gotReady[i] = ::read(lanes[i].readyFd, &byte, 1) == 1;
            ::close(lanes[i].readyFd);
            if (gotReady[i]) ::usleep(static_cast<useconds_t>(delayUs(random)));
            ::kill(lanes[i].child, SIGKILL);
        }
        for (int i = 0; i < LANES; ++i) ::waitpid(lanes[i].child, &status[i], 0);
        for (int i = 0; i < LANES; ++i) {
            Lane& lane = lanes[i];
            ++kills;
            ASSERT_TRUE(gotReady[i]) << "the child died before saving (status " << status[i] << ")";
            ASSERT_TRUE(WIFSIGNALED(status[i]) && WTERMSIG(status[i]) == SIGKILL) << "status " << status[i];

            const auto save = *lane.dir / "SaveData";
            const auto backup = *lane.dir / "SaveData.bak";
            const std::string current = testsupport::ReadFile(save);
            int n = SaveNumberOf(current);
            if (n < 0 && !std::filesystem::exists(save)) n = SaveNumberOf(testsupport::ReadFile(backup));
            ASSERT_GE(n, 0) << "round " << round << ": no whole save on disk: " << current.substr(0, 80);
            // Old or new: never behind what the last kill in this folder found.
            ASSERT_GE(n, lane.lastSeen) << "round " << round;
            if (n > lane.lastSeen) ++lane.advanced;
            if (std::filesystem::exists(backup)) {
                const int b = SaveNumberOf(testsupport::ReadFile(backup));
                ASSERT_GE(b, 0) << "round " << round << ": the backup is not whole";
                ASSERT_LE(b, n) << "round " << round;
            }
            ASSERT_FALSE(std::filesystem::exists(*lane.dir / "SaveData.corrupt")) << "round " << round;
            // Each start removes what the kill before it left: at most the one write in flight remains.
            int temporaries = 0;
            for (const auto& entry : std::filesystem::directory_iterator(lane.dir->Path())) {
                temporaries += entry.path().filename().string().rfind(".SaveData", 0) == 0;
            }
            ASSERT_LE(temporaries, 1) << "round " << round;
            lane.lastSeen = n;
        }
    }
    int advanced = 0;
    for (const auto& lane : lanes) advanced += lane.advanced;
    std::cout << "[          ] " << kills << " kills, " << advanced << " of them after a newer save\n";
    EXPECT_GE(advanced, kills / 2) << "the children hardly saved anything";
}

} // namespace
