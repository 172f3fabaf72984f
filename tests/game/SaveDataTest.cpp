// The save document's recovery at start: what is read when "SaveData" is missing or broken, and
// what is kept on disk.
#include "game/ClientTestSupport.h"

#include "game/SaveData.h"

using namespace clienttest;

namespace {

using SaveDataRecovery = ClientFixture;

TEST_F(SaveDataRecovery, StartsFromTheBestWholeDocumentAndKeepsEveryBadFile) {
    struct Case {
        const char* why;
        std::optional<std::string> save;
        std::optional<std::string> backup;
        std::string expected; // the document started from
        bool movedAside;      // "SaveData.corrupt" holds the bad save
    };
    const Case cases[] = {
        {"good save", R"({"ModGame":{"Coin":1}})", R"({"ModGame":{"Coin":0}})", R"({"ModGame":{"Coin":1}})", false},
        {"first run", std::nullopt, std::nullopt, "{}", false},
        {"save gone, backup left", std::nullopt, R"({"ModLevel":{"L":2}})", R"({"ModLevel":{"L":2}})", false},
        {"truncated save", R"({"ModGame":{"Co)", R"({"ModGame":{"Coin":9}})", R"({"ModGame":{"Coin":9}})", true},
        {"save not an object", "[1,2]", std::nullopt, "{}", true},
        {"empty save", "", std::nullopt, "{}", true},
        {"both broken", "{", "nope", "{}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove_all(data_.Path());
        std::filesystem::create_directories(data_.Path());
        if (c.save) testsupport::WriteFile(data_ / "SaveData", *c.save);
        if (c.backup) testsupport::WriteFile(data_ / "SaveData.bak", *c.backup);
        logs.clear();
        auto document = SaveData::Load();
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->ToString(), c.expected);
        EXPECT_FALSE(SaveData::WritesBlocked());
        EXPECT_EQ(std::filesystem::exists(data_ / "SaveData.corrupt"), c.movedAside);
        if (c.movedAside) {
            EXPECT_EQ(testsupport::ReadFile(data_ / "SaveData.corrupt"), *c.save);
            EXPECT_FALSE(std::filesystem::exists(data_ / "SaveData"));
            EXPECT_TRUE(Logged(engine::LogLevel::Warning, "SaveData.corrupt"));
        }
        // The backup is never consumed or changed by reading.
        if (c.backup) {
            EXPECT_EQ(testsupport::ReadFile(data_ / "SaveData.bak"), *c.backup);
        }
    }
}

TEST_F(SaveDataRecovery, ABadSaveThatCannotBeMovedAsideIsNeverOverwritten) {
    testsupport::WriteFile(data_ / "SaveData", "{broken");
    // Every file operation after reading the save fails: both the move and the copy.
    std::optional<std::string> text;
    const std::uint64_t before = engine::File::OperationCount();
    ASSERT_TRUE(VornPlugin::CacheFile::Read("SaveData", text));
    engine::File::FailNthOperation(static_cast<int>(engine::File::OperationCount() - before) + 1, 1000);
    auto document = SaveData::Load();
    engine::File::FailNthOperation(0);
    EXPECT_EQ(document->ToString(), "{}");
    EXPECT_TRUE(SaveData::WritesBlocked());
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "saving is off"));
    std::string error;
    EXPECT_FALSE(SaveData::Write(R"({"ModGame":{}})", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(testsupport::ReadFile(data_ / "SaveData"), "{broken");

    // The next start that can move it aside saves again.
    SaveData::Load();
    EXPECT_FALSE(SaveData::WritesBlocked());
    EXPECT_TRUE(SaveData::Write(R"({"ModGame":{}})", error)) << error;
    EXPECT_EQ(testsupport::ReadFile(data_ / "SaveData.corrupt"), "{broken");
}

// Damaged saves met one after another are all kept, each under the first free name.
TEST_F(SaveDataRecovery, EveryDamagedSaveIsKeptUnderItsOwnName) {
    testsupport::WriteFile(data_ / "SaveData.corrupt.1/x", "a name taken by a folder is not free");
    const std::pair<std::string, std::string> rounds[] = {
        {"{one", "SaveData.corrupt"}, {"[2]", "SaveData.corrupt.2"}, {"", "SaveData.corrupt.3"}};
    for (const auto& [bytes, keptAs] : rounds) {
        testsupport::WriteFile(data_ / "SaveData", bytes);
        logs.clear();
        SaveData::Load();
        EXPECT_TRUE(Logged(engine::LogLevel::Warning, "kept as " + keptAs)) << keptAs;
    }
    for (const auto& [bytes, keptAs] : rounds) EXPECT_EQ(testsupport::ReadFile(data_ / keptAs), bytes) << keptAs;
    EXPECT_FALSE(std::filesystem::exists(data_ / "SaveData.corrupt.4"));
}

TEST_F(SaveDataRecovery, WritingKeepsThePreviousSaveAsTheBackup) {
    std::string error;
    ASSERT_TRUE(SaveData::Write(R"({"n":1})", error)) << error;
    EXPECT_FALSE(std::filesystem::exists(data_ / "SaveData.bak"));
    ASSERT_TRUE(SaveData::Write(R"({"n":2})", error)) << error;
    EXPECT_EQ(testsupport::ReadFile(data_ / "SaveData"), R"({"n":2})");
    EXPECT_EQ(testsupport::ReadFile(data_ / "SaveData.bak"), R"({"n":1})");
    // A save damaged behind our back is set aside instead of becoming the backup.
    testsupport::WriteFile(data_ / "SaveData", "{dam");
    ASSERT_TRUE(SaveData::Write(R"({"n":3})", error)) << error;
    EXPECT_EQ(testsupport::ReadFile(data_ / "SaveData.bak"), R"({"n":1})");
    EXPECT_EQ(testsupport::ReadFile(data_ / "SaveData.corrupt"), "{dam");
}

} // namespace
