// Module placement, masking and the format and version information.
#include "qr/ModulePlacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace {

using namespace VornPlugin::QR;
using Placer = QRCodeGenerator::ModulePlacer;

// Checks the placer against expected values worked out in a plainer, slower way: format and
// version strings from an integer remainder, free modules from the codeword tables, and mask
// scores and choices by looking at modules one at a time. WithFunctionPatterns makes the grid that
// most placement and masking tests start from, with the function patterns drawn and their modules
// blocked. The placer changes the grid it is given, so a test that needs the unmasked state copies
// it first.
ModuleGrid WithFunctionPatterns(int version) {
    QRCodeGenerator g;
    ModuleGrid grid(version);
    Placer::PlaceFinderPatterns(grid);
    Placer::ReserveSeperatorAreas(grid);
    // Has to follow the finder patterns: version 2 lists four positions, and the three that fall
    // on finder corners must be left out.
    Placer::PlaceAlignmentPatterns(grid, g.alignmentPatternTable[version - 1]);
    Placer::PlaceTimingPatterns(grid);
    Placer::PlaceDarkModule(grid, version);
    Placer::ReserveVersionAreas(grid, version);
    return grid;
}

// Writes the highest bit first and pads with zeros, so Bits(5, 4) is "0101"; bits above the width
// are dropped.
std::string Bits(unsigned value, int width) {
    std::string s;
    for (int i = width - 1; i >= 0; --i) s += ((value >> i) & 1) ? '1' : '0';
    return s;
}

// Remainder of value * x^degree modulo the generator, on integers.
unsigned BchRemainder(unsigned value, unsigned generator, int degree) {
    // Clears set bits from the top down by xor with the shifted generator, until what is left has
    // fewer than degree bits. The generator's own top bit must be bit number degree, and the
    // shifted value must fit 32 bits. For 8, 0x537 and 10, 0x2000 becomes 0x9B8 and then 0x3D6.
    unsigned rest = value << degree;
    for (int bit = 31; bit >= degree; --bit)
        if ((rest >> bit) & 1) rest ^= generator << (bit - degree);
    return rest;
}

TEST(QRPlacement, FormatInformationForEveryLevelAndMask) {
    // The two-bit indicators in the symbol do not rise with the strength of the level, so they are
    // spelled out here.
    const struct {
        ECCLevel level;
        unsigned indicator;
    } levels[] = {{ECCLevel::L, 1}, {ECCLevel::M, 0}, {ECCLevel::Q, 3}, {ECCLevel::H, 2}};
    for (const auto& l : levels)
        for (int mask = 0; mask < 8; ++mask) {
            const unsigned data = l.indicator << 3 | static_cast<unsigned>(mask);
            const unsigned expected = ((data << 10) | BchRemainder(data, 0x537, 10)) ^ 0x5412;
            EXPECT_EQ(QRCodeGenerator::GetFormatString(l.level, mask), Bits(expected, 15)) << mask;
        }
    // Literal strings also pin the helpers above. Level L with mask 0 has data 8 and remainder
    // 0x3D6, so 0x23D6 xor 0x5412 gives 0x77C4, which is the second string.
    EXPECT_EQ(QRCodeGenerator::GetFormatString(ECCLevel::M, 5), "100000011001110");
    EXPECT_EQ(QRCodeGenerator::GetFormatString(ECCLevel::L, 0), "111011111000100");
}

TEST(QRPlacement, VersionInformationForVersions7To40) {
    // Symbols below version 7 carry no version information. The 18 bits are six of version and
    // twelve of remainder: 000111 and 110010010100 for version 7.
    for (unsigned v = 7; v <= 40; ++v)
        EXPECT_EQ(QRCodeGenerator::GetVersionString(static_cast<int>(v)),
                  Bits(v << 12 | BchRemainder(v, 0x1F25, 12), 18))
            << v;
    EXPECT_EQ(QRCodeGenerator::GetVersionString(7), "000111110010010100");
}

TEST(QRPlacement, FreeModulesHoldExactlyTheCodewordsAndRemainderBits) {
    QRCodeGenerator g;
    for (int v = 1; v <= 40; ++v) {
        const ModuleGrid grid = WithFunctionPatterns(v);
        int free = 0;
        for (std::uint8_t b : grid.Blocked) free += b == 0;
        for (int level = 0; level < 4; ++level) {
            const ECCInfo& e = g.GetEccInfo(v, static_cast<ECCLevel>(level));
            // Levels split the same total differently between data and correction words, so the
            // one free count must fit all four. Version 2 at level L has 34 + 10 = 44 codewords,
            // and 44 * 8 + 7 = 359.
            const int codewords = e.TotalDataCodewords + e.ECCPerBlock * (e.BlocksInGroup1 + e.BlocksInGroup2);
            EXPECT_EQ(free, codewords * 8 + g.remainderBits[v - 1]) << "version " << v << " level " << level;
        }
    }
    EXPECT_EQ(g.GetEccInfo(2, ECCLevel::L).TotalDataCodewords, 34); // 44 codewords, 359 free modules
}

