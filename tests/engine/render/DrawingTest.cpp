// The drawing path end to end on the software renderer: textures reach the right pixels, runs
// merge into single geometry calls, the grey material and clip rectangles do what they say, and
// frames can be read back and saved.
#include "RenderTestSupport.h"

#include "engine/io/File.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>

#include <cmath>
#include <limits>

using namespace engine;
using rendertest::Quad;

namespace {

constexpr PixelRGBA RED{255, 0, 0, 255};
constexpr PixelRGBA GREEN{0, 255, 0, 255};
constexpr PixelRGBA BLUE{0, 0, 255, 255};
constexpr PixelRGBA WHITE{255, 255, 255, 255};
constexpr PixelRGBA BLACK{0, 0, 0, 255};

std::shared_ptr<Texture2D> Checker() {
    // Top row red, green; bottom row blue, white.
    auto texture = Texture2D::FromPixels(2, 2, rendertest::Pixels({RED, GREEN, BLUE, WHITE}));
    texture->SetFilterMode(FilterMode::Point);
    return texture;
}

// The checker at 8x8, so that a clipped part still covers whole texels.
std::shared_ptr<Texture2D> BigChecker() {
    PixelBuffer pixels(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) pixels.SetPixel(x, y, y < 4 ? (x < 4 ? RED : GREEN) : (x < 4 ? BLUE : WHITE));
    }
    auto texture = std::make_shared<Texture2D>(std::move(pixels));
    texture->SetFilterMode(FilterMode::Point);
    return texture;
}

std::shared_ptr<Texture2D> Solid(PixelRGBA c) { return Texture2D::FromPixels(1, 1, rendertest::Pixels({c})); }

} // namespace

TEST(RenderDevice, HeadlessDeviceReportsItsSizeToScreen) {
    auto device = rendertest::Headless(24, 40);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->IsHeadless());
    EXPECT_EQ(RenderDevice::Current(), device.get());
    ASSERT_NE(SDL_GetHint(SDL_HINT_RENDER_BATCHING), nullptr);
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_RENDER_BATCHING), "1");
    device->BeginFrame();
    EXPECT_EQ(device->Width(), 24);
    EXPECT_EQ(device->Height(), 40);
    EXPECT_EQ(Screen::width(), 24);
    EXPECT_EQ(Screen::height(), 40);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 24, 40}));
    Screen::SetSafeAreaOverride(Rect{0, 2, 24, 30});
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 2, 24, 30}));
    Screen::SetSafeAreaOverride(std::nullopt);
    device->EndFrame();
    device.reset();
    EXPECT_EQ(RenderDevice::Current(), nullptr);
}

TEST(RenderDevice, TextureFromPixelsLandsOnTheRightPixels) {
    auto device = rendertest::Headless();
    ASSERT_NE(device, nullptr);
    auto texture = Checker();
    device->BeginFrame(Color::black());
    auto quad = Quad(4, 4, 12, 12);
    device->GetBatch().Submit(quad, texture);
    PixelBuffer frame = device->ReadPixels();
    device->EndFrame();

    ASSERT_EQ(frame.width, 16);
    ASSERT_EQ(frame.height, 16);
    struct Probe {
        int x, y;
        PixelRGBA expected;
    };
    const Probe probes[] = {
        {4, 4, RED},   {7, 7, RED},     {8, 4, GREEN}, {11, 7, GREEN},  {4, 8, BLUE},  {7, 11, BLUE},
        {8, 8, WHITE}, {11, 11, WHITE}, {3, 3, BLACK}, {12, 12, BLACK}, {3, 8, BLACK}, {8, 12, BLACK},
    };
    for (const Probe& p : probes) EXPECT_EQ(frame.GetPixel(p.x, p.y), p.expected) << "at " << p.x << "," << p.y;
}

TEST(RenderDevice, VertexColourTintsAndAlphaBlends) {
    auto device = rendertest::Headless();
    ASSERT_NE(device, nullptr);
    device->BeginFrame(Color::black());
    auto white = Solid(WHITE);
    auto tinted = Quad(0, 0, 8, 16, {255, 0, 0, 255});
    auto half = Quad(8, 0, 16, 16, {255, 255, 255, 128});
    device->GetBatch().Submit(tinted, white);
    device->GetBatch().Submit(half, white);
    PixelBuffer frame = device->ReadPixels();
    EXPECT_EQ(frame.GetPixel(3, 3), RED);
    PixelRGBA blended = frame.GetPixel(12, 3);
    EXPECT_NEAR(blended.r, 128, 2);
    EXPECT_EQ(blended.r, blended.g);
}

TEST(RenderDevice, TexturesOutliveAndPrecedeDevices) {
    // Made before any device, drawn on one, then on a second after the first has closed.
    auto texture = Solid(GREEN);
    for (int round = 0; round < 2; ++round) {
        auto device = rendertest::Headless(8, 8);
        ASSERT_NE(device, nullptr);
        device->BeginFrame();
        device->GetBatch().Submit(Quad(0, 0, 8, 8), texture);
        EXPECT_EQ(device->ReadPixels().GetPixel(4, 4), GREEN) << "round " << round;
        device->EndFrame();
    }
    // And a texture dropped while its device lives gives its device texture back.
    auto device = rendertest::Headless(8, 8);
    device->BeginFrame();
    {
        auto shortLived = Solid(BLUE);
        device->GetBatch().Submit(Quad(0, 0, 8, 8), shortLived);
        device->GetBatch().Flush();
    }
    EXPECT_EQ(device->ReadPixels().GetPixel(1, 1), BLUE);
}

