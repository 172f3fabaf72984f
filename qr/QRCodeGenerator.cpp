/*
 * Turns a text into a finished symbol. CreateQrCode is the whole path: it picks the mode and the
 * smallest version that fits, packs the bits into codewords, adds Reed-Solomon words per block,
 * interleaves the blocks and hands the result to ModulePlacer. The same steps are also offered one
 * by one on texts of "0" and "1", and they share the file-local helpers with the packed path, so a
 * change in a helper alters both. The polynomial methods work on lists of terms whose coefficients
 * are either integers or alpha exponents, and the caller has to know which form it holds.
 */
#include "qr/QRCodeGenerator.h"

#include "qr/ModulePlacer.h"
#include "qr/QRTables.h"

#include <algorithm>
#include <cstring>

namespace VornPlugin::QR {

namespace {

// Bits appended most significant first, packed into bytes.
class BitWriter {
public:
    explicit BitWriter(std::size_t reserveBytes) { bytes_.reserve(reserveBytes); }

    // At most 7 bits wait in acc_ between calls, so 24 more always fit. With 4 bits waiting,
    // appending 8 writes one byte and leaves 4 waiting.
    void Append(std::uint32_t value, int bits) { // bits <= 24
        // The mask cuts off bits of value above the given width, which would otherwise spill into
        // bits appended earlier.
        acc_ = (acc_ << bits) | (value & ((1u << bits) - 1));
        accBits_ += bits;
        length_ += bits;
        while (accBits_ >= 8) {
            accBits_ -= 8;
            // The cast keeps the 8 bits wanted; bits already written may still stand above them in
            // acc_.
            bytes_.push_back(static_cast<std::uint8_t>(acc_ >> accBits_));
        }
    }
    std::size_t Length() const { return length_; }
    // The bytes, the last one filled up with 0 bits.
    std::vector<std::uint8_t>& Flush() {
        // With 3 bits waiting they move up by 5, so the 0 bits end up at the low end of the byte.
        // Length() still counts only the appended bits.
        if (accBits_ > 0) bytes_.push_back(static_cast<std::uint8_t>(acc_ << (8 - accBits_)));
        // Clearing the count makes a second Flush add nothing.
        accBits_ = 0;
        return bytes_;
    }
    // The length cuts off the 0 bits that Flush adds. Bit 10, for instance, is read from byte 1 at
    // shift 5.
    std::string ToString() {
        const std::size_t length = length_;
        const std::vector<std::uint8_t>& bytes = Flush();
        std::string bits(length, '0');
        for (std::size_t i = 0; i < length; ++i)
            if ((bytes[i >> 3] >> (7 - (i & 7))) & 1) bits[i] = '1';
        return bits;
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint64_t acc_ = 0;
    int accBits_ = 0;
    std::size_t length_ = 0;
};

// Column number for the count-indicator table; -1 marks a mode without one, which
// GetCountIndicatorLength turns into a length of 0.
constexpr int ModeIndex(EncodingMode mode) {
    switch (mode) {
    case EncodingMode::Numeric: return 0;
    case EncodingMode::Alphanumeric: return 1;
    case EncodingMode::Byte: return 2;
    case EncodingMode::Kanji: return 3;
    default: return -1;
    }
}

const char* ModeName(EncodingMode mode) {
    switch (mode) {
    case EncodingMode::Numeric: return "numeric";
    case EncodingMode::Alphanumeric: return "alphanumeric";
    case EncodingMode::Byte: return "byte";
    default: return "other";
    }
}

// A character's place in alphanumEncTable is its value in alphanumeric mode. The result has an
// entry for each possible unsigned char, so lookups need no range check.
constexpr std::array<std::int8_t, 256> MakeAlphanumDict() {
    std::array<std::int8_t, 256> dict{};
    // 0 is the value of the first character in the table, so characters outside it need a mark of
    // their own.
    for (auto& v : dict) v = -1;
    for (int i = 0; i < 45; ++i)
        dict[static_cast<unsigned char>(QRCodeGenerator::alphanumEncTable[i])] = static_cast<std::int8_t>(i);
    return dict;
}
constexpr std::array<std::int8_t, 256> ALPHANUM_DICT = MakeAlphanumDict();

// Expects digits only. Three digits take 10 bits (999 < 1024), a left-over pair 7 (99 < 128) and a
// single one 4. "12345" becomes 123 in 10 bits and 45 in 7, 17 bits in all.
void WriteNumeric(BitWriter& w, const std::string& text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3) w.Append((text[i] - '0') * 100 + (text[i + 1] - '0') * 10 + (text[i + 2] - '0'), 10);
    if (n - i == 2) w.Append((text[i] - '0') * 10 + (text[i + 1] - '0'), 7);
    if (n - i == 1) w.Append(text[i] - '0', 4);
}

// Expects only characters from the alphanumeric set. A pair is one number in base 45, at most 45 *
// 44 + 44 = 2024, which fits 11 bits; values 10 and 11 give 461. A last single character takes 6
// bits.
void WriteAlphanumeric(BitWriter& w, const std::string& text) {
    auto value = [&](std::size_t i) { return static_cast<std::uint32_t>(ALPHANUM_DICT[(unsigned char)text[i]]); };
    const std::size_t n = text.size();
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) w.Append(45 * value(i) + value(i + 1), 11);
    if (i < n) w.Append(value(i), 6);
}

// The bytes written in byte mode: ISO-8859-1 when every character has a form there, else UTF-8 (a
// text that is no valid UTF-8 goes as its bytes), with the byte-order mark in front when asked.
std::string ByteModeBytes(const std::string& text, bool utf8BOM) {
    // On this branch utf8BOM has no effect: the mark belongs to UTF-8 and would be three stray
    // characters in ISO-8859-1.
    if (QRCodeGenerator::IsValidISO(text)) {
        std::string iso;
        iso.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c < 0x80) {
                iso.push_back(static_cast<char>(c));
            } else {
                // The low two bits of the lead byte become the top two of the result: C3 A9 gives
                // C0 | 29 = E9. Reading text[i + 1] relies on IsValidISO having found a
                // continuation byte after every C2 or C3.
                iso.push_back(static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F)));
                ++i;
            }
        }
        return iso;
    }
    return utf8BOM ? "\xEF\xBB\xBF" + text : text;
}

