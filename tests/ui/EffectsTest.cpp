// The drawing effects: circle images (drawn edges and pointer hits), shaped masks on the software
// and, where a display is there, the OpenGL renderer, greying, the quad modifiers and the
// behaviours that step with the frames.
#include "engine/ui/UITestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "ui/CircleImage.h"
#include "ui/ClipEffects.h"
#include "ui/UGUIGrey.h"
#include "ui/UIEffects.h"
#include "ui/UIRegistration.h"

#include <SDL.h>

#include <cmath>

using namespace uitest;
using namespace VornUI;

namespace {

constexpr PixelRGBA BLACK{0, 0, 0, 255};
constexpr PixelRGBA RED{255, 0, 0, 255};

// The default test window is 360 x 640 for the 720 x 1280 design: two canvas units a pixel.
struct Point {
    float x, y;
};
// Canvas units count from the centre with y upwards, pixels from the top left with y downwards.
// For example, (60, 40) becomes pixel (210, 300).
Point PixelOf(float ux, float uy) { return {180.0f + ux * 0.5f, 320.0f - uy * 0.5f}; }
// Angles run counterclockwise from the right, so 90 degrees at radius 70 is the point (0, 70),
// straight above the centre.
Point PixelAtAngle(float degrees, float radiusUnits) {
    const float a = degrees * Mathf::DEG2RAD;
    return PixelOf(std::cos(a) * radiusUnits, std::sin(a) * radiusUnits);
}

class EffectsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        RegisterTypes();
    }

    // The sprite is plain white, so the circle draws red with or without it. The choice matters
    // for pointer hits, which the tap test covers.
    CircleImage* Circle(GameObject* g, bool withSprite) {
        auto* circle = g->AddComponent<CircleImage>();
        if (withSprite) circle->SetSprite(Sprite::FromTexture(SolidTexture(4, 4, {255, 255, 255, 255})));
        circle->SetColor(Color(1, 0, 0, 1));
        return circle;
    }
    PixelRGBA At(const PixelBuffer& frame, Point p) const {
        // The cast cuts off the fraction, so a point such as 277.5 reads pixel 277. Probes should
        // keep a few units away from an edge.
        return frame.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

TEST_F(EffectsTest, PieStopsOneStepShortOfItsShare) {
    GameObject* g = Element("Pie", Vector2{}, {200, 200});
    CircleImage* pie = Circle(g, false);
    pie->fillPercent = 0.5f;
    PixelBuffer frame = Frame();
    // 20 segments, half of them: 9 triangles, from 0 to 162 degrees, and no closing one.
    EXPECT_EQ(pie->GetMesh().size(), 27u);
    EXPECT_TRUE(Near(At(frame, PixelAtAngle(6, 70)), RED));
    EXPECT_TRUE(Near(At(frame, PixelAtAngle(-6, 70)), BLACK));
    // Each segment spans 18 degrees: 155 lies in the ninth triangle, and 170 in the gap between
    // 162 and 180. Radius 70 stays well inside the rim, whose straight edges come no nearer than
    // about 98.8 units to the centre.
    EXPECT_TRUE(Near(At(frame, PixelAtAngle(155, 70)), RED));
    EXPECT_TRUE(Near(At(frame, PixelAtAngle(170, 70)), BLACK));
    EXPECT_TRUE(Near(At(frame, PixelAtAngle(90, 110)), BLACK)); // beyond the radius
}

TEST_F(EffectsTest, RingThicknessIsKeptWithinHalfTheWidth) {
    GameObject* g = Element("Ring", Vector2{}, {200, 200});
    CircleImage* ring = Circle(g, false);
    ring->fill = false;
    ring->thickness = 500;
    Application::Step(0.02f);
    // The limit is written back to the field itself: half of the 200 width is 100, so 500 becomes
    // 100 after one step.
    EXPECT_FLOAT_EQ(ring->thickness, 100.0f);
    ring->thickness = 30;
    PixelBuffer frame = Frame();
    EXPECT_TRUE(Near(At(frame, PixelOf(0, 0)), BLACK));
    EXPECT_TRUE(Near(At(frame, PixelOf(0, 85)), RED));
    // There is one inner vertex per segment, 20 by default. The first lies at angle 0, at the
    // outer radius less the thickness: 100 - 30 = 70.
    EXPECT_EQ(ring->innerVertices.size(), 20u);
    EXPECT_FLOAT_EQ(ring->innerVertices[0].x, 70.0f);
}

// Taps must follow the drawn shape, not the rectangle. The ring covers radii 60 to 100, so (55,
// 55) at about 78 hits, while (75, 75) at about 106 misses. The half pie ends at 162 degrees, so
// (-80, 8), at about 174, misses. Without a sprite the whole rectangle takes the tap, and (90, 90)
// hits although it is outside the circle.
TEST_F(EffectsTest, TapsHitWhereTheCircleIsDrawn) {
    struct Case {
        const char* shape;
        float x, y;
        bool hit;
    } cases[] = {
        {"ring", 0, 0, false},   {"ring", 80, 0, true},    {"ring", 0, -80, true}, {"ring", 0, 50, false},
        {"ring", 75, 75, false}, {"ring", 55, 55, true},   {"pie", 50, 30, true},  {"pie", -50, 30, true},
        {"pie", 10, 5, true},    {"pie", -60, -10, false}, {"pie", 0, -50, false}, {"pie", -80, 8, false},
        {"bare", 90, 90, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        GameObject* g = Element(c.shape, Vector2{}, {200, 200});
        CircleImage* circle = Circle(g, std::string(c.shape) != "bare");
        if (std::string(c.shape) == "ring") {
            circle->fill = false;
            circle->thickness = 40;
            circle->segements = 40;
        } else if (std::string(c.shape) == "pie") {
            circle->fillPercent = 0.5f;
        }
        auto* button = g->AddComponent<Button>();
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        // The frame comes before the click so that the circle's edges have been generated for the
        // hit test.
        Frame();
        Point p = PixelOf(c.x, c.y);
        Click(p.x, p.y);
        EXPECT_EQ(clicks, c.hit ? 1 : 0);
        // The shapes all sit at the centre, so each one has to go at once, or it could take the
        // next one's tap. This also ends the listener, which refers to the local clicks.
        Object::DestroyImmediate(g);
    }
}

TEST_F(EffectsTest, DisabledButtonsDrawInGreyAndComeBack) {
    // The grey material has to exist before a graphic can be greyed; stop here if it does not.
    ASSERT_NE(UGUIGrey::UI_Default_Grey_Mat, nullptr);
    GameObject* g = Element("Buy", Vector2{}, {200, 100});
    const PixelRGBA orange{230, 120, 20, 255};
    auto* face = g->AddComponent<Image>();
    face->SetSprite(Sprite::FromTexture(SolidTexture(4, 4, orange)));
    auto* button = g->AddComponent<Button>();
    GameObject* icon = Element("Icon", g->transform(), {60, 0}, {40, 40});
    auto* iconImage = Colour(icon, Color(1, 1, 1, 1));

    // Disabling greys the button's own image and the images of its children alike.
    UGUIGrey::SetBtnDisableGrey(button, false);
    EXPECT_FALSE(button->interactable());
    EXPECT_TRUE(UGUIGrey::IsGrey(face));
    EXPECT_TRUE(UGUIGrey::IsGrey(iconImage));
    PixelBuffer frame = Frame();
    // Rec. 601 luminance of the face's colour.
    const auto luma = static_cast<std::uint8_t>((299 * orange.r + 587 * orange.g + 114 * orange.b + 500) / 1000);
    // For this orange the sum is 141490, which rounds to a grey of 141. The probe at x = -50 keeps
    // clear of the icon, which covers 40 to 80.
    EXPECT_TRUE(Near(At(frame, PixelOf(-50, 0)), {luma, luma, luma, 255}));

    UGUIGrey::SetBtnDisableGrey(button, true);
    EXPECT_TRUE(button->interactable());
    EXPECT_FALSE(UGUIGrey::IsGrey(face));
    EXPECT_TRUE(Near(At(Frame(), PixelOf(-50, 0)), orange));

    // Back from grey means the default material, unless the one to go back to is given.
    auto custom = Material::Instantiate(*Material::Default());
    face->SetMaterial(custom.get());
    UGUIGrey::SetGreyMaterail(face, true);
    UGUIGrey::SetGreyMaterail(face, false);
    EXPECT_EQ(face->material(), Material::Default());
    UGUIGrey::SetGreyMaterail(face, true);
    // The third argument names the material to return to. Without it the custom material is lost,
    // as the check above shows.
    UGUIGrey::SetGreyMaterail(face, false, custom.get());
    EXPECT_EQ(face->material(), custom.get());
}

TEST_F(EffectsTest, QuadModifiersMoveAndCutCorners) {
    GameObject* g = Element("Stone", Vector2{}, {100, 80});
    auto* image = g->AddComponent<Image>();
    auto* move = g->AddComponent<ClipImageByMoveVert>();
    // RT shifts the right top corner only.
    move->RT = {10, 0};
    move->Refresh();
    const auto& moved = image->GetMesh();
    ASSERT_EQ(moved.size(), 6u);
    // The 100 x 80 quad is centred, so its right edge is at 50 and the moved corner at 60. That
    // corner occurs twice, as vertices 2 and 3 of the two triangles, and both copies must move or
    // the quad would tear. Vertex 4 is the right bottom corner and stays, and the texture
    // coordinates do not change.
    EXPECT_FLOAT_EQ(moved[2].position.x, 60.0f);
    EXPECT_FLOAT_EQ(moved[3].position.x, 60.0f);
    EXPECT_FLOAT_EQ(moved[4].position.x, 50.0f);
    EXPECT_FLOAT_EQ(moved[2].uv0.x, 1.0f);
    // Removed at once, so that the next modifier starts from the plain quad.
    Object::DestroyImmediate(move);

    g->AddComponent<SoulStoneClipEffect>();
    // Marks the mesh as out of date, so that it is built again with the new modifier.
    image->SetVerticesDirty();
    const auto& cut = image->GetMesh();
    ASSERT_EQ(cut.size(), 12u);
    // Vertex 0 of the cut shape: a quarter of the height up the left edge, its UV in proportion.
    EXPECT_FLOAT_EQ(cut[0].position.x, -50.0f);
    // A quarter of the height of 80 is 20, and -40 + 20 = -20. The v coordinate runs from 1 at the
    // bottom to 0 at the top here, so the same quarter gives 0.75.
    EXPECT_FLOAT_EQ(cut[0].position.y, -20.0f);
    EXPECT_FLOAT_EQ(cut[0].uv0.y, 0.75f);

    // On anything but one quad they leave the mesh alone and say why.
    testsupport::LogCapture log(LogLevel::Error);
    GameObject* t = Element("Label", Vector2{}, {200, 40});
    auto* text = t->AddComponent<Text>();
    // Two letters give more than one quad, which the modifier has to refuse.
    text->SetText("ab");
    t->AddComponent<SoulStoneClipEffect>();
    text->SetVerticesDirty();
    Frame();
    EXPECT_TRUE(log.Contains("这个组件只能用在simple的image上"));
}

TEST_F(EffectsTest, TypewriterRevealsOneCharacterEachDelay) {
    GameObject* g = Element("Line", Vector2{}, {400, 60});
    auto* text = g->AddComponent<Text>();
    text->SetText("Hello");
    auto* limit = g->AddComponent<LimitVisibleCharacters>();
    auto* writer = g->AddComponent<Typewriter>();
    Application::Step(0.05f); // the frame that starts it
    EXPECT_EQ(limit->visibleCharacterCount(), 0);
    float elapsed = 0;
    // The small margin keeps float rounding from adding an eleventh step: ten additions of 0.05
    // may end just below 0.5.
    while (elapsed < 0.5f - 1e-4f) {
        Application::Step(0.05f);
        elapsed += 0.05f;
    }
    EXPECT_EQ(limit->visibleCharacterCount(), 5);
    // Five characters in 0.5 s means one each 0.1 s. With all of them visible it still counts as
    // typing, and only the steps below bring it to an end.
    EXPECT_TRUE(writer->IsTyping());
    for (int i = 0; i < 4; ++i) Application::Step(0.05f);
    EXPECT_EQ(limit->visibleCharacterCount(), 5);
    EXPECT_FALSE(writer->IsTyping());
}

TEST_F(EffectsTest, SharedUVMoveScrollsTheTextureOfEveryUser) {
    auto shared = Material::Instantiate(*Material::Default());
    GameObject* a = Element("A");
    GameObject* b = Element("B", Vector2{0, 200}, {200, 100});
    Colour(a, Color(1, 1, 1, 1))->SetMaterial(shared.get());
    auto* strip = b->AddComponent<RawImage>();
    auto texture = Texture2D::FromPixels(2, 1, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255});
    // Point filtering keeps the two texels from blending, so each half of the strip shows a pure
    // colour.
    texture->SetFilterMode(FilterMode::Point);
    strip->SetTexture(texture);
    strip->SetMaterial(shared.get());
    // The mover sits on A only; the strip on B must scroll too, because both use the same material
    // object.
    auto* move = a->AddComponent<UVMove>();
    move->Speed = {0.5f, -1.0f};
    // On the program-wide default material it scrolls a copy, not every graphic of the game.
    GameObject* c = Element("C", Vector2{0, -200});
    Image* plain = Colour(c, Color(1, 1, 1, 1));
    c->AddComponent<UVMove>()->Speed = {0.5f, 0};
    // Four steps of 0.25 s make one second, so the offset equals the speed. It is not wrapped into
    // 0 to 1, as the y value of -1 shows.
    for (int i = 0; i < 4; ++i) Application::Step(0.25f);
    EXPECT_EQ(Material::Default()->GetTextureOffset("_MainTex").x, 0.0f);
    EXPECT_NE(plain->material(), Material::Default());
    Vector2 offset = strip->material()->GetTextureOffset("_MainTex");
    EXPECT_NEAR(offset.x, 0.5f, 1e-4f);
    EXPECT_NEAR(offset.y, -1.0f, 1e-4f);
    // Half a texture along: the blue half first, then the red one again.
    PixelBuffer frame = Frame();
    // B spans pixels 130 to 230 across, centred on row 220, so 150 samples its left half and 210
    // its right half.
    EXPECT_TRUE(Near(frame.GetPixel(150, 220), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(frame.GetPixel(210, 220), RED));
}

// Draws with the device's own frame calls, reading the frame back before it is presented (a
// window's back buffer is undefined after that).
PixelBuffer DrawAndRead(RenderDevice& device) {
    device.BeginFrame(Color::black());
    UIRenderer::Draw(device);
    PixelBuffer frame = device.ReadPixels();
    device.EndFrame();
    return frame;
}

// Runs the same checks once for each renderer; the parameter is the renderer's name.
class MaskTest : public EffectsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MaskTest, ChildrenAreClippedToTheCircle) {
    const std::string renderer = GetParam();
    // The same canvas, drawn in a window by that renderer instead.
    if (!ReopenOn(renderer)) GTEST_SKIP() << "no " << renderer << " renderer here (run under a display to check it)";
    GameObject* maskObject = Element("Round", Vector2{}, {200, 200});
    CircleImage* disc = Circle(maskObject, false);
    disc->segements = 48;
    // The disc only shapes the mask and is not drawn, so no red may show through.
    maskObject->AddComponent<Mask>()->showMaskGraphic = false;
    // The picture has the same rectangle as the disc, so only its corners are cut off.
    GameObject* picture = Element("Picture", maskObject->transform(), {}, {200, 200});
    Colour(picture, Color(0, 1, 0, 1));
    auto* button = picture->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    PixelBuffer frame = DrawAndRead(*device);
    const PixelRGBA green{0, 255, 0, 255};
    EXPECT_TRUE(Near(At(frame, PixelOf(0, 0)), green));
    EXPECT_TRUE(Near(At(frame, PixelOf(0, 95)), green));
    EXPECT_TRUE(Near(At(frame, PixelOf(-95, 0)), green));
    // Inside the picture's rectangle, outside the disc.
    EXPECT_TRUE(Near(At(frame, PixelOf(90, 90)), BLACK));
    EXPECT_TRUE(Near(At(frame, PixelOf(-85, -85)), BLACK));
    // Taps follow the mask too.
    Point corner = PixelOf(90, 90), middle = PixelOf(20, 20);
    // The corner is tapped first, expecting no click, so the single click at the end can come only
    // from the tap in the middle.
    Click(corner.x, corner.y);
    EXPECT_EQ(clicks, 0);
    Click(middle.x, middle.y);
    EXPECT_EQ(clicks, 1);
}

// Where no OpenGL window can be opened, that case is skipped rather than failed.
INSTANTIATE_TEST_SUITE_P(Renderers, MaskTest, ::testing::Values("software", "opengl"));

} // namespace
