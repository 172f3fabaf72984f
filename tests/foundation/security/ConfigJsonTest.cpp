// The Config.json the build enciphers must decipher, with the shipped key, to the clear-text source.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/security/Base64.h"
#include "foundation/security/DESUtil.h"

using namespace VornPlugin::Security;

namespace {

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

TEST(ConfigJsonTest, BuiltFileDeciphersToTheSource) {
    const std::filesystem::path built = std::filesystem::path(GAME_BUILD_ASSETS) / "StreamingAssets" / "Config.json";
    const std::filesystem::path source =
        std::filesystem::path(GAME_SOURCE_ASSETS) / "StreamingAssets" / "Config.source.json";
    ASSERT_TRUE(std::filesystem::exists(built)) << built << " is made by the config_json build target";
    const std::string cipher = Slurp(built);
    // Pure Base64 text: no line breaks, nothing a strict reader could trip on.
    EXPECT_EQ(cipher.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(cipher.size() % 4, 0u);
    EXPECT_EQ(DESUtil::DefaultDecrypt(cipher), Slurp(source));
}
