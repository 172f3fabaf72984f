// Triangles the software rasteriser cannot take as they are: images stretched over a large part
// of big windows, geometry reaching far off screen, and slices that sample only the last texel
// column or row. Each must draw the right texels, never garbage from outside the image.
#include "RenderTestSupport.h"

#include "engine/render/Texture2D.h"

#include <array>
#include <string>

using namespace engine;
using rendertest::Quad;

namespace {

constexpr int BLOCK = testsupport::BLOCK_SIZE; // texels per side of one colour block
constexpr std::uint8_t MARK = testsupport::BLOCK_MARK;

// Every texel's blue channel is MARK; red and green count the block it is in (16 apart), so a
// frame pixel tells which block it came from, and a pixel from outside the image stands out.
std::shared_ptr<Texture2D> Blocks(int w, int h) { return testsupport::BlockTexture(w, h); }
using testsupport::BlockColour;

// The quad as the UI lays it out (left-bottom, left-top, right-top; right-top, right-bottom,
// left-bottom), the order the renderer rasterises as triangles rather than as one rectangle.
std::array<Vertex, 6> UiQuad(float x0, float y0, float x1, float y1) {
    auto q = Quad(x0, y0, x1, y1); // TL TR BR, TL BR BL
    return {q[5], q[0], q[1], q[1], q[2], q[5]};
}

// Checks the quad [x0, x1) x [y0, y1) of the frame against the texture stretched over it: every
// pixel on screen carries the mark, and the middle of each block shows that block.
void ExpectStretched(const PixelBuffer& frame, int tw, int th, float x0, float y0, float x1, float y1,
                     const std::string& name) {
    const int fx0 = std::max(0, static_cast<int>(x0)), fy0 = std::max(0, static_cast<int>(y0));
    const int fx1 = std::min(frame.width, static_cast<int>(x1)), fy1 = std::min(frame.height, static_cast<int>(y1));
    long unmarked = 0;
    for (int y = fy0; y < fy1; ++y) {
        const std::uint8_t* row = frame.rgba.data() + static_cast<std::size_t>(y) * frame.width * 4;
        for (const std::uint8_t* p = row + fx0 * 4; p < row + fx1 * 4; p += 4) {
            if (p[2] != MARK || p[0] % 16 != 0 || p[1] % 16 != 0) ++unmarked;
        }
    }
    EXPECT_EQ(unmarked, 0) << name << ": pixels not from the image";
    int checked = 0;
    for (int ty = BLOCK / 2; ty < th; ty += BLOCK) {
        for (int tx = BLOCK / 2; tx < tw; tx += BLOCK) {
            const int px = static_cast<int>(x0 + (tx + 0.5f) * (x1 - x0) / tw);
            const int py = static_cast<int>(y0 + (ty + 0.5f) * (y1 - y0) / th);
            if (px < 0 || py < 0 || px >= frame.width || py >= frame.height) continue;
            ++checked;
            ASSERT_EQ(frame.GetPixel(px, py), BlockColour(tx, ty)) << name << " at texel " << tx << "," << ty;
        }
    }
    EXPECT_GT(checked, 0) << name;
}

} // namespace

// Whole-window and nearly whole-window stretches of wallpaper-sized and larger images, in portrait
// phone and tablet windows (more window sizes are drawn through the UI in StretchedImageTest).
// The first case is the one that used to crash inside the renderer.
TEST(LargeTriangles, StretchedImagesDrawTheirOwnTexels) {
    struct Case {
        int windowW, windowH, textureW, textureH;
        float x0, y0, x1, y1;
    };
    const Case cases[] = {
        {960, 1280, 540, 562, 0, 140, 960, 1140},
        {1200, 1600, 2048, 1536, 0, 0, 1200, 1600},
        {720, 1280, 1024, 2048, -40, -60, 760, 1340}, // past every edge
        {1080, 1920, 540, 562, 100.5f, 300.25f, 1000.75f, 1700.5f},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.windowW) + "x" + std::to_string(c.windowH) + " window, " +
                                 std::to_string(c.textureW) + "x" + std::to_string(c.textureH) + " image";
        auto device = rendertest::Headless(c.windowW, c.windowH);
        ASSERT_NE(device, nullptr);
        auto texture = Blocks(c.textureW, c.textureH);
        for (bool uiOrder : {true, false}) {
            device->BeginFrame(Color::black());
            rendertest::LogCapture log;
            if (uiOrder) {
                device->GetBatch().Submit(UiQuad(c.x0, c.y0, c.x1, c.y1), texture);
            } else {
                device->GetBatch().Submit(Quad(c.x0, c.y0, c.x1, c.y1), texture);
            }
            PixelBuffer frame = device->ReadPixels();
            device->EndFrame();
            EXPECT_TRUE(log.lines.empty()) << name << ": " << log.lines.front();
            ExpectStretched(frame, c.textureW, c.textureH, c.x0, c.y0, c.x1, c.y1,
                            name + (uiOrder ? " (UI order)" : " (quad order)"));
        }
    }
}

