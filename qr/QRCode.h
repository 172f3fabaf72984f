// QRCode: one finished symbol, its modules row by row (true = dark), and its picture.
#pragma once

#include "qr/QRTexture.h"

#include <vector>

namespace VornPlugin::QR {

class QRCode {
public:
    // A blank symbol of the given version: 4 * version + 17 light modules on each side.
    explicit QRCode(int version);
    // A symbol of the given version with these modules (rows from the top, true = dark).
    QRCode(int version, std::vector<std::vector<bool>> moduleMatrix);

    // Modules on each side of a symbol of this version, quiet zone not counted.
    static int ModulesPerSideFromVersion(int version) { return 4 * version + 17; }

    // The modules from the top row down, each row from left to right; true = dark. After the
    // encoder has added the quiet zone every side is 8 modules longer.
    std::vector<std::vector<bool>> ModuleMatrix;
    int version = 0;

    static constexpr int MAX_PICTURE_SIDE = 8192;

    // The symbol drawn with pixelsPerModule by pixelsPerModule squares, black on white. An empty
    // texture when pixelsPerModule is not positive or the picture would be wider than MAX_PICTURE_SIDE.
    QRTexture GetGraphic(int pixelsPerModule) const;
    QRTexture GetGraphic(int pixelsPerModule, QRColor dark, QRColor light) const;
};

} // namespace VornPlugin::QR
