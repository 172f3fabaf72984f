// Sprites and atlases: the atlas file format, resource loading of textures, single-image sprites
// and atlases, and texture coordinates of sprite rectangles.
#include "RenderTestSupport.h"

#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/render/RenderResources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

// Loads go through static state (registered loaders, asset roots, the resource cache), so each
// test sets it up afresh and empties it afterwards. No test may rely on something an earlier one
// loaded.
class RenderResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderLoaders();
        Paths::SetAssetRoots({std::filesystem::path(GAME_TEST_FIXTURES) / "render"});
        // A texture or atlas left in the cache by another test would be handed out instead of
        // being read from the roots just set.
        Resources::UnloadAll();
    }
    void TearDown() override {
        Resources::UnloadAll();
        Paths::ResetAssetRoots();
    }
};

// The tests that use this look at sprite lists and rectangles, so the size is what counts: entries
// are checked against the texture's bounds.
std::shared_ptr<Texture2D> Blank(int w, int h) { return std::make_shared<Texture2D>(w, h); }

} // namespace

TEST_F(RenderResourcesTest, LoadsAnAtlasFromItsImageAndSpriteList) {
    auto atlas = Resources::Load<SpriteAtlas>("UI/Atlas/Icon");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->name, "Icon");
    ASSERT_EQ(atlas->spriteCount(), 2);
    EXPECT_EQ(atlas->GetSprites()[0]->name, "Red");
    EXPECT_EQ(atlas->GetSprites()[1]->name, "Blue");
    // Comparing shared pointers compares addresses, so this holds only if the atlas and a direct
    // load of the same path give one texture object, not two equal copies.
    EXPECT_EQ(atlas->texture(), Resources::Load<Texture2D>("UI/Atlas/Icon")) << "the atlas shares the texture";
    EXPECT_EQ(Resources::Load<SpriteAtlas>("UI/Atlas/Icon"), atlas) << "cached";

    auto red = atlas->GetSprite("Red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->rect(), (Rect{0, 0, 4, 4}));
    EXPECT_EQ(red->border(), (Vector4{1, 1, 1, 1}));
    EXPECT_EQ(red->pivot(), (Vector2{0.5f, 0}));
    EXPECT_TRUE(red->HasBorder());

    // "Blue" is the top three rows of the right half: y counted down in the file, up in the rect.
    auto blue = atlas->GetSprite("Blue");
    ASSERT_NE(blue, nullptr);
    // The image is 8x4, so a file y of 0 with height 3 becomes 4 - 0 - 3 = 1 when counted up from
    // the bottom.
    EXPECT_EQ(blue->rect(), (Rect{4, 1, 4, 3}));
    EXPECT_EQ(blue->pivot(), (Vector2{0.5f, 0.5f}));
    EXPECT_FALSE(blue->HasBorder());
    // The order is left, top, right, bottom, with v growing downwards: columns 4 to 8 of 8 give
    // 0.5 to 1, and the upper three of four rows give 0 to 0.75.
    EXPECT_EQ(blue->OuterUV(), (Vector4{0.5f, 0.0f, 1.0f, 0.75f}));
    // The texel under the sprite's bottom-left pixel is blue, the one just below it green.
    const auto& texture = blue->texture();
    // TexCoord takes a point in the sprite's own pixels, from its bottom-left corner upwards. The
    // half steps aim at texel centres, so the truncation below can't slip to a neighbour: v is (4
    // - 1.5) / 4 = 0.625, which is row 2.
    Vector2 uv = blue->TexCoord({0.5f, 0.5f});
    EXPECT_EQ(texture->GetPixel(int(uv.x * texture->width()), int(uv.y * texture->height())),
              (PixelRGBA{0, 0, 255, 255}));
    // Half a pixel below the sprite, v is (4 - 0.5) / 4 = 0.875, which is row 3. The point lies
    // outside the sprite and must not be clamped to its edge.
    uv = blue->TexCoord({0.5f, -0.5f});
    EXPECT_EQ(texture->GetPixel(int(uv.x * texture->width()), int(uv.y * texture->height())),
              (PixelRGBA{0, 255, 0, 255}));

    EXPECT_EQ(atlas->GetSprite("Missing"), nullptr);
}

