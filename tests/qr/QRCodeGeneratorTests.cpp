// The encoder from text to symbol: modes, data bits, versions and capacities, and every symbol read
// back by zbar.
#include "qr/QRCodeGenerator.h"
#include "qr/QRGenerator.h"

#include "qr/ZbarDecode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using namespace VornPlugin::QR;

// Encodes texts of four kinds, reads the symbols back with zbar and compares the bytes, then pins
// the single steps of the encoder and its tables to known values. MakePayload builds a text of an
// exact length together with the bytes the symbol should hold, ModeOf says which capacity column
// applies, and Decode turns the module matrix back into bytes. Latin-1 and UTF-8 are kept apart
// although both use byte mode, because a Latin-1 character may take two bytes in the input and one
// in the symbol.
enum class Charset { Numeric, Alphanumeric, Latin1, Utf8 };

const char* Name(Charset c) {
    switch (c) {
    case Charset::Numeric: return "numeric";
    case Charset::Alphanumeric: return "alphanumeric";
    case Charset::Latin1: return "latin-1";
    default: return "utf-8";
    }
}

// Both byte charsets share one mode and so one capacity, counted in bytes of the symbol.
EncodingMode ModeOf(Charset c) {
    return c == Charset::Numeric        ? EncodingMode::Numeric
           : c == Charset::Alphanumeric ? EncodingMode::Alphanumeric
                                        : EncodingMode::Byte;
}

// The two strings differ just for Latin-1: U+00E9 is C3 A9 in text and the single byte E9 in
// bytes.
struct Payload {
    std::string text;  // as given to the encoder (UTF-8)
    std::string bytes; // as the symbol holds them
};

// A text of `length` characters (UTF-8: bytes) in the charset, varied so that masks differ.
Payload MakePayload(Charset charset, int length) {
    Payload p;
    // Seeded from the length alone, so a failing case gives the same text again on the next run.
    std::uint32_t seed = 12345u + static_cast<std::uint32_t>(length);
    auto next = [&seed](int range) {
        // Unsigned arithmetic wraps at 32 bits by definition. The result is taken from the upper
        // half, as the low bits of such a generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(range));
    };
    // The loop header does not advance i; each branch adds as much as it wrote, one or three.
    for (int i = 0; i < length;) {
        switch (charset) {
        case Charset::Numeric:
            p.text += static_cast<char>('0' + next(10));
            ++i;
            break;
        case Charset::Alphanumeric:
            // A fixed letter in front keeps a short text from coming out as digits alone, which
            // the encoder would take as numeric.
            p.text += i == 0 ? 'A' : QRCodeGenerator::alphanumEncTable[next(45)];
            ++i;
            break;
        case Charset::Latin1:
            // Even the shortest capacity tested, 7 bytes for version 1 at level H, reaches index
            // 3, so each such text holds a character outside ASCII.
            if (i % 7 == 3) {
                p.text += "\xC3\xA9"; // U+00E9, the one byte E9 in the symbol
                p.bytes += '\xE9';
            } else {
                const char c = static_cast<char>('a' + next(26));
                p.text += c;
                p.bytes += c;
            }
            ++i;
            break;
        case Charset::Utf8:
            // The three-byte character goes in just where it still fits, so the total is exact.
            // For length 7 it fills 0 to 2, and at 5, with two bytes left, a letter is used
            // instead.
            if (i % 5 == 0 && length - i >= 3) {
                p.text += "\xE4\xB8\xAD"; // U+4E2D, three bytes
                i += 3;
            } else {
                p.text += static_cast<char>('a' + next(26));
                ++i;
            }
            break;
        }
    }
    if (charset != Charset::Latin1) p.bytes = p.text;
    return p;
}

std::optional<std::string> Decode(const QRCode& code) {
    const auto& m = code.ModuleMatrix;
    // The matrix is indexed by row first, hence y before x. It brings its own light border, which
    // a reader needs around the symbol.
    return qrtest::DecodeModules(static_cast<int>(m.size()), [&m](int x, int y) { return m[y][x]; });
}

