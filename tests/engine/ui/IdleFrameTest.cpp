// Frames that would show exactly what is on screen are not drawn again: a screen standing still is
// presented once, anything that shows (a tween, a pointer over a button, a tap, a colour, activity,
// texture pixels) draws again, and a screenshot or read-back of a skipped frame is the drawn frame.
// A frame that differs in a small part redraws that part only, and gives the pixels of a full draw.
#include "UITestSupport.h"
#include "WindowPixels.h"

#include "engine/io/File.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace uitest;

namespace {

PixelBuffer Opaque(PixelBuffer b) {
    for (std::size_t i = 3; i < b.rgba.size(); i += 4) b.rgba[i] = 255;
    return b;
}

class IdleFrameTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Application::SetRenderHook([this] { UISystem::RenderFrame(*device); });
        Colour(Element("Backdrop", {0, 0}, {700, 1200}), Color(0.2f, 0.3f, 0.4f, 1.0f));
        GameObject* g = Element("Button", {0, 0}, {200, 100});
        image = Colour(g, Color::white());
        button = g->AddComponent<Button>();
        button->colors.fadeDuration = 0;
        button->onClick.AddListener([this] { ++clicks; });
    }
    void TearDown() override {
        Tween::KillAll();
        Application::SetRenderHook(nullptr);
        UITest::TearDown();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Application::Step(1.0f / 60);
    }
    // The same scene drawn from nothing on a new device: what a skipped frame must equal.
    PixelBuffer FreshDraw() {
        auto other = testsupport::HeadlessWindow(device->Width(), device->Height());
        UISystem::RenderFrame(*other);
        PixelBuffer frame = other->ReadPixels();
        other.reset();
        Screen::SetSize(device->Width(), device->Height());
        return frame;
    }

    // A picture whose texels all differ, to be drawn scaled and filtered.
    static std::shared_ptr<Texture2D> Gradient() {
        PixelBuffer gradient(64, 64);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                gradient.SetPixel(x, y, {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 90, 255});
            }
        }
        return std::make_shared<Texture2D>(gradient);
    }

    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

} // namespace

TEST_F(IdleFrameTest, AScreenStandingStillIsPresentedOnce) {
    Steps(30);
    EXPECT_EQ(device->FramesPresented(), 1u);
    EXPECT_EQ(device->FramesSkipped(), 29u);
    EXPECT_EQ(device->ReadPixels().rgba, FreshDraw().rgba) << "the target still holds the frame";
}

TEST_F(IdleFrameTest, WhatShowsChangingDrawsAgain) {
    struct Case {
        const char* name;
        std::function<void()> change;
        int framesAfter; // frames stepped after the change
        int atLeast;     // frames that must be presented in them
    };
    std::shared_ptr<Texture2D> texture = SolidTexture(4, 4, {10, 200, 10, 255});
    const Case cases[] = {
        {"a tween moving the button", [&] { Tween::LocalMoveXTo(button->transform(), 80.0f, 0.25f); }, 20, 15},
        {"the pointer over the button", [&] { events->PointerMove(-1, At(180, 320)); }, 5, 1},
        {"a press on the button", [&] { events->PointerDown(-1, At(180, 320)); }, 5, 1},
        {"its release, a click", [&] { events->PointerUp(-1, At(180, 320)); }, 5, 1},
        {"a colour", [&] { image->SetColor(Color::red()); }, 5, 1},
        {"a sprite's texture", [&] { image->SetSprite(Sprite::FromTexture(texture)); }, 5, 1},
        {"pixels of a texture on screen",
         [&] {
             const std::uint8_t blue[4] = {0, 0, 255, 255};
             texture->WriteBlock(1, 1, 1, 1, blue, 4);
         },
         5, 1},
        {"the button hidden", [&] { button->gameObject()->SetActive(false); }, 5, 1},
    };
    Steps(3);
    for (const Case& c : cases) {
        Steps(3);
        const std::uint64_t before = device->FramesPresented();
        c.change();
        Steps(c.framesAfter);
        const std::uint64_t drawn = device->FramesPresented() - before;
        EXPECT_GE(drawn, static_cast<std::uint64_t>(c.atLeast)) << c.name;
        EXPECT_LT(drawn, static_cast<std::uint64_t>(c.framesAfter)) << c.name << ": settles again";
        EXPECT_EQ(device->ReadPixels().rgba, FreshDraw().rgba) << c.name;
    }
    EXPECT_EQ(clicks, 1);
}

