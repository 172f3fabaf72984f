// Meshes drawn through a camera: the view mask and the dark hole with their holes placed from the
// screen and from the world, the flat sprite, the wind colours, and effects sorted above their canvas.
#include "engine/ui/UITestSupport.h"

#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "ui/PotSprite.h"
#include "ui/QuadMask.h"
#include "ui/UIEffects.h"
#include "ui/UIRegistration.h"
#include "foundation/json/JObject.h"

#include <cmath>

using namespace uitest;
using VornPlugin::PotSprite;
using VornPlugin::QuadMask;

namespace {

constexpr PixelRGBA BLACK{0, 0, 0, 255};
constexpr PixelRGBA WHITE{255, 255, 255, 255};

// A 16:9 window a quarter of 1920 x 1080, with a camera at the origin looking along +z.
class ViewMaskTest : public UITest {
protected:
    void SetUp() override {
        Open(480, 270);
        VornUI::RegisterTypes();
        cameraObject = GameObject::Create("Camera");
        camera = cameraObject->AddComponent<Camera>();
    }
    // The real-time clock is static, so a fixed clock installed by one test would stay in force
    // for the tests after it. Passing null here removes it even when the test ended early on a
    // failed assertion, and does nothing harmful for tests that left the clock alone.
    void TearDown() override {
        Time::SetRealtimeClock(nullptr);
        UITest::TearDown();
    }
    // Compares axis by axis within a thousandth of a unit. It uses EXPECT, so a mismatch is
    // recorded and the test goes on to its later checks.
    static void ExpectNear(Vector3 got, Vector3 want) {
        EXPECT_NEAR(got.x, want.x, 1e-3f);
        EXPECT_NEAR(got.y, want.y, 1e-3f);
        EXPECT_NEAR(got.z, want.z, 1e-3f);
    }