TEST(QREncoder, EveryModeLevelAndVersionReadsBackAndTheLargestSymbolIsTheLimit) {
    const Charset charsets[] = {Charset::Numeric, Charset::Alphanumeric, Charset::Latin1, Charset::Utf8};
    const ECCLevel levels[] = {ECCLevel::L, ECCLevel::M, ECCLevel::Q, ECCLevel::H};
    // Version 2 is the first with an alignment pattern, 7 the first with version information, 10
    // and 27 the first with longer count indicators, and 40 the largest.
    const int versions[] = {1, 2, 6, 7, 10, 27, 40};
    for (Charset charset : charsets) {
        for (ECCLevel level : levels) {
            for (int version : versions) {
                QRCodeGenerator generator;
                const int capacity =
                    generator.capacityTable[version - 1].Details[static_cast<int>(level)].Capacity(ModeOf(charset));
                SCOPED_TRACE(std::string(Name(charset)) + " level " + std::to_string(static_cast<int>(level)) +
                             " version " + std::to_string(version) + " length " + std::to_string(capacity));
                // The longest text that fits the version makes exactly that version.
                const Payload payload = MakePayload(charset, capacity);
                // If the text fell into another mode, the capacity chosen above would not apply
                // and the checks below would mean nothing.
                ASSERT_EQ(generator.GetEncodingFromPlaintext(payload.text), ModeOf(charset));
                const QRCode code = generator.CreateQrCode(payload.text, level, false);
                EXPECT_EQ(code.version, version);
                // 4 * version + 17 modules and a border of four on both sides: 29 for version 1.
                EXPECT_EQ(code.ModuleMatrix.size(), static_cast<std::size_t>(4 * version + 25));
                EXPECT_EQ(Decode(code), payload.bytes);
                if (version == 40) {
                    // One character or byte past the largest symbol; there is no greater version
                    // to move to, so the encoder has to throw.
                    const Payload tooLong = MakePayload(charset, capacity + 1);
                    EXPECT_THROW(QRCodeGenerator().CreateQrCode(tooLong.text, level, false), DataTooLongException);
                }
            }
        }
    }
}

TEST(QREncoder, AnOverLongTextThrowsFromEveryEntryAndNamesTheLimit) {
    const std::string text(2954, 'a'); // 2953 bytes fit at level L
    EXPECT_THROW(QRGenerator::EncodeString(text), DataTooLongException);
    EXPECT_THROW(QRGenerator::EncodeString(text, QRColor::Black(), QRColor::White()), DataTooLongException);
    // 1300 bytes would fit at level L but not at H, whose limit is 1273. Catching by the standard
    // type also shows that callers need not know the special one.
    EXPECT_THROW(QRGenerator::EncodeString(text.substr(0, 1300), QRColor::Black(), QRColor::White(), ECCLevel::H),
                 std::length_error);
    try {
        QRCodeGenerator().CreateQrCode(text, ECCLevel::L, false);
        // Reached when nothing was thrown; without it a missing exception would pass unnoticed.
        FAIL();
    } catch (const DataTooLongException& e) {
        EXPECT_NE(std::string(e.what()).find("2953"), std::string::npos) << e.what();
    }
    // 2953 bytes fit at no level but L, so this also fixes the default level of EncodeString.
    EXPECT_FALSE(QRGenerator::EncodeString(text.substr(0, 2953)).Empty());
    // 4 lies past the four levels and must be refused rather than used as a table index.
    EXPECT_THROW(QRCodeGenerator().CreateQrCode("A", static_cast<ECCLevel>(4), false), std::invalid_argument);
}

// Lower-case letters and the underscore are not among the 45 alphanumeric characters, so one of
// them moves the whole text to byte mode. An empty text counts as numeric.
TEST(QREncoder, ModeIsTheSmallestThatHoldsEveryCharacter) {
    const struct {
        const char* text;
        EncodingMode mode;
    } cases[] = {
        {"0123456789", EncodingMode::Numeric},    {"", EncodingMode::Numeric},
        {"AB-12 CD", EncodingMode::Alphanumeric}, {"HTTP://X.Y/$%*+", EncodingMode::Alphanumeric},
        {"ab-12 cd", EncodingMode::Byte},         {"AB_12", EncodingMode::Byte},
        {"caf\xC3\xA9", EncodingMode::Byte},
    };
    QRCodeGenerator generator;
    for (const auto& c : cases) EXPECT_EQ(generator.GetEncodingFromPlaintext(c.text), c.mode) << c.text;
}

