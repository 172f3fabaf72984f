/*
 * Draws a QR symbol module by module, chooses its mask and turns the grid into the finished code.
 * The steps share the grid's two byte arrays: Dark holds the picture and Blocked marks modules
 * that belong to fixed patterns or reserved areas, which data and masks skip. All patterns and
 * reservations therefore come before PlaceDataWords, and MaskCode comes after it. PlaceFormat
 * follows MaskCode because the format text names the chosen mask. For speed, masks are applied and
 * scored on bit copies of the grid, and only the winner is written back to Dark.
 */
#include "qr/ModulePlacer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace VornPlugin::QR {

namespace {

using Placer = QRCodeGenerator::ModulePlacer;

// Rows and columns of up to 192 modules are scored as bit lines, bit i = module i, dark = 1, so each
// penalty rule is a few word operations per line instead of a walk over every module.
constexpr int MAX_WORDS = 3;

template <int W>
using Line = std::array<std::uint64_t, W>;

// A k of 0 or 64 would make one of the two shifts 64 wide, which is undefined. Zeros enter past
// the last word.
template <int W>
inline Line<W> Shr(const Line<W>& a, int k) { // bit i of the result = bit i + k of a, 0 < k < 64
    Line<W> r;
    for (int i = 0; i < W; ++i) r[i] = (a[i] >> k) | (i + 1 < W ? a[i + 1] << (64 - k) : 0);
    return r;
}
template <int W>
inline Line<W> And(const Line<W>& a, const Line<W>& b) {
    Line<W> r;
    for (int i = 0; i < W; ++i) r[i] = a[i] & b[i];
    return r;
}
template <int W>
inline Line<W> AndNot(const Line<W>& a, const Line<W>& b) { // a & ~b
    Line<W> r;
    for (int i = 0; i < W; ++i) r[i] = a[i] & ~b[i];
    return r;
}
// Bits past the end of both lines are equal and so come out as 1; callers have to cut them off
// with a mask such as pairs.
template <int W>
inline Line<W> SameAs(const Line<W>& a, const Line<W>& b) { // ~(a ^ b)
    Line<W> r;
    for (int i = 0; i < W; ++i) r[i] = ~(a[i] ^ b[i]);
    return r;
}
// Where the target has no population-count instruction the compiler calls a library routine for
// std::popcount; the word-parallel sum inline is faster than that call.
inline int PopCount(std::uint64_t v) {
#if defined(__POPCNT__) || defined(__aarch64__) || defined(__ARM_NEON)
    return std::popcount(v);
#else
    // Sums bits in pairs, then in fours, then in bytes, and the multiplication adds the eight
    // bytes into the top one. For binary 1011 the pairs hold 2 and 1, which the next line adds to
    // 3.
    v = v - ((v >> 1) & 0x5555555555555555ull);
    v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((v * 0x0101010101010101ull) >> 56);
#endif
}

template <int W>
inline int Count(const Line<W>& a) {
    int n = 0;
    for (int i = 0; i < W; ++i) n += PopCount(a[i]);
    return n;
}
// A full word is handled apart because shifting by 64 is undefined. With count 70 and two words,
// the first is all ones and the second gets 6 bits, 0x3F.
template <int W>
constexpr Line<W> FirstBits(int count) { // bits 0 .. count - 1
    Line<W> r{};
    for (int i = 0; i < W; ++i) {
        const int bits = std::clamp(count - 64 * i, 0, 64);
        r[i] = bits == 64 ? ~0ull : ((1ull << bits) - 1);
    }
    return r;
}

// Runs of five or more (N1) and the finder-like windows (N3) of one line of n modules.
template <int W>
inline int LinePenalty(const Line<W>& d, const Line<W>& pairs, const Line<W>& windows) {
    const Line<W> d1 = Shr<W>(d, 1), d2 = Shr<W>(d, 2), d3 = Shr<W>(d, 3);
    // A run of k modules is k - 1 equal neighbours in a row; four or more of those mark a run of five.
    const Line<W> same = And<W>(SameAs<W>(d, d1), pairs);
    // Bit i is set when modules i to i + 4 are equal, so a run of 7 leaves 3 marks side by side.
    const Line<W> four = And<W>(And<W>(same, Shr<W>(same, 1)), And<W>(Shr<W>(same, 2), Shr<W>(same, 3)));
    // Keeps the last mark of each group, which counts the runs. Neighbouring runs cannot merge, as
    // a run's last four modules carry no mark. The run of 7 scores 3 + 2 = 5.
    const int runs = Count<W>(AndNot<W>(four, Shr<W>(four, 1)));
    int penalty = Count<W>(four) + 2 * runs; // k - 4 marks plus 2 per run = 3 + (k - 5)

    // dark, light, dark, dark, dark, light, dark with four light on one side.
    Line<W> core = AndNot<W>(And<W>(d, d2), d1);
    core = And<W>(core, And<W>(d3, Shr<W>(d, 4)));
    core = AndNot<W>(And<W>(core, Shr<W>(d, 6)), Shr<W>(d, 5));
    Line<W> light4;
    // Bit i means that modules i to i + 3 are light. Positions past the line count as light here
    // too, which is why windows is needed below.
    for (int i = 0; i < W; ++i) light4[i] = ~(d[i] | d1[i] | d2[i] | d3[i]);
    // Both results are aligned to the start of an eleven-module window: here the light modules are
    // at i and the core at i + 4, in the next line the core is at i and the light ones at i + 7. A
    // core with light on both sides scores 40 twice.
    const Line<W> before = And<W>(light4, Shr<W>(core, 4));
    const Line<W> after = And<W>(core, Shr<W>(light4, 7));
    penalty += 40 * (Count<W>(And<W>(before, windows)) + Count<W>(And<W>(after, windows)));
    return penalty;
}

template <int W>
int ScoreLines(const Line<W>* rows, const Line<W>* cols, int n) {
    // A neighbour pair can start at n - 1 places and an eleven-module window at n - 10: for n = 21
    // that is 20 and 11.
    const Line<W> pairs = FirstBits<W>(n - 1);
    const Line<W> windows = FirstBits<W>(n - 10);
    int score = 0;
    int dark = 0;
    for (int i = 0; i < n; ++i) {
        score += LinePenalty<W>(rows[i], pairs, windows) + LinePenalty<W>(cols[i], pairs, windows);
        // Dark modules are counted from the rows alone, since the columns hold the same modules
        // again.
        dark += Count<W>(rows[i]);
    }
    int blocks = 0;
    for (int y = 0; y + 1 < n; ++y) {
        const Line<W>& a = rows[y];
        const Line<W> vertical = SameAs<W>(a, rows[y + 1]);
        // Bit i is set when the 2 by 2 block with its upper left module at i has one colour: both
        // columns match vertically and the upper two modules match each other. Blocks may overlap,
        // so a 3 by 3 area counts as 4.
        blocks += Count<W>(And<W>(And<W>(vertical, Shr<W>(vertical, 1)), And<W>(SameAs<W>(a, Shr<W>(a, 1)), pairs)));
    }
    score += 3 * blocks;
    // 10 for every full 5 % that the dark share lies away from half, in whole numbers.
    const long total = static_cast<long>(n) * n;
    // For n = 21 with 256 of 441 modules dark, |25600 - 22050| / 2205 gives 1, so 10 points.
    score += 10 * static_cast<int>(std::labs(100L * dark - 50L * total) / (5L * total));
    return score;
}

// PATTERN_BITS[m][k][w]: mask m along a line whose other coordinate is k (mod 12), 192 modules.
// Every mask repeats after 6 columns and 12 rows, and is symmetric in x and y except Pattern2,
// Pattern3 and Pattern5, so rows and columns each get their own table.
struct PatternTables {
    std::uint64_t Rows[8][12][MAX_WORDS]{};
    std::uint64_t Cols[8][12][MAX_WORDS]{};
};
constexpr PatternTables MakePatternTables() {
    PatternTables t{};
    for (int m = 0; m < 8; ++m)
        for (int k = 0; k < 12; ++k)
            for (int i = 0; i < 64 * MAX_WORDS; ++i) {
                if (Placer::MaskPattern::Applies(m, i, k)) t.Rows[m][k][i / 64] |= 1ull << (i % 64);
                // The arguments change places against the line above: along a column i is y and
                // the fixed k is x.
                if (Placer::MaskPattern::Applies(m, k, i)) t.Cols[m][k][i / 64] |= 1ull << (i % 64);
            }
    return t;
}

// Bit i of word r <-> bit r of word i, for a 64 by 64 block.
void Transpose64(std::uint64_t* a) {
    std::uint64_t m = 0x00000000FFFFFFFFull;
    // Swaps ever smaller squares across the diagonal: 32 by 32, then 16 by 16, down to single
    // bits. The mask follows the halved j, from the low 32 bits to the low 16 of every 32, and so
    // on.
    for (int j = 32; j != 0; j >>= 1, m ^= (m << j)) {
        // Visits just the rows whose bit j is clear; for j = 16, row 15 is followed by 32. Each is
        // paired with row k + j.
        for (int k = 0; k < 64; k = ((k | j) + 1) & ~j) {
            // t holds the bits in which the upper part of row k differs from the lower part of row
            // k | j, so applying it to both with XOR exchanges them.
            const std::uint64_t t = ((a[k] >> j) ^ a[k | j]) & m;
            a[k] ^= t << j;
            a[k | j] ^= t;
        }
    }
}

// n module bytes (0 or 1) into bits, eight at a time: the multiplication gathers the low bit of
// every byte into the top byte, byte i to bit i.
template <int W>
void PackRow(const std::uint8_t* bytes, int n, bool invert, Line<W>& out) {
    out.fill(0);
    for (int x = 0; x < n; x += 8) {
        const int count = std::min(8, n - x);
        std::uint64_t bits = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Starts at zero because the last group may have fewer than 8 bytes, as with 5 for n =
            // 21.
            std::uint64_t v = 0;
            std::memcpy(&v, bytes + x, count);
            bits = ((v & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56;
        } else {
            for (int i = 0; i < count; ++i) bits |= static_cast<std::uint64_t>(bytes[x + i] & 1) << i;
        }
        // Limited to count bits, so that positions past the line never become free and ApplyMask
        // cannot darken them.
        if (invert) bits = ~bits & ((1ull << count) - 1);
        // x is a multiple of 8, so a group never straddles two words.
        out[x >> 6] |= bits << (x & 63);
    }
}

// The grid as bit lines, once by rows and once by columns, so that both directions can be scored
// with the same code. Free is the inverse of Blocked within the symbol.
template <int W>
struct Planes {
    static constexpr int LINES = 64 * W; // lines past the symbol stay empty
    std::vector<Line<W>> DarkRows, FreeRows, DarkCols, FreeCols;
    explicit Planes(const ModuleGrid& grid)
        : DarkRows(LINES, Line<W>{}), FreeRows(LINES, Line<W>{}), DarkCols(LINES, Line<W>{}),
          FreeCols(LINES, Line<W>{}) {
        const int n = grid.Size;
        for (int y = 0; y < n; ++y) {
            PackRow<W>(grid.Dark.data() + static_cast<std::size_t>(y) * n, n, false, DarkRows[y]);
            PackRow<W>(grid.Blocked.data() + static_cast<std::size_t>(y) * n, n, true, FreeRows[y]);
        }
        Transpose(DarkRows, DarkCols);
        Transpose(FreeRows, FreeCols);
    }
    // Transposes in 64 by 64 blocks: the block at row group bi, word bj lands at row group bj,
    // word bi.
    static void Transpose(const std::vector<Line<W>>& in, std::vector<Line<W>>& out) {
        std::uint64_t block[64];
        for (int bi = 0; bi < W; ++bi)
            for (int bj = 0; bj < W; ++bj) {
                for (int r = 0; r < 64; ++r) block[r] = in[bi * 64 + r][bj];
                Transpose64(block);
                for (int c = 0; c < 64; ++c) out[bj * 64 + c][bi] = block[c];
            }
    }
};

// UNPACK[b]: the eight module bytes of the bits of b, bit i to byte i (in memory order).
constexpr std::array<std::uint64_t, 256> MakeUnpack() {
    std::array<std::uint64_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        for (int i = 0; i < 8; ++i)
            if ((b >> i) & 1) t[b] |= 1ull << (std::endian::native == std::endian::little ? 8 * i : 8 * (7 - i));
    return t;
}
constexpr std::array<std::uint64_t, 256> UNPACK = MakeUnpack();

template <int W>
void UnpackRow(const Line<W>& bits, int n, std::uint8_t* bytes) {
    for (int x = 0; x < n; x += 8) {
        const std::uint64_t v = UNPACK[(bits[x >> 6] >> (x & 63)) & 0xFF];
        // The length is cut at n, otherwise the last group would overwrite the start of the next
        // row or run past the array.
        std::memcpy(bytes + x, &v, std::min(8, n - x));
    }
}

// Flips the free modules that the mask covers and writes the result to rows and cols. The planes
// stay unmasked, so every mask starts from the same data.
template <int W>
void ApplyMask(const Planes<W>& p, int mask, int n, std::vector<Line<W>>& rows, std::vector<Line<W>>& cols) {
    static constexpr PatternTables PATTERNS = MakePatternTables();
    for (int i = 0; i < n; ++i) {
        const std::uint64_t* rowBits = PATTERNS.Rows[mask][i % 12];
        const std::uint64_t* colBits = PATTERNS.Cols[mask][i % 12];
        for (int w = 0; w < W; ++w) {
            rows[i][w] = p.DarkRows[i][w] ^ (rowBits[w] & p.FreeRows[i][w]);
            cols[i][w] = p.DarkCols[i][w] ^ (colBits[w] & p.FreeCols[i][w]);
        }
    }
}

template <int W>
int ChooseMask(ModuleGrid& grid) {
    const int n = grid.Size;
    const Planes<W> planes(grid);
    std::vector<Line<W>> rows(n), cols(n);
    int best = 0;
    int bestScore = INT_MAX;
    for (int mask = 0; mask < 8; ++mask) {
        ApplyMask<W>(planes, mask, n, rows, cols);
        const int score = ScoreLines<W>(rows.data(), cols.data(), n);
        // The strict comparison keeps the lowest mask number on a tie.
        if (score < bestScore) {
            bestScore = score;
            best = mask;
        }
    }
    // After the loop rows holds the last mask tried, so the best one has to be applied again
    // before it is written back.
    ApplyMask<W>(planes, best, n, rows, cols);
    for (int y = 0; y < n; ++y) UnpackRow<W>(rows[y], n, grid.Dark.data() + static_cast<std::size_t>(y) * n);
    return best;
}

template <int W>
int ScoreGrid(const ModuleGrid& grid) {
    const Planes<W> planes(grid);
    return ScoreLines<W>(planes.DarkRows.data(), planes.DarkCols.data(), grid.Size);
}

void DrawSquare(ModuleGrid& grid, int x0, int y0, int size) { // rings dark, light, dark ... from outside
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The ring is the distance to the nearest edge. In a 7 by 7 square the centre is ring
            // 3, which only the test ring >= 2 keeps dark; in a 5 by 5 square the centre is ring
            // 2.
            const int ring = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
            grid.SetDark(x0 + x, y0 + y, ring % 2 == 0 || ring >= 2);
        }
}

} // namespace

