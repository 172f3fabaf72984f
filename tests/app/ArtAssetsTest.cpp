// Checks the generated art and sound in the build's asset folder: every sprite name the game asks
// the icon atlas for exists, the atlas is well formed, and the wallpapers and sounds are readable.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The tests read the generated assets below the test binary's folder, so the art must be generated
// there before they run; GAME_TEST_BINARY_DIR comes from the build as a string literal.
const fs::path RESOURCES = fs::path(GAME_TEST_BINARY_DIR) / "assets" / "Resources";

// Gives nullopt only when the file cannot be opened; an empty file gives an empty string, so
// callers still check the size. Binary mode keeps the \r\n inside a PNG signature from being
// translated on Windows.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// PNG stores numbers high byte first. Each char goes through uint8_t because char may be signed:
// 0x89 would otherwise widen to 0xFFFFFF89 and spoil the upper bytes. The caller makes sure that
// at + 3 lies inside the string.
uint32_t BigEndian32(const std::string& b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}
// WAV stores numbers low byte first: the bytes 22 56 00 00 (hex) give 0x5622, which is 22050.
uint32_t Little32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | (uint32_t(uint8_t(b[at + 1])) << 8) | (uint32_t(uint8_t(b[at + 2])) << 16) |
           (uint32_t(uint8_t(b[at + 3])) << 24);
}
uint16_t Little16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8)); }

struct PngSize {
    uint32_t w = 0, h = 0;
};

// A PNG's signature and the size from its header chunk; nullopt when the file is not a PNG.
std::optional<PngSize> ReadPngSize(const fs::path& path) {
    auto bytes = ReadFile(path);
    static const std::string SIGNATURE("\x89PNG\r\n\x1a\n", 8);
    // 33 bytes are the 8 of the signature plus a whole IHDR chunk: length 4, type 4, data 13, CRC
    // 4. The size is tested first, since compare throws when its start lies past the end.
    if (!bytes || bytes->size() < 33 || bytes->compare(0, 8, SIGNATURE) != 0 || bytes->compare(12, 4, "IHDR") != 0) {
        return std::nullopt;
    }
    return PngSize{BigEndian32(*bytes, 16), BigEndian32(*bytes, 20)};
}

// Pixels in the atlas picture. Border entries 0 and 2 are taken from the width, 1 and 3 from the
// height; it is a vector because the number of entries comes from the file and is itself tested.
struct AtlasSprite {
    int x, y, w, h;
    std::vector<int> border;
};

class ArtAssetsTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test, and the tests then only read the map. A missing key
    // or malformed JSON throws here, so it cannot pass as a zero rect.
    static void SetUpTestSuite() {
        auto text = ReadFile(RESOURCES / "UI/Atlas/Icon.atlas.json");
        ASSERT_TRUE(text) << "no atlas description; is the art generated into " << RESOURCES;
        const auto doc = nlohmann::json::parse(*text);
        for (const auto& s : doc.at("sprites")) {
            const std::string name = s.at("name");
            // Must come before the assignment, which would silently replace the first entry and
            // hide the duplicate from the overlap test.
            ASSERT_FALSE(sprites_.count(name)) << "sprite listed twice: " << name;
            sprites_[name] = {s.at("x"), s.at("y"), s.at("w"), s.at("h"), s.at("border").get<std::vector<int>>()};
        }
    }
    static std::map<std::string, AtlasSprite> sprites_;
};
std::map<std::string, AtlasSprite> ArtAssetsTest::sprites_;

TEST_F(ArtAssetsTest, EverySpriteNameTheGameUsesIsInTheAtlas) {
    std::vector<std::string> names;
    // Both ends of these ranges are included, and wallpapers start at 0. A new block face or
    // wallpaper is tested only once its bound is raised.
    for (int i = 1; i <= 28; ++i) names.push_back("Icon_Block_" + std::to_string(i));
    for (int i = 0; i <= 22; ++i) names.push_back("Icon_WallPaper_" + std::to_string(i));
    for (int i = 1; i <= 5; ++i) names.push_back("Icon_Coin_" + std::to_string(i));
    for (const char* n : {"Icon_Diamond_1", "Icon_Diamond_3", "Icon_Diamond_5"}) names.push_back(n);
    // The screens' own pictures: props, stars, lock, currency, effects and the wheel.
    for (const char* n :
         {"Icon_Revoke",   "Icon_Magic",      "Icon_Shuffling",    "Icon_Star",     "Icon_Star_Empty", "Icon_Lock",
          "Icon_Ads",      "Icon_NoAds",      "Icon_Setting",      "Icon_Pause",    "Icon_Music_On",   "Icon_Music_Off",
          "Icon_Sound_On", "Icon_Sound_Off",  "Icon_Tick",         "Icon_RedPoint", "Eff_Petal",       "Eff_Coin",
          "Eff_Diamond",   "LuckyTurn_Wheel", "LuckyTurn_Pointer", "Block_Bg"}) {
        names.push_back(n);
    }
    // EXPECT lets one run list all missing names. Sprites in the atlas that are not named here are
    // not reported.
    for (const auto& n : names) EXPECT_TRUE(sprites_.count(n)) << "missing sprite " << n;
}

