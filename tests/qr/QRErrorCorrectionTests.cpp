// Reed-Solomon error correction and interleaving, checked against the standard's values and a
// long division built from the encoder's own polynomial steps.
#include "qr/QRCodeGenerator.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace VornPlugin::QR;

// Checks the correction codewords against known values and against a second computation, and then
// the order in which blocks are interleaved. Bits and Values translate between codeword numbers
// and the strings of 0 and 1 that the encoder works on. LongDivision repeats the division with the
// encoder's own polynomial functions, so the generator polynomials and the field table under it
// have tests of their own.
std::string Bits(const std::vector<int>& codewords) {
    std::string bits;
    for (int c : codewords) bits += QRCodeGenerator::DecToBin(c, 8);
    return bits;
}

std::vector<int> Values(const std::vector<std::string>& words) {
    std::vector<int> values;
    for (const std::string& w : words) values.push_back(QRCodeGenerator::BinToDec(w));
    return values;
}

// Sets just the number of correction words, so blocks of arbitrary length can be tested without a
// matching version.
ECCInfo WithEcc(int eccWords) {
    ECCInfo info;
    info.ECCPerBlock = eccWords;
    return info;
}

TEST(QRErrorCorrection, GeneratorPolynomialsAreTheStandardsAndVanishAtTheirRoots) {
    QRCodeGenerator g;
    // Coefficients are written as powers of alpha. (x + 1)(x + alpha) has the middle coefficient 1
    // xor 2 = 3, which is alpha^25.
    EXPECT_EQ(g.CalculateGeneratorPolynom(2).ToString(), "a^0*x^2 + a^25*x^1 + a^1*x^0");
    EXPECT_EQ(g.CalculateGeneratorPolynom(7).ToString(),
              "a^0*x^7 + a^87*x^6 + a^229*x^5 + a^146*x^4 + a^149*x^3 + a^238*x^2 + a^102*x^1 + a^21*x^0");
    EXPECT_EQ(g.CalculateGeneratorPolynom(10).ToString(), "a^0*x^10 + a^251*x^9 + a^67*x^8 + a^46*x^7 + a^61*x^6 + "
                                                          "a^118*x^5 + a^70*x^4 + a^64*x^3 + a^94*x^2 + a^32*x^1 + "
                                                          "a^45*x^0");

    // Every size the symbols use: e + 1 terms, and zero at alpha^0 .. alpha^(e-1).
    std::set<int> sizes;
    for (const ECCInfo& info : g.capacityECCTable) sizes.insert(info.ECCPerBlock);
    for (int e : sizes) {
        const Polynom p = g.CalculateGeneratorPolynom(e);
        ASSERT_EQ(p.PolyItems.size(), static_cast<std::size_t>(e + 1)) << e;
        for (int root = 0; root < e; ++root) {
            int sum = 0;
            // Adds the value of each term at alpha^root. Exponents count modulo 255 because
            // alpha^255 is 1, and addition in the field is xor. For two correction words and root
            // 1 that is 4 xor 6 xor 2 = 0.
            for (const PolynomItem& t : p.PolyItems)
                sum ^= g.GetIntValFromAlphaExp((t.Coefficient + root * t.Exponent) % 255);
            EXPECT_EQ(sum, 0) << "e " << e << " root " << root;
        }
    }
}

TEST(QRErrorCorrection, FieldTable) {
    QRCodeGenerator g;
    EXPECT_EQ(g.GetIntValFromAlphaExp(0), 1);
    // The first power that leaves eight bits: 256 is reduced by xor with 285 to 29.
    EXPECT_EQ(g.GetIntValFromAlphaExp(8), 29);
    EXPECT_EQ(g.GetIntValFromAlphaExp(255), 1);
    EXPECT_EQ(g.GetAlphaExpFromIntVal(1), 0);
    EXPECT_EQ(g.GetAlphaExpFromIntVal(29), 8);
    // Sums of two exponents can pass 255 and are folded back: 508 - 255 = 253.
    EXPECT_EQ(QRCodeGenerator::ShrinkAlphaExp(508), 253);
    std::set<int> values;
    // Stops before 255, where the powers start again at 1.
    for (int e = 0; e < 255; ++e) values.insert(g.galoisField[e].IntegerValue);
    EXPECT_EQ(values.size(), 255u); // alpha generates the whole multiplicative group
}

