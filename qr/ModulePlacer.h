// ModulePlacer: draws a symbol's modules (function patterns, data bits in the zigzag order, the data
// mask, format and version information, quiet zone) on a working grid that also knows which modules
// are taken by function patterns. MaskPattern holds the eight data masks and the penalty score that
// picks one of them.
#pragma once

#include "qr/QRCodeGenerator.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace VornPlugin::QR {

// A rectangle of modules: X = column, Y = row of its top-left module.
struct Rectangle {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    // True when the two share at least one module (touching edges do not count).
    constexpr bool Intersects(const Rectangle& o) const {
        return X < o.X + o.Width && o.X < X + Width && Y < o.Y + o.Height && o.Y < Y + Height;
    }
};

// The symbol while it is drawn, without quiet zone: one byte per module, row by row, and the modules
// that function patterns and the information areas keep away from data and masking.
struct ModuleGrid {
    explicit ModuleGrid(int version);

    int Version = 0;
    int Size = 0;
    std::vector<std::uint8_t> Dark;
    std::vector<std::uint8_t> Blocked;

    bool IsDark(int x, int y) const { return Dark[static_cast<std::size_t>(y) * Size + x] != 0; }
    void SetDark(int x, int y, bool dark) { Dark[static_cast<std::size_t>(y) * Size + x] = dark; }
    bool IsBlocked(int x, int y) const { return Blocked[static_cast<std::size_t>(y) * Size + x] != 0; }
    // Adds the rectangle to the blocked areas (clipped to the symbol).
    void Block(const Rectangle& area);
    // True when any module of the rectangle is blocked already.
    bool IsBlocked(const Rectangle& area) const;
};

class QRCodeGenerator::ModulePlacer {
public:
    class MaskPattern {
    public:
        static constexpr bool Pattern1(int x, int y) { return (x + y) % 2 == 0; }
        static constexpr bool Pattern2(int, int y) { return y % 2 == 0; }
        static constexpr bool Pattern3(int x, int) { return x % 3 == 0; }
        static constexpr bool Pattern4(int x, int y) { return (x + y) % 3 == 0; }
        static constexpr bool Pattern5(int x, int y) { return (x / 3 + y / 2) % 2 == 0; }
        static constexpr bool Pattern6(int x, int y) { return (x * y) % 2 + (x * y) % 3 == 0; }
        static constexpr bool Pattern7(int x, int y) { return ((x * y) + (x * y) % 3) % 2 == 0; }
        static constexpr bool Pattern8(int x, int y) { return ((x + y) + (x * y) % 3) % 2 == 0; }
        // Pattern(maskNumber + 1).
        static constexpr bool Applies(int maskNumber, int x, int y) {
            switch (maskNumber) {
            case 0: return Pattern1(x, y);
            case 1: return Pattern2(x, y);
            case 2: return Pattern3(x, y);
            case 3: return Pattern4(x, y);
            case 4: return Pattern5(x, y);
            case 5: return Pattern6(x, y);
            case 6: return Pattern7(x, y);
            default: return Pattern8(x, y);
            }
        }

        // Penalty of a masked symbol: runs of one colour, 2 by 2 blocks, finder-like rows and columns
        // and the balance of dark and light. Lower is better.
        static int Score(const ModuleGrid& grid);
    };

    // Called in this order by CreateQrCode.
    static void PlaceFinderPatterns(ModuleGrid& grid);
    static void ReserveSeperatorAreas(ModuleGrid& grid);
    static void PlaceAlignmentPatterns(ModuleGrid& grid, const AlignmentPattern& positions);
    static void PlaceTimingPatterns(ModuleGrid& grid);
    static void PlaceDarkModule(ModuleGrid& grid, int version);
    static void ReserveVersionAreas(ModuleGrid& grid, int version);
    // bitCount bits, packed most significant bit first, into the free modules in the zigzag order.
    static void PlaceDataWords(ModuleGrid& grid, const std::uint8_t* bits, std::size_t bitCount);
    // Tries the eight masks, applies the one with the lowest score and returns its number.
    static int MaskCode(ModuleGrid& grid);
    static void PlaceFormat(ModuleGrid& grid, const std::string& formatStr);
    static void PlaceVersion(ModuleGrid& grid, const std::string& versionStr);
    // The finished symbol, four light modules added on every side.
    static QRCode AddQuietZone(const ModuleGrid& grid);
};

} // namespace VornPlugin::QR
