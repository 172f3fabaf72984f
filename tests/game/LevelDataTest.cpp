// The level checker rejects each broken level rule, and the shipped levels keep every rule and
// play as tuned: the first ten almost always won, none below three games in ten.
#include "RulesTestSupport.h"

#include "tools/levelgen/LevelCheck.h"
#include "tools/levelgen/LevelGen.h"
#include "tools/levelgen/LevelPlayer.h"

#include <fstream>
#include <sstream>

using namespace rulestest;

namespace {

// Returns the raw bytes of the level tables. If the file cannot be opened the text comes back
// empty, so the failure shows up in whatever the caller does with it.
std::string Shipped() {
    std::ifstream in(std::string(GAME_SOURCE_ASSETS) + "/Resources/Data.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Looks for a part of a message, not a whole one, and ignores any further errors, because one
// broken table may break several rules at once.
bool Mentions(const std::vector<std::string>& errors, const std::string& part) {
    for (const auto& e : errors)
        if (e.find(part) != std::string::npos) return true;
    return false;
}

TEST(LevelChecker, EveryBrokenRuleIsReported) {
    // The sound tables that the cases vary. Floor 1 has rows 1 to 2 by columns 1 to 3, so 6
    // positions, and floor 2 has 3. Level 1 thus holds 9 blocks, three triples, and level 2 holds
    // 6.
    const std::vector<FloorRow> floors = {{1, 1, Rect(1, 2, 1, 3)}, {2, 2, {"1,1", "1,2", "1,3"}}};
    const std::vector<LevelRow> levels = {{1, "1,2", 2}, {2, "1", 2}};
    levelgen::CheckOptions few;
    // Without this the two-level tables would fail on the default minimum of 100 levels, as
    // checked at the end of the test.
    few.minLevels = 2;
    // The unchanged tables must pass first, otherwise a case could match an error that its own
    // change did not cause.
    ASSERT_TRUE(levelgen::CheckLevels(TablesText(floors, levels), few).empty());

    struct Case {
        const char* what;
        std::vector<FloorRow> floors;
        std::vector<LevelRow> levels;
        std::string expected;
    };
    // Each case bends the sound tables towards one rule. The optional fourth value of a level row
    // sets TotalNum: 12 is wrong because the floors hold 6 + 3 = 9. Four faces are too many for
    // level 1, since 9 blocks make only three triples.
    const std::vector<Case> cases = {
        {"duplicate floor ID", {{1, 1, Rect(1, 2, 1, 3)}, {1, 2, {"1,1", "1,2", "1,3"}}}, levels, "not unique"},
        {"a gap in the level numbers", floors, {{1, "1,2", 2}, {3, "1", 2}}, "without gaps"},
        {"a repeated level number", floors, {{1, "1,2", 2}, {1, "1", 2}}, "not unique"},
        {"an unknown floor", floors, {{1, "1,9", 2}, {2, "1", 2}}, "not in table Floor"},
        {"floors out of order", floors, {{1, "2,1", 2}, {2, "1", 2}}, "where floor 1 comes next"},
        {"a floor missing",
         {{1, 1, Rect(1, 2, 1, 3)}, {2, 3, {"1,1", "1,2", "1,3"}}},
         levels,
         "where floor 2 comes next"},
        {"a floor without positions",
         {{1, 1, Rect(1, 2, 1, 3)}, {2, 2, {}}},
         {{1, "1,2", 2, 6}, {2, "1", 2}},
         "no positions"},
        {"a wrong total", floors, {{1, "1,2", 2, 12}, {2, "1", 2}}, "TotalNum 12 but"},
        {"a total that is no multiple of 3",
         {{1, 1, Rect(1, 2, 1, 2)}, {2, 2, {"1,1"}}},
         {{1, "1,2", 1}, {2, "1", 1}},
         "not divisible by 3"},
        {"no faces", floors, {{1, "1,2", 0}, {2, "1", 2}}, "outside 1 to 28"},
        {"too many faces", floors, {{1, "1,2", 29}, {2, "1", 2}}, "outside 1 to 28"},
        {"more faces than triples", floors, {{1, "1,2", 4}, {2, "1", 2}}, "exceeds"},
        {"a block off the board",
         {{1, 1, Rect(1, 2, 1, 3)}, {2, 2, {"9,1", "1,2", "1,3"}}},
         levels,
         "leaves the 9 x 9 board"},
        {"a repeated position", {{1, 1, Rect(1, 2, 1, 3)}, {2, 2, {"1,1", "1,1", "1,3"}}}, levels, "listed twice"},
        {"a bad position", {{1, 1, Rect(1, 2, 1, 3)}, {2, 2, {"1;1", "1,2", "1,3"}}}, levels, "bad position"},
        {"a bad floor list", floors, {{1, "1,,2", 2, 9}, {2, "1", 2}}, "comma-separated"},
    };
    for (const Case& c : cases) {
        const auto errors = levelgen::CheckLevels(TablesText(c.floors, c.levels), few);
        EXPECT_TRUE(Mentions(errors, c.expected))
            << c.what << (errors.empty() ? std::string(": no error") : ": " + errors.front());
    }
    EXPECT_TRUE(Mentions(levelgen::CheckLevels(TablesText(floors, levels)), "at least 100"));
    EXPECT_TRUE(Mentions(levelgen::CheckLevels("{broken"), "not JSON"));
    EXPECT_TRUE(Mentions(levelgen::CheckLevels(R"({"Level":{}})"), "table \"Floor\" is missing"));
}

TEST(ShippedLevels, KeepEveryRuleAndGrowToSevenFloorsAndTwentyEightFaces) {
    const std::string text = Shipped();
    const auto errors = levelgen::CheckLevels(text);
    // The message is only built when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    LevelModule rules;
    rules.LoadTables(*Tables(text));
    // An ASSERT, because the lines below use level 1 through its pointer.
    ASSERT_GE(rules.LevelCount(), 100);
    const LevelData* first = rules.GetLevelData(1);
    EXPECT_LE(first->MaxFloor, 2);
    EXPECT_LE(first->BlockTypeNum, 4);
    int floors = 0, faces = 0;
    for (const LevelData* level : rules.GetLevelDatas()) {
        floors = std::max(floors, level->MaxFloor);
        faces = std::max(faces, level->BlockTypeNum);
    }
    // Equality works both ways: some level reaches 7 floors and none goes above.
    EXPECT_EQ(floors, 7);
    EXPECT_EQ(faces, 28);
}

TEST(ShippedLevels, ThePlayerWinsTheFirstTenAlmostAlwaysAndTheLaterOnesOften) {
    // The full table (every level over 100 deals) comes from "levelgen play"; here the first ten
    // over 100 deals and a spread of later levels over 20, with fixed seeds.
    LevelModule rules;
    rules.LoadTables(*Tables(Shipped()));
    for (int level = 1; level <= 10; ++level)
        EXPECT_GE(levelgen::CountWins(rules, level, 100, 1), 95) << "level " << level;
    // Takes levels 17, 34, 51 and so on. Four wins in 20 is a looser bound than three games in
    // ten, as so few deals give only a rough rate.
    for (int level = 17; level <= rules.LevelCount(); level += 17)
        EXPECT_GE(levelgen::CountWins(rules, level, 20, 1), 4) << "level " << level;
}

TEST(LevelGenerator, TheSameSeedMakesTheSameLevels) {
    levelgen::GenOptions options;
    options.levels = 3;
    options.tuneDeals = 20;
    const std::string first = levelgen::ToDataText(levelgen::GenerateLevels(options));
    // Comparing the written text covers every value that reaches the data, and shows that the
    // first run leaves nothing behind that alters the second.
    EXPECT_EQ(levelgen::ToDataText(levelgen::GenerateLevels(options)), first);
    levelgen::CheckOptions three;
    three.minLevels = 3;
    EXPECT_TRUE(levelgen::CheckLevels(first, three).empty());
}

} // namespace
