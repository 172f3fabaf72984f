// The persistent-folder file cache: reads, atomic saves, deletions and their failures.
#include "services/ClientTestSupport.h"

#include "foundation/io/CacheFile.h"

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"

#include <gtest/gtest.h>

using VornPlugin::CacheFile;

namespace {

// Gives each test its own temporary folder as the persistent path and counts the log lines of
// level Error, so a test can also check that an operation stayed quiet.
class CacheFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Paths::SetPersistentDataPath(dir_.Path());
        CacheFile::ResetRootDir();
        token_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string&) {
            if (level == engine::LogLevel::Error) ++errors_;
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it must be gone before the fixture is destroyed.
        engine::Log::RemoveListener(token_);
        // Disarms a failure that a test left armed, for instance when an ASSERT ended it early;
        // otherwise it could strike file operations of a later test.
        engine::File::FailNthOperation(0);
        engine::Paths::SetPersistentDataPath({});
        CacheFile::ResetRootDir();
    }
    testsupport::TempDir dir_{"cache"};
    std::uint64_t token_ = 0;
    int errors_ = 0;
};

TEST_F(CacheFileTest, SavesAndReadsTextInNestedFolders) {
    EXPECT_EQ(CacheFile::RootDir(), dir_.Path().string() + "/");
    ASSERT_TRUE(CacheFile::Save("a/b/file.txt", "中文 text"));
    EXPECT_TRUE(CacheFile::IsDirExist("a/b"));
    EXPECT_TRUE(CacheFile::IsFileExist("a/b/file.txt"));
    std::optional<std::string> text = "stale";
    ASSERT_TRUE(CacheFile::Read("a/b/file.txt", text));
    EXPECT_EQ(text, "中文 text");
    // No byte-order mark is written; one already in the file is dropped on reading.
    EXPECT_EQ(testsupport::ReadFile(dir_ / "a/b/file.txt"), "中文 text");
    testsupport::WriteFile(dir_ / "bom.txt", "\xEF\xBB\xBF{}");
    ASSERT_TRUE(CacheFile::Read("bom.txt", text));
    EXPECT_EQ(text, "{}");
    ASSERT_TRUE(CacheFile::Save("bytes.bin", std::vector<std::uint8_t>{0, 1, 255}));
    // The length is given because the text begins with a zero byte, at which a plain C string
    // would end.
    EXPECT_EQ(testsupport::ReadFile(dir_ / "bytes.bin"), std::string("\0\1\xFF", 3));
    EXPECT_EQ(errors_, 0);
}

TEST_F(CacheFileTest, MissingFileReadsAsNothingWithoutALogLine) {
    // Starts with a value to show that a failed read clears the output instead of leaving it
    // alone.
    std::optional<std::string> text = "stale";
    EXPECT_FALSE(CacheFile::Read("nothing", text));
    EXPECT_FALSE(text.has_value());
    std::filesystem::create_directories(dir_ / "folder");
    EXPECT_FALSE(CacheFile::Read("folder", text)); // a folder is not a file
    EXPECT_EQ(errors_, 0);
}

TEST_F(CacheFileTest, DeletionsAnswerAsDocumented) {
    // Deleting a missing file counts as success, while deleting a missing folder answers false.
    EXPECT_TRUE(CacheFile::DeleteFile("missing"));
    EXPECT_FALSE(CacheFile::DeleteDir("missing"));
    ASSERT_TRUE(CacheFile::Save("d/x", "1"));
    EXPECT_TRUE(CacheFile::DeleteDir("d"));
    EXPECT_FALSE(CacheFile::IsDirExist("d"));
    ASSERT_TRUE(CacheFile::Save("y", "1"));
    EXPECT_TRUE(CacheFile::DeleteFile("y"));
    EXPECT_FALSE(CacheFile::IsFileExist("y"));
    ASSERT_TRUE(CacheFile::Save("z/z", "1"));
    // Clear empties the root folder but leaves the folder itself in place.
    CacheFile::Clear();
    EXPECT_TRUE(std::filesystem::is_directory(dir_.Path()));
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Path()));
    EXPECT_EQ(errors_, 0);
}

TEST_F(CacheFileTest, FailedSaveAtAnyStepKeepsTheOldFileWhole) {
    ASSERT_TRUE(CacheFile::Save("SaveData", "old"));
    int failures = 0;
    // Fails the first file operation of a save, then the second, and so on. Once n is larger than
    // the number of operations in a save, the failure stays pending and the loop ends; 40 is only
    // an upper bound.
    for (int n = 1; n < 40; ++n) {
        errors_ = 0;
        engine::File::FailNthOperation(n);
        const bool ok = CacheFile::Save("SaveData", "new contents");
        // Must be read before the disarming call below, which ends the pending state this test
        // looks at.
        const bool fired = !engine::File::FailurePending();
        engine::File::FailNthOperation(0);
        const std::string now = testsupport::ReadFile(dir_ / "SaveData");
        if (!fired) {
            EXPECT_TRUE(ok);
            break;
        }
        if (ok) {
            // Only a failed folder sync after the rename: the new file is in place.
            EXPECT_EQ(now, "new contents") << "step " << n;
            EXPECT_EQ(errors_, 0) << "step " << n;
        } else {
            ++failures;
            EXPECT_GE(errors_, 1) << "step " << n;
        }
        EXPECT_TRUE(now == "old" || now == "new contents") << "step " << n << ": " << now;
        // Puts the old contents back, so that the next step again starts from a known file.
        ASSERT_TRUE(CacheFile::Save("SaveData", "old"));
    }
    // Keeps the test from passing when hardly any injected failure reached the save.
    EXPECT_GE(failures, 3);
}

} // namespace