TEST_F(RenderResourcesTest, LoadsTexturesAndWholeImageSprites) {
    auto texture = Resources::Load<Texture2D>("Single");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->name, "Single");
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->GetPixel(2, 1), (PixelRGBA{20, 20, 200, 128}));

    // The same path now holds two assets, told apart by the requested type: the cached texture
    // must not stand in for the sprite.
    auto sprite = Resources::Load<Sprite>("Single");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture(), texture) << "one copy of the pixels";
    EXPECT_EQ(sprite->rect(), (Rect{0, 0, 3, 2}));
    EXPECT_EQ(sprite->OuterUV(), (Vector4{0, 0, 1, 1}));
    EXPECT_EQ(sprite->name, "Single");

    // Capture starts after the good loads. The three failures must each give null and together
    // leave at least one warning; which of them logs is not checked.
    rendertest::LogCapture log;
    EXPECT_EQ(Resources::Load<Texture2D>("Broken"), nullptr);
    EXPECT_EQ(Resources::Load<Sprite>("Broken"), nullptr);
    EXPECT_EQ(Resources::Load<Texture2D>("Nowhere"), nullptr);
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(RenderResourcesTest, LoadSpriteFindsAtlasSpritesByPath) {
    // The last part of the path names the sprite and the rest names the atlas: "Red" in
    // "UI/Atlas/Icon". The result must be the very object the atlas holds, not a copy of it.
    auto red = SpriteAtlas::LoadSprite("UI/Atlas/Icon/Red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red, Resources::Load<SpriteAtlas>("UI/Atlas/Icon")->GetSprite("Red"));
    // With no atlas in the path, the result is a sprite over the whole image.
    auto single = SpriteAtlas::LoadSprite("Single");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->rect(), (Rect{0, 0, 3, 2}));
    rendertest::LogCapture log;
    EXPECT_EQ(SpriteAtlas::LoadSprite("UI/Atlas/Icon/Nope"), nullptr);
    EXPECT_EQ(SpriteAtlas::LoadSprite(""), nullptr);
}