    // The mask and the dark hole are created as children of this object, so their vertices are
    // relative to the camera and have to go through TransformPoint before being compared in world
    // space.
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
};

// Half the height is 5, so half the width is 5 * 480 / 270 = 80/9, about 8.89. The camera stands
// at the origin, so the distance of 2 comes back unchanged as z.
TEST_F(ViewMaskTest, OrthographicCornersSpanTheScreensAspect) {
    camera->orthographic = true;
    camera->orthographicSize = 5;
    const auto& c = QuadMask::GetWorldCorners(camera, 2);
    // The order is lower left, upper left, upper right, lower right. The mask's vertices are read
    // by index in the same order below.
    ExpectNear(c[0], {-80.0f / 9.0f, -5, 2});
    ExpectNear(c[1], {-80.0f / 9.0f, 5, 2});
    ExpectNear(c[2], {80.0f / 9.0f, 5, 2});
    ExpectNear(c[3], {80.0f / 9.0f, -5, 2});
}

TEST_F(ViewMaskTest, MaskCoversTheViewButItsHole) {
    GameObject* maskObject = GameObject::Create("Mask", cameraObject->transform());
    auto* mask = maskObject->AddComponent<QuadMask>();
    mask->Camera = camera;
    mask->Material = Material::Default();
    Application::Step(0.02f);
    ASSERT_NE(mask->mesh, nullptr);
    // Just started: the hole is the whole view, so nothing is covered.
    for (int i = 0; i < 4; ++i) ExpectNear(mask->verts[i + 4], mask->verts[i]);
    EXPECT_TRUE(Near(Frame().GetPixel(100, 100), BLACK));

    // A tenth of the view each way, its lower-left corner at the view's centre.
    mask->Set({240, 135, 48, 27});
    // The pixel (240, 135) is the middle of the 480 x 270 window and maps to 0, 0. The 48 x 27
    // pixels are a tenth of each side, so cornerScreen has to hold the full size of the view, not
    // half of it.
    EXPECT_NEAR(mask->rect.x, 0.0f, 1e-4f);
    EXPECT_NEAR(mask->rect.y, 0.0f, 1e-4f);
    EXPECT_NEAR(mask->rect.width, mask->cornerScreen.x / 10, 1e-4f);
    EXPECT_NEAR(mask->rect.height, mask->cornerScreen.y / 10, 1e-4f);
    // Screen y counts up but pixel rows count down: y 135..162 becomes rows 108..135, with columns
    // 240..288. The three samples fall inside the hole, to its left and below it.
    PixelBuffer frame = Frame();
    EXPECT_TRUE(Near(frame.GetPixel(260, 120), BLACK)); // in the hole (rows count down)
    EXPECT_TRUE(Near(frame.GetPixel(200, 120), WHITE));
    EXPECT_TRUE(Near(frame.GetPixel(260, 150), WHITE));

    // A 100-pixel square around a world point's place on the screen.
    Vector3 world = camera->ScreenToWorldPoint({300, 150, 5});
    mask->SetByWorld(world, {100, 100});
    // The square reaches 50 pixels each way from (300, 150), so its lower-left corner is (250,
    // 100) and its upper-right (350, 200). The point was taken at depth 5, while the mask's
    // corners must lie on the near plane.
    ExpectNear(camera->WorldToScreenPoint(maskObject->transform()->TransformPoint(mask->verts[4])),
               {250, 100, camera->nearClipPlane});
    ExpectNear(camera->WorldToScreenPoint(maskObject->transform()->TransformPoint(mask->verts[6])),
               {350, 200, camera->nearClipPlane});
}

TEST_F(ViewMaskTest, DarkHoleShadesAllButTheHole) {
    testsupport::LogCapture log(LogLevel::Error);
    GameObject* lone = GameObject::Create("NoCamera");
    lone->AddComponent<Game::DarkHole>()->Set({0, 0, 10, 10});
    Application::Step(0.02f);
    // Set and the step that follows it, both without a camera, must log the message twice between
    // them.
    EXPECT_EQ(log.Count(LogLevel::Error, "camera is null ,darkhole will be disable!"), 2);

    Colour(Element("Backdrop", Vector2{}, {4000, 4000}), Color(1, 1, 1, 1));
    // The mesh and its shading come with the template.
    auto json = VornPlugin::Data::Json::JObject::Parse(R"({"name": "Hole", "components": [
        {"type": "MeshFilter", "fields": {"mesh": {"vertices": [[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],
            [0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0]],
            "triangles": [1,0,4, 1,4,5, 6,7,2, 6,2,3, 1,9,10, 1,10,3, 8,0,2, 8,2,11]}}},
        {"type": "MeshRenderer", "fields": {"material": "UI/Default", "materialColor": "#000000FF"}},
        {"type": "DarkHole", "fields": {"Alpha": 0.5}}]})");
    // All twelve vertices in the template are zero, so its triangles have no area until the
    // component moves the vertices into place.
    GameObject* holeObject = Template::Instantiate(*json, cameraObject->transform());
    ASSERT_NE(holeObject, nullptr);
    auto* hole = holeObject->GetComponent<Game::DarkHole>();
    hole->cam = camera;
    // The component without a camera was made earlier, yet the static pointer must refer to this
    // one.
    EXPECT_EQ(Game::DarkHole::ins, hole);
    Application::Step(0.02f);
    hole->Set({100, 100, 80, 60});
    PixelBuffer frame = Frame();
    EXPECT_TRUE(Near(frame.GetPixel(140, 140), WHITE)); // rows 110..170 from the top
    // Black at an alpha of 0.5 over the white backdrop leaves 255 * 0.5, rounded to 128. The two
    // dark samples lie left of the hole and above it.
    EXPECT_TRUE(Near(frame.GetPixel(40, 140), {128, 128, 128, 255}));
    EXPECT_TRUE(Near(frame.GetPixel(140, 40), {128, 128, 128, 255}));
}