// The generator polynomial's coefficients as alpha exponents, x^(e - 1) down to x^0 (the leading
// alpha^0 x^e left out).
std::vector<std::uint8_t> GeneratorLogs(const QRCodeGenerator& generator, int eccWords) {
    const Polynom poly = generator.CalculateGeneratorPolynom(eccWords);
    // For two words the generator is a^0*x^2 + a^25*x + a^1, so the list is 25, 1.
    std::vector<std::uint8_t> logs(eccWords, 0);
    for (const PolynomItem& item : poly.PolyItems)
        if (item.Exponent < eccWords) logs[eccWords - 1 - item.Exponent] = static_cast<std::uint8_t>(item.Coefficient);
    return logs;
}

// The remainder of data(x) * x^e divided by the generator, e coefficients from the highest power.
void ReedSolomonRemainder(const std::uint8_t* data, int count, const std::uint8_t* genLogs, int e, std::uint8_t* out) {
    const auto& exp = Tables::FIELD.EXP;
    const auto& log = Tables::FIELD.LOG;
    std::memset(out, 0, e);
    for (int i = 0; i < count; ++i) {
        const std::uint8_t feedback = data[i] ^ out[0];
        std::memmove(out, out + 1, e - 1);
        out[e - 1] = 0;
        // Zero has no logarithm, and adding zero times the generator would change nothing.
        if (feedback == 0) continue;
        const int f = log[feedback];
        // Adding exponents multiplies in the field. The sum is not reduced modulo 255, so EXP has
        // to repeat its cycle beyond index 254.
        for (int j = 0; j < e; ++j) out[j] ^= exp[f + genLogs[j]];
    }
}

std::string BytesToBits(const std::uint8_t* bytes, std::size_t count) {
    std::string bits;
    bits.reserve(count * 8);
    for (std::size_t i = 0; i < count; ++i) bits += QRCodeGenerator::DecToBin(bytes[i], 8);
    return bits;
}

