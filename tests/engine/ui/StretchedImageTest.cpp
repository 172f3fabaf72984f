// Images stretched over the whole of large windows: wallpaper-sized raw images and sliced
// images, in phone and tablet windows, draw their own texels and nothing else.
#include "UITestSupport.h"

#include <string>

using namespace engine;
using uitest::UITest;

namespace {

constexpr int BLOCK = testsupport::BLOCK_SIZE;
constexpr std::uint8_t MARK = testsupport::BLOCK_MARK;

// Blue is MARK everywhere; red and green count 30-texel blocks, so a frame pixel shows which
// block it came from, and anything read from outside the image stands out.
std::shared_ptr<Texture2D> Blocks(int w, int h) { return testsupport::BlockTexture(w, h); }

// Pixels in rows [y0, y1) of the frame that did not come from the image.
long Unmarked(const PixelBuffer& frame, int y0, int y1) {
    long count = 0;
    const std::uint8_t* end = frame.rgba.data() + static_cast<std::size_t>(y1) * frame.width * 4;
    for (const std::uint8_t* p = frame.rgba.data() + static_cast<std::size_t>(y0) * frame.width * 4; p < end; p += 4) {
        if (p[2] != MARK || p[0] % 16 != 0 || p[1] % 16 != 0) ++count;
    }
    return count;
}

} // namespace

// A 540x562 wallpaper stretched to 960x1000 in a 960x1280 window, once crashing the renderer.
TEST_F(UITest, WallpaperStretchedInATallWindowDraws) {
    Open(960, 1280);
    auto* raw = Element("WallPaper", {0, 0}, {960, 1000})->AddComponent<RawImage>();
    raw->SetTexture(Blocks(540, 562));
    PixelBuffer f = Frame();
    ASSERT_EQ(f.width, 960);
    // The middle rows are covered whatever the canvas scale, and the middle shows the middle.
    EXPECT_EQ(Unmarked(f, 400, 880), 0);
    const auto block = [](int texel) { return static_cast<std::uint8_t>((texel / BLOCK % 16) * 16); };
    EXPECT_EQ(f.GetPixel(480, 640), (PixelRGBA{block(270), block(281), MARK, 255}));
}

// Full-window backgrounds in other portrait windows, as raw images and as sliced images (nine
// quads side by side, the middle one stretched).
TEST_F(UITest, FullWindowBackgroundsDrawInLargeWindows) {
    struct Case {
        int w, h, textureW, textureH;
        bool sliced;
    };
    const Case cases[] = {{768, 1024, 540, 562, false},
                          {1080, 1920, 540, 562, false},
                          {1080, 1920, 540, 562, true},
                          {1200, 1600, 540, 562, false},
                          {1200, 1600, 1024, 1024, true}};
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h) + (c.sliced ? " sliced" : " raw");
        Open(c.w, c.h);
        auto texture = Blocks(c.textureW, c.textureH);
        GameObject* back = Element("Back");
        Rect(back)->Stretch();
        if (c.sliced) {
            auto* image = back->AddComponent<Image>();
            image->SetSprite(std::make_shared<Sprite>(
                texture, engine::Rect{0, 0, static_cast<float>(c.textureW), static_cast<float>(c.textureH)},
                Vector4{60, 60, 60, 60}));
            image->SetType(Image::Type::Sliced);
        } else {
            back->AddComponent<RawImage>()->SetTexture(texture);
        }
        PixelBuffer f = Frame();
        ASSERT_EQ(f.width, c.w) << name;
        EXPECT_EQ(Unmarked(f, 0, f.height), 0) << name;
        EXPECT_EQ(f.GetPixel(2, 2), (PixelRGBA{0, 0, MARK, 255})) << name;
    }
}