TEST(QRPlacement, AlignmentPatternsAndTheDarkModule) {
    QRCodeGenerator g;
    EXPECT_EQ(g.alignmentPatternTable[0].Count, 0);
    ASSERT_EQ(g.alignmentPatternTable[1].Count, 4);
    const struct {
        int version;
        // Fewer than the table lists, because positions on the three finder corners are not drawn:
        // version 7 combines three coordinates into 9 positions and keeps 6.
        int placed;
    } cases[] = {{1, 0}, {2, 1}, {7, 6}, {14, 13}, {40, 46}};
    for (const auto& c : cases) {
        const ModuleGrid grid = WithFunctionPatterns(c.version);
        int placed = 0;
        const AlignmentPattern& table = g.alignmentPatternTable[c.version - 1];
        for (int i = 0; i < table.Count; ++i) {
            // A position is the top-left corner of the 5 by 5 pattern, not its centre: version 2
            // has its corner at 16, 16 and its centre at 18, 18.
            const Point p = table.PatternPositions[i];
            bool pattern = true; // dark outer ring, light ring, dark centre
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 5; ++x) {
                    // Distance to the nearest edge: 0 on the outer ring, 1 on the light ring, 2 at
                    // the centre.
                    const int ring = std::min(std::min(x, y), std::min(4 - x, 4 - y));
                    pattern = pattern && grid.IsDark(p.X + x, p.Y + y) == (ring != 1);
                }
            placed += pattern;
        }
        EXPECT_EQ(placed, c.placed) << c.version;
        EXPECT_TRUE(grid.IsDark(8, 4 * c.version + 9)) << c.version;
    }
    const ModuleGrid v2 = WithFunctionPatterns(2);
    EXPECT_TRUE(v2.IsDark(16, 16) && v2.IsDark(18, 18) && !v2.IsDark(17, 17) && v2.IsBlocked(20, 20));
    EXPECT_TRUE(WithFunctionPatterns(1).IsDark(8, 13));
}

// The penalty rules one module at a time.
int NaiveScore(const ModuleGrid& g) {
    const int n = g.Size;
    auto at = [&](int x, int y, bool columns) { return columns ? g.IsDark(y, x) : g.IsDark(x, y); };
    int score = 0;
    const bool finderA[11] = {1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0};
    const bool finderB[11] = {0, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1};
    for (bool columns : {false, true})
        for (int line = 0; line < n; ++line) {
            int run = 1;
            // Goes one past the end so that a run touching the edge is closed and scored too.
            for (int i = 1; i <= n; ++i) {
                if (i < n && at(i, line, columns) == at(i - 1, line, columns)) {
                    ++run;
                    continue;
                }
                // A run of 5 costs 3 and each further module 1, so a full line of 21 costs 19.
                if (run >= 5) score += 3 + run - 5;
                run = 1;
            }
            for (int i = 0; i + 11 <= n; ++i) {
                bool a = true, b = true;
                for (int k = 0; k < 11; ++k) {
                    a = a && at(i + k, line, columns) == finderA[k];
                    b = b && at(i + k, line, columns) == finderB[k];
                }
                // The two windows mirror each other and differ in their first module, so one
                // position adds 40 at most.
                score += 40 * (a + b);
            }
        }
    int dark = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            dark += g.IsDark(x, y);
            // Blocks overlap and are counted at their top-left module: a 3 by 3 area of one colour
            // holds four and costs 12.
            if (x + 1 < n && y + 1 < n && g.IsDark(x, y) == g.IsDark(x + 1, y) &&
                g.IsDark(x, y) == g.IsDark(x, y + 1) && g.IsDark(x, y) == g.IsDark(x + 1, y + 1))
                score += 3;
        }
    const double percent = 100.0 * dark / (n * n);
    // Ten points for each full 5 % away from half: 44 % dark costs 10, no dark module at all costs
    // 100.
    return score + 10 * static_cast<int>(std::floor(std::abs(percent - 50) / 5));
}