TEST_F(IdleFrameTest, AScreenshotOfASkippedFrameIsTheDrawnFrame) {
    testsupport::TempDir dir("idle");
    device->RequestScreenshot(dir / "drawn.png");
    Steps(1);
    Steps(5);
    const std::uint64_t presented = device->FramesPresented();
    device->RequestScreenshot(dir / "still.png");
    Steps(1);
    EXPECT_EQ(device->LastScreenshotResult(), true);
    EXPECT_EQ(device->FramesPresented(), presented + 1) << "a screenshot draws its frame";
    auto drawn = File::ReadAll(dir / "drawn.png");
    auto still = File::ReadAll(dir / "still.png");
    ASSERT_TRUE(drawn && still);
    EXPECT_EQ(PixelBuffer::Decode(*drawn)->rgba, PixelBuffer::Decode(*still)->rgba);
    Steps(3);
    EXPECT_EQ(device->FramesPresented(), presented + 1) << "and the next still frames are skipped again";
}

TEST_F(IdleFrameTest, APartMovingOverAStillScreenDrawsWhatAFullDrawDraws) {
    // A scaled, filtered picture under the button and a textured badge over it: the runs below
    // the badge stay put while the badge turns, as the menu's advertisement button does. The same
    // frames are drawn by a device that draws every frame from nothing.
    auto frames = [this](bool cache) {
        Application::Shutdown();
        device.reset();
        RenderDeviceOptions options;
        options.headless = true;
        options.windowWidth = 360;
        options.windowHeight = 640;
        options.cacheLeadingRuns = cache;
        device = RenderDevice::Create(options);
        Screen::SetSize(360, 640);
        GameObject* root = GameObject::Create("Canvas", std::make_unique<RectTransform>());
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        Element("Picture", root->transform(), {0, 0}, {700, 1200})
            ->AddComponent<Image>()
            ->SetSprite(Sprite::FromTexture(Gradient()));
        Colour(Element("Panel", root->transform(), {0, -200}, {400, 300}), Color(1, 1, 1, 0.5f));
        GameObject* badge = Element("Badge", root->transform(), {150, 300}, {120, 120});
        badge->AddComponent<Image>()->SetSprite(Sprite::FromTexture(SolidTexture(8, 8, {250, 120, 40, 200})));
        Colour(Element("Label", root->transform(), {0, 500}, {300, 60}), Color::green());
        Steps(2);
        Tween::LocalRotateTo(badge->transform(), {0.0f, 0.0f, 25.0f}, 0.5f)->SetLoops(-1, LoopType::Yoyo);
        std::vector<PixelBuffer> out;
        for (int i = 0; i < 8; ++i) {
            Steps(1);
            out.push_back(device->ReadPixels());
        }
        Tween::KillAll();
        return out;
    };
    const auto plain = frames(false);
    EXPECT_EQ(device->FramesFromCache(), 0u);
    const auto cached = frames(true);
    EXPECT_GE(device->FramesFromCache(), 5u);
    ASSERT_EQ(plain.size(), cached.size());
    for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(plain[i].rgba, cached[i].rgba) << "frame " << i;
    EXPECT_NE(plain.front().rgba, plain.back().rgba) << "the badge did turn";
}

