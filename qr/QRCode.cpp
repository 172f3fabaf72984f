/*
 * Keeps a symbol's modules as rows of bits and paints them as a square picture of four bytes per
 * pixel, each module becoming a block of equally coloured pixels.
 */
#include "qr/QRCode.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace VornPlugin::QR {

QRCode::QRCode(int version_) : version(version_) {
    const int size = ModulesPerSideFromVersion(version_);
    ModuleMatrix.assign(size, std::vector<bool>(size, false));
}

// The matrix is taken as it comes, with no check against the version. GetGraphic measures the
// matrix itself, so one widened by a quiet zone is drawn in full.
QRCode::QRCode(int version_, std::vector<std::vector<bool>> moduleMatrix)
    : ModuleMatrix(std::move(moduleMatrix)), version(version_) {}

QRTexture QRCode::GetGraphic(int pixelsPerModule) const {
    return GetGraphic(pixelsPerModule, QRColor::Black(), QRColor::White());
}

QRTexture QRCode::GetGraphic(int pixelsPerModule, QRColor dark, QRColor light) const {
    QRTexture texture;
    const int n = static_cast<int>(ModuleMatrix.size());
    // Wider than MAX_PICTURE_SIDE the picture would pass 256 MB: none is made.
    if (n == 0 || pixelsPerModule <= 0 || pixelsPerModule > MAX_PICTURE_SIDE / n) return texture;
    const int p = pixelsPerModule;
    texture.Width = texture.Height = n * p;
    // A version 1 symbol with its quiet zone has 29 modules: at 10 pixels each the picture is 290
    // wide, a row takes 1160 bytes and the whole 336400.
    const std::size_t rowBytes = static_cast<std::size_t>(n) * p * 4;
    texture.Pixels.resize(rowBytes * n * p);
    const std::uint8_t darkPx[4] = {dark.R, dark.G, dark.B, dark.A};
    const std::uint8_t lightPx[4] = {light.R, light.G, light.B, light.A};
    for (int r = 0; r < n; ++r) {
        // Draw one pixel row of the module row, then copy it down the other p - 1 rows.
        std::uint8_t* first = texture.Pixels.data() + rowBytes * r * p;
        std::uint8_t* out = first;
        const std::vector<bool>& row = ModuleMatrix[r];
        for (int c = 0; c < n; ++c) {
            const std::uint8_t* px = row[c] ? darkPx : lightPx;
            for (int i = 0; i < p; ++i, out += 4) std::memcpy(out, px, 4);
        }
        for (int i = 1; i < p; ++i) std::memcpy(first + rowBytes * i, first, rowBytes);
    }
    return texture;
}

} // namespace VornPlugin::QR