TEST(QRMasking, ScoreAddsEveryPenaltyRule) {
    ModuleGrid light(1);
    // 21 rows and 21 columns of 21 light, 400 blocks, no finder-like window, no dark module at all.
    EXPECT_EQ(Placer::MaskPattern::Score(light), 42 * 19 + 400 * 3 + 100);

    // Dark shares of 47, 44, 56 and 61 % in a grid without runs or blocks do not matter here: the
    // naive count agrees on random grids of every word layout, balanced or not.
    std::mt19937 random(3);
    // The side is 4 * version + 17, so versions 11 and 12 (61 and 65) lie on either side of 64
    // modules, and 27 and 28 (125 and 129) on either side of 128.
    for (int version : {1, 2, 10, 11, 12, 27, 28, 40}) {
        for (int darkShare : {47, 44, 56, 61, 50, 20}) {
            ModuleGrid grid(version);
            for (auto& m : grid.Dark) m = static_cast<int>(random() % 100) < darkShare;
            EXPECT_EQ(Placer::MaskPattern::Score(grid), NaiveScore(grid)) << version << " " << darkShare;
        }
        // Long runs and finder-like rows and columns.
        ModuleGrid grid = WithFunctionPatterns(version);
        EXPECT_EQ(Placer::MaskPattern::Score(grid), NaiveScore(grid)) << version;
    }
}

TEST(QRMasking, MaskCodePicksTheFirstLowestScoreAndFlipsOnlyDataModules) {
    std::mt19937 random(11);
    for (int version : {1, 3, 11, 12, 27, 28, 40}) {
        ModuleGrid grid = WithFunctionPatterns(version);
        // One bit or more for each module of the grid, thus more than there are free ones, so no
        // data module is left without a random value.
        std::vector<std::uint8_t> bits(grid.Size * grid.Size / 8 + 1);
        for (auto& b : bits) b = static_cast<std::uint8_t>(random());
        Placer::PlaceDataWords(grid, bits.data(), bits.size() * 8);

        int best = -1, bestScore = 0;
        ModuleGrid bestGrid = grid;
        for (int mask = 0; mask < 8; ++mask) {
            ModuleGrid copy = grid;
            for (int y = 0; y < grid.Size; ++y)
                for (int x = 0; x < grid.Size; ++x)
                    if (!copy.IsBlocked(x, y) && Placer::MaskPattern::Applies(mask, x, y))
                        copy.SetDark(x, y, !copy.IsDark(x, y));
            const int score = NaiveScore(copy);
            // The strict comparison keeps the lower mask number when two scores are equal, as
            // MaskCode must.
            if (best < 0 || score < bestScore) {
                best = mask;
                bestScore = score;
                bestGrid = copy;
            }
        }
        // MaskCode applies the chosen mask to the grid itself, so this call comes after the
        // copies, and the grid is then compared with the best of them.
        EXPECT_EQ(Placer::MaskCode(grid), best) << version;
        EXPECT_EQ(grid.Dark, bestGrid.Dark) << version;
    }
}

TEST(QRMasking, PatternsFollowTheTable) {
    // Mask number, then the modules (x, y) of the top-left 6 by 4 corner that it flips, row by row.
    const struct {
        int mask;
        // Masks 1 and 2 depend on one coordinate each, whole rows for 1 and every third column for
        // 2, so swapped x and y would show.
        const char* corner;
    } cases[] = {
        {0, "101010010101101010010101"}, {1, "111111000000111111000000"}, {2, "100100100100100100100100"},
        {3, "100100001001010010100100"}, {4, "111000111000000111000111"}, {5, "111111100000100100101010"},
        {6, "111111111000110110101010"}, {7, "101010000111100011010101"},
    };
    for (const auto& c : cases) {
        std::string corner;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) corner += Placer::MaskPattern::Applies(c.mask, x, y) ? '1' : '0';
        EXPECT_EQ(corner, c.corner) << c.mask;
    }
}

TEST(QRPlacement, DataRunsUpwardFromTheBottomRightInColumnPairs) {
    ModuleGrid grid = WithFunctionPatterns(1);
    const std::uint8_t bits[] = {0b10110000};
    // The length counts bits, taken from the top of the byte: 1, 0, 1, 1 go to (20,20), (19,20),
    // (20,19) and (19,19), right before left and then one row up.
    Placer::PlaceDataWords(grid, bits, 4);
    EXPECT_TRUE(grid.IsDark(20, 20));
    EXPECT_FALSE(grid.IsDark(19, 20));
    EXPECT_TRUE(grid.IsDark(20, 19));
    EXPECT_TRUE(grid.IsDark(19, 19));
    EXPECT_FALSE(grid.IsDark(20, 18));
}

} // namespace
