// RenderDevice: the window and its renderer (accelerated where one exists), or, headless, a
// software renderer drawing into a memory surface. Both run the same drawing code, so a frame read
// back from a headless device is the frame a player would see.
// A frame's geometry is collected first and sent at EndFrame; a frame made of the very same
// triangles, textures and clear colour as the one on screen is neither drawn nor presented again.
// Frames are drawn into a texture that keeps the last one (or, in a window of the software
// renderer or of a GL driver that draws in software, into the back buffer, which then keeps it:
// see WindowCopy); a frame that differs from it in a few draws only redraws the area those draws
// cover (see RedrawDamage), then it is presented.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Batch.h"
#include "engine/render/PixelBuffer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace engine {

class Texture2D;
class WindowCopy;
struct ScreenInsets;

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
    // On the software renderer, keep the still leading part of a frame drawn (see CacheLeadingRuns).
    bool cacheLeadingRuns = true;
    // Keep the last frame (in a texture, or in the back buffer where that is presented by copying
    // it) and redraw only the part of a frame that changed.
    bool redrawDamage = true;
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

    // The pixel format that an opaque texture is best kept in here: the very format of the headless
    // surface, which the software renderer then copies texels into without blending; 0 (unknown)
    // where textures keep their alpha channel whatever they hold.
    std::uint32_t OpaqueTextureFormat() const;

    // Output size in pixels (follows window resizes).
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Starts a frame: picks up the current output size (and tells Screen), clears to the colour.
    void BeginFrame(Color clear = Color::black());
    // Ends a frame: draws what is batched, takes a requested screenshot, presents. A frame equal
    // to the last one presented (and no screenshot asked) is skipped: the screen already shows it.
    void EndFrame();
    // Window events that matter to drawing (size changes, the window shown or uncovered) and the
    // renderer's losing its textures' pixels; other events are ignored.
    void HandleEvent(const SDL_Event& event);

    // Frames drawn and presented, and frames skipped as unchanged, since the device opened.
    std::uint64_t FramesPresented() const { return framesPresented_; }
    std::uint64_t FramesSkipped() const { return framesSkipped_; }
    // Frames drawn over a copy of their still leading runs rather than from nothing.
    std::uint64_t FramesFromCache() const { return framesFromCache_; }
    // Frames drawn by redrawing only the area where they differ from the one before.
    std::uint64_t FramesRedrawnInPart() const { return framesInPart_; }
    // The next frame is drawn whatever it holds.
    void ForceRedraw() { forceRedraw_ = true; }
    // Something drawn changed in a way the geometry does not show (texture pixels or filtering):
    // every device draws its next frame.
    static void InvalidateFrames();

    // Used by the batch: one run of triangles from one texture (null: vertex colours alone),
    // drawn now when the frame is already on the target, kept for EndFrame otherwise.
    void QueueRun(const std::shared_ptr<Texture2D>& texture, SDL_Texture* native, std::span<const Vertex> vertices);

    Batch& GetBatch() { return *batch_; }

    // Frames are presented by copying the part that changed from a back buffer that keeps them.
    bool KeepsBackBuffer() const { return windowCopy_ != nullptr; }

    // The frame drawn so far (the batch is flushed first), RGBA rows from the top. On a window,
    // read before EndFrame unless frames are kept (redrawDamage); a headless surface keeps the
    // frame after it too.
    PixelBuffer ReadPixels();
    // ReadPixels written as a PNG; false and one logged error on failure.
    bool SavePNG(const std::filesystem::path& path);
    // Saves the next frame as a PNG at EndFrame, just before presenting.
    void RequestScreenshot(std::filesystem::path path) { screenshotPath_ = std::move(path); }
    // The result of the last requested screenshot (nullopt while none was taken).
    std::optional<bool> LastScreenshotResult() const { return lastScreenshotResult_; }