// A tail of fewer than 8 bits is dropped by BinaryStringToBitBlockList.
std::vector<std::uint8_t> BitsToBytes(const std::string& bitString) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(bitString.size() / 8);
    for (const std::string& word : QRCodeGenerator::BinaryStringToBitBlockList(bitString))
        bytes.push_back(static_cast<std::uint8_t>(QRCodeGenerator::BinToDec(word)));
    return bytes;
}

// Remainder of a BCH code: the value's bits followed by the generator's degree in 0 bits, divided by
// the generator, as texts of "0" and "1".
std::string BchRemainder(const std::string& bits, const std::string& generator) {
    // The generator must start with '1': this lets each XOR below clear the leading bit of rest,
    // so that rest gets shorter and the loop ends.
    const std::size_t degree = generator.size() - 1;
    std::string rest = bits + std::string(degree, '0');
    // When no '1' is left, find returns npos and the minimum turns that into erasing everything,
    // which is how all-zero data ends with an empty rest.
    rest.erase(0, std::min(rest.find('1'), rest.size()));
    while (rest.size() > degree) {
        for (std::size_t i = 0; i < generator.size(); ++i) rest[i] = rest[i] == generator[i] ? '0' : '1';
        rest.erase(0, std::min(rest.find('1'), rest.size()));
    }
    // The leading zeros stripped during the division are put back, so the result has exactly
    // degree digits; all-zero data gives all zeros.
    return std::string(degree - rest.size(), '0') + rest;
}

} // namespace

// Some methods search galoisField while others read Tables::FIELD directly, so the two must
// describe the same field.
QRCodeGenerator::QRCodeGenerator()
    : alphanumEncDict(ALPHANUM_DICT), capacityTable(Tables::capacityTable), capacityECCTable(Tables::capacityECCTable),
      alignmentPatternTable(Tables::alignmentPatternTable), remainderBits(Tables::remainderBits),
      galoisField(Tables::galoisField) {}

