/*
 * Runs File against real temporary folders, with most weight on WriteAtomic: a failed write must
 * leave the old file whole and no stray file behind. FailNthOperation makes the nth counted file
 * operation from now fail, and OperationCount tells how many a clean write takes, so the tests can
 * fail each step in turn. SetFolderSyncForTest replaces the sync of the folder. Both hooks act on
 * the whole process, so tests have to clear them before they end.
 */
#include "engine/io/File.h"

#include "IoTestSupport.h"

#include <set>

#include <sys/stat.h>

using engine::File;
using engine::LogLevel;
using namespace iotest;

namespace {

// How many counted operations one clean WriteAtomic of these bytes takes.
std::uint64_t OperationsOfWrite(const fs::path& path, const std::string& bytes) {
    // The cost of a write is the difference of a running counter. It depends on the size of the
    // contents, so callers measure with the same bytes they use later.
    std::uint64_t before = File::OperationCount();
    EXPECT_TRUE(File::WriteAtomic(path, bytes));
    return File::OperationCount() - before;
}

} // namespace

// Fails every step of the write in turn: each failure is reported, logged once, leaves no stray
// file, and the old contents stay whole until the rename. The folder sync is the only step after
// the rename: the new contents are then in place and the write succeeds with a warning.
TEST(File, WriteAtomicFailingAtEveryStepNeverLosesTheOldFile) {
    TempDir dir;
    // The ASSERT macros return from the test at once; the guard disarms the hook on that path too.
    FaultGuard guard;
    const fs::path target = dir / "SaveData";
    const std::string oldBytes = "old save: level 7";
    const std::string newBytes(200000, 'n'); // large enough to need several writes of the buffer

    // Measured with newBytes, the contents the loop writes; only then are the old bytes put in
    // place for the first round.
    const std::uint64_t steps = OperationsOfWrite(target, newBytes);
    ASSERT_GE(steps, 6u);
    ASSERT_TRUE(File::WriteAtomic(target, oldBytes));

    int failures = 0;
    // Ends when n is larger than the number of operations and the armed failure is never reached.
    // If a write took 8 operations, rounds 1 to 8 would fail one each and round 9 would run clean.
    for (int n = 1;; ++n) {
        ASSERT_LE(n, 100) << "the write never got past the armed failure";
        LogCapture log;
        File::FailNthOperation(n);
        bool written = File::WriteAtomic(target, newBytes);
        // Read before the hook is disarmed, since afterwards it no longer tells whether the
        // failure was reached. Disarming comes before the checks, so that their own file calls
        // can't trigger it.
        bool fired = !File::FailurePending();
        File::FailNthOperation(0);
        if (!fired) {
            EXPECT_TRUE(written);
            EXPECT_EQ(ReadRaw(target), newBytes);
            EXPECT_EQ(log.Total(), 0);
            break;
        }
        ++failures;
        SCOPED_TRACE("failing operation " + std::to_string(n));
        const bool afterRename = static_cast<std::uint64_t>(n) == steps;
        EXPECT_EQ(written, afterRename);
        EXPECT_EQ(log.Count(LogLevel::Error), afterRename ? 0 : 1);
        EXPECT_EQ(log.Count(LogLevel::Warning), afterRename ? 1 : 0);
        // The exact list also shows that no temporary file is left beside the target.
        EXPECT_EQ(File::ListFiles(dir.Path()), std::vector<std::string>{"SaveData"});
        std::string now = ReadRaw(target);
        EXPECT_EQ(now, afterRename ? newBytes : oldBytes);
        // Only the round that fails the folder sync has replaced the file, so the old contents are
        // put back for the next round.
        if (now != oldBytes) {
            ASSERT_TRUE(File::WriteAtomic(target, oldBytes));
        }
    }
    // Every counted operation has failed once, and none was skipped or met twice.
    EXPECT_EQ(static_cast<std::uint64_t>(failures), steps);
}

// A folder sync that fails after the rename: the new file is in place, so the write succeeded; only
// a real failure casts doubt on its durability, file systems that cannot sync folders do not.
TEST(File, FailedFolderSyncAfterTheRenameIsASuccessWithAWarning) {
    struct Case {
        int error;
        int warnings;
    };
    // Static, so that the lambda below can read it without a capture.
    static int s_error = 0;
    // EIO is a real failure and gives a warning. EINVAL and EROFS stand for file systems that
    // can't sync a folder and stay silent; the write succeeds in all three cases.
    const Case cases[] = {{EIO, 1}, {EINVAL, 0}, {EROFS, 0}};
    TempDir dir;
    File::SetFolderSyncForTest([](int) { return s_error; });
    for (const Case& c : cases) {
        SCOPED_TRACE("errno " + std::to_string(c.error));
        s_error = c.error;
        WriteRaw(dir / "prefs.json", "old");
        LogCapture log;
        EXPECT_TRUE(File::WriteAtomic(dir / "prefs.json", "new"));
        EXPECT_EQ(ReadRaw(dir / "prefs.json"), "new");
        EXPECT_EQ(File::ListFiles(dir.Path()), std::vector<std::string>{"prefs.json"});
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(log.Count(LogLevel::Warning, "durability of the rename could not be confirmed"), c.warnings);
    }
    File::SetFolderSyncForTest(nullptr);
}