TEST(RenderDevice, PixelChangesReachTheDeviceTexture) {
    auto device = rendertest::Headless(8, 8);
    auto texture = Texture2D::FromPixels(2, 1, rendertest::Pixels({RED, RED}));
    texture->SetFilterMode(FilterMode::Point);
    device->BeginFrame();
    device->GetBatch().Submit(Quad(0, 0, 8, 8), texture);
    EXPECT_EQ(device->ReadPixels().GetPixel(6, 4), RED);

    std::uint8_t blue[] = {0, 0, 255, 255};
    texture->WriteBlock(1, 0, 1, 1, blue, 4);
    device->BeginFrame();
    device->GetBatch().Submit(Quad(0, 0, 8, 8), texture);
    PixelBuffer frame = device->ReadPixels();
    EXPECT_EQ(frame.GetPixel(1, 4), RED);
    EXPECT_EQ(frame.GetPixel(6, 4), BLUE);

    auto pixels = rendertest::Pixels({GREEN, GREEN, GREEN, GREEN});
    ASSERT_TRUE(texture->SetPixels(1, 4, pixels.data(), pixels.size()));
    device->BeginFrame();
    device->GetBatch().Submit(Quad(0, 0, 8, 8), texture);
    EXPECT_EQ(device->ReadPixels().GetPixel(6, 4), GREEN);
}

// Counts the renderer's geometry calls by submission pattern: runs that share texture and
// material merge, whatever their clip rectangles.
TEST(Batch, MergesConsecutiveRunsWithTheSameState) {
    auto device = rendertest::Headless();
    ASSERT_NE(device, nullptr);
    std::shared_ptr<Texture2D> textures[] = {Solid(RED), Solid(BLUE)};
    Material* normal = Material::Default();
    Material* grey = Material::Grey();
    const ClipRect clipA{0, 0, 16, 16}, clipB{1, 1, 14, 14};

    struct Submission {
        int texture; // -1: untextured
        Material* material;
        std::optional<ClipRect> clip;
    };
    struct Case {
        const char* name;
        std::vector<Submission> submissions;
        std::uint64_t expectedCalls;
    };
    const Case cases[] = {
        {"one texture three times", {{0, normal, {}}, {0, normal, {}}, {0, nullptr, {}}}, 1},
        {"alternating textures", {{0, normal, {}}, {1, normal, {}}, {0, normal, {}}}, 3},
        {"grouped textures", {{0, normal, {}}, {0, normal, {}}, {1, normal, {}}, {1, normal, {}}}, 2},
        {"grey after normal", {{0, normal, {}}, {0, grey, {}}, {0, grey, {}}}, 2},
        {"clip changes", {{0, normal, clipA}, {0, normal, clipA}, {0, normal, clipB}, {0, normal, {}}}, 1},
        {"clip changes between textures", {{0, normal, clipA}, {1, normal, clipB}, {0, normal, clipA}}, 3},
        {"untextured runs", {{-1, normal, {}}, {-1, normal, {}}, {0, normal, {}}}, 2},
        {"nothing", {}, 0},
    };
    for (const Case& c : cases) {
        device->BeginFrame();
        Batch& batch = device->GetBatch();
        batch.ResetCounters();
        auto quad = Quad(2, 2, 10, 10);
        for (const Submission& s : c.submissions) {
            batch.Submit(quad, s.texture < 0 ? nullptr : textures[s.texture], s.material, s.clip);
        }
        device->EndFrame();
        EXPECT_EQ(batch.GeometryCalls(), c.expectedCalls) << c.name;
        EXPECT_EQ(batch.TrianglesDrawn(), 2 * c.submissions.size()) << c.name;
        EXPECT_EQ(batch.PendingVertices(), 0u) << c.name;
    }
}

TEST(Batch, DropsATrailingPartialTriangle) {
    auto device = rendertest::Headless();
    auto quad = Quad(0, 0, 4, 4);
    device->BeginFrame();
    device->GetBatch().Submit(std::span<const Vertex>(quad.data(), 5), Solid(RED));
    EXPECT_EQ(device->GetBatch().PendingVertices(), 3u);
    device->GetBatch().Submit(std::span<const Vertex>(quad.data(), 2), Solid(RED));
    EXPECT_EQ(device->GetBatch().PendingVertices(), 3u);
}

TEST(Batch, BadVerticesCannotBlankTheRestOfTheRun) {
    auto device = rendertest::Headless();
    auto red = Solid(RED);
    device->BeginFrame(Color::black());
    Batch& batch = device->GetBatch();
    batch.Submit(Quad(0, 0, 4, 4), red);
    // Texture coordinates a hair past the edge, as scaled or clipped meshes produce.
    auto overshoot = Quad(4, 0, 8, 4);
    for (Vertex& v : overshoot) {
        v.u = v.u * 1.0000002f - 0.0000001f;
        v.v = v.v * 1.5f;
    }
    batch.Submit(overshoot, red);
    auto broken = Quad(8, 0, 12, 4);
    broken[1].x = std::nanf("");
    broken[5].y = std::numeric_limits<float>::infinity();
    batch.Submit(broken, red);
    batch.Submit(Quad(12, 0, 16, 4), red);
    rendertest::LogCapture log;
    PixelBuffer frame = device->ReadPixels();
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_EQ(frame.GetPixel(1, 1), RED);
    EXPECT_EQ(frame.GetPixel(5, 1), RED);
    EXPECT_EQ(frame.GetPixel(10, 1), BLACK) << "both broken triangles dropped";
    EXPECT_EQ(frame.GetPixel(13, 1), RED);
    EXPECT_EQ(batch.TrianglesDrawn(), 6u);
}