// Throws std::invalid_argument for an unknown level and DataTooLongException when even version 40
// cannot hold the text. An empty text is valid and gives a version 1 symbol in numeric mode with
// count 0.
QRCode QRCodeGenerator::CreateQrCode(const std::string& plainText, ECCLevel eccLevel, bool utf8BOM) {
    // Checked first because GetEccInfo keeps just the low two bits of the level and would take 5
    // for 1.
    if (static_cast<int>(eccLevel) < 0 || static_cast<int>(eccLevel) > 3)
        throw std::invalid_argument("unknown QR error-correction level " + std::to_string(static_cast<int>(eccLevel)));
    const EncodingMode mode = GetEncodingFromPlaintext(plainText);
    std::string bytes;
    // Converted before the version is chosen, because the length may change: a two-byte UTF-8
    // character can shrink to one byte, and a byte-order mark adds three.
    if (mode == EncodingMode::Byte) bytes = ByteModeBytes(plainText, utf8BOM);
    // One byte per character in ISO-8859-1, and the UTF-8 count is the bytes: the length is the bytes.
    const int count = static_cast<int>(mode == EncodingMode::Byte ? bytes.size() : plainText.size());
    const int version = GetVersion(count, mode, eccLevel);
    const ECCInfo& ecc = GetEccInfo(version, eccLevel);

    // Mode, count, data, terminator and padding to the data capacity.
    const std::size_t capacity = static_cast<std::size_t>(ecc.TotalDataCodewords) * 8;
    BitWriter writer(ecc.TotalDataCodewords + 8);
    // The enumerator's own number is written as the mode indicator, so the values of EncodingMode
    // are part of the symbol format.
    writer.Append(static_cast<std::uint32_t>(mode), 4);
    writer.Append(static_cast<std::uint32_t>(count), GetCountIndicatorLength(version, mode));
    if (mode == EncodingMode::Numeric)
        WriteNumeric(writer, plainText);
    else if (mode == EncodingMode::Alphanumeric)
        WriteAlphanumeric(writer, plainText);
    else
        for (unsigned char c : bytes) writer.Append(c, 8);
    // The terminator is shortened when the data nearly fills the symbol: with 150 of 152 bits
    // used, only 2 bits are added.
    if (writer.Length() < capacity)
        writer.Append(0, static_cast<int>(std::min<std::size_t>(4, capacity - writer.Length())));
    // A reference to the writer's own bytes, so the padding below goes into the writer's buffer.
    // The padding starts on a whole byte because Flush has filled up the last one.
    std::vector<std::uint8_t>& data = writer.Flush();
    // The pad codewords alternate and always begin with 236, whatever the length of the data.
    for (bool first = true; data.size() < static_cast<std::size_t>(ecc.TotalDataCodewords); first = !first)
        data.push_back(first ? 236 : 17);
    // The block bounds below add up to this size.
    data.resize(ecc.TotalDataCodewords);

    // Error correction per block, then data and error-correction codewords interleaved.
    const int e = ecc.ECCPerBlock;
    const int blocks = ecc.BlocksInGroup1 + ecc.BlocksInGroup2;
    // All blocks have the same number of error-correction words, so one generator serves them all.
    const std::vector<std::uint8_t> genLogs = GeneratorLogs(*this, e);
    std::vector<std::uint8_t> eccWords(static_cast<std::size_t>(blocks) * e);
    // Running sums with one extra entry for the end. Two blocks of 15 and two of 16 codewords give
    // 0, 15, 30, 46, 62, so block b covers blockStart[b] up to but not including blockStart[b +
    // 1].
    std::vector<int> blockStart(blocks + 1, 0);
    for (int b = 0; b < blocks; ++b)
        blockStart[b + 1] = blockStart[b] + (b < ecc.BlocksInGroup1 ? ecc.CodewordsInGroup1 : ecc.CodewordsInGroup2);
    for (int b = 0; b < blocks; ++b)
        ReedSolomonRemainder(data.data() + blockStart[b], blockStart[b + 1] - blockStart[b], genLogs.data(), e,
                             eccWords.data() + static_cast<std::size_t>(b) * e);
    std::vector<std::uint8_t> final;
    final.reserve(data.size() + eccWords.size() + 1);
    const int longest = std::max(ecc.CodewordsInGroup1, ecc.CodewordsInGroup2);
    // Takes the first codeword of each block, then the second, and so on. Shorter blocks sit out
    // the last round: with the sizes 15, 15, 16, 16 the round i = 15 takes only data[45] and
    // data[61].
    for (int i = 0; i < longest; ++i)
        for (int b = 0; b < blocks; ++b)
            if (blockStart[b] + i < blockStart[b + 1]) final.push_back(data[blockStart[b] + i]);
    for (int i = 0; i < e; ++i)
        for (int b = 0; b < blocks; ++b) final.push_back(eccWords[static_cast<std::size_t>(b) * e + i]);
    // Must be computed before the extra byte is pushed, or all 8 of its bits would count. A symbol
    // has at most 7 remainder bits, so one zero byte covers them.
    const std::size_t bitCount = final.size() * 8 + remainderBits[version - 1];
    final.push_back(0); // the remainder bits

    // The order matters: function patterns and reserved areas are marked before the data, so that
    // the zigzag can go round them.
    ModuleGrid grid(version);
    ModulePlacer::PlaceFinderPatterns(grid);
    ModulePlacer::ReserveSeperatorAreas(grid);
    ModulePlacer::PlaceAlignmentPatterns(grid, alignmentPatternTable[version - 1]);
    ModulePlacer::PlaceTimingPatterns(grid);
    ModulePlacer::PlaceDarkModule(grid, version);
    ModulePlacer::ReserveVersionAreas(grid, version);
    ModulePlacer::PlaceDataWords(grid, final.data(), bitCount);
    // Masking comes after the data, since the score judges the filled symbol, and before the
    // format, since the format string carries the chosen mask number.
    const int mask = ModulePlacer::MaskCode(grid);
    ModulePlacer::PlaceFormat(grid, GetFormatString(eccLevel, mask));
    // Symbols below version 7 have no version information.
    if (version >= 7) ModulePlacer::PlaceVersion(grid, GetVersionString(version));
    return ModulePlacer::AddQuietZone(grid);
}

