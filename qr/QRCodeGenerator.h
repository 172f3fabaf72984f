// QRCodeGenerator: the QR Code Model 2 encoder (one segment, no ECI). It picks the mode and the
// smallest version for a text, adds the Reed-Solomon error correction, places and masks the modules
// and returns the symbol with its quiet zone. Build a fresh one for every text.
//
// Bit sequences in this interface are texts of "0" and "1", most significant bit first; inside the
// encoder they travel packed, with the same bits.
#pragma once

#include "qr/QRCode.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace VornPlugin::QR {

enum class ECCLevel : int { L = 0, M = 1, Q = 2, H = 3 };

// Values are the mode indicators written into the symbol. Kanji and ECI are never chosen.
enum class EncodingMode : int { Numeric = 1, Alphanumeric = 2, Byte = 4, Kanji = 8, ECI = 7 };

// The text does not fit even the largest symbol at the asked level: a caller's mistake, nothing is drawn.
class DataTooLongException : public std::length_error {
public:
    using std::length_error::length_error;
};

// A module position: X = column, Y = row, from the symbol's top-left module.
struct Point {
    int X = 0;
    int Y = 0;
    constexpr bool operator==(const Point&) const = default;
};

// Capacities in characters of one level, by mode (Numeric, Alphanumeric, Byte, Kanji).
struct VersionInfoDetails {
    ECCLevel ErrorCorrectionLevel = ECCLevel::L;
    std::array<int, 4> CapacityDict{};
    // The capacity for a mode; 0 for ECI, which holds no characters.
    constexpr int Capacity(EncodingMode mode) const {
        switch (mode) {
        case EncodingMode::Numeric: return CapacityDict[0];
        case EncodingMode::Alphanumeric: return CapacityDict[1];
        case EncodingMode::Byte: return CapacityDict[2];
        case EncodingMode::Kanji: return CapacityDict[3];
        default: return 0;
        }
    }
};

struct VersionInfo {
    int Version = 0;
    std::array<VersionInfoDetails, 4> Details{}; // L, M, Q, H
};

// The error-correction layout of one version and level.
struct ECCInfo {
    int Version = 0;
    ECCLevel ErrorCorrectionLevel = ECCLevel::L;
    int TotalDataCodewords = 0;
    int ECCPerBlock = 0;
    int BlocksInGroup1 = 0;
    int CodewordsInGroup1 = 0;
    int BlocksInGroup2 = 0;
    int CodewordsInGroup2 = 0;
};

// Top-left modules of a version's 5 by 5 alignment patterns, in table order (the ones under the
// finder patterns included; placing skips those).
struct AlignmentPattern {
    int Version = 0;
    int Count = 0;
    std::array<Point, 49> PatternPositions{};
};

// One entry of GF(256): alpha to the power ExponentAlpha is IntegerValue.
struct Antilog {
    int ExponentAlpha = 0;
    int IntegerValue = 0;
};

// A term of a polynomial over GF(256); the coefficient is an integer 0..255 or an alpha exponent,
// depending on the step.
struct PolynomItem {
    int Coefficient = 0;
    int Exponent = 0;
    constexpr bool operator==(const PolynomItem&) const = default;
};

// Terms from the highest power of x down.
struct Polynom {
    std::vector<PolynomItem> PolyItems;
    // "a^0*x^2 + a^25*x^1 + a^1*x^0"
    std::string ToString() const;
};

// One block of data codewords and its error-correction codewords.
struct CodewordBlock {
    int GroupNumber = 0;
    int BlockNumber = 0;
    std::string BitString;
    std::vector<std::string> CodeWords;
    std::vector<std::string> ECCWords;
};

class QRCodeGenerator {
public:
    // Draws the modules of a symbol (qr/ModulePlacer.h).
    class ModulePlacer;

    QRCodeGenerator();

    // The symbol for plainText at eccLevel, quiet zone included. utf8BOM puts the byte-order mark in
    // front of a text that needs UTF-8. Throws DataTooLongException when the text does not fit, and
    // std::invalid_argument for a level other than L, M, Q, H.
    QRCode CreateQrCode(const std::string& plainText, ECCLevel eccLevel, bool utf8BOM = false);

