// The deal: every face gets its share of triples in every deal, and over many deals each face is
// equally likely on every position. The statistical checks use fixed seeds and, should the first
// sample be unlucky, a second sample at a looser level, so they cannot fail by chance.
#include "RulesTestSupport.h"

#include "game/GameRandom.h"

#include <cmath>
#include <map>

using namespace rulestest;

namespace {

// The chi-squared value that a sample exceeds with probability p (Wilson and Hilferty).
double ChiSquaredCritical(int dof, double z) {
    const double k = dof;
    const double a = 2.0 / (9.0 * k);
    return k * std::pow(1.0 - a + z * std::sqrt(a), 3.0);
}
constexpr double Z_STRICT = 3.09; // p = 0.001
constexpr double Z_LOOSE = 4.75;  // p = 0.000001

class Deal : public ::testing::Test {
protected:
    void SetUp() override {
        // Two floors, 30 positions, 10 triples over 4 faces: faces 1 and 2 get 3 triples, 3 and 4 get 2.
        rules.LoadTables(*Tables(TablesText({{1, 1, Rect(1, 4, 1, 6)}, {2, 2, Rect(2, 3, 2, 4)}}, {{1, "1,2", 4}})));
    }
    // Counts[position][face] over `deals` deals from the seed.
    std::vector<std::vector<int>> Sample(uint64_t seed, int deals) {
        GameRandom::Seed(seed);
        std::vector<std::vector<int>> counts(30, std::vector<int>(5, 0));
        for (int d = 0; d < deals; ++d) {
            rules.InitLevel(1);
            std::map<int, int> perFace;
            for (size_t p = 0; p < rules.listBlockData.size(); ++p) {
                const int face = static_cast<int>(rules.listBlockData[p]->Type);
                ++counts[p][static_cast<size_t>(face)];
                ++perFace[face];
            }
            EXPECT_EQ(perFace, (std::map<int, int>{{1, 9}, {2, 9}, {3, 6}, {4, 6}})) << "deal " << d;
            rules.ResetLevel();
        }
        return counts;
    }
    static double ChiSquared(const std::vector<std::vector<int>>& counts, int deals) {
        const double share[5] = {0, 9.0 / 30, 9.0 / 30, 6.0 / 30, 6.0 / 30};
        double chi = 0;
        for (const auto& position : counts) {
            for (int face = 1; face <= 4; ++face) {
                const double expected = deals * share[face];
                const double diff = position[static_cast<size_t>(face)] - expected;
                chi += diff * diff / expected;
            }
        }
        return chi;
    }
    LevelModule rules;
};

TEST_F(Deal, FacesAreUsedInTurnAndEveryPositionIsEquallyLikelyToGetEachFace) {
    constexpr int DEALS = 3000;
    const int dof = 30 * (4 - 1); // each position's face counts sum to the number of deals
    const double strict = ChiSquared(Sample(12345, DEALS), DEALS);
    if (strict <= ChiSquaredCritical(dof, Z_STRICT)) return;
    const double loose = ChiSquared(Sample(67890, DEALS), DEALS);
    EXPECT_LE(loose, ChiSquaredCritical(dof, Z_LOOSE)) << "first sample " << strict;
}

TEST_F(Deal, TheSameSeedDealsTheSameFaces) {
    auto faces = [&] {
        rules.InitLevel(1);
        std::vector<int> out;
        for (const BlockData* b : rules.listBlockData) out.push_back(static_cast<int>(b->Type));
        rules.ResetLevel();
        return out;
    };
    GameRandom::Seed(99);
    const auto first = faces();
    GameRandom::Seed(99);
    EXPECT_EQ(faces(), first);
}

TEST(GameRandomRange, DrawsStayInTheHalfOpenRange) {
    GameRandom::Seed(7);
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 1000; ++i) {
        const int v = GameRandom::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        ++seen[static_cast<size_t>(v + 2)];
    }
    for (int count : seen) EXPECT_GT(count, 0);
    EXPECT_EQ(GameRandom::Range(4, 4), 4);
}

} // namespace