private:
    struct Run {
        std::shared_ptr<Texture2D> texture; // held, so an equal pointer next frame is the same texture
        SDL_Texture* native = nullptr;
        std::size_t first = 0, count = 0;
        // The pixels its triangles can touch (whole pixels, a margin around the corners).
        ClipRect bounds;
        bool operator==(const Run& o) const {
            return texture == o.texture && native == o.native && first == o.first && count == o.count;
        }
    };
    struct Frame {
        std::vector<Run> runs;
        std::vector<Vertex> vertices;
        Color clear;
        int width = 0, height = 0;
        std::uint64_t epoch = 0;
        ClipRect cutouts[4]{}; // blacked out after the runs (simulated cut-outs)
    };

    RenderDevice() = default;
    // Leading runs the two frames share (none unless size, clear colour and texture pixels agree).
    static std::size_t CommonRuns(const Frame& a, const Frame& b);
    // On the software renderer, a frame whose first runs stay put while later ones change (a
    // button wobbling over a still screen) keeps those first runs drawn in a texture of the
    // output's size, copied 1:1 in place of drawing them again: the same pixels, fewer of them drawn.
    void CacheLeadingRuns(std::size_t count);
    // Clears the target and sends the runs collected so far; later runs of the frame go straight out.
    void DrawCollected();
    // Draws the collected frame over the one kept (in `target_` or the back buffer) when they
    // differ in a part small enough: the area of the runs that differ, in either frame, is cleared
    // and every run that reaches into it is drawn again, cut to it. Pixels outside it are covered
    // by the same runs in the same order in both frames, so they already are what a full draw
    // gives. False (and nothing drawn) when the frame has to be drawn in full.
    bool RedrawDamage(const std::optional<ClipRect>& damage);
    // The area of the output the runs that differ from the frame on screen cover, in either frame;
    // empty when they lie off the output; nothing when the frame has to be drawn in full.
    std::optional<ClipRect> DamageArea() const;
    // The texture the frames are drawn into (made or remade at the output's size), or nullptr
    // when frames are drawn straight to the output.
    SDL_Texture* FrameTarget();
    // The pixel format frame textures are made in.
    std::uint32_t TargetFormat() const;
    void FillCutouts(ClipRect (&cuts)[4]) const;
    void DrawRun(const Texture2D* texture, SDL_Texture* native, std::span<const Vertex> vertices);
    // The headless surface of the software renderer, in the format the cheaper paths are made for.
    bool PlainSoftwareSurface() const;
    // On the software renderer, an untextured run of one upright rectangle of whole pixels, drawn
    // as copies of a small block of its colour: the same blend of each pixel the triangles give.
    bool DrawRectangleRun(std::span<const Vertex> vertices);
    std::span<const Vertex> VerticesOf(const Run& run) const;
    bool SameAsShown() const;
    bool OpenWindow(const RenderDeviceOptions& options);
    bool OpenHeadless(const RenderDeviceOptions& options);
    void RefreshSize();
    // What the platform's system bars and cut-outs take from a full-screen window, in pixels.
    ScreenInsets WindowInsets() const;
    // Blacks out the parts of the frame that a simulated notch covers.
    void DrawSimulatedCutouts();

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
    Frame frame_; // being collected
    Frame shown_; // the last one presented
    bool haveShown_ = false;
    bool inFrame_ = false;
    bool drawn_ = false; // the frame being collected is already on the target
    bool forceRedraw_ = false;
    std::unique_ptr<WindowCopy> windowCopy_; // set: the back buffer keeps `shown_`, no `target_`
    SDL_Texture* target_ = nullptr;          // holds `shown_` while targetValid_
    bool targetValid_ = false;
    bool drawingToTarget_ = false; // the frame being collected goes to `target_`
    bool directNext_ = false;      // the next frame goes straight to the output (see EndFrame)
    bool redrawDamage_ = false;
    std::uint64_t framesInPart_ = 0;
    SDL_Texture* cache_ = nullptr; // the leading runs of `cached_`, drawn over its clear colour
    SDL_Texture* fill_ = nullptr;  // a block of one colour (fillColour_), for DrawRectangleRun
    std::uint32_t fillColour_ = 0;
    Frame cached_;
    bool cacheValid_ = false;
    std::size_t lastCommonRuns_ = 0; // with the frame before, when the last frame was drawn
    std::uint64_t framesPresented_ = 0;
    std::uint64_t framesSkipped_ = 0;
    std::uint64_t framesFromCache_ = 0;
    bool cacheLeadingRuns_ = false;
};

} // namespace engine