// Both arrays are row by row, module (x, y) at y * Size + x, and start light and unblocked. They
// are sized from Size, which therefore has to be initialised before them.
ModuleGrid::ModuleGrid(int version)
    : Version(version), Size(QRCode::ModulesPerSideFromVersion(version)),
      Dark(static_cast<std::size_t>(Size) * Size, 0), Blocked(static_cast<std::size_t>(Size) * Size, 0) {}

// The area is clipped to the grid, so one that hangs over an edge is allowed.
void ModuleGrid::Block(const Rectangle& area) {
    const int x0 = std::max(area.X, 0), x1 = std::min(area.X + area.Width, Size);
    for (int y = std::max(area.Y, 0); y < std::min(area.Y + area.Height, Size); ++y)
        for (int x = x0; x < x1; ++x) Blocked[static_cast<std::size_t>(y) * Size + x] = 1;
}

bool ModuleGrid::IsBlocked(const Rectangle& area) const {
    const int x0 = std::max(area.X, 0), x1 = std::min(area.X + area.Width, Size);
    for (int y = std::max(area.Y, 0); y < std::min(area.Y + area.Height, Size); ++y)
        for (int x = x0; x < x1; ++x)
            if (IsBlocked(x, y)) return true;
    return false;
}

// Picks the fewest words that hold a line; the width affects speed, not the score. Version 11 with
// 61 modules takes one word, version 12 with 65 takes two, and the largest symbol, 177, fits in
// three.
int Placer::MaskPattern::Score(const ModuleGrid& grid) {
    if (grid.Size <= 64) return ScoreGrid<1>(grid);
    if (grid.Size <= 128) return ScoreGrid<2>(grid);
    return ScoreGrid<3>(grid);
}

