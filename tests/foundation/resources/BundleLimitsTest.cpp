// Bundles are held to size limits before and while they are inflated: a small archive that declares,
// or really holds, more than the limits is refused without the memory it asks for.
#include "services/ClientTestSupport.h"

#include "foundation/resources/AssetBundle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using VornPlugin::Update::AssetBundle;
using VornPlugin::Update::BundleLimits;

namespace {

// The bytes of a zip archive of the entries (a megabyte of zeros packs into about a kilobyte).
std::string ZipBytes(const std::vector<std::pair<std::string, std::string>>& entries) {
    testsupport::TempDir dir{"bundle-limits"};
    testsupport::WriteBundle(dir / "b.zip", entries);
    return testsupport::ReadFile(dir / "b.zip");
}

// Rewrites the uncompressed size that the local header and the central directory give every entry.
std::string WithDeclaredSize(std::string zip, std::uint32_t size) {
    auto put = [&zip, size](std::size_t at) {
        for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    };
    for (std::size_t at = zip.find("PK\x03\x04"); at != std::string::npos; at = zip.find("PK\x03\x04", at + 4))
        put(at + 22);
    for (std::size_t at = zip.find("PK\x01\x02"); at != std::string::npos; at = zip.find("PK\x01\x02", at + 4))
        put(at + 24);
    return zip;
}

class BundleLimitsTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = AssetBundle::Limits(); }
    void TearDown() override { AssetBundle::Limits() = saved_; }
    BundleLimits saved_;
};

TEST_F(BundleLimitsTest, ArchivesOverTheLimitsOrLyingAboutTheirSizesAreRefused) {
    const std::string mib(1 << 20, '\0');
    const std::string big = ZipBytes({{"Icon.json", mib}});
    ASSERT_LT(big.size(), 16u * 1024u);
    struct Case {
        const char* what;
        std::string bytes;
        BundleLimits limits;
        const char* reason; // "" when the bundle opens
    };
    const std::vector<Case> cases = {
        {"within the defaults", big, {}, ""},
        {"declares 3.75 GiB", WithDeclaredSize(big, 0xF0000000u), {}, "declares 4026531840 bytes"},
        {"one asset over its limit", big, {512 * 1024, 256ull << 20}, "over the limit of 524288"},
        {"assets over the bundle's limit",
         ZipBytes({{"A.json", mib}, {"B.json", mib}}),
         {64ull << 20, 1536 * 1024},
         "more than the limit of 1572864"},
        {"inflates past the size it declares", WithDeclaredSize(big, 1000), {}, "holds more than the 1000 bytes"},
    };
    for (const Case& c : cases) {
        AssetBundle::Limits() = c.limits;
        std::string why;
        auto bundle = AssetBundle::LoadFromMemory(c.bytes, &why);
        if (*c.reason == '\0') {
            ASSERT_NE(bundle, nullptr) << c.what << ": " << why;
            EXPECT_EQ(bundle->ReadEntry("Icon.json"), mib);
        } else {
            EXPECT_EQ(bundle, nullptr) << c.what;
            EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        }
    }
}

} // namespace
