// Loading the level tables, the saved progress and the board offset.
#include "RulesTestSupport.h"

#include "foundation/json/Json.h"

using namespace rulestest;
using VornPlugin::Data::Json::JObject;

namespace {

TEST(LevelTables, ALevelGetsItsListedFloorsInOrderAndItsHighestFloorNumber) {
    LevelModule rules;
    // A floor row holds its ID, its floor number and its positions. IDs and floor numbers differ
    // on purpose: ID 7 lies on floor 3 and ID 12 on floor 2.
    rules.LoadTables(*Tables(TablesText({{3, 1, {"9,1", "1,2", "2,2"}}, {7, 3, {"1,1"}}, {12, 2, {"4,4", "5,5"}}},
                                        {{1, "3,7,12", 2}, {2, "12", 1}})));
    LevelData* level = rules.GetLevelData(1);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->Blocks.size(), 3u);
    EXPECT_EQ(level->Blocks[0]->ID, 3);
    EXPECT_EQ(level->Blocks[1]->ID, 7);
    EXPECT_EQ(level->Blocks[2]->ID, 12);
    // The highest floor number comes from ID 7 in the middle of the list, so taking the last
    // listed floor would wrongly give 2.
    EXPECT_EQ(level->MaxFloor, 3);
    // The three floors hold 3 + 1 + 2 positions.
    EXPECT_EQ(level->TotalNum, 6);
    // "9,1" is row 9, column 1: the bottom left of the grid.
    const BlockData& first = *rules.GetFloorData(3)->posBlock[0];
    EXPECT_EQ(first.X, 9);
    EXPECT_EQ(first.Y, 1);
    EXPECT_EQ(first.Floor, 1);
    EXPECT_EQ(first.Type, BlockType::NONE);
    // Level 1 is open before any progress is applied, every other level locked.
    EXPECT_EQ(rules.GetLevelInfo(1)->StarsCount, 0);
    EXPECT_TRUE(rules.GetLevelInfo(2)->IsLock());
    // Asking for a level or floor that is not in the tables gives a null pointer, not an error.
    EXPECT_EQ(rules.GetLevelInfo(3), nullptr);
    EXPECT_EQ(rules.GetLevelData(3), nullptr);
    EXPECT_EQ(rules.GetFloorData(4), nullptr);
    EXPECT_EQ(rules.GetLevelInfos().size(), 2u);
    EXPECT_EQ(rules.TotalStars(), 6);
}