TEST(Batch, ClipRectangleClips) {
    auto device = rendertest::Headless();
    auto white = Solid(WHITE);
    device->BeginFrame(Color::black());
    device->GetBatch().Submit(Quad(0, 0, 16, 16), white, nullptr, ClipRect{4, 6, 5, 3});
    PixelBuffer frame = device->ReadPixels();
    int lit = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            bool inside = x >= 4 && x < 9 && y >= 6 && y < 9;
            EXPECT_EQ(frame.GetPixel(x, y), inside ? WHITE : BLACK) << "at " << x << "," << y;
            lit += frame.GetPixel(x, y) == WHITE;
        }
    }
    EXPECT_EQ(lit, 15);

    // The clip does not leak into the next unclipped run, and an empty clip shows nothing.
    device->BeginFrame(Color::black());
    device->GetBatch().Submit(Quad(0, 0, 16, 16), white, nullptr, ClipRect{0, 0, 0, 0});
    device->GetBatch().Submit(Quad(0, 0, 2, 2), Solid(RED));
    frame = device->ReadPixels();
    EXPECT_EQ(frame.GetPixel(8, 8), BLACK);
    EXPECT_EQ(frame.GetPixel(1, 1), RED);

    // Texture coordinates follow the cut: each quadrant of the texture stays where it was.
    device->BeginFrame(Color::black());
    device->GetBatch().Submit(Quad(0, 0, 16, 16), BigChecker(), nullptr, ClipRect{4, 4, 8, 8});
    frame = device->ReadPixels();
    const std::pair<int, int> spots[] = {{4, 4}, {11, 4}, {4, 11}, {11, 11}, {3, 3}, {12, 12}, {3, 11}, {7, 12}};
    const PixelRGBA expected[] = {RED, GREEN, BLUE, WHITE, BLACK, BLACK, BLACK, BLACK};
    for (std::size_t i = 0; i < std::size(spots); ++i) {
        EXPECT_EQ(frame.GetPixel(spots[i].first, spots[i].second), expected[i])
            << "at " << spots[i].first << "," << spots[i].second;
    }
}

TEST(Batch, ClippingKeepsShapesAndColourGradients) {
    auto device = rendertest::Headless();
    auto white = Solid(WHITE);
    // A triangle whose long edge crosses the clip rectangle diagonally.
    Vertex triangle[3] = {
        {0, 0, 255, 255, 255, 255, 0, 0}, {16, 0, 255, 255, 255, 255, 1, 0}, {0, 16, 255, 255, 255, 255, 0, 1}};
    device->BeginFrame(Color::black());
    device->GetBatch().Submit(triangle, white, nullptr, ClipRect{4, 4, 8, 8});
    PixelBuffer frame = device->ReadPixels();
    EXPECT_EQ(frame.GetPixel(5, 5), WHITE);
    EXPECT_EQ(frame.GetPixel(4, 10), WHITE);
    EXPECT_EQ(frame.GetPixel(10, 4), WHITE);
    EXPECT_EQ(frame.GetPixel(10, 10), BLACK) << "beyond the triangle's edge";
    EXPECT_EQ(frame.GetPixel(3, 5), BLACK) << "left of the clip";
    EXPECT_EQ(frame.GetPixel(5, 3), BLACK) << "above the clip";

    // A black-to-white gradient keeps its values where it is cut.
    auto gradient = Quad(0, 0, 16, 16);
    for (Vertex& v : gradient) v.r = v.g = v.b = v.x > 0 ? 255 : 0;
    device->BeginFrame(Color::black());
    device->GetBatch().Submit(gradient, white, nullptr, ClipRect{6, 0, 4, 16});
    frame = device->ReadPixels();
    EXPECT_NEAR(frame.GetPixel(8, 8).r, 136, 12);
    EXPECT_NEAR(frame.GetPixel(6, 3).r, 104, 12);
    EXPECT_EQ(frame.GetPixel(11, 8), BLACK);
}

TEST(Material, BuiltInsAreFoundByNameAndComparedByIdentity) {
    EXPECT_EQ(Material::Find("UI/Default"), Material::Default());
    EXPECT_EQ(Material::Find("UI/Default-Grey"), Material::Grey());
    EXPECT_EQ(Material::Find("UI/Default-Grey"), Material::Find("UI/Default-Grey"));
    EXPECT_NE(Material::Default(), Material::Grey());
    EXPECT_EQ(Material::Grey()->name(), "UI/Default-Grey");
    rendertest::LogCapture log;
    EXPECT_EQ(Material::Find("UI/Missing"), nullptr);
    EXPECT_TRUE(log.Contains("UI/Missing"));
}