// Picks one mode for the whole text and never Kanji. One character outside the alphanumeric set,
// such as a lower-case letter or any byte of a multi-byte UTF-8 character, decides for Byte at
// once. An empty text counts as Numeric.
EncodingMode QRCodeGenerator::GetEncodingFromPlaintext(const std::string& plainText) const {
    bool numeric = true;
    for (unsigned char c : plainText) {
        if (alphanumEncDict[c] < 0) return EncodingMode::Byte;
        numeric = numeric && c >= '0' && c <= '9';
    }
    return numeric ? EncodingMode::Numeric : EncodingMode::Alphanumeric;
}

// Gives the data bits alone, without mode, count, terminator or padding. A mode without a writer
// here, Kanji included, gives an empty text.
std::string QRCodeGenerator::PlainTextToBinary(const std::string& plainText, EncodingMode encMode, bool utf8BOM) const {
    switch (encMode) {
    case EncodingMode::Numeric: return PlainTextToBinaryNumeric(plainText);
    case EncodingMode::Alphanumeric: return PlainTextToBinaryAlphanumeric(plainText);
    case EncodingMode::Byte: return PlainTextToBinaryByte(plainText, utf8BOM);
    default: return std::string();
    }
}

std::string QRCodeGenerator::PlainTextToBinaryNumeric(const std::string& plainText) const {
    BitWriter writer(plainText.size());
    WriteNumeric(writer, plainText);
    return writer.ToString();
}

std::string QRCodeGenerator::PlainTextToBinaryAlphanumeric(const std::string& plainText) const {
    BitWriter writer(plainText.size() * 2);
    WriteAlphanumeric(writer, plainText);
    return writer.ToString();
}