TEST(LevelTables, BrokenTablesLeaveNoLevelsAndStartUpGoesOn) {
    LevelModule rules;
    bool called = false;
    // The position "1;2" cannot be read. Init then keeps no level at all, but must still call
    // back, or the start-up waiting for it would stop here.
    rules.Init(Tables(TablesText({{1, 1, {"1;2"}}}, {{1, "1", 1, 3}})), std::make_shared<JObject>(),
               [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(rules.LevelCount(), 0);
    EXPECT_EQ(rules.UnlockMaxLevel, 1);
}

TEST(LevelTables, BrokenTablesWriteTheSavedProgressBackUntouched) {
    const std::string saved = R"({"LevelInfo":{"1":{"Stars":3},"2":{"Stars":0}},"UnlockMaxLevel":2})";
    LevelModule rules;
    rules.Init(Tables(TablesText({{1, 1, {"1;2"}}}, {{1, "1", 1, 3}})), JObject::Parse(R"({"ModLevel":)" + saved + "}"),
               nullptr);
    EXPECT_EQ(rules.UnlockMaxLevel, 1);
    // In memory the highest unlocked level is 1, while the save says 2. Writing the state in
    // memory would lose the player's progress, so the saved text has to come back exactly as it
    // was read.
    EXPECT_EQ(rules.ToJsonValue()->ToString(), saved);
}

TEST(LevelTables, TablesThatCannotBePlayedAreRefusedWithTheReason) {
    const FloorRow three{1, 1, {"1,1", "1,2", "1,3"}};
    struct Case {
        const char* what;
        std::string tables;
        // Only a part of the message, so the rest of its wording is free to change.
        const char* reason; // "" when accepted
    };
    const std::vector<Case> cases = {
        {"playable", TablesText({three}, {{1, "1", 2}, {2, "1", 1}}), ""},
        {"no levels", TablesText({three}, {}), "no levels"},
        {"a bad position", TablesText({{1, 1, {"1;1"}}}, {{1, "1", 1, 3}}), "bad position"},
        {"a missing floor", TablesText({three}, {{1, "1,9", 1}}), "no floor 9"},
        {"a gap in the numbers", TablesText({three}, {{1, "1", 1}, {3, "1", 1}}), "Level 2 is missing"},
        {"a wrong total", TablesText({three}, {{1, "1", 1, 6}}), "TotalNum 6 for 3"},
        {"not in triples", TablesText({{1, 1, {"1,1", "1,2"}}}, {{1, "1", 1}}), "TotalNum 2 for 2"},
        {"no faces", TablesText({three}, {{1, "1", 0}}), "BlockTypeNum 0"},
        {"too many faces", TablesText({three}, {{1, "1", 29}}), "BlockTypeNum 29"},
    };
    for (const Case& c : cases) {
        const std::string why = LevelModule().CheckTables(*Tables(c.tables));
        // The accepted case needs its own comparison: an empty string is found in any text, so the
        // search below would let a refusal pass.
        if (*c.reason == '\0')
            EXPECT_EQ(why, "") << c.what;
        else
            EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
    // The shipped levels pass.
    const auto shipped = testsupport::ReadFile(std::filesystem::path(GAME_SOURCE_ASSETS) / "Resources/Data.json");
    EXPECT_EQ(LevelModule().CheckTables(*Tables(shipped)), "");
}

TEST(LevelTables, BottomFloorIsCentredOnTheGrid) {
    struct Case {
        std::vector<std::string> bottom;
        float right, down;
    };
    // The offset is twice the distance from the middle of the bottom floor to cell 5,5. Columns 1
    // to 4 have their middle at 2.5, which gives (5 - 2.5) * 2 = 5 to the right; rows 1 to 9 are
    // already centred and give 0.
    const std::vector<Case> cases = {
        {Rect(3, 7, 2, 8), 0, 0}, // columns 2 to 8, rows 3 to 7
        {{"1,1"}, 8, 8},          // one cell at the top left
        {{"9,9"}, -8, -8},
        {Rect(1, 9, 1, 4), 5, 0},
    };
    for (const Case& c : cases) {
        // The tables go in through LoadTables without the check for playable levels, because a
        // bottom of one cell and one block above it do not make a triple.
        LevelModule rules;
        // The floor above must not count: only the lowest floor is centred.
        rules.LoadTables(*Tables(TablesText({{1, 1, c.bottom}, {2, 2, {"1,1"}}}, {{1, "1,2", 1, 0}})));
        rules.InitLevel(1);
        // Read after InitLevel, since the offset belongs to the level being played.
        const auto offset = rules.GetBlockParentOffset();
        EXPECT_EQ(offset.x, c.right) << c.bottom.front();
        EXPECT_EQ(offset.y, c.down) << c.bottom.front();
        rules.ResetLevel();
    }
}

class LevelProgress : public ::testing::Test {
protected:
    // Takes the whole saved text, with the level progress under "ModLevel". It may be called again
    // on the same rules, and each call replaces the progress of the one before.
    void Load(const std::string& saved) {
        rules.Init(Tables(TablesText({{1, 1, {"1,1", "1,2", "1,3"}}}, {{1, "1", 1}, {2, "1", 1}, {3, "1", 1}})),
                   JObject::Parse(saved), nullptr);
    }
    LevelModule rules;
};

TEST_F(LevelProgress, OnlyMembersNamingALevelAreApplied) {
    Load(
        R"({"ModLevel":{"LevelInfo":{"abc":{"Stars":3},"0":{"Stars":3},"99":{"Stars":3},"2":{"Stars":2},"3":{}},"UnlockMaxLevel":3}})");
    // Level 1 is not in the save and stays open with no stars.
    EXPECT_EQ(rules.GetLevelInfo(1)->StarsCount, 0);
    EXPECT_EQ(rules.GetLevelInfo(2)->StarsCount, 2);
    EXPECT_EQ(rules.GetLevelInfo(3)->StarsCount, 0); // unlocked, "Stars" missing
    // Only level 2 counts. The members "abc", "0" and "99" carry 3 stars each and would raise the
    // sum if they were not dropped.
    EXPECT_EQ(rules.OwnStars(), 2);
    // Saved back: every unlocked level in level order, then the highest unlocked level.
    EXPECT_EQ(rules.ToJsonValue()->ToString(),
              R"({"LevelInfo":{"1":{"Stars":0},"2":{"Stars":2},"3":{"Stars":0}},"UnlockMaxLevel":3})");
}

TEST_F(LevelProgress, SavedUnlockedLevelIsKeptInsideTheLevelsThereAre) {
    // With three levels the value is held between 1 and 3: 0 and -7 become 1, and 99 becomes 3. A
    // missing value counts as 1.
    const std::vector<std::pair<std::string, int>> cases = {
        {R"({})", 1},
        {R"({"ModLevel":{}})", 1},
        {R"({"ModLevel":{"UnlockMaxLevel":2}})", 2},
        {R"({"ModLevel":{"UnlockMaxLevel":0}})", 1},
        {R"({"ModLevel":{"UnlockMaxLevel":-7}})", 1},
        {R"({"ModLevel":{"UnlockMaxLevel":99}})", 3},
        {R"({"ModLevel":{"UnlockMaxLevel":3}})", 3},
    };
    // The same rules are loaded again for every case, so a value left over from the case before
    // would show up as a wrong result.
    for (const auto& [saved, expected] : cases) {
        Load(saved);
        EXPECT_EQ(rules.UnlockMaxLevel, expected) << saved;
    }
}

} // namespace
