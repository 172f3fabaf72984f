// What the UI draws: order across canvases and siblings, canvas-group alpha, mask clipping, a
// sliced frame keeping its corners, fills, the grey material and raw images, checked on pixels.
#include "UITestSupport.h"

#include "engine/render/Material.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Shadow.h"

using namespace uitest;

namespace {
constexpr PixelRGBA RED{255, 0, 0, 255};
constexpr PixelRGBA GREEN{0, 255, 0, 255};
constexpr PixelRGBA BLUE{0, 0, 255, 255};
constexpr PixelRGBA BLACK{0, 0, 0, 255};
constexpr PixelRGBA WHITE{255, 255, 255, 255};
} // namespace

TEST_F(UITest, LaterSiblingsAndHigherSortingCanvasesDrawOnTop) {
    // Window 360 x 640 at scale 0.5: canvas units are two per pixel, the centre is pixel (180, 320).
    Colour(Element("Blue", {0, 0}, {200, 200}), Color::blue());
    Colour(Element("Green", {100, 0}, {200, 200}), Color::green()); // later sibling, overlaps the right half

    // A nested canvas that sorts below the root draws under everything, even though it comes last.
    GameObject* under = Element("Under", {0, 200}, {400, 200});
    Canvas* underCanvas = under->AddComponent<Canvas>();
    underCanvas->overrideSorting = true;
    underCanvas->sortingOrder = -1;
    Colour(under, Color::red());
    Colour(Element("UnderChild", under->transform(), {0, 0}, {100, 100}), Color::white());

    // A canvas sorted above draws over the root's later siblings.
    GameObject* over = Element("Over", {100, 200}, {100, 100});
    over->transform()->SetSiblingIndex(0); // first in the tree, yet on top by its order
    Canvas* overCanvas = over->AddComponent<Canvas>();
    overCanvas->overrideSorting = true;
    overCanvas->sortingOrder = 5;
    Colour(over, Color::yellow());

    PixelBuffer f = Frame();
    EXPECT_TRUE(Near(f.GetPixel(140, 320), BLUE));  // left part of blue
    EXPECT_TRUE(Near(f.GetPixel(190, 320), GREEN)); // overlap: the later sibling wins
    EXPECT_TRUE(Near(f.GetPixel(225, 320), GREEN));
    EXPECT_TRUE(Near(f.GetPixel(100, 220), RED));                // the low canvas where nothing covers it
    EXPECT_TRUE(Near(f.GetPixel(160, 220), WHITE));              // its child on it
    EXPECT_TRUE(Near(f.GetPixel(230, 220), {255, 235, 4, 255})); // the high canvas over all
    EXPECT_TRUE(Near(f.GetPixel(20, 20), BLACK));

    // Raising the low canvas above the root brings it over the root's graphics.
    underCanvas->sortingOrder = 1;
    Colour(Element("Mid", {0, 200}, {300, 40}), Color::blue());
    f = Frame();
    EXPECT_TRUE(Near(f.GetPixel(120, 220), RED));
}

TEST_F(UITest, CanvasGroupAlphaMultipliesTheSubtree) {
    GameObject* panel = Element("Panel", {0, 0}, {400, 400});
    auto* group = panel->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    Colour(Element("Child", panel->transform(), {0, 0}, {200, 200}), Color::white());
    PixelBuffer f = Frame();
    EXPECT_TRUE(Near(f.GetPixel(180, 320), {128, 128, 128, 255}));
    group->SetAlpha(0.0f);
    f = Frame();
    EXPECT_TRUE(Near(f.GetPixel(180, 320), BLACK));
}

TEST_F(UITest, MaskClipsChildrenToItsRect) {
    GameObject* view = Element("View", {0, 0}, {200, 200}); // pixels 130..230 x 270..370
    view->AddComponent<RectMask2D>();
    Colour(Element("Wide", view->transform(), {0, 0}, {600, 100}), Color::green());
    PixelBuffer f = Frame();
    EXPECT_TRUE(Near(f.GetPixel(180, 320), GREEN));
    EXPECT_TRUE(Near(f.GetPixel(135, 320), GREEN));
    EXPECT_TRUE(Near(f.GetPixel(120, 320), BLACK));
    EXPECT_TRUE(Near(f.GetPixel(240, 320), BLACK));
}

