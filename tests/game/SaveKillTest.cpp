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
#include <csignal>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

TEST(SaveKill, ASaveKilledAtAnyMomentLeavesAWholeDocument) {
    if (const char* dir = std::getenv(CHILD_ENV)) RunChild(dir);

    testsupport::TempDir dir("savekill");
    const std::string save = (dir / "SaveData").string();
    const std::string backup = (dir / "SaveData.bak").string();
    testsupport::WriteFile(save, DocumentText(1));

    std::mt19937 random(20261231u);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    int lastSeen = 1;
    int kills = 0;
    int advanced = 0;
    for (; kills < 200; ++kills) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            ::setenv(CHILD_ENV, dir.Path().c_str(), 1);
            ::setenv(READY_FD_ENV, std::to_string(ready[1]).c_str(), 1);
            ::execl("/proc/self/exe", "game_tests", "--gtest_filter=SaveKill.ASaveKilledAtAnyMomentLeavesAWholeDocument",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        char byte = 0;
        const bool gotReady = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        if (gotReady) ::usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(gotReady) << "the child died before saving (status " << status << ")";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        const std::string current = testsupport::ReadFile(save);
        int n = SaveNumberOf(current);
        if (n < 0 && !std::filesystem::exists(save)) n = SaveNumberOf(testsupport::ReadFile(backup));
        ASSERT_GE(n, 0) << "round " << kills << ": no whole save on disk: " << current.substr(0, 80);
        // Old or new: never behind what the last round found.
        ASSERT_GE(n, lastSeen) << "round " << kills;
        if (n > lastSeen) ++advanced;
        if (std::filesystem::exists(backup)) {
            const int b = SaveNumberOf(testsupport::ReadFile(backup));
            ASSERT_GE(b, 0) << "round " << kills << ": the backup is not whole";
            ASSERT_LE(b, n) << "round " << kills;
        }
        ASSERT_FALSE(std::filesystem::exists(dir / "SaveData.corrupt")) << "round " << kills;
        lastSeen = n;
    }
    std::cout << "[          ] " << kills << " kills, " << advanced << " of them after a newer save\n";
    EXPECT_GE(advanced, kills / 2) << "the children hardly saved anything";
}

} // namespace
