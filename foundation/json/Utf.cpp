/*
 * Converts between UTF-8 bytes, code points and UTF-16 units. DecodeNext reads one code point at a
 * time; ToUtf16 and Utf16Length reach it through the header's ForEachUtf16Unit, so both count
 * units alike. In the other direction ToUtf8 joins surrogate pairs and hands each result to
 * AppendCodePoint.
 */
#include "foundation/json/Utf.h"

namespace VornPlugin::Data::Json::Utf {

// A malformed sequence moves pos by one byte, not by its announced length, so a valid character
// right after a broken lead byte is still read. Each call advances, so loops over the text end.
char32_t DecodeNext(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int length;
    char32_t cp;
    char32_t minimum;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return REPLACEMENT;
    }
    if (pos + length > text.size()) {
        ++pos;
        return REPLACEMENT;
    }
    // E2 82 AC starts with cp 0x2, becomes 0x82, then 0x20AC.
    for (int i = 1; i < length; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return REPLACEMENT;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms fail here: C0 AF gives 0x2F, below 0x80. Surrogates pass on purpose.
    if (cp < minimum || cp > 0x10FFFF) {
        ++pos;
        return REPLACEMENT;
    }
    pos += length;
    return cp;
}

std::size_t EncodeCodePoint(char* out, char32_t cp) {
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    if (cp <= 0x10FFFF) {
        out[0] = static_cast<char>(0xF0 | (cp >> 18));
        out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[3] = static_cast<char>(0x80 | (cp & 0x3F));
        return 4;
    }
    // Beyond 0x10FFFF the three bytes of U+FFFD are written, so the recursion is one level deep.
    return EncodeCodePoint(out, REPLACEMENT);
}

void AppendCodePoint(std::string& out, char32_t cp) {
    char bytes[4];
    out.append(bytes, EncodeCodePoint(bytes, cp));
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    // One byte yields at most one unit, so this never regrows.
    out.reserve(text.size());
    ForEachUtf16Unit(text, [&](char16_t unit) { out.push_back(unit); });
    return out;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        AppendCodePoint(out, unit);
    }
    return out;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t count = 0;
    ForEachUtf16Unit(text, [&](char16_t) { ++count; });
    return count;
}

} // namespace VornPlugin::Data::Json::Utf