TEST(Material, InstancesAreMaterialsOfTheirOwn) {
    auto copy = Material::Instantiate(*Material::Grey());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), Material::Grey());
    EXPECT_EQ(copy->effect(), MaterialEffect::Grey);
    EXPECT_EQ(copy->name(), "UI/Default-Grey (Instance)");
    copy->SetFloat("_Stencil", 2);
    copy->SetTextureOffset("_MainTex", {0.25f, 0});
    EXPECT_TRUE(copy->HasProperty("_Stencil"));
    EXPECT_FLOAT_EQ(copy->GetFloat("_Stencil"), 2);
    EXPECT_EQ(copy->GetTextureOffset("_MainTex"), (Vector2{0.25f, 0}));
    EXPECT_FALSE(Material::Grey()->HasProperty("_Stencil")) << "the shared one is untouched";
    EXPECT_EQ(Material::Instantiate(*copy)->GetFloat("_Stencil"), 2) << "properties are copied";
    // Drawn with an instance of the grey material, a texture is grey.
    auto device = rendertest::Headless(4, 4);
    device->BeginFrame();
    device->GetBatch().Submit(Quad(0, 0, 4, 4), Solid(GREEN), copy.get());
    EXPECT_EQ(device->ReadPixels().GetPixel(2, 2), (PixelRGBA{150, 150, 150, 255}));
}

TEST(GreyMaterial, DrawsFromACachedDesaturatedCopy) {
    const PixelRGBA orange{255, 128, 0, 200};
    auto texture = Texture2D::FromPixels(2, 1, rendertest::Pixels({RED, orange}));
    const auto& grey = texture->GreyCopy();
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(texture->GreyCopy().get(), grey.get()) << "built once, then cached";
    for (int x = 0; x < 2; ++x) {
        PixelRGBA p = grey->GetPixel(x, 0);
        EXPECT_EQ(p.r, p.g);
        EXPECT_EQ(p.g, p.b);
    }
    EXPECT_EQ(grey->GetPixel(0, 0), (PixelRGBA{76, 76, 76, 255}));
    EXPECT_EQ(grey->GetPixel(1, 0).a, 200) << "alpha is kept";
    EXPECT_EQ(texture->GetPixel(0, 0), RED) << "the original is untouched";

    // Later pixel changes reach the copy.
    std::uint8_t blue[] = {0, 0, 255, 255};
    texture->WriteBlock(0, 0, 1, 1, blue, 4);
    EXPECT_EQ(grey->GetPixel(0, 0), (PixelRGBA{29, 29, 29, 255}));

    // Drawn through the grey material, even a tinted quad comes out grey.
    auto device = rendertest::Headless();
    auto green = Solid(GREEN);
    device->BeginFrame(Color::black());
    device->GetBatch().Submit(Quad(0, 0, 8, 16), green, Material::Grey());
    device->GetBatch().Submit(Quad(8, 0, 16, 16, {255, 0, 0, 255}), Solid(WHITE), Material::Find("UI/Default-Grey"));
    device->GetBatch().Submit(Quad(0, 0, 2, 2), green, Material::Default());
    PixelBuffer frame = device->ReadPixels();
    EXPECT_EQ(frame.GetPixel(4, 8), (PixelRGBA{150, 150, 150, 255}));
    EXPECT_EQ(frame.GetPixel(12, 8), (PixelRGBA{76, 76, 76, 255}));
    EXPECT_EQ(frame.GetPixel(1, 1), GREEN) << "the default material keeps colour";
}

TEST(Screenshot, SavePngWritesTheFrameAsAReadablePng) {
    rendertest::TempDir dir;
    auto device = rendertest::Headless(12, 20);
    device->BeginFrame(Color::black());
    device->GetBatch().Submit(Quad(0, 0, 6, 10), Checker());
    PixelBuffer frame = device->ReadPixels();
    ASSERT_TRUE(device->SavePNG(dir / "frame.png"));
    auto bytes = File::ReadAll(dir / "frame.png");
    ASSERT_TRUE(bytes.has_value());
    auto decoded = PixelBuffer::Decode(*bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, 12);
    EXPECT_EQ(decoded->height, 20);
    EXPECT_EQ(decoded->rgba, frame.rgba);

    // A requested screenshot is taken by EndFrame, once.
    device->RequestScreenshot(dir / "shot.png");
    device->EndFrame();
    EXPECT_EQ(device->LastScreenshotResult(), true);
    auto shot = File::ReadAll(dir / "shot.png");
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(PixelBuffer::Decode(*shot)->rgba, frame.rgba);
    ASSERT_TRUE(File::Remove(dir / "shot.png"));
    device->BeginFrame();
    device->EndFrame();
    EXPECT_FALSE(File::Exists(dir / "shot.png"));
}

TEST(Screenshot, ComparesFramesWithinATolerance) {
    PixelBuffer a(3, 2, {10, 20, 30, 255});
    PixelBuffer b = a;
    EXPECT_TRUE(PixelBuffer::Compare(a, b).Within());
    b.SetPixel(2, 1, {13, 20, 30, 255});
    b.SetPixel(0, 0, {10, 20, 30, 250});
    struct Case {
        int tolerance;
        int differing;
    };
    for (Case c : {Case{0, 2}, Case{3, 1}, Case{5, 0}}) {
        ImageDifference d = PixelBuffer::Compare(a, b, c.tolerance);
        EXPECT_EQ(d.differingPixels, c.differing) << c.tolerance;
        EXPECT_EQ(d.maxChannelDelta, 5);
    }
    EXPECT_FALSE(PixelBuffer::Compare(a, PixelBuffer(2, 3, {10, 20, 30, 255}), 255).Within());
}

TEST(Screenshot, FailedWriteIsReportedAsAFailure) {
    rendertest::TempDir dir;
    ASSERT_TRUE(File::WriteAtomic(dir / "file", "x"));
    auto device = rendertest::Headless(4, 4);
    device->BeginFrame();
    rendertest::LogCapture log;
    // A path under a regular file cannot be written.
    EXPECT_FALSE(device->SavePNG(dir / "file" / "frame.png"));
    device->RequestScreenshot(dir / "file" / "shot.png");
    device->EndFrame();
    EXPECT_EQ(device->LastScreenshotResult(), false);
    EXPECT_FALSE(log.lines.empty());
}