// A frame that differs from the last in a few draws redraws only their area over the kept frame;
// each such frame must be what a full draw of it gives, on either renderer.
class PartialRedrawTest : public IdleFrameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PartialRedrawTest, ARedrawnAreaMatchesAFullDraw) {
    const std::string param = GetParam();
    // "software" is the headless surface; "software_window" the same renderer drawing a window.
    const std::string renderer = param == "software_window" ? "software" : param;
    if (param == "software_window") {
        const int w = device->Width(), h = device->Height();
        device.reset();
        device = testsupport::WindowOn(renderer, w, h);
        if (!device || device->IsHeadless() || device->RendererName() != renderer) {
            GTEST_SKIP() << "no window here (run under a display to check it)";
        }
        Canvas::ForceUpdateCanvases();
    } else if (!ReopenOn(renderer))
        GTEST_SKIP() << "no " << renderer << " renderer here (run under a display to check it)";
    // A scaled, filtered picture under everything, badges sharing one texture (one run), a
    // translucent panel over some of them, as on the menu with a dialog over it.
    Image* picture = Element("Picture", {0, 0}, {700, 1200})->AddComponent<Image>();
    picture->SetSprite(Sprite::FromTexture(Gradient()));
    auto badgeTexture = SolidTexture(8, 8, {250, 120, 40, 200});
    std::vector<GameObject*> badges;
    std::vector<Image*> badgeImages;
    for (int i = 0; i < 4; ++i) {
        badges.push_back(Element("Badge", {-240.0f + 160.0f * i, 400}, {110, 110}));
        badgeImages.push_back(badges.back()->AddComponent<Image>());
        badgeImages.back()->SetSprite(Sprite::FromTexture(badgeTexture));
    }
    Image* panel = Colour(Element("Panel", {0, 300}, {600, 400}), Color(0, 0, 0, 0.4f));
    Steps(3);

    struct Case {
        const char* name;
        std::function<void()> change;
        bool inPart; // drawn in part rather than in full
    };
    const Case cases[] = {
        {"a badge turning among others of its texture",
         [&] {
             badges[1]->transform()->SetLocalEulerAngles({0, 0, 20});
         },
         true},
        {"a badge moving under the panel",
         [&] {
             Rect(badges[2])->SetAnchoredPosition({70, 330});
         },
         true},
        {"a badge half off the screen",
         [&] {
             Rect(badges[3])->SetAnchoredPosition({330, 500});
         },
         true},
        {"a badge hidden", [&] { badges[0]->SetActive(false); }, true},
        {"a badge shown again", [&] { badges[0]->SetActive(true); }, true},
        {"a badge's colour", [&] { badgeImages[2]->SetColor(Color(0.9f, 0.2f, 0.3f, 0.7f)); }, true},
        {"the panel's colour", [&] { panel->SetColor(Color(0, 0, 0.3f, 0.5f)); }, true},
        {"the picture's colour, the whole screen", [&] { picture->SetColor(Color(0.8f, 1, 1, 1)); }, false},
        {"pixels of a texture on screen",
         [&] {
             const std::uint8_t blue[4] = {0, 0, 255, 255};
             badgeTexture->WriteBlock(2, 2, 1, 1, blue, 4);
         },
         false},
    };
    // What a window shows is read from the X server (other window systems are not read).
    const char* video = SDL_GetCurrentVideoDriver();
    const bool onX11 = !device->IsHeadless() && video != nullptr && std::string(video) == "x11";
    for (const Case& c : cases) {
        const std::uint64_t before = device->FramesRedrawnInPart();
        c.change();
        Steps(1);
        EXPECT_EQ(device->FramesRedrawnInPart() - before, c.inPart ? 1u : 0u) << c.name;
        const PixelBuffer drawn = device->ReadPixels();
        if (device->KeepsBackBuffer() && onX11) {
            // Only the changed part went to the window: it must show the whole frame all the same.
            const std::optional<PixelBuffer> shown = testsupport::WindowShows(*device);
            ASSERT_TRUE(shown.has_value()) << "the window cannot be read back";
            EXPECT_EQ(Opaque(drawn).rgba, shown->rgba) << c.name << ": in the window";
        }
        device->ForceRedraw();
        Steps(1);
        EXPECT_EQ(device->FramesRedrawnInPart() - before, c.inPart ? 1u : 0u) << c.name << ": forced in full";
        EXPECT_EQ(drawn.rgba, device->ReadPixels().rgba) << c.name;
        if (param == "software") {
            EXPECT_EQ(drawn.rgba, FreshDraw().rgba) << c.name << ": on a new device";
            // The new device's textures count as changed pixels: one full frame settles that.
            Steps(1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, PartialRedrawTest, ::testing::Values("software", "opengl", "software_window"));
