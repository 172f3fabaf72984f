// The constant tables of the QR encoder, built at compile time: capacities, error-correction layouts,
// alignment pattern positions, remainder bits and the GF(256) exponent table.
#pragma once

#include "qr/QRCodeGenerator.h"

#include <array>
#include <cstdint>

namespace VornPlugin::QR::Tables {

// Error-correction codewords per block, levels L, M, Q, H, versions 1 to 40.
inline constexpr std::uint8_t ECC_PER_BLOCK[4][40] = {
    {7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
};

// Error-correction blocks, levels L, M, Q, H, versions 1 to 40.
inline constexpr std::uint8_t ECC_BLOCKS[4][40] = {
    {1, 1, 1, 1,  1,  2,  2,  2,  2,  4,  4,  4,  4,  4,  6,  6,  6,  6,  7,  8,
     8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,  9,  10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {1,  1,  2,  2,  4,  4,  6,  6,  8,  8,  8,  10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {1,  1,  2,  4,  4,  4,  5,  6,  8,  8,  11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
};

// Modules of a version left for data and error correction once every function pattern and the
// format and version areas are taken.
constexpr int RawDataModules(int version) {
    int modules = (16 * version + 128) * version + 64;
    if (version >= 2) {
        const int align = version / 7 + 2;
        modules -= (25 * align - 10) * align - 55;
        if (version >= 7) modules -= 36;
    }
    return modules;
}

// Per version and level L, M, Q, H: total data codewords, EC codewords per block, blocks and data
// codewords per block of group 1, the same of group 2.
constexpr std::array<int, 960> MakeCapacityECCBaseValues() {
    std::array<int, 960> values{};
    for (int v = 1; v <= 40; ++v) {
        const int total = RawDataModules(v) / 8;
        for (int l = 0; l < 4; ++l) {
            const int ecc = ECC_PER_BLOCK[l][v - 1];
            const int blocks = ECC_BLOCKS[l][v - 1];
            const int longBlocks = total % blocks;
            const int shortData = total / blocks - ecc;
            int* out = values.data() + (v - 1) * 24 + l * 6;
            out[0] = total - ecc * blocks;
            out[1] = ecc;
            out[2] = blocks - longBlocks;
            out[3] = shortData;
            out[4] = longBlocks;
            out[5] = longBlocks ? shortData + 1 : 0;
        }
    }
    return values;
}
inline constexpr std::array<int, 960> capacityECCBaseValues = MakeCapacityECCBaseValues();

constexpr int CountIndicatorLength(int version, int modeIndex) {
    constexpr int lengths[3][4] = {{10, 9, 8, 8}, {12, 11, 16, 10}, {14, 13, 16, 12}};
    return lengths[version < 10 ? 0 : version < 27 ? 1 : 2][modeIndex];
}

// Per version, levels L, M, Q, H, modes Numeric, Alphanumeric, Byte, Kanji: the most characters a
// single segment holds.
constexpr std::array<int, 640> MakeCapacityBaseValues() {
    std::array<int, 640> values{};
    for (int v = 1; v <= 40; ++v) {
        for (int l = 0; l < 4; ++l) {
            const int bits = capacityECCBaseValues[(v - 1) * 24 + l * 6] * 8;
            for (int m = 0; m < 4; ++m) {
                const int room = bits - 4 - CountIndicatorLength(v, m);
                int chars = 0;
                switch (m) {
                case 0: chars = room / 10 * 3 + (room % 10 >= 7 ? 2 : room % 10 >= 4 ? 1 : 0); break;
                case 1: chars = room / 11 * 2 + (room % 11 >= 6 ? 1 : 0); break;
                case 2: chars = room / 8; break;
                default: chars = room / 13; break;
                }
                values[(v - 1) * 16 + l * 4 + m] = chars;
            }
        }
    }
    return values;
}
inline constexpr std::array<int, 640> capacityBaseValues = MakeCapacityBaseValues();

// Alignment pattern centre coordinates per version, 0 where a version has fewer than seven.
// clang-format off
inline constexpr std::array<int, 280> alignmentPatternBaseValues = {
      0,   0,   0,   0,   0,   0,   0,
      6,  18,   0,   0,   0,   0,   0,
      6,  22,   0,   0,   0,   0,   0,
      6,  26,   0,   0,   0,   0,   0,
      6,  30,   0,   0,   0,   0,   0,
      6,  34,   0,   0,   0,   0,   0,
      6,  22,  38,   0,   0,   0,   0,
      6,  24,  42,   0,   0,   0,   0,
      6,  26,  46,   0,   0,   0,   0,
      6,  28,  50,   0,   0,   0,   0,
      6,  30,  54,   0,   0,   0,   0,
      6,  32,  58,   0,   0,   0,   0,
      6,  34,  62,   0,   0,   0,   0,
      6,  26,  46,  66,   0,   0,   0,
      6,  26,  48,  70,   0,   0,   0,
      6,  26,  50,  74,   0,   0,   0,
      6,  30,  54,  78,   0,   0,   0,
      6,  30,  56,  82,   0,   0,   0,
      6,  30,  58,  86,   0,   0,   0,
      6,  34,  62,  90,   0,   0,   0,
      6,  28,  50,  72,  94,   0,   0,
      6,  26,  50,  74,  98,   0,   0,
      6,  30,  54,  78, 102,   0,   0,
      6,  28,  54,  80, 106,   0,   0,
      6,  32,  58,  84, 110,   0,   0,
      6,  30,  58,  86, 114,   0,   0,
      6,  34,  62,  90, 118,   0,   0,
      6,  26,  50,  74,  98, 122,   0,
      6,  30,  54,  78, 102, 126,   0,
      6,  26,  52,  78, 104, 130,   0,
      6,  30,  56,  82, 108, 134,   0,
      6,  34,  60,  86, 112, 138,   0,
      6,  30,  58,  86, 114, 142,   0,
      6,  34,  62,  90, 118, 146,   0,
      6,  30,  54,  78, 102, 126, 150,
      6,  24,  50,  76, 102, 128, 154,
      6,  28,  54,  80, 106, 132, 158,
      6,  32,  58,  84, 110, 136, 162,
      6,  26,  54,  82, 110, 138, 166,
      6,  30,  58,  86, 114, 142, 170,
};
// clang-format on

inline constexpr std::array<int, 40> remainderBits = {0, 7, 7, 7, 7, 7, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3, 3,
                                                      4, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0};

constexpr std::array<VersionInfo, 40> MakeCapacityTable() {
    std::array<VersionInfo, 40> table{};
    for (int v = 0; v < 40; ++v) {
        table[v].Version = v + 1;
        for (int l = 0; l < 4; ++l) {
            table[v].Details[l].ErrorCorrectionLevel = static_cast<ECCLevel>(l);
            for (int m = 0; m < 4; ++m) table[v].Details[l].CapacityDict[m] = capacityBaseValues[v * 16 + l * 4 + m];
        }
    }
    return table;
}
inline constexpr std::array<VersionInfo, 40> capacityTable = MakeCapacityTable();

constexpr std::array<ECCInfo, 160> MakeCapacityECCTable() {
    std::array<ECCInfo, 160> table{};
    for (int i = 0; i < 160; ++i) {
        const int* in = capacityECCBaseValues.data() + i * 6;
        table[i] = ECCInfo{i / 4 + 1, static_cast<ECCLevel>(i % 4), in[0], in[1], in[2], in[3], in[4], in[5]};
    }
    return table;
}
inline constexpr std::array<ECCInfo, 160> capacityECCTable = MakeCapacityECCTable();

constexpr std::array<AlignmentPattern, 40> MakeAlignmentPatternTable() {
    std::array<AlignmentPattern, 40> table{};
    for (int v = 0; v < 40; ++v) {
        AlignmentPattern& pattern = table[v];
        pattern.Version = v + 1;
        const int* coords = alignmentPatternBaseValues.data() + v * 7;
        for (int a = 0; a < 7; ++a) {
            for (int b = 0; b < 7; ++b) {
                if (coords[a] == 0 || coords[b] == 0) continue;
                const Point p{coords[a] - 2, coords[b] - 2};
                bool seen = false;
                for (int i = 0; i < pattern.Count; ++i) seen = seen || pattern.PatternPositions[i] == p;
                if (!seen) pattern.PatternPositions[pattern.Count++] = p;
            }
        }
    }
    return table;
}
inline constexpr std::array<AlignmentPattern, 40> alignmentPatternTable = MakeAlignmentPatternTable();

constexpr std::array<Antilog, 256> MakeGaloisField() {
    std::array<Antilog, 256> field{};
    int value = 1;
    for (int e = 0; e < 256; ++e) {
        field[e] = Antilog{e, value};
        value *= 2;
        if (value >= 256) value ^= 285;
    }
    return field;
}
inline constexpr std::array<Antilog, 256> galoisField = MakeGaloisField();

// Fast forms of the field: EXP[i] = alpha^(i mod 255) for i < 512, so two logs can be added unreduced;
// LOG[v] for v = 1..255 (LOG[0] unused).
struct FieldTables {
    std::array<std::uint8_t, 512> EXP{};
    std::array<std::uint8_t, 256> LOG{};
};
constexpr FieldTables MakeFieldTables() {
    FieldTables t{};
    for (int i = 0; i < 512; ++i) t.EXP[i] = static_cast<std::uint8_t>(galoisField[i % 255].IntegerValue);
    for (int e = 254; e >= 0; --e) t.LOG[galoisField[e].IntegerValue] = static_cast<std::uint8_t>(e);
    return t;
}
inline constexpr FieldTables FIELD = MakeFieldTables();

} // namespace VornPlugin::QR::Tables