TEST_F(UITest, SlicedImageKeepsItsCornersAtTheirPixelSize) {
    // 8 x 8 sprite: a 2-pixel red frame around a blue centre, borders of 2 on every side.
    PixelBuffer px(8, 8, BLUE);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (x < 2 || y < 2 || x >= 6 || y >= 6) px.SetPixel(x, y, RED);
        }
    }
    auto texture = std::make_shared<Texture2D>(std::move(px));
    texture->SetFilterMode(FilterMode::Point);
    auto sprite = std::make_shared<Sprite>(texture, engine::Rect{0, 0, 8, 8}, Vector4{2, 2, 2, 2});

    for (Vector2 size : {Vector2{40, 40}, Vector2{200, 120}}) {
        GameObject* g = Element("Frame", {0, 0}, size);
        Image* image = g->AddComponent<Image>();
        image->SetSprite(sprite);
        image->SetType(Image::Type::Sliced);
        // 9 quads of 6 vertices.
        EXPECT_EQ(image->GetMesh().size(), 54u);
        PixelBuffer f = Frame();
        // Borders of 2 canvas units are 1 pixel at this scale, whatever the size.
        int left = 180 - static_cast<int>(size.x / 4), top = 320 - static_cast<int>(size.y / 4);
        EXPECT_TRUE(Near(f.GetPixel(left, top), RED)) << size.x;
        EXPECT_TRUE(Near(f.GetPixel(left + 1, top + 1), BLUE)) << size.x;
        EXPECT_TRUE(Near(f.GetPixel(180, 320), BLUE)) << size.x;
        EXPECT_TRUE(Near(f.GetPixel(180 + static_cast<int>(size.x / 4) - 1, 320), RED)) << size.x;
        Object::DestroyImmediate(g);
    }
}

TEST_F(UITest, SimpleImageMeshIsSixVerticesFromLeftBottom) {
    Image* image = Colour(Element("Quad", {0, 0}, {100, 50}), Color::white());
    const auto& mesh = image->GetMesh();
    ASSERT_EQ(mesh.size(), 6u);
    const Vector3 want[6] = {{-50, -25, 0}, {-50, 25, 0}, {50, 25, 0}, {50, 25, 0}, {50, -25, 0}, {-50, -25, 0}};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(mesh[static_cast<std::size_t>(i)].position, want[i]) << i;
}

TEST_F(UITest, GreyMaterialDrawsTheDesaturatedTexture) {
    auto sprite = Sprite::FromTexture(SolidTexture(4, 4, RED));
    Image* image = Element("Icon", {0, 0}, {100, 100})->AddComponent<Image>();
    image->SetSprite(sprite);
    EXPECT_EQ(image->material(), Material::Default());
    EXPECT_TRUE(Near(Frame().GetPixel(180, 320), RED));
    image->SetMaterial(Material::Grey());
    EXPECT_EQ(image->material(), Material::Find("UI/Default-Grey"));
    PixelRGBA grey = Frame().GetPixel(180, 320);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    EXPECT_TRUE(Near(grey, Texture2D::Desaturate(RED)));
    image->SetMaterialName("");
    EXPECT_EQ(image->material(), Material::Default());
}

struct FillCase {
    Image::FillMethod method;
    int origin;
    float amount;
    int px, py; // a pixel to check
    bool filled;
};

class FillTest : public UITest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, FilledImagesCoverTheirShare) {
    const FillCase c = GetParam();
    // 200 x 200 units = pixels 130..230 x 270..370.
    Image* image = Colour(Element("Fill", {0, 0}, {200, 200}), Color::white());
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    image->SetFillAmount(c.amount);
    PixelBuffer f = Frame();
    EXPECT_TRUE(Near(f.GetPixel(c.px, c.py), c.filled ? WHITE : BLACK)) << c.px << "," << c.py;
}

