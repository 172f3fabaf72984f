// QRGenerator: the one call the game makes to turn a text (a link, a code) into a QR picture.
#pragma once

#include "qr/QRCodeGenerator.h"
#include "qr/QRTexture.h"

#include <string>

namespace VornPlugin::QR {

class QRGenerator {
public:
    static constexpr int PIXELS_PER_MODULE = 20;

    // Each builds a new encoder and draws the symbol at PIXELS_PER_MODULE pixels per module.
    // A text too long for the largest symbol throws DataTooLongException and draws nothing.
    static QRTexture EncodeString(const std::string& text);                              // black on white, level L
    static QRTexture EncodeString(const std::string& text, QRColor dark, QRColor light); // level L
    static QRTexture EncodeString(const std::string& text, QRColor dark, QRColor light, ECCLevel errorCorrectionLevel);
};

} // namespace VornPlugin::QR