TEST(Texture2D, BadPixelDataGivesNothing) {
    rendertest::LogCapture log;
    std::vector<std::uint8_t> three(3 * 4, 0);
    EXPECT_EQ(Texture2D::FromPixels(2, 2, three), nullptr);
    EXPECT_EQ(Texture2D::FromPixels(0, 3, three), nullptr);
    EXPECT_EQ(Texture2D::FromPixels(-1, -3, three), nullptr);
    EXPECT_EQ(Texture2D::FromEncoded("not an image"), nullptr);
    EXPECT_EQ(Texture2D::FromEncoded(""), nullptr);
    auto texture = Solid(RED);
    EXPECT_FALSE(texture->SetPixels(2, 2, three.data(), three.size()));
    EXPECT_EQ(texture->width(), 1) << "a refused change leaves the texture as it was";
    EXPECT_EQ(log.lines.size(), 6u);
}

TEST(Texture2D, RefusesOversizedImagesBeforeDecoding) {
    // A valid PNG's header claiming a huge size, as a hostile download might.
    std::string png = PixelBuffer(2, 2).EncodePNG();
    ASSERT_GE(png.size(), 24u);
    struct Case {
        std::uint32_t w, h;
        bool accepted;
    };
    const Case cases[] = {{2, 2, true}, {100000, 1, false}, {8192, 8192, false}, {1, 0x80000000u, false}};
    for (const Case& c : cases) {
        std::string bytes = png;
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = static_cast<char>((c.w >> (24 - 8 * i)) & 0xFF);
            bytes[20 + i] = static_cast<char>((c.h >> (24 - 8 * i)) & 0xFF);
        }
        rendertest::LogCapture log;
        auto decoded = PixelBuffer::Decode(bytes, "download");
        EXPECT_EQ(decoded.has_value(), c.accepted) << c.w << "x" << c.h;
        if (!c.accepted) {
            EXPECT_TRUE(log.Contains("size out of range")) << c.w << "x" << c.h;
        }
    }
}

TEST(Texture2D, EncodedRoundTripKeepsEveryPixel) {
    PixelBuffer image(5, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            image.SetPixel(x, y,
                           {static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 100), 7,
                            static_cast<std::uint8_t>(255 - x * 10)});
        }
    }
    auto texture = Texture2D::FromEncoded(image.EncodePNG(), "round");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->name, "round");
    EXPECT_EQ(texture->Pixels().rgba, image.rgba);
}

TEST(Texture2D, EmptyPixelsBesideVisibleOnesTakeTheirColour) {
    // Row: red, empty, empty, empty, blue; second row all empty except under the red.
    PixelBuffer image(5, 2, {0, 0, 0, 0});
    image.SetPixel(0, 0, RED);
    image.SetPixel(4, 0, {0, 0, 255, 100});
    image.SetPixel(0, 1, {255, 0, 0, 255});
    auto texture = Texture2D::FromEncoded(image.EncodePNG());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetPixel(0, 0), RED) << "visible pixels are exact";
    EXPECT_EQ(texture->GetPixel(4, 0), (PixelRGBA{0, 0, 255, 100}));
    EXPECT_EQ(texture->GetPixel(1, 0), (PixelRGBA{255, 0, 0, 0}));
    EXPECT_EQ(texture->GetPixel(1, 1), (PixelRGBA{255, 0, 0, 0}));
    EXPECT_EQ(texture->GetPixel(3, 1), (PixelRGBA{0, 0, 255, 0}));
    EXPECT_EQ(texture->GetPixel(2, 0), (PixelRGBA{0, 0, 0, 0})) << "no visible neighbour";
    // Raw pixels (QR codes) are kept as given.
    auto raw = Texture2D::FromPixels(image.width, image.height, image.rgba);
    EXPECT_EQ(raw->GetPixel(1, 0), (PixelRGBA{0, 0, 0, 0}));
}