INSTANTIATE_TEST_SUITE_P(Methods, FillTest,
                         ::testing::Values(FillCase{Image::FillMethod::Horizontal, 0, 0.25f, 140, 320, true},
                                           FillCase{Image::FillMethod::Horizontal, 0, 0.25f, 200, 320, false},
                                           FillCase{Image::FillMethod::Horizontal, 1, 0.25f, 225, 320, true},
                                           FillCase{Image::FillMethod::Vertical, 0, 0.5f, 180, 360, true},
                                           FillCase{Image::FillMethod::Vertical, 0, 0.5f, 180, 280, false},
                                           // Half of a clockwise turn from the bottom covers the left half.
                                           FillCase{Image::FillMethod::Radial360, 0, 0.5f, 150, 300, true},
                                           FillCase{Image::FillMethod::Radial360, 0, 0.5f, 210, 300, false},
                                           FillCase{Image::FillMethod::Radial360, 0, 0.75f, 210, 290, true},
                                           FillCase{Image::FillMethod::Radial360, 0, 0.75f, 210, 350, false},
                                           // From the bottom-left corner, clockwise from straight up: a quarter of the
                                           // turn covers the band next to the left edge.
                                           FillCase{Image::FillMethod::Radial90, 0, 0.25f, 140, 290, true},
                                           FillCase{Image::FillMethod::Radial90, 0, 0.25f, 220, 360, false},
                                           FillCase{Image::FillMethod::Radial180, 0, 0.5f, 150, 340, true},
                                           FillCase{Image::FillMethod::Radial180, 0, 0.5f, 210, 340, false}));

TEST_F(UITest, RawImageShowsItsUvRect) {
    // Quadrants: top red | green, bottom blue | white. (The software renderer samples textures of a
    // texel or two across wrongly when scaling them up, so the quadrants are 4 texels each.)
    PixelBuffer px(8, 8, RED);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) px.SetPixel(x, y, y < 4 ? (x < 4 ? RED : GREEN) : (x < 4 ? BLUE : WHITE));
    }
    auto texture = std::make_shared<Texture2D>(std::move(px));
    texture->SetFilterMode(FilterMode::Point);
    auto* raw = Element("Raw", {0, 0}, {200, 200})->AddComponent<RawImage>();
    raw->SetTexture(texture);
    PixelBuffer f = Frame();
    EXPECT_TRUE(Near(f.GetPixel(150, 300), RED));
    EXPECT_TRUE(Near(f.GetPixel(210, 300), GREEN));
    EXPECT_TRUE(Near(f.GetPixel(150, 340), BLUE));
    // The right half of the top row (uv y counts up from the texture's bottom).
    raw->SetUvRect({0.5f, 0.5f, 0.5f, 0.5f});
    f = Frame();
    EXPECT_TRUE(Near(f.GetPixel(150, 340), GREEN));
}

TEST_F(UITest, ShadowAndOutlineDrawTintedCopiesUnderTheGraphic) {
    GameObject* g = Element("Box", {0, 0}, {100, 100}); // pixels 155..205 x 295..345
    Colour(g, Color::white());
    auto* shadow = g->AddComponent<Shadow>();
    shadow->SetEffectColor(Color::red());
    shadow->SetEffectDistance({20, -20}); // 10 pixels right and down
    Image* image = g->GetComponent<Image>();
    ASSERT_EQ(image->GetMesh().size(), 12u);
    PixelBuffer f = Frame();
    EXPECT_TRUE(Near(f.GetPixel(180, 320), WHITE)) << "the graphic stays on top";
    EXPECT_TRUE(Near(f.GetPixel(210, 350), RED));
    EXPECT_TRUE(Near(f.GetPixel(150, 290), BLACK));

    Object::DestroyImmediate(shadow);
    auto* outline = g->AddComponent<Outline>();
    outline->SetEffectColor(Color::green());
    outline->SetEffectDistance({10, 10});
    EXPECT_EQ(image->GetMesh().size(), 30u);
    f = Frame();
    EXPECT_TRUE(Near(f.GetPixel(152, 320), GREEN));
    EXPECT_TRUE(Near(f.GetPixel(207, 320), GREEN));
    EXPECT_TRUE(Near(f.GetPixel(180, 320), WHITE));
}

TEST_F(UITest, GraphicsOutsideTheScreenOrTheirMaskAreNotSent) {
    Colour(Element("OnScreen", {0, 0}, {100, 100}), Color::white());
    Colour(Element("FarRight", {2000, 0}, {100, 100}), Color::white());
    GameObject* view = Element("View", {0, -300}, {200, 100});
    view->AddComponent<RectMask2D>();
    Colour(Element("Inside", view->transform(), {0, 0}, {50, 50}), Color::white());
    Colour(Element("Scrolled", view->transform(), {0, 400}, {50, 50}), Color::white()); // on screen, outside the mask
    device->GetBatch().ResetCounters();
    Frame();
    EXPECT_EQ(device->GetBatch().TrianglesDrawn(), 4u) << "two quads: the one on screen and the one inside the mask";
}
