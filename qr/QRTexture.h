// QRTexture: the picture the QR encoder hands back, plain 8-bit RGBA pixels with rows from the top.
// The encoder knows no engine: screens turn it into an engine texture with
// engine::Texture2D::FromPixels(t.Width, t.Height, t.Pixels).
#pragma once

#include <cstdint>
#include <vector>

namespace VornPlugin::QR {

// A colour as four 8-bit channels, straight alpha.
struct QRColor {
    std::uint8_t R = 0, G = 0, B = 0, A = 255;
    constexpr bool operator==(const QRColor&) const = default;
    static constexpr QRColor Black() { return {0, 0, 0, 255}; }
    static constexpr QRColor White() { return {255, 255, 255, 255}; }
};

// Width * Height pixels, 4 bytes each (R, G, B, A), the top row first: the symbol's row 0 is at the top.
struct QRTexture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    // The pixel at column x, row y counted from the top; no bounds check beyond the caller's.
    QRColor GetPixel(int x, int y) const {
        const std::uint8_t* p = Pixels.data() + (static_cast<std::size_t>(y) * Width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

} // namespace VornPlugin::QR