TEST(QREncoder, DataBitsCountsAndVersions) {
    QRCodeGenerator generator;
    // The standard's numeric example: groups 012, 345, 67.
    EXPECT_EQ(generator.PlainTextToBinary("01234567", EncodingMode::Numeric, false), "0000001100"
                                                                                     "0101011001"
                                                                                     "1000011");
    EXPECT_EQ(generator.GetCountIndicatorLength(1, EncodingMode::Numeric), 10);
    EXPECT_EQ(generator.GetVersion(8, EncodingMode::Numeric, ECCLevel::M), 1);
    // Pairs 45 * a + b in 11 bits, a last single character in 6.
    EXPECT_EQ(generator.PlainTextToBinary("AC-42", EncodingMode::Alphanumeric, false), "00111001110"
                                                                                       "11100111001"
                                                                                       "000010");
    EXPECT_EQ(generator.PlainTextToBinary("1", EncodingMode::Numeric, false), "0001");
    EXPECT_EQ(generator.PlainTextToBinary("42", EncodingMode::Numeric, false), "0101010");

    // U+00E9 is one ISO-8859-1 byte; U+4E2D three UTF-8 bytes, after the byte-order mark when asked.
    const struct {
        const char* text;
        bool bom;
        const char* bits;
        // The length is what the count indicator announces, in bytes and with the mark included: 3
        // + 3 = 6.
        int length;
    } bytes[] = {
        {"\xC3\xA9", false, "11101001", 1},
        {"\xE4\xB8\xAD", false, "111001001011100010101101", 3},
        {"\xE4\xB8\xAD", true, "111011111011101110111111111001001011100010101101", 6},
        {"\xC3\xA9", true, "11101001", 1}, // ISO-8859-1 never gets the mark
    };
    for (const auto& c : bytes) {
        EXPECT_TRUE(generator.PlainTextToBinary(c.text, EncodingMode::Byte, c.bom) == c.bits) << c.text;
        EXPECT_EQ(generator.GetDataLength(EncodingMode::Byte, c.text, c.bom), c.length) << c.text;
    }

    // 17 ISO-8859-1 characters fill version 1 at level L, 18 need version 2.
    EXPECT_EQ(QRCodeGenerator().CreateQrCode(std::string(17, 'x'), ECCLevel::L, false).version, 1);
    EXPECT_EQ(QRCodeGenerator().CreateQrCode(std::string(18, 'x'), ECCLevel::L, false).version, 2);
    // An empty text still makes a symbol, the smallest one.
    EXPECT_EQ(QRCodeGenerator().CreateQrCode("", ECCLevel::L, false).version, 1);

    // Count indicator lengths by version range and mode.
    const int lengths[3][4] = {{10, 9, 8, 8}, {12, 11, 16, 10}, {14, 13, 16, 12}};
    const EncodingMode modes[] = {EncodingMode::Numeric, EncodingMode::Alphanumeric, EncodingMode::Byte,
                                  EncodingMode::Kanji};
    // Testing both ends of each range catches a border that is off by one: numeric needs 10 bits
    // at version 9 and 12 at version 10.
    const int firstAndLast[3][2] = {{1, 9}, {10, 26}, {27, 40}};
    for (int range = 0; range < 3; ++range)
        for (int m = 0; m < 4; ++m)
            for (int v : firstAndLast[range])
                EXPECT_EQ(QRCodeGenerator::GetCountIndicatorLength(v, modes[m]), lengths[range][m]) << v;
}

TEST(QREncoder, UnicodeTextsReadBackAsUtf8WithTheMarkWhenAsked) {
    // One character outside ISO-8859-1 turns the whole text to UTF-8, so the last letter stays two
    // bytes here, unlike in a pure Latin-1 text.
    const std::string text = "\xE4\xB8\xAD\xE6\x96\x87 https://example.com/?q=\xC3\xA9";
    EXPECT_EQ(Decode(QRCodeGenerator().CreateQrCode(text, ECCLevel::Q, false)), text);
    EXPECT_EQ(Decode(QRCodeGenerator().CreateQrCode(text, ECCLevel::Q, true)), "\xEF\xBB\xBF" + text);
    // A text that is no valid UTF-8 still encodes, as its bytes.
    const std::string broken = "ab\xC3(\xFF";
    EXPECT_EQ(Decode(QRCodeGenerator().CreateQrCode(broken, ECCLevel::M, false)), broken);
}