// Bad atlas files: each broken entry is skipped on its own, a file that is no atlas gives nothing.
TEST(SpriteAtlas, SkipsBrokenEntriesAndRefusesNonAtlases) {
    // An atlas with no sprites and no atlas at all are different results, so an empty list expects
    // 0 and unusable text expects -1.
    struct Case {
        const char* name;
        const char* json;
        int sprites; // -1: no atlas at all
        int warnings;
    };
    // Entries are judged against the 8x4 texture below. The good one ends exactly at the bottom, 0
    // + 4 = 4, which is allowed; x 5 + 4 = 9 and y 1 + 4 = 5 are past the edge. The border
    // [3,0,2,0] needs 3 + 2 = 5 of 4 columns. A bad border or pivot costs a warning but not the
    // sprite, while a bad name or rectangle costs the sprite.
    const Case cases[] = {
        {"good", R"({"sprites":[{"name":"a","x":0,"y":0,"w":4,"h":4}]})", 1, 0},
        {"empty list", R"({"sprites":[]})", 0, 0},
        {"not JSON", R"({"sprites":[)", -1, 1},
        {"blank", "", -1, 1},
        {"no list", R"({"frames":[]})", -1, 1},
        {"list is an object", R"({"sprites":{}})", -1, 1},
        {"top level array", R"([{"name":"a","x":0,"y":0,"w":4,"h":4}])", -1, 1},
        {"entry not an object", R"({"sprites":[3,{"name":"a","x":0,"y":0,"w":4,"h":4}]})", 1, 1},
        {"missing name", R"({"sprites":[{"x":0,"y":0,"w":4,"h":4}]})", 0, 1},
        {"empty name", R"({"sprites":[{"name":"","x":0,"y":0,"w":4,"h":4}]})", 0, 1},
        {"number as text", R"({"sprites":[{"name":"a","x":"0","y":0,"w":4,"h":4}]})", 0, 1},
        {"zero width", R"({"sprites":[{"name":"a","x":0,"y":0,"w":0,"h":4}]})", 0, 1},
        {"negative x", R"({"sprites":[{"name":"a","x":-1,"y":0,"w":4,"h":4}]})", 0, 1},
        {"past the right edge", R"({"sprites":[{"name":"a","x":5,"y":0,"w":4,"h":4}]})", 0, 1},
        {"past the bottom", R"({"sprites":[{"name":"a","x":0,"y":1,"w":4,"h":4}]})", 0, 1},
        {"huge", R"({"sprites":[{"name":"a","x":0,"y":0,"w":1e300,"h":4}]})", 0, 1},
        {"duplicate name", R"({"sprites":[{"name":"a","x":0,"y":0,"w":4,"h":4},{"name":"a","x":4,"y":0,"w":4,"h":4}]})",
         1, 1},
        {"border too wide", R"({"sprites":[{"name":"a","x":0,"y":0,"w":4,"h":4,"border":[3,0,2,0]}]})", 1, 1},
        {"border negative", R"({"sprites":[{"name":"a","x":0,"y":0,"w":4,"h":4,"border":[-1,0,0,0]}]})", 1, 1},
        {"border short", R"({"sprites":[{"name":"a","x":0,"y":0,"w":4,"h":4,"border":[1,1]}]})", 1, 1},
        {"pivot not numbers", R"({"sprites":[{"name":"a","x":0,"y":0,"w":4,"h":4,"pivot":["a",1]}]})", 1, 1},
    };
    auto texture = Blank(8, 4);
    for (const Case& c : cases) {
        // A new capture for each case keeps the warnings of one from being counted in the next.
        rendertest::LogCapture log;
        auto atlas = SpriteAtlas::FromJson(texture, c.json, "Test");
        if (c.sprites < 0) {
            EXPECT_EQ(atlas, nullptr) << c.name;
        } else {
            ASSERT_NE(atlas, nullptr) << c.name;
            EXPECT_EQ(atlas->spriteCount(), c.sprites) << c.name;
        }
        // The count is exact: a broken entry must give one warning, not one for each of its
        // fields.
        EXPECT_EQ(static_cast<int>(log.lines.size()), c.warnings) << c.name;
    }
    // A bad border or pivot keeps the sprite with the neutral value.
    auto atlas = SpriteAtlas::FromJson(
        texture, R"({"sprites":[{"name":"a","x":0,"y":0,"w":4,"h":4,"border":[9,9,9,9],"pivot":[1]}]})");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->GetSprite("a")->border(), (Vector4{}));
    EXPECT_EQ(atlas->GetSprite("a")->pivot(), (Vector2{0.5f, 0.5f}));
    // The same list with a texture is a valid empty atlas, so it is the null texture that is
    // refused here.
    EXPECT_EQ(SpriteAtlas::FromJson(nullptr, R"({"sprites":[]})"), nullptr);
}

TEST(SpriteAtlas, ReadsAtlasesTheArtGeneratorWrites) {
    // The generator adds an "atlas" member naming itself; it is ignored.
    auto atlas = SpriteAtlas::FromJson(Blank(128, 64),
                                       R"({"atlas":"UI/Atlas/Icon","sprites":[
{"name":"Icon_Coin_1","x":0,"y":0,"w":64,"h":64,"border":[0,0,0,0],"pivot":[0.5,0.5]},
{"name":"Icon_Coin_2","x":64,"y":0,"w":64,"h":64,"border":[0,0,0,0],"pivot":[0.5,0.5]}]})");
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->spriteCount(), 2);
    // The sprite is as high as the image, so turning y over changes nothing: 64 - 0 - 64 = 0.
    EXPECT_EQ(atlas->GetSprite("Icon_Coin_2")->rect(), (Rect{64, 0, 64, 64}));
}
