// The windowed device (on SDL's display-less video driver) draws the same frame as the headless
// one, fits a portrait window to the desktop, and falls back to headless when no display opens.
#include "RenderTestSupport.h"

#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>

using namespace engine;

namespace {

// Picks the video driver for one test and puts the previous choice back.
class VideoDriver {
public:
    explicit VideoDriver(const char* name) {
        const char* old = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        // Copied into a string, because SDL may free the returned text when the hint is set again.
        if (old) previous_ = old;
        // Override priority also wins over the environment variable of the same name, which a
        // weaker priority would not.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, name, SDL_HINT_OVERRIDE);
    }
    ~VideoDriver() {
        // The hint now has override priority, so putting it back needs the same priority. Null
        // stands for a hint that was not set before.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, previous_ ? previous_->c_str() : nullptr, SDL_HINT_OVERRIDE);
    }
    // A copy would put the old driver back a second time, possibly in the middle of another test.
    VideoDriver(const VideoDriver&) = delete;
    VideoDriver& operator=(const VideoDriver&) = delete;

private:
    std::optional<std::string> previous_;
};

// One scene covers the clear colour, a half transparent texel, and a translucent quad that runs
// from y 0 to 40 but is clipped to rows 8 to 23.
PixelBuffer DrawScene(RenderDevice& device) {
    auto texture = Texture2D::FromPixels(2, 1, rendertest::Pixels({{255, 0, 0, 255}, {0, 0, 255, 128}}));
    texture->SetFilterMode(FilterMode::Point);
    device.BeginFrame(Color(0.2f, 0.4f, 0.6f, 1));
    device.GetBatch().Submit(rendertest::Quad(3, 5, 29, 27), texture);
    device.GetBatch().Submit(rendertest::Quad(10, 0, 20, 40, {0, 255, 0, 100}), nullptr, nullptr,
                             ClipRect{0, 8, 32, 16});
    PixelBuffer frame = device.ReadPixels();
    device.EndFrame();
    return frame;
}

} // namespace

TEST(WindowDevice, DrawsTheSameFrameAsTheHeadlessDevice) {
    // Declared before the window, so it is destroyed after it and the driver stays chosen for the
    // window's whole life.
    VideoDriver driver("dummy");
    RenderDeviceOptions options;
    options.windowWidth = 100;
    options.windowHeight = 180;
    auto window = RenderDevice::Create(options);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->IsHeadless());
    PixelBuffer windowed = DrawScene(*window);
    // Screen is static and not tied to one device, so it is checked before the headless device is
    // created.
    EXPECT_EQ(Screen::width(), 100);
    EXPECT_EQ(Screen::height(), 180);
    window.reset();

    auto headless = rendertest::Headless(100, 180);
    ASSERT_NE(headless, nullptr);
    PixelBuffer offscreen = DrawScene(*headless);
    ASSERT_EQ(windowed.width, offscreen.width);
    ASSERT_EQ(windowed.height, offscreen.height);
    int differing = 0;
    for (int y = 0; y < windowed.height; ++y) {
        for (int x = 0; x < windowed.width; ++x) {
            // The counter goes up for each differing pixel, but only the first five are printed.
            if (windowed.GetPixel(x, y) != offscreen.GetPixel(x, y) && differing++ < 5) {
                ADD_FAILURE() << "at " << x << "," << y << ": " << testing::PrintToString(windowed.GetPixel(x, y))
                              << " vs " << testing::PrintToString(offscreen.GetPixel(x, y));
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(WindowDevice, FitsAPortraitWindowToTheDesktop) {
    VideoDriver driver("dummy");
    auto window = RenderDevice::Create(RenderDeviceOptions{});
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->IsHeadless());
    SDL_Rect usable{};
    // SDL can answer this only once its video part is running, which creating the window has seen
    // to.
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    window->BeginFrame();
    EXPECT_LE(window->Height(), usable.h);
    EXPECT_LE(window->Width(), usable.w);
    EXPECT_LE(window->Height(), 1280);
    // The tolerance allows for whole pixels: a height of 700 would want a width of 393.75, and 394
    // / 700 is 0.5629 against 0.5625.
    EXPECT_NEAR(static_cast<double>(window->Width()) / window->Height(), 720.0 / 1280.0, 0.01);
    int flags = static_cast<int>(SDL_GetWindowFlags(window->NativeWindow()));
    EXPECT_NE(flags & SDL_WINDOW_RESIZABLE, 0);
    window->EndFrame();
}

TEST(WindowDevice, FollowsWindowResizes) {
    VideoDriver driver("dummy");
    RenderDeviceOptions options;
    options.windowWidth = 100;
    options.windowHeight = 180;
    auto window = RenderDevice::Create(options);
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window->NativeWindow(), 120, 200);
    // The event is built by hand and passed straight to the device, so the test does not depend on
    // SDL's event queue.
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.windowID = SDL_GetWindowID(window->NativeWindow());
    window->HandleEvent(event);
    EXPECT_EQ(Screen::width(), 120);
    EXPECT_EQ(Screen::height(), 200);
    window->BeginFrame();
    PixelBuffer frame = window->ReadPixels();
    EXPECT_EQ(frame.width, 120);
    EXPECT_EQ(frame.height, 200);
    window->EndFrame();
}

TEST(WindowDevice, FallsBackToHeadlessWithoutADisplay) {
    VideoDriver driver("no-such-video-driver");
    // The warning is written while the device is being created, so the capture has to begin before
    // that.
    rendertest::LogCapture log;
    RenderDeviceOptions options;
    options.designWidth = 18;
    options.designHeight = 32;
    auto device = RenderDevice::Create(options);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->IsHeadless());
    EXPECT_EQ(device->Width(), 18);
    EXPECT_EQ(device->Height(), 32);
    EXPECT_TRUE(log.Contains("off-screen"));
    // The fallback device must really draw. The textured quad reaches x 29, past the 18 columns,
    // and is cut off there.
    PixelBuffer frame = DrawScene(*device);
    EXPECT_EQ(frame.width, 18);
}