TEST_F(ViewMaskTest, PotSpriteIsItsSizeInHundredthsOfAUnit) {
    camera->orthographic = true;
    camera->orthographicSize = 1; // 135 pixels a unit
    // The sprite stays at z 0, so the camera has to move back to have it in front.
    cameraObject->transform()->SetPosition({0, 0, -10});
    GameObject* g = GameObject::Create("Sprite");
    auto* sprite = g->AddComponent<PotSprite>();
    sprite->SetSize({200, 100});
    sprite->SetTexture(SolidTexture(2, 2, {255, 0, 0, 255}));
    Application::Step(0.02f);
    ASSERT_NE(sprite->mesh, nullptr);
    // 200 x 100 hundredths make 2 x 1 units centred on the object, so the corners are at 1 and 0.5
    // from the middle.
    ExpectNear(sprite->mesh->vertices[0], {-1, -0.5f, 0});
    ExpectNear(sprite->mesh->vertices[2], {1, 0.5f, 0});
    PixelBuffer frame = Frame();
    // At 135 pixels a unit the sprite reaches 135 pixels sideways and 67.5 up and down from the
    // centre. Offsets of 130 and 60 are therefore inside, 140 and 72 just outside.
    EXPECT_TRUE(Near(frame.GetPixel(240 - 130, 135 + 60), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(frame.GetPixel(240 - 140, 135), BLACK));
    EXPECT_TRUE(Near(frame.GetPixel(240, 135 - 72), BLACK));

    // A texture set after the first step must replace the one already shown.
    sprite->SetTexture(SolidTexture(2, 2, {0, 0, 255, 255}));
    Application::Step(0.02f);
    EXPECT_TRUE(Near(Frame().GetPixel(240, 135), {0, 0, 255, 255}));
}

TEST_F(ViewMaskTest, WindSwaysWithTheRealClock) {
    // A constant clock makes the expected sines exact, whatever the length of the step.
    Time::SetRealtimeClock([] { return 2.0; });
    GameObject::Create("Wind")->AddComponent<Game::AtsMobileVegatation>();
    Application::Step(0.02f);
    // The grass swings at twice the rate of the wind: sin(1.5) is about 0.997 and sin(3) about
    // 0.141. Alpha is compared with a plain 0.5 because the sine does not scale it.
    const float s = std::sin(0.75f * 2.0f), g = std::sin(1.5f * 2.0f);
    Color wind = Shader::GetGlobalColor("_Wind"), grass = Shader::GetGlobalColor("_GrassWind");
    EXPECT_NEAR(wind.r, 0.85f * s, 1e-4f);
    EXPECT_NEAR(wind.g, 0.075f * s, 1e-4f);
    EXPECT_NEAR(wind.b, 0.4f * s, 1e-4f);
    EXPECT_NEAR(wind.a, 0.5f, 1e-6f);
    EXPECT_NEAR(grass.r, 0.85f * g, 1e-4f);
}

TEST_F(ViewMaskTest, EffectsAreSortedJustAboveTheirCanvas) {
    canvas->sortingOrder = 5;
    GameObject* effect = Element("Effect", Vector2{}, {10, 10});
    GameObject* part = GameObject::Create("Part", effect->transform());
    part->AddComponent<MeshRenderer>()->sortingOrder = 2;
    auto* order = effect->AddComponent<VornUI::UIEffectOrder>();
    Application::Step(0.02f);
    // The canvas's 5, the part's own 2 and 1 more make 8. The renderer sits on a child, so the
    // component has to look below its own object.
    EXPECT_EQ(part->GetComponent<MeshRenderer>()->sortingOrder, 8);
    // The component must switch itself off once done; adding the same amounts again to the stored
    // 8 would give 14.
    EXPECT_FALSE(order->enabled());

    testsupport::LogCapture log(LogLevel::Error);
    GameObject::Create("Loose")->AddComponent<VornUI::UIEffectOrder>();
    Application::Step(0.02f);
    EXPECT_TRUE(log.Contains("canvas not found in parent"));
}

} // namespace