    // --- The steps from the text to the bit stream -------------------------------------------------

    // Numeric when every character is a digit, else Alphanumeric when every one is in
    // alphanumEncTable, else Byte. The empty text is Numeric.
    EncodingMode GetEncodingFromPlaintext(const std::string& plainText) const;
    // The data bits of the text in the mode (the count and mode indicator not included).
    std::string PlainTextToBinary(const std::string& plainText, EncodingMode encMode, bool utf8BOM) const;
    std::string PlainTextToBinaryNumeric(const std::string& plainText) const;
    std::string PlainTextToBinaryAlphanumeric(const std::string& plainText) const;
    std::string PlainTextToBinaryByte(const std::string& plainText, bool utf8BOM) const;
    // Every character of the (UTF-8) text is at most U+00FF, so it has an ISO-8859-1 form.
    static bool IsValidISO(const std::string& input);
    // Characters, or for a text that needs UTF-8 the bytes written (the byte-order mark included).
    int GetDataLength(EncodingMode encoding, const std::string& plainText, bool utf8BOM) const;
    // The smallest version whose capacity holds length characters; throws DataTooLongException.
    int GetVersion(int length, EncodingMode encMode, ECCLevel eccLevel) const;
    static int GetCountIndicatorLength(int version, EncodingMode encMode);
    const ECCInfo& GetEccInfo(int version, ECCLevel level) const;

    // --- Error correction --------------------------------------------------------------------------

    // The ECCPerBlock error-correction codewords of one block of data bits, highest power first.
    std::vector<std::string> CalculateECCWords(const std::string& bitString, const ECCInfo& eccInfo) const;
    Polynom CalculateMessagePolynom(const std::string& bitString) const;
    // The product of (x - alpha^i) for i = 0 .. numEccWords - 1, in alpha notation.
    Polynom CalculateGeneratorPolynom(int numEccWords) const;
    Polynom MultiplyAlphaPolynoms(const Polynom& polynomBase, const Polynom& polynomMultiplier) const;
    Polynom MultiplyGeneratorPolynomByLeadterm(const Polynom& genPolynom, const PolynomItem& leadTerm,
                                               int lowerExponentBy) const;
    Polynom XORPolynoms(const Polynom& messagePolynom, const Polynom& resPolynom) const;
    Polynom ConvertToAlphaNotation(const Polynom& poly) const;
    Polynom ConvertToDecNotation(const Polynom& poly) const;
    static int ShrinkAlphaExp(int alphaExp) { return alphaExp / 256 + alphaExp % 256; }
    static std::vector<std::string> BinaryStringToBitBlockList(const std::string& bitString);
    int GetIntValFromAlphaExp(int exp) const;
    int GetAlphaExpFromIntVal(int intVal) const;
    // The padded data bits of a symbol split into its blocks, each with its error-correction words.
    std::vector<CodewordBlock> CalculateCodewordBlocks(const std::string& bitString, const ECCInfo& eccInfo) const;
    // Data then error-correction codewords of the blocks, interleaved.
    static std::string InterleaveCodewordBlocks(const std::vector<CodewordBlock>& blocks, const ECCInfo& eccInfo);

    // --- Format and version information ------------------------------------------------------------

    // The 15 format bits for a level and mask number, and the 18 version bits (versions 7 to 40).
    static std::string GetFormatString(ECCLevel level, int maskVersion);
    static std::string GetVersionString(int version);

    // n in binary, padded on the left with "0" to width characters, and back.
    static std::string DecToBin(int n, int width);
    static int BinToDec(const std::string& binary);

    // --- Tables ------------------------------------------------------------------------------------

    static constexpr const char* alphanumEncTable = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    // Position of a character in alphanumEncTable, -1 for the others.
    std::array<std::int8_t, 256> alphanumEncDict{};
    const std::array<VersionInfo, 40>& capacityTable;
    const std::array<ECCInfo, 160>& capacityECCTable; // version-major, then L, M, Q, H
    const std::array<AlignmentPattern, 40>& alignmentPatternTable;
    const std::array<int, 40>& remainderBits;
    const std::array<Antilog, 256>& galoisField;
};

} // namespace VornPlugin::QR
