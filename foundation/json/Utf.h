// UTF-8 <-> UTF-16 helpers: the one place where the project's UTF-16 code-unit rules live
// (JSON \u escapes, text lengths in code units, hashes defined over UTF-16 text).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace VornPlugin::Data::Json::Utf {

// Strings are UTF-8. A lone UTF-16 surrogate (from a \uD800 escape without its partner) is kept
// as its three-byte form (ED A0..BF xx) so that reading and writing such text loses nothing;
// the decoders below hand it back as the same lone code unit. Malformed bytes decode as U+FFFD.

inline constexpr char32_t REPLACEMENT = 0xFFFD;

// Decodes the code point at text[pos] and moves pos past it. pos must be below text.size().
char32_t DecodeNext(std::string_view text, std::size_t& pos);

// Writes the UTF-8 form of a code point (at most four bytes) and returns its length.
std::size_t EncodeCodePoint(char* out, char32_t codePoint);

// Appends the UTF-8 form of a code point (surrogates D800-DFFF in their three-byte form).
void AppendCodePoint(std::string& out, char32_t codePoint);

// UTF-8 to UTF-16 code units.
std::u16string ToUtf16(std::string_view text);

// UTF-16 code units to UTF-8; surrogate pairs join into one code point, lone ones are kept.
std::string ToUtf8(std::u16string_view text);

// Number of UTF-16 code units the text takes.
std::size_t Utf16Length(std::string_view text);

// Calls fn(char16_t) for each UTF-16 code unit of the text, in order.
template <class Fn>
void ForEachUtf16Unit(std::string_view text, Fn&& fn) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = DecodeNext(text, pos);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            fn(static_cast<char16_t>(0xD800 + (cp >> 10)));
            fn(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            fn(static_cast<char16_t>(cp));
        }
    }
}

} // namespace VornPlugin::Data::Json::Utf