// Cut to a clip rectangle or to the band around the window as well as cut up for size, the
// pieces still meet exactly: every pixel inside the clip comes from the image, none outside it.
TEST(LargeTriangles, ClippedStretchesLeaveNoCracks) {
    struct Case {
        float x0, y0, x1, y1;
        std::optional<ClipRect> clip;
    };
    const ClipRect window{0, 0, 360, 640};
    const Case cases[] = {
        {-13.3f, -7.1f, 363.7f, 641.9f, window},
        {-513.3f, -657.1f, 1073.7f, 1781.9f, ClipRect{50, 100, 250, 350}},
        {-3013.3f, -3907.1f, 2823.7f, 4281.9f, std::nullopt},
        {-3013.3f, -3907.1f, 2823.7f, 4281.9f, window},
    };
    auto device = rendertest::Headless(360, 640);
    ASSERT_NE(device, nullptr);
    auto texture = Blocks(64, 2048); // tall enough to need cutting up at this size
    for (const Case& c : cases) {
        for (bool uiOrder : {true, false}) {
            device->BeginFrame(Color::black());
            if (uiOrder) {
                device->GetBatch().Submit(UiQuad(c.x0, c.y0, c.x1, c.y1), texture, nullptr, c.clip);
            } else {
                device->GetBatch().Submit(Quad(c.x0, c.y0, c.x1, c.y1), texture, nullptr, c.clip);
            }
            PixelBuffer frame = device->ReadPixels();
            device->EndFrame();
            const ClipRect r = c.clip.value_or(window);
            long gaps = 0, spills = 0;
            for (int y = 0; y < frame.height; ++y) {
                for (int x = 0; x < frame.width; ++x) {
                    const bool inClip = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
                    const PixelRGBA p = frame.GetPixel(x, y);
                    if (inClip && p.b != MARK) ++gaps;
                    if (!inClip && p != PixelRGBA{0, 0, 0, 255}) ++spills;
                }
            }
            EXPECT_EQ(gaps, 0) << c.x0 << "," << c.y0 << (uiOrder ? " UI order" : " quad order");
            EXPECT_EQ(spills, 0) << c.x0 << "," << c.y0 << (uiOrder ? " UI order" : " quad order");
        }
    }
}

// Geometry far beyond the window, textured or plain, still covers the window with its colour.
TEST(LargeTriangles, GeometryFarOffScreenStillDrawsItsVisiblePart) {
    auto device = rendertest::Headless(64, 48);
    ASSERT_NE(device, nullptr);
    const PixelRGBA teal{0, 128, 128, 255};
    const PixelRGBA white{255, 255, 255, 255};
    auto texture = std::make_shared<Texture2D>(PixelBuffer(2, 2, white));
    const float extents[] = {1e5f, 3e9f};
    for (float e : extents) {
        for (bool textured : {true, false}) {
            device->BeginFrame(Color::black());
            rendertest::LogCapture log;
            auto quad = UiQuad(-e, -e, e, e);
            for (Vertex& v : quad) v.r = 0, v.g = 128, v.b = 128;
            device->GetBatch().Submit(quad, textured ? texture : nullptr);
            // Clipped to a rectangle inside the window, the same stretch still reaches it.
            device->GetBatch().Submit(UiQuad(-e, -e, e, e), nullptr, nullptr, ClipRect{60, 40, 4, 8});
            PixelBuffer frame = device->ReadPixels();
            device->EndFrame();
            EXPECT_TRUE(log.lines.empty()) << e;
            EXPECT_EQ(frame.GetPixel(0, 0), teal) << e << (textured ? " textured" : " plain");
            EXPECT_EQ(frame.GetPixel(31, 23), teal) << e << (textured ? " textured" : " plain");
            EXPECT_EQ(frame.GetPixel(59, 47), teal) << e << (textured ? " textured" : " plain");
            EXPECT_EQ(frame.GetPixel(62, 44), white) << e << " clipped";
        }
    }
}