void Placer::PlaceFinderPatterns(ModuleGrid& grid) {
    const int far = grid.Size - 7;
    for (const Point p : {Point{0, 0}, Point{far, 0}, Point{0, far}}) {
        DrawSquare(grid, p.X, p.Y, 7);
        grid.Block({p.X, p.Y, 7, 7});
    }
}

// The separators are light, as the grid already is, so blocking them is enough.
void Placer::ReserveSeperatorAreas(ModuleGrid& grid) {
    const int s = grid.Size;
    for (const Rectangle& r : {Rectangle{7, 0, 1, 8}, Rectangle{0, 7, 7, 1}, Rectangle{0, s - 8, 8, 1},
                               Rectangle{7, s - 7, 1, 7}, Rectangle{s - 8, 0, 1, 8}, Rectangle{s - 7, 7, 7, 1}})
        grid.Block(r);
}

// Positions are upper left corners, not centres. Has to run after the finder patterns, so that
// squares overlapping them are skipped, and before the timing patterns, whose blocked line would
// otherwise suppress the squares that lie across it.
void Placer::PlaceAlignmentPatterns(ModuleGrid& grid, const AlignmentPattern& positions) {
    for (int i = 0; i < positions.Count; ++i) {
        const Point p = positions.PatternPositions[i];
        const Rectangle area{p.X, p.Y, 5, 5};
        if (grid.IsBlocked(area)) continue;
        DrawSquare(grid, p.X, p.Y, 5);
        grid.Block(area);
    }
}