TEST(Texture2D, RawFormReadsBackExactlyAndRefusesBadHeaders) {
    PixelBuffer image(3, 2, {0, 0, 0, 0});
    image.SetPixel(0, 0, RED);
    image.SetPixel(2, 1, {0, 0, 255, 100});
    const std::string raw = image.EncodeRaw();
    auto texture = Texture2D::FromRaw(raw, "raw");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Pixels().rgba, image.rgba) << "no bleeding: the build has done it";

    auto withSize = [&](std::uint32_t w, std::uint32_t h) {
        std::string bytes = raw;
        for (int i = 0; i < 4; ++i) {
            bytes[8 + i] = static_cast<char>((w >> (8 * i)) & 0xFF);
            bytes[12 + i] = static_cast<char>((h >> (8 * i)) & 0xFF);
        }
        return bytes;
    };
    const std::string bad[] = {"",
                               raw.substr(0, 10),
                               "RGBA8RAX" + raw.substr(8),
                               raw + "x",
                               raw.substr(0, raw.size() - 1),
                               withSize(2, 2),
                               withSize(100000, 1),
                               withSize(0, 0)};
    for (const std::string& bytes : bad) {
        rendertest::LogCapture log;
        EXPECT_EQ(Texture2D::FromRaw(bytes), nullptr) << bytes.size() << " bytes";
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST(Texture2D, FilePixelsAreLetGoOnTheDeviceAndReadAgainWhenWanted) {
    rendertest::TempDir dir;
    PixelBuffer image(4, 4, GREEN);
    image.SetPixel(1, 2, RED);
    struct Case {
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {{"atlas.rgba", image.EncodeRaw()}, {"atlas.png", image.EncodePNG()}};
    for (const Case& c : cases) {
        const auto path = dir / c.file;
        ASSERT_TRUE(engine::File::WriteAtomic(path, c.bytes));
        auto texture = Texture2D::FromFile(path);
        ASSERT_NE(texture, nullptr) << c.file;
        auto device = rendertest::Headless(4, 4);
        device->BeginFrame();
        device->GetBatch().Submit(Quad(0, 0, 4, 4), texture);
        device->GetBatch().Flush();
        EXPECT_FALSE(texture->PixelsResident()) << c.file << ": the device holds them";
        EXPECT_EQ(device->ReadPixels().GetPixel(1, 2), RED) << c.file;
        device->EndFrame();
        // Another device reads them from the file again, and so does the grey copy.
        {
            auto other = rendertest::Headless(4, 4);
            other->BeginFrame();
            other->GetBatch().Submit(Quad(0, 0, 4, 4), texture);
            other->GetBatch().Flush();
            EXPECT_EQ(other->ReadPixels().GetPixel(1, 2), RED) << c.file;
            other->GetBatch().Submit(Quad(0, 0, 4, 4), texture->GreyCopy());
            other->GetBatch().Flush();
            EXPECT_EQ(other->ReadPixels().GetPixel(1, 2), Texture2D::Desaturate(RED)) << c.file;
            EXPECT_FALSE(texture->PixelsResident()) << c.file;
            EXPECT_FALSE(texture->GreyCopy()->PixelsResident()) << c.file;
            other->EndFrame();
        }
        EXPECT_EQ(texture->GetPixel(1, 2), RED) << c.file << ": read again from the file";
        EXPECT_EQ(texture->GreyCopy()->GetPixel(0, 0), Texture2D::Desaturate(GREEN)) << c.file;
        // Changed in memory, the pixels are the only copy and stay.
        texture->WriteBlock(0, 0, 1, 1, image.rgba.data(), 16);
        auto second = rendertest::Headless(4, 4);
        second->BeginFrame();
        second->GetBatch().Submit(Quad(0, 0, 4, 4), texture);
        second->GetBatch().Flush();
        EXPECT_TRUE(texture->PixelsResident()) << c.file;
        EXPECT_EQ(second->ReadPixels().GetPixel(1, 2), RED) << c.file;
        second->EndFrame();
    }
}

namespace {

// A large image whose every texel differs from its neighbours, in colour and alpha.
PixelBuffer PatternImage(int w, int h) {
    PixelBuffer image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.SetPixel(x, y,
                           {static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(y * 5),
                            static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(128 + (x + y) % 128)});
        }
    }
    return image;
}

// Texels [x0, x1) x [y0, y1) of a w x h texture drawn as a square of `size` at (sx0, sy0).
struct Piece {
    int x0, y0, x1, y1;
    float sx0, sy0, size;
    std::array<Vertex, 6> Of(int w, int h) const {
        auto q = Quad(sx0, sy0, sx0 + size, sy0 + size);
        for (Vertex& v : q) {
            v.u = (v.u == 0 ? x0 : x1) / static_cast<float>(w);
            v.v = (v.v == 0 ? y0 : y1) / static_cast<float>(h);
        }
        return q;
    }
};

} // namespace

// A large texture drawn grey a piece at a time: only those pieces get grey copies (packed on a
// small page), and the frame is the very one the whole desaturated copy gives, scaled or not,
// filtered or not, at the image's edge or inside, from memory or from a file.
TEST(GreyMaterial, LargeTexturesGreyOnlyWhatIsDrawnWithTheSamePixels) {
    constexpr int W = 1100, H = 500; // larger than a page, not a power of two
    const PixelBuffer image = PatternImage(W, H);
    rendertest::TempDir dir;
    ASSERT_TRUE(engine::File::WriteAtomic(dir / "big.rgba", image.EncodeRaw()));
    // Where, on a 96 x 96 frame.
    const Piece pieces[] = {{10, 20, 74, 84, 0, 0, 40},
                            {0, 0, 33, 17, 40, 0, 56},
                            {1050, 460, 1100, 500, 0, 40, 50},
                            {300, 7, 301, 8, 50, 50, 9},
                            {123, 211, 187, 275, 60, 60, 36}};
    auto uvQuad = [&](const Piece& p) { return p.Of(W, H); };
    for (bool fromFile : {false, true}) {
        for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear}) {
            SCOPED_TRACE(std::string(fromFile ? "file" : "memory") + (filter == FilterMode::Point ? ", point" : ""));
            // From the file, as resources load raw atlases: the pixels stay there until drawn.
            auto texture = fromFile ? Texture2D::FromRawFile(dir / "big.rgba",
                                                             image.EncodeRaw().substr(0, PixelBuffer::RAW_HEADER_BYTES))
                                    : std::make_shared<Texture2D>(image);
            ASSERT_NE(texture, nullptr);
            texture->SetFilterMode(filter);
            auto reference = std::make_shared<Texture2D>(image);
            reference->SetFilterMode(filter);
            auto device = rendertest::Headless(96, 96);
            auto draw = [&](bool pages) {
                device->BeginFrame();
                for (const Piece& p : pieces) {
                    if (pages) {
                        device->GetBatch().Submit(uvQuad(p), texture, Material::Grey());
                    } else {
                        device->GetBatch().Submit(uvQuad(p), reference->GreyCopy(), nullptr);
                    }
                }
                PixelBuffer frame = device->ReadPixels();
                device->EndFrame();
                return frame;
            };
            const PixelBuffer whole = draw(false);
            // The reference draws desaturated vertex colours too: white stays white.
            EXPECT_EQ(draw(true).rgba, whole.rgba);
            EXPECT_FALSE(texture->HasGreyCopy()) << "no whole grey copy";
            EXPECT_EQ(fromFile, !texture->PixelsResident()) << "the pieces are read from the file";
            // A change to drawn texels reaches the grey page.
            const std::uint8_t white[4] = {255, 255, 255, 255};
            texture->WriteBlock(20, 30, 1, 1, white, 4);
            reference->WriteBlock(20, 30, 1, 1, white, 4);
            EXPECT_EQ(draw(true).rgba, draw(false).rgba) << "after a change";
        }
    }
}

