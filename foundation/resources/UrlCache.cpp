#include "foundation/resources/UrlCache.h"

#include "foundation/json/Utf.h"

namespace VornPlugin::Update {

std::int32_t UrlCache::Hash(std::u16string_view units) {
    // Unsigned arithmetic: the wrap-around is the point, and signed overflow would be undefined.
    std::uint32_t h1 = 5381;
    std::uint32_t h2 = 5381;
    for (size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t unit = units[i];
        if (unit == 0) break;
        if (i % 2 == 0)
            h1 = (h1 * 33u) ^ unit;
        else
            h2 = (h2 * 33u) ^ unit;
    }
    return static_cast<std::int32_t>(h1 + h2 * 1566083941u);
}

std::int32_t UrlCache::Hash(const std::string& utf8) { return Hash(VornPlugin::Data::Json::Utf::ToUtf16(utf8)); }

std::string UrlCache::PathOf(const std::string& dir, const std::string& url) { return dir + std::to_string(Hash(url)); }

} // namespace VornPlugin::Update