void Placer::PlaceTimingPatterns(ModuleGrid& grid) {
    const int s = grid.Size;
    for (int i = 8; i < s - 8; ++i) {
        // Just the even modules are written. Alignment squares crossing row or column 6 already
        // have the same alternation there, so drawing over them changes nothing.
        if (i % 2 == 0) {
            grid.SetDark(6, i, true);
            grid.SetDark(i, 6, true);
        }
    }
    grid.Block({6, 8, 1, s - 16});
    grid.Block({8, 6, s - 16, 1});
}

void Placer::PlaceDarkModule(ModuleGrid& grid, int version) {
    // This is row Size - 8, just above the lower format strip: row 13 of 21 in version 1.
    grid.SetDark(8, 4 * version + 9, true);
    grid.Block({8, 4 * version + 9, 1, 1});
}

// Reserves the places that PlaceFormat and PlaceVersion fill later, so that data flows around
// them. The strips leave out (8, 6) and (6, 8), which belong to the timing patterns.
void Placer::ReserveVersionAreas(ModuleGrid& grid, int version) {
    const int s = grid.Size;
    for (const Rectangle& r : {Rectangle{8, 0, 1, 6}, Rectangle{8, 7, 1, 1}, Rectangle{0, 8, 6, 1},
                               Rectangle{7, 8, 2, 1}, Rectangle{s - 8, 8, 8, 1}, Rectangle{8, s - 7, 1, 7}})
        grid.Block(r);
    // Symbols from version 7 on carry two version blocks of 3 by 6 modules beside the finder
    // patterns.
    if (version >= 7) {
        grid.Block({s - 11, 0, 3, 6});
        grid.Block({0, s - 11, 6, 3});
    }
}