// Eight digits per byte after the conversion, so the length can differ from 8 times
// plainText.size().
std::string QRCodeGenerator::PlainTextToBinaryByte(const std::string& plainText, bool utf8BOM) const {
    const std::string bytes = ByteModeBytes(plainText, utf8BOM);
    return BytesToBits(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// The input is read as UTF-8. An empty text passes; a character above U+00FF, a lone continuation
// byte or a lead byte at the very end fails.
bool QRCodeGenerator::IsValidISO(const std::string& input) {
    for (std::size_t i = 0; i < input.size(); ++i) {
        const auto c = static_cast<unsigned char>(input[i]);
        if (c < 0x80) continue;
        // U+0080 .. U+00FF are the two-byte sequences C2 xx and C3 xx.
        if ((c != 0xC2 && c != 0xC3) || i + 1 >= input.size()) return false;
        // Steps onto the continuation byte, so the loop goes on after the whole character.
        const auto next = static_cast<unsigned char>(input[++i]);
        if ((next & 0xC0) != 0x80) return false;
    }
    return true;
}

// The number that the count indicator holds: bytes after conversion in byte mode, with a
// byte-order mark if one is added, else the bytes of the text.
int QRCodeGenerator::GetDataLength(EncodingMode encoding, const std::string& plainText, bool utf8BOM) const {
    if (encoding == EncodingMode::Byte) return static_cast<int>(ByteModeBytes(plainText, utf8BOM).size());
    return static_cast<int>(plainText.size());
}

int QRCodeGenerator::GetVersion(int length, EncodingMode encMode, ECCLevel eccLevel) const {
    const int level = static_cast<int>(eccLevel);
    if (level >= 0 && level < 4) {
        // Relies on the table running from version 1 upwards, so the first fit is the smallest. In
        // byte mode at the lowest level version 1 holds 17 bytes, so 18 give version 2.
        for (const VersionInfo& info : capacityTable)
            if (info.Details[level].Capacity(encMode) >= length) return info.Version;
    }
    // Index 39 is version 40, the largest symbol; its capacity is named in the message. An unknown
    // level reports 0.
    const int most = level >= 0 && level < 4 ? capacityTable[39].Details[level].Capacity(encMode) : 0;
    throw DataTooLongException("text too long for a QR code: " + std::to_string(length) + " characters in " +
                               ModeName(encMode) + " mode, at most " + std::to_string(most) + " fit at this level");
}

// The length depends on the version, so the version must be settled before the count is written.
// Versions outside 1 to 40 are treated as the nearest valid one.
int QRCodeGenerator::GetCountIndicatorLength(int version, EncodingMode encMode) {
    const int mode = ModeIndex(encMode);
    return mode < 0 ? 0 : Tables::CountIndicatorLength(std::clamp(version, 1, 40), mode);
}

const ECCInfo& QRCodeGenerator::GetEccInfo(int version, ECCLevel level) const {
    // Four rows per version in the order of the levels: version 5 at level 2 is row 4 * 4 + 2 =
    // 18. The clamp and the mask keep the index within 0 to 159.
    return capacityECCTable[(std::clamp(version, 1, 40) - 1) * 4 + (static_cast<int>(level) & 3)];
}

// Only whole words are returned: 20 digits give two words and the last four are left out.
std::vector<std::string> QRCodeGenerator::BinaryStringToBitBlockList(const std::string& bitString) {
    std::vector<std::string> words;
    words.reserve(bitString.size() / 8);
    for (std::size_t i = 0; i + 8 <= bitString.size(); i += 8) words.push_back(bitString.substr(i, 8));
    return words;
}

// Expects the bit string already padded to the data capacity. Cuts it into the blocks of group 1,
// then of group 2, and works out the error correction of each.
std::vector<CodewordBlock> QRCodeGenerator::CalculateCodewordBlocks(const std::string& bitString,
                                                                    const ECCInfo& eccInfo) const {
    std::vector<CodewordBlock> blocks;
    // Runs on across both groups, while BlockNumber starts again at 1 in each.
    std::size_t at = 0;
    for (int group = 1; group <= 2; ++group) {
        const int count = group == 1 ? eccInfo.BlocksInGroup1 : eccInfo.BlocksInGroup2;
        const std::size_t bits =
            static_cast<std::size_t>(group == 1 ? eccInfo.CodewordsInGroup1 : eccInfo.CodewordsInGroup2) * 8;
        for (int b = 0; b < count; ++b, at += bits) {
            CodewordBlock block;
            block.GroupNumber = group;
            block.BlockNumber = b + 1;
            // substr throws when the start lies past the end, so the start is held at the size; a
            // bit string that is too short then gives short or empty blocks.
            block.BitString = bitString.substr(std::min(at, bitString.size()), bits);
            block.CodeWords = BinaryStringToBitBlockList(block.BitString);
            block.ECCWords = CalculateECCWords(block.BitString, eccInfo);
            blocks.push_back(std::move(block));
        }
    }
    return blocks;
}

// The same order as in CreateQrCode: data words round by round, then error-correction words. The
// remainder bits are not part of the result.
std::string QRCodeGenerator::InterleaveCodewordBlocks(const std::vector<CodewordBlock>& blocks,
                                                      const ECCInfo& eccInfo) {
    std::string out;
    const std::size_t longest =
        static_cast<std::size_t>(std::max(eccInfo.CodewordsInGroup1, eccInfo.CodewordsInGroup2));
    for (std::size_t i = 0; i < longest; ++i)
        for (const CodewordBlock& block : blocks)
            if (i < block.CodeWords.size()) out += block.CodeWords[i];
    for (std::size_t i = 0; i < static_cast<std::size_t>(eccInfo.ECCPerBlock); ++i)
        for (const CodewordBlock& block : blocks)
            if (i < block.ECCWords.size()) out += block.ECCWords[i];
    return out;
}

// Five data bits (two for the level, three for the mask) and ten check bits, then XOR with a fixed
// pattern. Level 0 with mask 4 gives data 01100, remainder 1000111101 and the result
// 110011000101111.
std::string QRCodeGenerator::GetFormatString(ECCLevel level, int maskVersion) {
    // Indexed by the level's number; the codes do not rise with it.
    static const char* const LEVEL_BITS[4] = {"01", "00", "11", "10"};
    const std::string data = LEVEL_BITS[static_cast<int>(level) & 3] + DecToBin(maskVersion & 7, 3);
    std::string format = data + BchRemainder(data, "10100110111");
    // Without this pattern level 1 with mask 0 would give fifteen 0 bits, a strip of light modules
    // only.
    const char* const xorMask = "101010000010010";
    for (int i = 0; i < 15; ++i) format[i] = format[i] == xorMask[i] ? '0' : '1';
    return format;
}

// Six version bits and twelve check bits, with no XOR pattern: version 7 gives 000111 followed by
// 110010010100.
std::string QRCodeGenerator::GetVersionString(int version) {
    const std::string data = DecToBin(version, 6);
    return data + BchRemainder(data, "1111100100101");
}

// Fills from the right and keeps just the low width bits: 5 in 8 digits is 00000101, 9 in 3 digits
// is 001. A negative number gives zeros, a width of 0 or less an empty text.
std::string QRCodeGenerator::DecToBin(int n, int width) {
    std::string bits(width > 0 ? width : 0, '0');
    for (int i = width - 1; i >= 0 && n > 0; --i, n >>= 1) bits[i] = static_cast<char>('0' + (n & 1));
    return bits;
}

// Any character but '1' counts as 0, and an empty text is 0. The text must stay within 31
// significant digits to fit an int.
int QRCodeGenerator::BinToDec(const std::string& binary) {
    int n = 0;
    for (char c : binary) n = n * 2 + (c == '1');
    return n;
}

// ---- Error correction in polynomial form --------------------------------------------------------

std::string Polynom::ToString() const {
    std::string text;
    for (const PolynomItem& item : PolyItems)
        text += "a^" + std::to_string(item.Coefficient) + "*x^" + std::to_string(item.Exponent) + " + ";
    // Cuts the " + " left after the last term; a polynomial without terms gives an empty text.
    return text.size() >= 3 ? text.substr(0, text.size() - 3) : text;
}

int QRCodeGenerator::GetIntValFromAlphaExp(int exp) const {
    for (const Antilog& entry : galoisField)
        if (entry.ExponentAlpha == exp) return entry.IntegerValue;
    return 0;
}

// 0 is also the true exponent of the value 1, so a caller has to deal with the value 0, which has
// no exponent, before asking.
int QRCodeGenerator::GetAlphaExpFromIntVal(int intVal) const {
    for (const Antilog& entry : galoisField)
        if (entry.IntegerValue == intVal) return entry.ExponentAlpha;
    return 0;
}

// Coefficients are integers here, not alpha exponents. The first word gets the highest power:
// three words have the powers 2, 1, 0.
Polynom QRCodeGenerator::CalculateMessagePolynom(const std::string& bitString) const {
    Polynom poly;
    const std::vector<std::uint8_t> words = BitsToBytes(bitString);
    const int count = static_cast<int>(words.size());
    for (int i = 0; i < count; ++i) poly.PolyItems.push_back({words[i], count - 1 - i});
    return poly;
}

// Multiplies (x + a^0)(x + a^1) and so on, one factor per error-correction word, with coefficients
// as alpha exponents. Two words give a^0*x^2 + a^25*x^1 + a^1*x^0. A count of 1 or less gives the
// first factor alone.
Polynom QRCodeGenerator::CalculateGeneratorPolynom(int numEccWords) const {
    Polynom generator{{{0, 1}, {0, 0}}};
    for (int i = 1; i < numEccWords; ++i) generator = MultiplyAlphaPolynoms(generator, Polynom{{{0, 1}, {i, 0}}});
    return generator;
}

// Both inputs and the result hold alpha exponents. Products are formed by adding exponents, but
// sums need integers, so terms go through EXP before the XOR and back through LOG. In (x + a^0)(x
// + a^1) the two x terms are 1 and 2, their XOR is 3, and its exponent is 25.
Polynom QRCodeGenerator::MultiplyAlphaPolynoms(const Polynom& polynomBase, const Polynom& polynomMultiplier) const {
    // Terms of one power are summed (XOR of their integer values) in a slot per power; 0x100 marks a
    // slot that got a term.
    int highest = -1;
    for (const PolynomItem& a : polynomMultiplier.PolyItems)
        for (const PolynomItem& b : polynomBase.PolyItems) highest = std::max(highest, a.Exponent + b.Exponent);
    Polynom result;
    if (highest < 0) return result;
    std::vector<int> sums(highest + 1, 0);
    for (const PolynomItem& a : polynomMultiplier.PolyItems)
        for (const PolynomItem& b : polynomBase.PolyItems) {
            const int power = a.Exponent + b.Exponent;
            if (power >= 0)
                sums[power] =
                    (sums[power] ^ Tables::FIELD.EXP[ShrinkAlphaExp(a.Coefficient + b.Coefficient) % 255]) | 0x100;
        }
    result.PolyItems.reserve(sums.size());
    for (int power = highest; power >= 0; --power) {
        const int value = sums[power] & 0xFF;
        // Terms that cancelled are left out, as 0 has no logarithm. The rest come out from the
        // highest power down.
        if (value != 0) result.PolyItems.push_back({Tables::FIELD.LOG[value], power});
    }
    return result;
}

// One step of the long division in alpha form: adding the lead term's exponent multiplies every
// coefficient by it, wrapping at 255, so 200 and 100 give 45. Only the coefficient of leadTerm is
// used; the powers are moved by lowerExponentBy.
Polynom QRCodeGenerator::MultiplyGeneratorPolynomByLeadterm(const Polynom& genPolynom, const PolynomItem& leadTerm,
                                                            int lowerExponentBy) const {
    Polynom result;
    result.PolyItems.reserve(genPolynom.PolyItems.size());
    for (const PolynomItem& item : genPolynom.PolyItems)
        result.PolyItems.push_back({(item.Coefficient + leadTerm.Coefficient) % 255, item.Exponent - lowerExponentBy});
    return result;
}

// Coefficients must be integers, since XOR of alpha exponents is no addition in the field.
Polynom QRCodeGenerator::XORPolynoms(const Polynom& messagePolynom, const Polynom& resPolynom) const {
    // Both run from the highest power down; terms of one power are XOR-ed, and the leading term,
    // which the step cancels, is dropped.
    Polynom result;
    const auto& a = messagePolynom.PolyItems;
    const auto& b = resPolynom.PolyItems;
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        // The term with the higher power goes first and is copied as it is, as the other side has
        // nothing at that power. This keeps the result in falling order.
        if (j >= b.size() || (i < a.size() && a[i].Exponent > b[j].Exponent)) {
            result.PolyItems.push_back(a[i++]);
        } else if (i >= a.size() || b[j].Exponent > a[i].Exponent) {
            result.PolyItems.push_back(b[j++]);
        } else {
            result.PolyItems.push_back({a[i].Coefficient ^ b[j].Coefficient, a[i].Exponent});
            ++i;
            ++j;
        }
    }
    // The first term goes whatever its coefficient, so both inputs must start with the same power
    // and coefficient.
    if (!result.PolyItems.empty()) result.PolyItems.erase(result.PolyItems.begin());
    return result;
}

// Goes from integers, the form for adding, to exponents, the form for multiplying.
Polynom QRCodeGenerator::ConvertToAlphaNotation(const Polynom& poly) const {
    Polynom result;
    for (const PolynomItem& item : poly.PolyItems)
        result.PolyItems.push_back(
            {item.Coefficient != 0 ? GetAlphaExpFromIntVal(item.Coefficient) : 0, item.Exponent});
    return result;
}

// The way back, needed before XORPolynoms can add the terms.
Polynom QRCodeGenerator::ConvertToDecNotation(const Polynom& poly) const {
    Polynom result;
    for (const PolynomItem& item : poly.PolyItems)
        result.PolyItems.push_back({GetIntValFromAlphaExp(item.Coefficient), item.Exponent});
    return result;
}

// Error-correction words of one block as 8-digit texts, from the same division that CreateQrCode
// uses. An empty block gives words of zeros.
std::vector<std::string> QRCodeGenerator::CalculateECCWords(const std::string& bitString,
                                                            const ECCInfo& eccInfo) const {
    // The division reads out[0] and moves e - 1 bytes, so it needs at least one word.
    const int e = std::max(eccInfo.ECCPerBlock, 1);
    const std::vector<std::uint8_t> data = BitsToBytes(bitString);
    const std::vector<std::uint8_t> genLogs = GeneratorLogs(*this, e);
    std::vector<std::uint8_t> remainder(e);
    ReedSolomonRemainder(data.data(), static_cast<int>(data.size()), genLogs.data(), e, remainder.data());
    std::vector<std::string> words;
    words.reserve(e);
    for (std::uint8_t value : remainder) words.push_back(DecToBin(value, 8));
    return words;
}

} // namespace VornPlugin::QR
