// RenderDevice: the window and its renderer (accelerated where one exists), or, headless, a
// software renderer drawing into a memory surface. Both run the same drawing code, so a frame read
// back from a headless device is the frame a player would see.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Batch.h"
#include "engine/render/PixelBuffer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace engine {

struct RenderDeviceOptions {
    // No window: draw into a surface of designWidth x designHeight with the software renderer.
    bool headless = false;
    // The portrait design size; a window is scaled down from it to fit the desktop.
    int designWidth = 720;
    int designHeight = 1280;
    // A window of exactly this size instead of the fitted one (0 = fit).
    int windowWidth = 0;
    int windowHeight = 0;
    std::string title = "Triple Tiles";
    bool vsync = true;
};

class RenderDevice {
public:
    // Opens the window (falling back to the headless surface when no display can be opened) or
    // the headless surface. nullptr and one logged error when even that fails. The new device
    // becomes Current().
    static std::unique_ptr<RenderDevice> Create(const RenderDeviceOptions& options);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // The device opened last that is still alive (nullptr when none).
    static RenderDevice* Current();
    // The renderer of the living device with this serial, or nullptr once it has been closed.
    static SDL_Renderer* RendererOfSerial(std::uint64_t serial);

    bool IsHeadless() const { return window_ == nullptr; }
    bool IsAccelerated() const { return accelerated_; }
    const std::string& RendererName() const { return rendererName_; }
    std::uint64_t Serial() const { return serial_; }
    SDL_Renderer* NativeRenderer() const { return renderer_; }
    SDL_Window* NativeWindow() const { return window_; }

    // Output size in pixels (follows window resizes).
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Starts a frame: picks up the current output size (and tells Screen), clears to the colour.
    void BeginFrame(Color clear = Color::black());
    // Ends a frame: draws what is batched, takes a requested screenshot, presents.
    void EndFrame();
    // Window events that matter to drawing (size changes); other events are ignored.
    void HandleEvent(const SDL_Event& event);

    Batch& GetBatch() { return *batch_; }

    // The frame drawn so far (the batch is flushed first), RGBA rows from the top. On a window,
    // read before EndFrame; a headless surface keeps the frame after it too.
    PixelBuffer ReadPixels();
    // ReadPixels written as a PNG; false and one logged error on failure.
    bool SavePNG(const std::filesystem::path& path);
    // Saves the next frame as a PNG at EndFrame, just before presenting.
    void RequestScreenshot(std::filesystem::path path) { screenshotPath_ = std::move(path); }
    // The result of the last requested screenshot (nullopt while none was taken).
    std::optional<bool> LastScreenshotResult() const { return lastScreenshotResult_; }

private:
    RenderDevice() = default;
    bool OpenWindow(const RenderDeviceOptions& options);
    bool OpenHeadless(const RenderDeviceOptions& options);
    void RefreshSize();

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool accelerated_ = false;
    bool videoInitialised_ = false;
    std::string rendererName_;
    std::uint64_t serial_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<Batch> batch_;
    std::optional<std::filesystem::path> screenshotPath_;
    std::optional<bool> lastScreenshotResult_;
};

} // namespace engine