// Fills the free modules in pairs of columns from the right edge, going up and down in turn. If
// the bits run out first, the remaining free modules stay as they are.
void Placer::PlaceDataWords(ModuleGrid& grid, const std::uint8_t* bits, std::size_t bitCount) {
    const int s = grid.Size;
    std::size_t next = 0;
    bool up = true;
    for (int x = s - 1; x >= 1 && next < bitCount; x -= 2) {
        // Steps over the timing column 6. With 21 modules the right column of each pair runs 20,
        // 18 ... 8, then 5, 3, 1, so the last pair ends at column 0.
        if (x == 6 || x == 7) x = 5;
        for (int step = 0; step < s && next < bitCount; ++step) {
            const int y = up ? s - 1 - step : step;
            const std::size_t rowStart = static_cast<std::size_t>(y) * s;
            for (int c = x; c >= x - 1 && next < bitCount; --c) {
                // A blocked module uses up no bit; the same bit goes to the next free one.
                if (grid.Blocked[rowStart + c]) continue;
                // Bits are read from the highest of each byte down: bit 10 is in byte 1, shifted
                // right by 5.
                grid.Dark[rowStart + c] = (bits[next >> 3] >> (7 - (next & 7))) & 1;
                ++next;
            }
        }
        up = !up;
    }
}