// A large texture read from its raw file is drawn from pages holding copies of just the pieces
// drawn, with the very pixels the whole texture gives: pieces drawn before and after a page went
// to the device, a piece inside a part copied as the whole part, and a second device that paints
// its pages anew. A piece too large for a page turns the pages off: the whole texture is drawn.
TEST(Texture2D, LargeRawTexturesDrawFromPagesWithTheSamePixels) {
    constexpr int W = 1100, H = 1000; // larger than a page, not a power of two
    const PixelBuffer image = PatternImage(W, H);
    rendertest::TempDir dir;
    ASSERT_TRUE(engine::File::WriteAtomic(dir / "big.rgba", image.EncodeRaw()));
    // Where, on a 96 x 96 frame.
    const Piece first[] = {{10, 20, 74, 84, 0, 0, 40}, {1050, 960, 1100, 1000, 40, 0, 50}, {300, 7, 301, 8, 0, 40, 9}};
    // Drawn after the first frame: a piece of the part, then the rest of that part.
    const Piece later[] = {{500, 500, 540, 520, 50, 50, 30}, {500, 500, 600, 600, 10, 60, 30}};
    const Piece tooLarge{0, 0, 1100, 1000, 60, 20, 36};
    for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear}) {
        SCOPED_TRACE(filter == FilterMode::Point ? "point" : "bilinear");
        auto texture =
            Texture2D::FromRawFile(dir / "big.rgba", image.EncodeRaw().substr(0, PixelBuffer::RAW_HEADER_BYTES));
        ASSERT_NE(texture, nullptr);
        texture->SetFilterMode(filter);
        texture->SetParts({{500, 500, 600, 600}});
        auto reference = std::make_shared<Texture2D>(image);
        reference->SetFilterMode(filter);
        auto device = rendertest::Headless(96, 96);
        auto draw = [&](RenderDevice& on, const std::shared_ptr<Texture2D>& from, std::vector<Piece> pieces) {
            on.BeginFrame();
            for (const Piece& p : pieces) on.GetBatch().Submit(p.Of(W, H), from);
            PixelBuffer frame = on.ReadPixels();
            on.EndFrame();
            return frame;
        };
        std::vector<Piece> pieces(std::begin(first), std::end(first));
        EXPECT_EQ(draw(*device, texture, pieces).rgba, draw(*device, reference, pieces).rgba);
        pieces.insert(pieces.end(), std::begin(later), std::end(later));
        EXPECT_EQ(draw(*device, texture, pieces).rgba, draw(*device, reference, pieces).rgba) << "pieces added";
        EXPECT_TRUE(texture->DrawsFromPages());
        const auto part = texture->RegionOf(500, 500, 600, 600);
        EXPECT_NE(part.page, nullptr);
        EXPECT_EQ(texture->RegionOf(550, 550, 560, 560).page, part.page);
        EXPECT_FALSE(texture->PixelsResident());
        {
            auto other = rendertest::Headless(96, 96);
            EXPECT_EQ(draw(*other, texture, pieces).rgba, draw(*other, reference, pieces).rgba) << "another device";
        }
        pieces.push_back(tooLarge);
        EXPECT_EQ(draw(*device, texture, pieces).rgba, draw(*device, reference, pieces).rgba) << "the whole drawn";
        EXPECT_FALSE(texture->DrawsFromPages());
    }
}

namespace {

// The UI's corner order for a quad: lower left, upper left, upper right; upper right, lower right,
// lower left (the whole texture mapped onto it).
std::array<Vertex, 6> UiQuad(float x0, float y0, float x1, float y1, PixelRGBA c) {
    auto v = [&](float x, float y, float u, float t) { return Vertex{x, y, c.r, c.g, c.b, c.a, u, t}; };
    return {v(x0, y1, 0, 1), v(x0, y0, 0, 0), v(x1, y0, 1, 0), v(x1, y0, 1, 0), v(x1, y1, 1, 1), v(x0, y1, 0, 1)};
}

// Pixels of every colour, alpha fixed or varying.
std::vector<std::uint8_t> Noise(int w, int h, std::uint32_t seed, bool opaque) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        rgba[i] = static_cast<std::uint8_t>(seed >> 24);
        if (opaque && i % 4 == 3) rgba[i] = 255;
    }
    return rgba;
}

} // namespace