TEST_F(ArtAssetsTest, AtlasRectsLieInsideThePictureAndNeverOverlap) {
    const auto size = ReadPngSize(RESOURCES / "UI/Atlas/Icon.png");
    ASSERT_TRUE(size) << "atlas picture missing or not a PNG";
    EXPECT_LE(size->w, 2048u);
    EXPECT_LE(size->h, 2048u);
    std::vector<std::pair<std::string, AtlasSprite>> all(sprites_.begin(), sprites_.end());
    for (const auto& [name, s] : all) {
        // The sign tests come first so that the casts to unsigned see no negative sum. A sprite
        // may end exactly at the picture's edge.
        EXPECT_TRUE(s.x >= 0 && s.y >= 0 && s.w > 0 && s.h > 0 && uint32_t(s.x + s.w) <= size->w &&
                    uint32_t(s.y + s.h) <= size->h)
            << name << " lies outside the atlas";
        ASSERT_EQ(s.border.size(), 4u) << name;
        // Insets left + right and bottom + top must leave the middle of a sliced sprite non-negative.
        EXPECT_TRUE(s.border[0] >= 0 && s.border[1] >= 0 && s.border[2] >= 0 && s.border[3] >= 0 &&
                    s.border[0] + s.border[2] <= s.w && s.border[1] + s.border[3] <= s.h)
            << name << " has a border wider than itself";
    }
    for (size_t i = 0; i < all.size(); ++i) {
        // Starting at i + 1 meets each pair once and never compares a sprite with itself, which
        // would count as an overlap.
        for (size_t j = i + 1; j < all.size(); ++j) {
            const auto& a = all[i].second;
            const auto& b = all[j].second;
            // Being clear on one axis is enough. Touching is allowed: x 0 with width 64 ends at
            // 64, so a neighbour at 64 is apart, while one at 63 must be clear vertically.
            const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << all[i].first << " overlaps " << all[j].first;
        }
    }
}

TEST_F(ArtAssetsTest, PanelsAndButtonsAreSliced) {
    for (const char* n : {"Panel_Dialog", "Panel_Inner", "Btn_Green", "Btn_Yellow", "Bar_Bg", "Bar_Fill", "White"}) {
        ASSERT_TRUE(sprites_.count(n)) << n;
        const auto& b = sprites_.at(n).border;
        // Stricter than the rect test, which accepts zero borders: here all four sides need an
        // inset.
        EXPECT_TRUE(b[0] > 0 && b[1] > 0 && b[2] > 0 && b[3] > 0) << n << " is not sliced";
    }
}

TEST(ArtWallpapers, EveryWallpaperIsAPngOfTheRightShape) {
    for (int i = 0; i <= 22; ++i) {
        // The tolerance is on height divided by width: a picture 720 wide passes with a height
        // from 1273 to 1287.
        const auto menu = ReadPngSize(RESOURCES / "UI/WallPaper" / ("Main_WallPaper_" + std::to_string(i) + ".png"));
        ASSERT_TRUE(menu) << "Main_WallPaper_" << i;
        // Portrait, filling a 720 x 1280 screen.
        EXPECT_NEAR(double(menu->h) / menu->w, 1280.0 / 720.0, 0.01) << "Main_WallPaper_" << i;
        if (i == 0) continue; // the board shows no wallpaper for index 0
        const auto board = ReadPngSize(RESOURCES / "UI/WallPaper" / ("WallPaper_" + std::to_string(i) + ".png"));
        ASSERT_TRUE(board) << "WallPaper_" << i;
        // The board stretches its picture to width x 1.0414258; a matching picture keeps its shape.
        EXPECT_NEAR(double(board->h) / board->w, 1.0414258, 0.01) << "WallPaper_" << i;
    }
}

TEST(ArtSounds, EverySoundIsAPlayableMonoPcmWav) {
    struct Case {
        const char* path;
        double minSeconds, maxSeconds;
    };
    const Case cases[] = {{"Audio/click", 0.02, 0.5},  {"Audio/Block_Fly", 0.1, 1.0}, {"Audio/Block_Destroy", 0.1, 1.5},
                          {"Audio/GetCoin", 0.1, 1.5}, {"Audio/Game_Win", 0.5, 4.0},  {"Audio/Music_1", 8.0, 16.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto bytes = ReadFile(RESOURCES / (std::string(c.path) + ".wav"));
        ASSERT_TRUE(bytes);
        // The fixed offsets below assume the plain layout: 12 bytes of RIFF header, 24 of format
        // chunk and 8 of data header. A file with an extra chunk before the samples fails at the
        // "data" test.
        ASSERT_GE(bytes->size(), 44u);
        EXPECT_EQ(bytes->substr(0, 4), "RIFF");
        EXPECT_EQ(bytes->substr(8, 8), "WAVEfmt ");
        // The RIFF size leaves out its own 4 bytes and the 4 of the tag before it.
        EXPECT_EQ(Little32(*bytes, 4), bytes->size() - 8);
        EXPECT_EQ(Little16(*bytes, 20), 1);  // PCM
        EXPECT_EQ(Little16(*bytes, 22), 1);  // mono
        EXPECT_EQ(Little16(*bytes, 34), 16); // bits per sample
        const uint32_t rate = Little32(*bytes, 24);
        EXPECT_TRUE(rate == 22050 || rate == 44100) << rate;
        EXPECT_EQ(bytes->substr(36, 4), "data");
        const uint32_t dataBytes = Little32(*bytes, 40);
        EXPECT_EQ(dataBytes, bytes->size() - 44);
        // Two bytes a sample, one channel: 44100 bytes at rate 22050 last 1 second. The division
        // is in double, so a zero rate fails the limits below instead of stopping the program.
        const double seconds = dataBytes / 2.0 / rate;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        // Not silent: at least one sample well above the noise floor.
        int peak = 0;
        for (size_t i = 44; i + 1 < bytes->size(); i += 2) {
            // The int16_t cast brings back the sign: FF FF is -1, not 65535. Widening to int
            // before abs lets -32768 become 32768.
            peak = std::max(peak, std::abs(int(int16_t(Little16(*bytes, i)))));
        }
        EXPECT_GT(peak, 3000);
    }
}

} // namespace
