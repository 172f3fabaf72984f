// QRCodeGenerator: the QR Code Model 2 encoder (one segment, no ECI). It picks the mode and the
// smallest version for a text, adds the Reed-Solomon error correction, places and masks the modules
// and returns the symbol with its quiet zone. Build a fresh one for every text.
#pragma once

#include "qr/QRCode.h"

#include <stdexcept>
#include <string>

namespace VornPlugin::QR {

enum class ECCLevel : int { L = 0, M = 1, Q = 2, H = 3 };

// Values are the mode indicators written into the symbol. Kanji and ECI are never chosen.
enum class EncodingMode : int { Numeric = 1, Alphanumeric = 2, Byte = 4, Kanji = 8, ECI = 7 };

// The text does not fit even the largest symbol at the asked level: a caller's mistake, nothing is drawn.
class DataTooLongException : public std::length_error {
public:
    using std::length_error::length_error;
};

class QRCodeGenerator {
public:
    QRCodeGenerator();

    // The symbol for plainText at eccLevel, quiet zone included. utf8BOM puts the byte-order mark in
    // front of a text that needs UTF-8. Throws DataTooLongException when the text does not fit.
    QRCode CreateQrCode(const std::string& plainText, ECCLevel eccLevel, bool utf8BOM = false);

    // The 15 format bits for a level and mask number, and the 18 version bits (versions 7 to 40),
    // as texts of "0" and "1", most significant bit first.
    static std::string GetFormatString(ECCLevel level, int maskVersion);
    static std::string GetVersionString(int version);

    // n in binary, padded on the left with "0" to width characters, and back.
    static std::string DecToBin(int n, int width);
    static int BinToDec(const std::string& binary);
};

} // namespace VornPlugin::QR