TEST(File, FailedFirstWriteLeavesNoFileAtAll) {
    TempDir dir;
    FaultGuard guard;
    const std::uint64_t steps = OperationsOfWrite(dir / "probe", "{}");
    // The probe has to go, because the loop expects an empty folder after each failed write.
    ASSERT_TRUE(File::Remove(dir / "probe"));
    // The last operation is left out because a failure there comes after the rename, when the new
    // file is already in place.
    for (int n = 1; static_cast<std::uint64_t>(n) < steps; ++n) { // every step up to the rename
        File::FailNthOperation(n);
        EXPECT_FALSE(File::WriteAtomic(dir / "new.json", "{}"));
        File::FailNthOperation(0);
        EXPECT_TRUE(File::ListFiles(dir.Path()).empty()) << "failing operation " << n;
    }
}

TEST(File, WriteAtomicCreatesMissingFoldersAndReplacesOldFile) {
    TempDir dir;
    const fs::path target = dir / "a" / "b" / "file.txt";
    ASSERT_TRUE(File::WriteAtomic(target, "first"));
    ASSERT_TRUE(File::WriteAtomic(target, "second, longer"));
    EXPECT_EQ(File::ReadAll(target), std::optional<std::string>("second, longer"));
    ASSERT_TRUE(File::WriteAtomic(target, ""));
    // An empty file is an answer with no bytes in it, which differs from the nullopt of a missing
    // file.
    EXPECT_EQ(File::ReadAll(target), std::optional<std::string>(""));
    EXPECT_EQ(File::ListFiles(target.parent_path()), std::vector<std::string>{"file.txt"});
}

TEST(File, WriteUnderAFileThatIsNotAFolderFailsWithOneError) {
    TempDir dir;
    WriteRaw(dir / "plain", "x");
    LogCapture log;
    // The parent of child.txt is a plain file, so the folder can't be created. The failure is
    // logged once and the file in the way keeps its contents.
    EXPECT_FALSE(File::WriteAtomic(dir / "plain" / "child.txt", "data"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(ReadRaw(dir / "plain"), "x");
}

TEST(File, ReadAllTellsMissingFromBroken) {
    TempDir dir;
    fs::create_directories(dir / "folder");
    // The length is given because the bytes contain a zero: built from the pointer alone, the
    // string would end after "a".
    WriteRaw(dir / "bytes.bin", std::string("a\0b\xff", 4));
    LogCapture log;
    EXPECT_EQ(File::ReadAll(dir / "missing"), std::nullopt);
    EXPECT_EQ(File::ReadAll(dir / "missing" / "deeper"), std::nullopt);
    EXPECT_EQ(log.Total(), 0) << "a missing file is an ordinary answer, not an error";
    EXPECT_EQ(File::ReadAll(dir / "folder"), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // Opening a pipe to read normally blocks until someone opens it to write, so a plain open
    // would hang the test here.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(File::ReadAll(dir / "pipe"), std::nullopt) << "and does not wait for a writer";
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(File::ReadAll(dir / "bytes.bin"), std::optional<std::string>(std::string("a\0b\xff", 4)));
}

TEST(File, RemoveRenameListAndFolders) {
    TempDir dir;
    WriteRaw(dir / "b.txt", "b");
    WriteRaw(dir / "a.txt", "a");
    WriteRaw(dir / "sub" / "inner.txt", "i");
    EXPECT_EQ(File::ListFiles(dir.Path()), (std::vector<std::string>{"a.txt", "b.txt"})); // no folders
    EXPECT_TRUE(File::ListFiles(dir / "nowhere").empty());

    // b.txt exists already and is replaced. The second rename fails because its source has been
    // moved away.
    EXPECT_TRUE(File::Rename(dir / "a.txt", dir / "b.txt"));
    EXPECT_EQ(ReadRaw(dir / "b.txt"), "a");
    EXPECT_FALSE(File::Rename(dir / "a.txt", dir / "c.txt"));

    EXPECT_TRUE(File::Remove(dir / "b.txt"));
    EXPECT_TRUE(File::Remove(dir / "b.txt")) << "removing a missing file is no failure";
    EXPECT_FALSE(File::Exists(dir / "b.txt"));
    EXPECT_FALSE(File::Remove(dir / "sub")) << "a folder with files is not removed by Remove";

    // Takes the folder together with the file inside it, which Remove refused to do just above.
    EXPECT_TRUE(File::RemoveDirectory(dir / "sub"));
    EXPECT_FALSE(File::DirectoryExists(dir / "sub"));
    EXPECT_FALSE(File::RemoveDirectory(dir / "sub")) << "a missing folder is a failure";

    EXPECT_TRUE(File::CreateDirectories(dir / "x" / "y"));
    EXPECT_TRUE(File::DirectoryExists(dir / "x" / "y"));
    EXPECT_FALSE(File::Exists(dir / "x")) << "Exists answers for files only";
}

TEST(File, FaultHookFiresOnceOnTheNthOperation) {
    TempDir dir;
    FaultGuard guard;
    WriteRaw(dir / "f", "x");
    // The two removals of missing files count as operations 1 and 2, so the rename is the third
    // and fails. The hook is then spent, f is still in place, and the same rename succeeds.
    File::FailNthOperation(3);
    EXPECT_TRUE(File::FailurePending());
    EXPECT_TRUE(File::Remove(dir / "none1"));
    EXPECT_TRUE(File::Remove(dir / "none2"));
    EXPECT_FALSE(File::Rename(dir / "f", dir / "g"));
    EXPECT_FALSE(File::FailurePending());
    EXPECT_TRUE(File::Rename(dir / "f", dir / "g"));
}