TEST(QREncoder, TablesHoldTheStandardsCapacities) {
    const struct {
        int version;
        ECCLevel level;
        int numeric, alphanumeric, byte, kanji;
    } capacities[] = {
        {1, ECCLevel::L, 41, 25, 17, 10},
        {1, ECCLevel::M, 34, 20, 14, 8},
        {1, ECCLevel::H, 17, 10, 7, 4},
        {7, ECCLevel::L, 370, 224, 154, 95},
        {10, ECCLevel::M, 513, 311, 213, 131},
        {40, ECCLevel::L, 7089, 4296, 2953, 1817},
        {40, ECCLevel::M, 5596, 3391, 2331, 1435},
        {40, ECCLevel::H, 3057, 1852, 1273, 784},
    };
    QRCodeGenerator generator;
    for (const auto& c : capacities) {
        const VersionInfoDetails& d = generator.capacityTable[c.version - 1].Details[static_cast<int>(c.level)];
        // Shows that the details are stored in the order of the enum, on which indexing by level
        // relies here.
        EXPECT_EQ(d.ErrorCorrectionLevel, c.level);
        EXPECT_EQ(d.Capacity(EncodingMode::Numeric), c.numeric) << c.version;
        EXPECT_EQ(d.Capacity(EncodingMode::Alphanumeric), c.alphanumeric) << c.version;
        EXPECT_EQ(d.Capacity(EncodingMode::Byte), c.byte) << c.version;
        EXPECT_EQ(d.Capacity(EncodingMode::Kanji), c.kanji) << c.version;
    }
    const ECCInfo& q5 = generator.GetEccInfo(5, ECCLevel::Q);
    EXPECT_EQ(q5.Version, 5);
    EXPECT_EQ(q5.ErrorCorrectionLevel, ECCLevel::Q);
    // Two blocks of 15 and two of 16 data codewords make 62; the 18 correction words per block
    // come on top.
    EXPECT_EQ((std::array{q5.TotalDataCodewords, q5.ECCPerBlock, q5.BlocksInGroup1, q5.CodewordsInGroup1,
                          q5.BlocksInGroup2, q5.CodewordsInGroup2}),
              (std::array{62, 18, 2, 15, 2, 16}));
    const ECCInfo& h40 = generator.GetEccInfo(40, ECCLevel::H);
    EXPECT_EQ((std::array{h40.TotalDataCodewords, h40.ECCPerBlock, h40.BlocksInGroup1, h40.CodewordsInGroup1,
                          h40.BlocksInGroup2, h40.CodewordsInGroup2}),
              (std::array{1276, 30, 20, 15, 61, 16}));
    // Holds for each version and level in the table: the blocks of both groups together take
    // exactly the data codewords.
    for (const ECCInfo& info : generator.capacityECCTable)
        EXPECT_EQ(info.BlocksInGroup1 * info.CodewordsInGroup1 + info.BlocksInGroup2 * info.CodewordsInGroup2,
                  info.TotalDataCodewords)
            << info.Version;
}

TEST(QRPicture, SizeOrientationAndColours) {
    const QRTexture v1 = QRGenerator::EncodeString("HELLO");
    // 21 modules and two borders of four make 29, at 20 pixels each 580; version 2 has 33 and so
    // 660.
    EXPECT_EQ(v1.Width, 580);
    EXPECT_EQ(v1.Height, 580);
    EXPECT_EQ(v1.Pixels.size(), 580u * 580u * 4u);
    const QRTexture v2 = QRGenerator::EncodeString(std::string(18, 'x'));
    EXPECT_EQ(v2.Width, 660);

    // The top-left finder pattern is drawn at the top left, after four light modules.
    EXPECT_EQ(v1.GetPixel(0, 0), QRColor::White());
    EXPECT_EQ(v1.GetPixel(4 * 20, 4 * 20), QRColor::Black());
    // The last pixel of the seventh finder module across and the first one down, which checks that
    // modules are filled to their edges.
    EXPECT_EQ(v1.GetPixel(4 * 20 + 6 * 20 + 19, 4 * 20 + 19), QRColor::Black()); // finder's top edge
    EXPECT_EQ(v1.GetPixel(5 * 20 + 5, 5 * 20 + 5), QRColor::White());            // its light ring
    // The dark module of version 1 sits at column 8, row 13.
    EXPECT_EQ(v1.GetPixel(12 * 20 + 10, 17 * 20 + 10), QRColor::Black());

    // The light colour is half transparent to show that alpha reaches the pixels unchanged.
    const QRColor dark{10, 40, 90, 255}, light{250, 240, 200, 128};
    const QRTexture coloured = QRGenerator::EncodeString("HELLO", dark, light, ECCLevel::L);
    EXPECT_EQ(coloured.GetPixel(4 * 20, 4 * 20), dark);
    EXPECT_EQ(coloured.GetPixel(0, 0), light);

    const std::string link = "https://example.com/app?ref=house-ad&id=42";
    EXPECT_EQ(qrtest::DecodeTexture(QRGenerator::EncodeString(link)), link);
    QRCode code = QRCodeGenerator().CreateQrCode(link, ECCLevel::H, false);
    EXPECT_EQ(qrtest::DecodeTexture(code.GetGraphic(4)), link);
    // The argument is pixels per module. Zero leaves nothing to draw, and a whole MAX_PICTURE_SIDE
    // for one module would far exceed the limit, so both give an empty picture instead of an
    // error.
    EXPECT_TRUE(code.GetGraphic(0).Empty());
    EXPECT_TRUE(code.GetGraphic(QRCode::MAX_PICTURE_SIDE).Empty());
}

} // namespace