// A slice whose texture coordinates all sit on the right column or bottom row (a zero-width
// border slice, a bar at its full value) shows that edge texel, not what lies past the image.
TEST(LargeTriangles, SlicesOnTheLastTexelShowIt) {
    auto device = rendertest::Headless(32, 32);
    ASSERT_NE(device, nullptr);
    const PixelRGBA other{10, 20, 30, 255}, right{250, 0, 0, 255}, bottom{0, 250, 0, 255}, corner{0, 0, 250, 255};
    // 3x3: the right column `right`, the bottom row `bottom`, the bottom-right texel `corner`.
    PixelBuffer pixels(3, 3, other);
    for (int i = 0; i < 2; ++i) {
        pixels.SetPixel(2, i, right);
        pixels.SetPixel(i, 2, bottom);
    }
    pixels.SetPixel(2, 2, corner);
    auto texture = std::make_shared<Texture2D>(std::move(pixels));
    texture->SetFilterMode(FilterMode::Point);
    struct Case {
        float u0, v0, u1, v1; // texture coordinates of the quad's top-left and bottom-right
        PixelRGBA expected;
    };
    const Case cases[] = {
        {1, 0, 1, 0.5f, right},
        {0, 1, 0.5f, 1, bottom},
        {1, 1, 1, 1, corner},
    };
    for (const Case& c : cases) {
        device->BeginFrame(Color::black());
        auto quad = UiQuad(0, 0, 32, 32);
        for (Vertex& v : quad) {
            v.u = v.u == 0 ? c.u0 : c.u1;
            v.v = v.v == 0 ? c.v0 : c.v1;
        }
        device->GetBatch().Submit(quad, texture);
        PixelBuffer frame = device->ReadPixels();
        device->EndFrame();
        for (auto [x, y] : {std::pair{1, 1}, std::pair{16, 16}, std::pair{30, 30}}) {
            EXPECT_EQ(frame.GetPixel(x, y), c.expected) << c.u0 << "," << c.v0 << " at " << x << "," << y;
        }
    }
}

// An image turned by a quarter turn in either direction, with the corners in quad and in UI order,
// shows each block where the turn puts it (not a mirror image of the unturned one).
TEST(LargeTriangles, QuarterTurnedImagesAreTurnedNotMirrored) {
    auto device = rendertest::Headless(60, 60);
    ASSERT_NE(device, nullptr);
    auto texture = Blocks(60, 60);
    // Screen corners TL, TR, BR, BL and the texture corner each shows.
    struct Turn {
        const char* name;
        std::array<std::array<float, 2>, 4> uv;
    };
    const Turn turns[] = {{"clockwise", {{{0, 1}, {0, 0}, {1, 0}, {1, 1}}}},
                          {"anticlockwise", {{{1, 0}, {1, 1}, {0, 1}, {0, 0}}}}};
    for (const Turn& t : turns) {
        const float xy[4][2] = {{0, 0}, {60, 0}, {60, 60}, {0, 60}};
        auto v = [&](int k) { return Vertex{xy[k][0], xy[k][1], 255, 255, 255, 255, t.uv[k][0], t.uv[k][1]}; };
        for (bool uiOrder : {true, false}) {
            SCOPED_TRACE(std::string(t.name) + (uiOrder ? " UI order" : " quad order"));
            const std::array<Vertex, 6> quad = uiOrder ? std::array<Vertex, 6>{v(3), v(0), v(1), v(1), v(2), v(3)}
                                                       : std::array<Vertex, 6>{v(0), v(1), v(2), v(0), v(2), v(3)};
            device->BeginFrame(Color::black());
            device->GetBatch().Submit(quad, texture);
            PixelBuffer frame = device->ReadPixels();
            device->EndFrame();
            // The texel a screen pixel shows, from the corners' texture coordinates.
            for (int y : {15, 45}) {
                for (int x : {15, 45}) {
                    const float fx = (x + 0.5f) / 60.0f, fy = (y + 0.5f) / 60.0f;
                    float u = 0, w = 0;
                    const float weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), fx * fy, (1 - fx) * fy};
                    for (int k = 0; k < 4; ++k) {
                        u += weights[k] * t.uv[k][0];
                        w += weights[k] * t.uv[k][1];
                    }
                    EXPECT_EQ(frame.GetPixel(x, y), BlockColour(static_cast<int>(u * 60), static_cast<int>(w * 60)))
                        << "at " << x << "," << y;
                }
            }
        }
    }
}
