// The staged patch set: a commit killed at random instants, followed by the start-up recovery,
// leaves either the whole old set or the whole new set live, never a mix.
#include "common/TestSupport.h"

#include "services/update/PatchStage.h"

#include "foundation/security/MD5Util.h"

#include "engine/io/File.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;
using VornPlugin::Update::PatchStage;

namespace {

using FileSet = std::map<std::string, std::string>;

FileSet Contents(const std::string& prefix, bool withGone) {
    FileSet set;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "f" + std::to_string(i);
        set[name] = prefix + name + (prefix == "new-" ? std::string(16 * 1024, 'n') : "");
    }
    set[".patchIndex"] = prefix + "index";
    if (withGone) set["gone"] = "old";
    return set;
}

FileSet Live(const std::filesystem::path& dir) {
    FileSet set;
    for (const auto& name : engine::File::ListFiles(dir)) set[name] = ReadFile(dir / name);
    return set;
}

// The helper, started; its output is read from `out`.
struct Helper {
    pid_t pid = -1;
    int out = -1;

    explicit Helper(const std::filesystem::path& dir) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string program = GAME_STAGE_COMMIT_HELPER;
        const std::string folder = dir.string();
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()), nullptr};
        // No leak report: most runs end in a kill, often right inside it.
        std::vector<char*> env;
        for (char** e = environ; *e; ++e) {
            if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) env.push_back(*e);
        }
        std::string asan = "ASAN_OPTIONS=detect_leaks=0";
        env.push_back(asan.data());
        env.push_back(nullptr);
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out = fds[0];
    }
    ~Helper() {
        if (out >= 0) ::close(out);
    }
    // The next byte of its output; 0 at the end.
    char Read() const {
        char c = 0;
        return ::read(out, &c, 1) == 1 ? c : 0;
    }
    int Wait() const {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }
};

TEST(PatchStageTest, CommitKilledAtRandomInstantsLeavesTheOldOrTheWholeNewSet) {
    TempDir data("stage");
    const std::filesystem::path dir = data / "Update";
    const FileSet oldSet = Contents("old-", true);
    const FileSet newSet = Contents("new-", false);
    auto reset = [&] {
        std::filesystem::remove_all(dir);
        for (const auto& [name, bytes] : oldSet) WriteFile(dir / name, bytes);
    };

    // How long staging and the commit take here, so that the kills spread over both.
    using Micros = std::chrono::microseconds;
    Micros staging{0};
    Micros commit{0};
    for (int i = 0; i < 3; ++i) {
        reset();
        Helper helper(dir);
        ASSERT_GT(helper.pid, 0);
        ASSERT_EQ(helper.Read(), 'R');
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(helper.Read(), 'C');
        const auto staged = std::chrono::steady_clock::now();
        ASSERT_EQ(helper.Read(), 'D');
        staging = std::max(staging, std::chrono::duration_cast<Micros>(staged - start));
        commit = std::max(commit, std::chrono::duration_cast<Micros>(std::chrono::steady_clock::now() - staged));
        ASSERT_EQ(helper.Wait(), 0);
        ASSERT_EQ(Live(dir), newSet);
    }

    std::mt19937 random(20261231);
    std::map<PatchStage::Recovery, int> outcomes;
    int newSeen = 0;
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        reset();
        Helper helper(dir);
        ASSERT_GT(helper.pid, 0);
        ASSERT_EQ(helper.Read(), 'R');
        // Every other kill lands in the commit itself, the rest while the files are being staged.
        const bool inCommit = i % 2 == 1;
        if (inCommit) {
            ASSERT_EQ(helper.Read(), 'C');
        }
        const Micros span = inCommit ? commit * 5 / 4 : staging;
        std::this_thread::sleep_for(Micros(std::uniform_int_distribution<long>(0, span.count())(random)));
        ::kill(helper.pid, SIGKILL);
        helper.Wait();

        const PatchStage::Recovery outcome = PatchStage::Recover(dir);
        ++outcomes[outcome];
        EXPECT_NE(outcome, PatchStage::Recovery::Failed);
        // Running it again changes nothing.
        EXPECT_EQ(PatchStage::Recover(dir), PatchStage::Recovery::Nothing);
        EXPECT_FALSE(engine::File::DirectoryExists(dir / PatchStage::STAGE_DIR_NAME));
        const FileSet live = Live(dir);
        if (live != oldSet) {
            ASSERT_EQ(live, newSet) << "a mix of the old and the new set is live";
            ++newSeen;
        }
    }
    // The kills landed before the commit mark and inside the moves, not only before or after it all.
    EXPECT_GT(outcomes[PatchStage::Recovery::Discarded], 0);
    EXPECT_GT(outcomes[PatchStage::Recovery::RolledForward], 0);
    EXPECT_GT(newSeen, outcomes[PatchStage::Recovery::RolledForward]) << "no commit ran to its end";
}

TEST(PatchStageTest, CommitFailingAtEachFileStepLeavesTheOldOrTheWholeNewSetAfterRecovery) {
    TempDir data("stage");
    const std::filesystem::path dir = data / "Update";
    const FileSet oldSet = Contents("old-", true);
    const FileSet newSet = Contents("new-", false);
    std::vector<std::string> moves;
    for (const auto& [name, bytes] : newSet) moves.push_back(name);
    // Ends with the first n that the commit never reaches.
    bool reachedEveryStep = false;
    for (int n = 1; !reachedEveryStep; ++n) {
        SCOPED_TRACE("failing operation " + std::to_string(n));
        ASSERT_LT(n, 200);
        std::filesystem::remove_all(dir);
        for (const auto& [name, bytes] : oldSet) WriteFile(dir / name, bytes);
        PatchStage stage(dir);
        for (const auto& [name, bytes] : newSet) {
            std::string error;
            ASSERT_TRUE(stage.Put(name, bytes, VornPlugin::Security::MD5Util::GetMD5(bytes), error)) << error;
        }
        engine::File::FailNthOperation(n);
        const bool ok = stage.Commit(moves, {"gone"});
        reachedEveryStep = engine::File::FailurePending();
        // The first step of the next start's recovery fails too; the start after it finishes.
        engine::File::FailNthOperation(1);
        PatchStage::Recover(dir);
        engine::File::FailNthOperation(0);
        PatchStage::Recover(dir);
        const FileSet live = Live(dir);
        if (ok) {
            EXPECT_EQ(live, newSet);
        } else if (live != oldSet) {
            EXPECT_EQ(live, newSet) << "a mix of the old and the new set is live";
        }
        EXPECT_FALSE(engine::File::DirectoryExists(dir / PatchStage::STAGE_DIR_NAME));
    }
}

} // namespace