// The remainder by long division, one step per data codeword, from the encoder's polynomial steps.
std::vector<int> LongDivision(const QRCodeGenerator& g, const std::string& bits, int e) {
    Polynom message = g.CalculateMessagePolynom(bits);
    const int n = static_cast<int>(message.PolyItems.size());
    Polynom generator = g.CalculateGeneratorPolynom(e);
    // Makes room for e remainder terms below the message. The generator is raised by n - 1 so that
    // both begin at exponent n - 1 + e.
    for (auto& t : message.PolyItems) t.Exponent += e;
    for (auto& t : generator.PolyItems) t.Exponent += n - 1;
    for (int i = 0; i < n; ++i) {
        // Nothing to cancel in this step, and zero is no power of alpha, so the term is dropped
        // without a division.
        if (message.PolyItems.front().Coefficient == 0) {
            message.PolyItems.erase(message.PolyItems.begin());
            continue;
        }
        // Multiplying the generator by the leading coefficient makes the two leading terms equal,
        // so the xor cancels them; i lowers the generator by one exponent per step.
        const PolynomItem lead = g.ConvertToAlphaNotation(Polynom{{message.PolyItems.front()}}).PolyItems.front();
        message =
            g.XORPolynoms(message, g.ConvertToDecNotation(g.MultiplyGeneratorPolynomByLeadterm(generator, lead, i)));
    }
    // Filled with zeros first, so a term absent from the remainder still yields its codeword. The
    // highest exponent, e - 1, comes first.
    std::vector<int> rest(e, 0);
    for (const auto& t : message.PolyItems)
        if (t.Exponent < e) rest[e - 1 - t.Exponent] = t.Coefficient;
    return rest;
}

TEST(QRErrorCorrection, CodewordsMatchTheStandardsExampleAndLongDivision) {
    QRCodeGenerator g;
    const std::string example = Bits({16, 32, 12, 86, 97, 128, 236, 17, 236, 17, 236, 17, 236, 17, 236, 17});
    const std::vector<int> expected = {165, 36, 212, 193, 237, 54, 199, 135, 44, 85};
    EXPECT_EQ(Values(g.CalculateECCWords(example, g.GetEccInfo(1, ECCLevel::M))), expected);
    EXPECT_EQ(LongDivision(g, example, 10), expected);

    // Blocks starting with zero codewords, all-zero blocks and random ones, for every size in use.
    std::mt19937 random(7);
    std::set<int> sizes;
    for (const ECCInfo& info : g.capacityECCTable) sizes.insert(info.ECCPerBlock);
    int endsInZero = 0;
    for (int e : sizes) {
        for (int trial = 0; trial < 40; ++trial) {
            std::vector<int> data(1 + random() % 120);
            for (int& d : data) d = static_cast<int>(random() % 256);
            if (trial % 4 == 1) data[0] = 0;
            // The minimum keeps the fill inside blocks of one or two codewords.
            if (trial % 4 == 2) std::fill(data.begin(), data.begin() + std::min<std::size_t>(3, data.size()), 0);
            if (trial == 3) std::fill(data.begin(), data.end(), 0);
            const std::vector<int> words = Values(g.CalculateECCWords(Bits(data), WithEcc(e)));
            ASSERT_EQ(words.size(), static_cast<std::size_t>(e));
            EXPECT_EQ(words, LongDivision(g, Bits(data), e)) << "e " << e << " trial " << trial;
            // Counts results whose last word is zero, the case in which a dropped zero term would
            // shorten the list. The all-zero trial supplies one for each size, and the check after
            // the loops confirms that the case occurred.
            endsInZero += words.back() == 0;
        }
    }
    EXPECT_GT(endsInZero, 0);
}

TEST(QRErrorCorrection, BlocksAreInterleavedByPosition) {
    QRCodeGenerator g;
    const ECCInfo& info = g.GetEccInfo(5, ECCLevel::Q); // blocks of 15, 15, 16, 16 data codewords
    std::vector<int> data(62);
    // Each codeword holds its own position, so the values after interleaving show where they came
    // from.
    for (int i = 0; i < 62; ++i) data[i] = i;
    const std::vector<CodewordBlock> blocks = g.CalculateCodewordBlocks(Bits(data), info);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[2].GroupNumber, 2);
    // Block numbers start again at 1 in the second group.
    EXPECT_EQ(blocks[2].BlockNumber, 1);
    // The three blocks before it hold 15 + 15 + 16 = 46 codewords.
    EXPECT_EQ(Values(blocks[3].CodeWords).front(), 46);

    const std::vector<std::string> words =
        QRCodeGenerator::BinaryStringToBitBlockList(QRCodeGenerator::InterleaveCodewordBlocks(blocks, info));
    ASSERT_EQ(words.size(), 62u + 72u);
    const std::vector<int> values = Values(words);
    // The first round takes the first word of each block, the second round the next one.
    EXPECT_EQ(std::vector<int>(values.begin(), values.begin() + 8), (std::vector<int>{0, 15, 30, 46, 1, 16, 31, 47}));
    // The blocks of 15 are used up by the last round, so it takes just the sixteenth words of the
    // other two: 30 + 15 and 46 + 15.
    EXPECT_EQ(std::vector<int>(values.begin() + 60, values.begin() + 62), (std::vector<int>{45, 61}));
    // Correction words follow the 62 data words in the same fashion; each block has 18, so no
    // round is short.
    for (int i = 0; i < 18; ++i)
        for (int b = 0; b < 4; ++b) EXPECT_EQ(words[62 + i * 4 + b], blocks[b].ECCWords[i]);
}

} // namespace