// Masks the grid in place and returns the mask number. A second call would put another mask on top
// of the first.
int Placer::MaskCode(ModuleGrid& grid) {
    if (grid.Size <= 64) return ChooseMask<1>(grid);
    if (grid.Size <= 128) return ChooseMask<2>(grid);
    return ChooseMask<3>(grid);
}

void Placer::PlaceFormat(ModuleGrid& grid, const std::string& formatStr) {
    const int s = grid.Size;
    const Point first[15] = {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 7}, {8, 8},
                             {7, 8}, {5, 8}, {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8}};
    const Point second[15] = {{s - 1, 8}, {s - 2, 8}, {s - 3, 8}, {s - 4, 8}, {s - 5, 8},
                              {s - 6, 8}, {s - 7, 8}, {s - 8, 8}, {8, s - 7}, {8, s - 6},
                              {8, s - 5}, {8, s - 4}, {8, s - 3}, {8, s - 2}, {8, s - 1}};
    const int len = static_cast<int>(std::min<std::size_t>(formatStr.size(), 15));
    for (int i = 0; i < len; ++i) {
        // Read from the end, so the last character goes to index 0 of both tables, at (8, 0) and
        // (s - 1, 8). The two copies let a reader recover the format when one is damaged.
        const bool dark = formatStr[formatStr.size() - 1 - i] == '1';
        grid.SetDark(first[i].X, first[i].Y, dark);
        grid.SetDark(second[i].X, second[i].Y, dark);
    }
}

// Writes the text twice, the second copy mirrored across the diagonal. With 18 characters, k = 7
// reads character 10 and sets (2, s - 10) and (s - 10, 2).
void Placer::PlaceVersion(ModuleGrid& grid, const std::string& versionStr) {
    const int s = grid.Size;
    const int len = static_cast<int>(std::min<std::size_t>(versionStr.size(), 18));
    for (int k = 0; k < len; ++k) {
        const bool dark = versionStr[versionStr.size() - 1 - k] == '1';
        grid.SetDark(k / 3, s - 11 + k % 3, dark);
        grid.SetDark(s - 11 + k % 3, k / 3, dark);
    }
}

// Adds four light modules on every side, so 21 modules become 29 and grid module (0, 0) lands at
// row 4, column 4. Copies Dark as it stands, so it has to be the last step.
QRCode Placer::AddQuietZone(const ModuleGrid& grid) {
    const int s = grid.Size;
    std::vector<std::vector<bool>> rows(s + 8, std::vector<bool>(s + 8, false));
    for (int y = 0; y < s; ++y) {
        const std::uint8_t* dark = grid.Dark.data() + static_cast<std::size_t>(y) * s;
        std::copy(dark, dark + s, rows[y + 4].begin() + 4);
    }
    return QRCode(grid.Version, std::move(rows));
}

} // namespace VornPlugin::QR
