#include "services/resources/UrlCache.h"

namespace VornPlugin::Update {

namespace {

// UTF-8 to UTF-16 code units; a malformed byte stands for U+FFFD, as a text decoder would give it.
std::u16string ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xF4) {
            const size_t want = c < 0xE0 ? 2 : (c < 0xF0 ? 3 : 4);
            bool ok = i + want <= n;
            char32_t v = c & (want == 2 ? 0x1F : (want == 3 ? 0x0F : 0x07));
            for (size_t k = 1; ok && k < want; ++k) {
                if ((s[i + k] & 0xC0) != 0x80) ok = false;
                else v = (v << 6) | (s[i + k] & 0x3F);
            }
            if (ok && ((want == 3 && v < 0x800) || (want == 4 && (v < 0x10000 || v > 0x10FFFF)) ||
                       (v >= 0xD800 && v <= 0xDFFF)))
                ok = false;
            if (ok) {
                cp = v;
                len = want;
            }
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

} // namespace

std::int32_t UrlCache::Hash(std::u16string_view units) {
    // Unsigned arithmetic: the wrap-around is the point, and signed overflow would be undefined.
    std::uint32_t h1 = 5381;
    std::uint32_t h2 = 5381;
    for (size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t unit = units[i];
        if (unit == 0) break;
        if (i % 2 == 0) h1 = (h1 * 33u) ^ unit;
        else h2 = (h2 * 33u) ^ unit;
    }
    return static_cast<std::int32_t>(h1 + h2 * 1566083941u);
}

std::int32_t UrlCache::Hash(const std::string& utf8) { return Hash(ToUtf16(utf8)); }

std::string UrlCache::PathOf(const std::string& dir, const std::string& url) {
    return dir + std::to_string(Hash(url));
}

} // namespace VornPlugin::Update
