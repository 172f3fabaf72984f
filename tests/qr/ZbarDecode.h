// Reads a QR symbol back with zbar, the independent decoder that checks our encoder (tests and
// benchmarks only). Data comes back as the raw bytes of the symbol, not converted to any character set.
#pragma once

#include "qr/QRTexture.h"

#include <zbar.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qrtest {

using namespace zbar; // zbar.h declares its C interface in namespace zbar when compiled as C++

// Decodes a grey image (one byte per pixel, 0 = black); nullopt when zbar finds no QR symbol.
inline std::optional<std::string> DecodeGrey(const std::vector<std::uint8_t>& grey, int width, int height) {
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, static_cast<unsigned>(width), static_cast<unsigned>(height));
    zbar_image_set_data(image, grey.data(), grey.size(), nullptr);
    std::optional<std::string> result;
    if (zbar_scan_image(scanner, image) > 0) {
        for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s; s = zbar_symbol_next(s)) {
            if (zbar_symbol_get_type(s) != ZBAR_QRCODE) continue;
            result = std::string(zbar_symbol_get_data(s), zbar_symbol_get_data_length(s));
            break;
        }
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return result;
}

// Decodes a size by size module matrix drawn with a four-module light border, scale pixels per module.
inline std::optional<std::string> DecodeModules(int size, const std::function<bool(int x, int y)>& dark,
                                                int scale = 3) {
    const int side = (size + 8) * scale;
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(side) * side, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (!dark(x, y)) continue;
            for (int py = 0; py < scale; ++py)
                for (int px = 0; px < scale; ++px)
                    grey[static_cast<std::size_t>((y + 4) * scale + py) * side + (x + 4) * scale + px] = 0;
        }
    return DecodeGrey(grey, side, side);
}

// Decodes a picture from the encoder (its red channel as the grey level).
inline std::optional<std::string> DecodeTexture(const VornPlugin::QR::QRTexture& texture) {
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(texture.Width) * texture.Height);
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = texture.Pixels[i * 4];
    return DecodeGrey(grey, texture.Width, texture.Height);
}

} // namespace qrtest