TEST(RenderDevice, CheaperPathsGiveTheRenderersOwnPixels) {
    // Rectangles of one colour and opaque textures are drawn by copies rather than triangle by
    // triangle; each must come out exactly as SDL's own triangles over the same background.
    constexpr int W = 48, H = 32;
    // Frames drawn straight to the surface, where SDL's reference triangles below land too.
    RenderDeviceOptions options;
    options.headless = true;
    options.designWidth = W;
    options.designHeight = H;
    options.redrawDamage = false;
    auto device = RenderDevice::Create(options);
    ASSERT_NE(device, nullptr);
    auto background = Texture2D::FromPixels(W, H, Noise(W, H, 7, true));
    auto opaque = Texture2D::FromPixels(13, 9, Noise(13, 9, 11, true));
    background->SetFilterMode(FilterMode::Point);
    opaque->SetFilterMode(FilterMode::Point);
    // The same opaque pixels in a texture of SDL's own, kept with their alpha channel.
    SDL_Texture* reference = SDL_CreateTexture(device->NativeRenderer(), SDL_PIXELFORMAT_RGBA32,
                                               SDL_TEXTUREACCESS_STATIC, opaque->width(), opaque->height());
    ASSERT_NE(reference, nullptr);
    SDL_SetTextureBlendMode(reference, SDL_BLENDMODE_BLEND);
    auto refresh = [&] { SDL_UpdateTexture(reference, nullptr, opaque->Pixels().rgba.data(), opaque->width() * 4); };
    refresh();

    struct Case {
        const char* what;
        bool textured;
        std::array<Vertex, 6> quad;
    };
    const Case cases[] = {
        {"dimming the whole frame", false, UiQuad(0, 0, W, H, {0, 0, 0, 160})},
        {"a faint rectangle", false, UiQuad(3, 5, 40, 29, {12, 200, 99, 3})},
        {"an opaque rectangle", false, UiQuad(1, 2, 47, 31, {255, 128, 7, 255})},
        {"a clear rectangle", false, UiQuad(10, 0, 20, 32, {10, 20, 30, 0})},
        {"off whole pixels", false, UiQuad(2.5f, 3, 30, 20.5f, {90, 60, 30, 200})},
        {"the opaque texture stretched", true, UiQuad(0, 0, W, H, {255, 255, 255, 255})},
        {"the opaque texture off whole pixels", true, UiQuad(1.5f, 2.25f, 45, 30, {255, 255, 255, 255})},
        {"the opaque texture tinted and faded", true, UiQuad(4, 3, 44, 28, {200, 180, 255, 128})},
    };
    auto drawn = [&](const Case& c, bool ours) {
        device->BeginFrame();
        device->GetBatch().Submit(Quad(0, 0, W, H), background);
        if (ours) device->GetBatch().Submit(c.quad, c.textured ? opaque : nullptr);
        device->EndFrame();
        if (!ours) {
            const Vertex* v = c.quad.data();
            const int stride = sizeof(Vertex);
            SDL_RenderGeometryRaw(device->NativeRenderer(), c.textured ? reference : nullptr, &v->x, stride,
                                  reinterpret_cast<const SDL_Color*>(&v->r), stride, &v->u, stride, 6, nullptr, 0, 0);
        }
        return device->ReadPixels();
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            PixelBuffer ours = drawn(c, true);
            PixelBuffer theirs = drawn(c, false);
            EXPECT_EQ(ours.rgba, theirs.rgba) << c.what << ", round " << round;
        }
        // A texture that lets light through after all draws blended again.
        std::uint8_t translucent[] = {40, 50, 60, 70};
        opaque->WriteBlock(6, 4, 1, 1, translucent, 4);
        refresh();
    }
    SDL_DestroyTexture(reference);
}

TEST(RenderDevice, ShapesStillBlendInTheFramesAfterASimulatedNotch) {
    // A still picture under a half-transparent dim, and a badge that changes every frame, as a
    // dialog over a menu: the frames after a notch must look as they do without one.
    auto frameAfter = [](ScreenInsets insets) {
        auto device = rendertest::Headless();
        Screen::SetSimulatedInsets(insets);
        auto red = Solid(RED);
        for (int frame = 0; frame < 6; ++frame) {
            device->BeginFrame(Color::white());
            device->GetBatch().Submit(Quad(0, 0, 16, 16), red);
            // In the UI's corner order: lower left, upper left, upper right; upper right, lower right, lower left.
            const Vertex dim[] = {{0, 16, 0, 0, 0, 128, 0, 0},  {0, 0, 0, 0, 0, 128, 0, 0},
                                  {16, 0, 0, 0, 0, 128, 0, 0},  {16, 0, 0, 0, 0, 128, 0, 0},
                                  {16, 16, 0, 0, 0, 128, 0, 0}, {0, 16, 0, 0, 0, 128, 0, 0}};
            device->GetBatch().Submit(dim, nullptr);
            device->GetBatch().Submit(Quad(12, 12, 13 + frame % 3, 16), red);
            device->EndFrame();
        }
        Screen::SetSimulatedInsets(ScreenInsets{});
        return device->ReadPixels();
    };
    PixelBuffer plain = frameAfter(ScreenInsets{});
    PixelBuffer notched = frameAfter(ScreenInsets{0, 0, 2, 0});
    EXPECT_EQ(notched.GetPixel(5, 0), BLACK) << "the notch is covered";
    for (int y = 2; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) ASSERT_EQ(notched.GetPixel(x, y), plain.GetPixel(x, y)) << x << "," << y;
    }
    EXPECT_NEAR(plain.GetPixel(5, 8).r, 128, 2);
}
