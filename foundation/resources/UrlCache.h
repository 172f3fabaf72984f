// UrlCache: names the on-disk copies of web downloads (the house advertisement's images) by a 32-bit
// hash of their address, so a download is fetched once and found again across runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace VornPlugin::Update {

class UrlCache {
public:
    // The hash of the text's UTF-16 code units: two interleaved "times 33, xor" streams seeded with
    // 5381, combined as h1 + h2 * 1566083941 with 32-bit wrap-around; a unit 0 ends the walk.
    static std::int32_t Hash(std::u16string_view units);
    // The same for UTF-8 text.
    static std::int32_t Hash(const std::string& utf8);
    // dir + the hash in decimal ("-" in front when negative); dir is used as given.
    static std::string PathOf(const std::string& dir, const std::string& url);
};

} // namespace VornPlugin::Update
