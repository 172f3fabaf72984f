#include "engine/render/RenderDevice.h"

#include "engine/core/Log.h"
#include "engine/render/RenderResources.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// Living devices, oldest first; the last one is Current(). Never destroyed: textures held by
// other static objects (the glyph atlas) still ask about their device at exit.
std::vector<RenderDevice*>& LiveDevices() {
    static auto* devices = new std::vector<RenderDevice*>();
    return *devices;
}

std::uint64_t NextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

// A headless surface or window larger than this per side is refused.
constexpr int MAX_SURFACE_SIDE = 8192;

// Bumped whenever texture pixels change: a frame of the same geometry then looks different.
std::uint64_t& ContentEpoch() {
    static std::uint64_t epoch = 0;
    return epoch;
}

void Clear(SDL_Renderer* renderer, const Color& c) {
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    SDL_SetRenderDrawColor(renderer, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    SDL_RenderClear(renderer);
}

bool SameColour(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

} // namespace

std::unique_ptr<RenderDevice> RenderDevice::Create(const RenderDeviceOptions& options) {
    RegisterRenderLoaders();
    std::unique_ptr<RenderDevice> device(new RenderDevice());
    device->serial_ = NextSerial();
    // Must be set before the renderer is created; it only takes effect then.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");

    bool opened = false;
    if (!options.headless) {
        opened = device->OpenWindow(options);
        if (!opened) Log::Warning("RenderDevice: no display could be opened; drawing into an off-screen surface");
    }
    if (!opened) opened = device->OpenHeadless(options);
    if (!opened) return nullptr;

    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(device->renderer_, &info) == 0) {
        device->rendererName_ = info.name ? info.name : "";
        device->accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    }
    SDL_SetRenderDrawBlendMode(device->renderer_, SDL_BLENDMODE_BLEND);
    device->cacheLeadingRuns_ = options.cacheLeadingRuns && device->rendererName_ == "software";
    device->batch_ = std::make_unique<Batch>(*device);
    LiveDevices().push_back(device.get());
    device->RefreshSize();
    Log::Info("RenderDevice: " + std::string(device->IsHeadless() ? "headless " : "window ") +
              std::to_string(device->width_) + "x" + std::to_string(device->height_) + ", renderer " +
              device->rendererName_);
    return device;
}

RenderDevice::~RenderDevice() {
    batch_.reset();
    if (fill_) SDL_DestroyTexture(fill_);
    auto& devices = LiveDevices();
    devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
    // Destroying the renderer frees every texture made on it; Texture2D notices by the serial.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

RenderDevice* RenderDevice::Current() {
    auto& devices = LiveDevices();
    return devices.empty() ? nullptr : devices.back();
}

SDL_Renderer* RenderDevice::RendererOfSerial(std::uint64_t serial) {
    for (RenderDevice* device : LiveDevices()) {
        if (device->serial_ == serial) return device->renderer_;
    }
    return nullptr;
}

bool RenderDevice::OpenWindow(const RenderDeviceOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Warning(std::string("RenderDevice: no video: ") + SDL_GetError());
        return false;
    }
    videoInitialised_ = true;

    int designW = std::clamp(options.designWidth, 1, MAX_SURFACE_SIDE);
    int designH = std::clamp(options.designHeight, 1, MAX_SURFACE_SIDE);
    int w = options.windowWidth, h = options.windowHeight;
    if (w <= 0 || h <= 0) {
        // Portrait at the design aspect, as large as fits the desktop with a margin.
        double scale = 1.0;
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            scale = std::min({1.0, 0.9 * usable.h / designH, 0.9 * usable.w / designW});
        }
        w = std::max(1, static_cast<int>(std::lround(designW * scale)));
        h = std::max(1, static_cast<int>(std::lround(designH * scale)));
    }
    w = std::clamp(w, 1, MAX_SURFACE_SIDE);
    h = std::clamp(h, 1, MAX_SURFACE_SIDE);

    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) {
        Log::Warning(std::string("RenderDevice: cannot open a window: ") + SDL_GetError());
        return false;
    }
    // Small enough for any desktop, large enough that the portrait layout never collapses.
    SDL_SetWindowMinimumSize(window_, 90, 160);
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer_) {
        Log::Warning(std::string("RenderDevice: no accelerated renderer (") + SDL_GetError() + "); using software");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        Log::Warning(std::string("RenderDevice: cannot create a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &ddpi, nullptr, nullptr) == 0) Screen::SetDpi(ddpi);
    return true;
}

bool RenderDevice::OpenHeadless(const RenderDeviceOptions& options) {
    int w = options.windowWidth > 0 && options.windowHeight > 0 ? options.windowWidth : options.designWidth;
    int h = options.windowWidth > 0 && options.windowHeight > 0 ? options.windowHeight : options.designHeight;
    w = std::clamp(w, 1, MAX_SURFACE_SIDE);
    h = std::clamp(h, 1, MAX_SURFACE_SIDE);
    // No alpha channel, like a window's back buffer: a frame is opaque, and blending into an
    // alpha channel would leave rounding residue in read-backs and screenshots.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface_) {
        Log::Error(std::string("RenderDevice: cannot make an off-screen surface: ") + SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::Error(std::string("RenderDevice: cannot make the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        return false;
    }
    Screen::SetDpi(96.0f);
    return true;
}

void RenderDevice::RefreshSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        w = surface_ ? surface_->w : 1;
        h = surface_ ? surface_->h : 1;
    }
    width_ = w;
    height_ = h;
    Screen::SetSize(w, h);
    Screen::SetPlatformInsets(WindowInsets());
}

void RenderDevice::DrawSimulatedCutouts() {
    // A simulated notch covers what a real one would, so a tester sees what it hides.
    const ScreenInsets s = Screen::simulatedInsets();
    if (s == ScreenInsets{}) return;
    auto px = [](float v) { return static_cast<int>(std::ceil(v)); };
    const SDL_Rect cuts[] = {{0, 0, width_, px(s.top)},
                             {0, height_ - px(s.bottom), width_, px(s.bottom)},
                             {0, 0, px(s.left), height_},
                             {width_ - px(s.right), 0, px(s.right), height_}};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    for (const SDL_Rect& cut : cuts) {
        if (cut.w > 0 && cut.h > 0) SDL_RenderFillRect(renderer_, &cut);
    }
    // Untextured shapes blend with the renderer's own mode: the next frame's must blend again.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

ScreenInsets RenderDevice::WindowInsets() const {
    // SDL tells a window no cut-outs, but a full-screen window on a display whose usable part is
    // smaller (system bars, a notch the system keeps clear) is covered where the two differ.
    if (!window_ || !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN)) return {};
    int display = SDL_GetWindowDisplayIndex(window_);
    SDL_Rect usable{};
    int x = 0, y = 0, ww = 0, wh = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0 || ww <= 0 || wh <= 0) return {};
    const float sx = static_cast<float>(width_) / ww, sy = static_cast<float>(height_) / wh;
    ScreenInsets insets;
    insets.left = std::max(0, usable.x - x) * sx;
    insets.right = std::max(0, (x + ww) - (usable.x + usable.w)) * sx;
    insets.top = std::max(0, usable.y - y) * sy;
    insets.bottom = std::max(0, (y + wh) - (usable.y + usable.h)) * sy;
    return insets;
}

void RenderDevice::InvalidateFrames() { ++ContentEpoch(); }

void RenderDevice::BeginFrame(Color clear) {
    RefreshSize();
    frame_.runs.clear();
    frame_.vertices.clear();
    frame_.clear = clear;
    frame_.width = width_;
    frame_.height = height_;
    inFrame_ = true;
    drawn_ = false;
}

bool RenderDevice::PlainSoftwareSurface() const {
    return surface_ != nullptr && window_ == nullptr && rendererName_ == "software" &&
           surface_->format->format == SDL_PIXELFORMAT_RGB888;
}

std::uint32_t RenderDevice::OpaqueTextureFormat() const {
    return PlainSoftwareSurface() ? std::uint32_t{SDL_PIXELFORMAT_RGB888} : std::uint32_t{SDL_PIXELFORMAT_UNKNOWN};
}

bool RenderDevice::DrawRectangleRun(std::span<const Vertex> vertices) {
    // Exactly the corner order the UI's quads come in (lower left, upper left, upper right; upper
    // right, lower right, lower left): SDL then draws the two triangles, each through a block the
    // size of its bounds blended onto the target. A copy of a block of the colour is that blend.
    if (!PlainSoftwareSurface() || vertices.size() != 6) return false;
    const Vertex& bl = vertices[0];
    const Vertex& tl = vertices[1];
    const Vertex& tr = vertices[2];
    const Vertex& br = vertices[4];
    auto same = [](const Vertex& a, const Vertex& b) {
        return a.x == b.x && a.y == b.y && a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    if (!same(tr, vertices[3]) || !same(bl, vertices[5])) return false;
    const bool upright = bl.x == tl.x && tl.y == tr.y && tr.x == br.x && br.y == bl.y && tl.x < tr.x && tl.y < bl.y;
    const bool oneColour = bl.r == tl.r && bl.g == tl.g && bl.b == tl.b && bl.a == tl.a && tl.r == tr.r &&
                           tl.g == tr.g && tl.b == tr.b && tl.a == tr.a && tr.r == br.r && tr.g == br.g &&
                           tr.b == br.b && tr.a == br.a;
    auto whole = [](float v, int limit) { return v >= 0.0f && v <= static_cast<float>(limit) && v == std::floor(v); };
    if (!upright || !oneColour || !whole(tl.x, width_) || !whole(tr.x, width_) || !whole(tl.y, height_) ||
        !whole(bl.y, height_)) {
        return false;
    }
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    if (SDL_GetRenderDrawBlendMode(renderer_, &mode) != 0 || mode != SDL_BLENDMODE_BLEND) return false;
    constexpr int BLOCK_W = 256, BLOCK_H = 16;
    const std::uint32_t colour =
        (std::uint32_t{tl.a} << 24) | (std::uint32_t{tl.r} << 16) | (std::uint32_t{tl.g} << 8) | std::uint32_t{tl.b};
    const bool fresh = fill_ == nullptr;
    if (fresh) {
        fill_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, BLOCK_W, BLOCK_H);
        if (fill_ == nullptr) return false;
        SDL_SetTextureBlendMode(fill_, SDL_BLENDMODE_BLEND);
    }
    if (fresh || colour != fillColour_) {
        std::vector<std::uint32_t> block(BLOCK_W * BLOCK_H, colour);
        if (SDL_UpdateTexture(fill_, nullptr, block.data(), BLOCK_W * 4) != 0) return false;
        fillColour_ = colour;
    }
    const int x0 = static_cast<int>(tl.x), x1 = static_cast<int>(tr.x);
    const int y0 = static_cast<int>(tl.y), y1 = static_cast<int>(bl.y);
    for (int y = y0; y < y1; y += BLOCK_H) {
        for (int x = x0; x < x1; x += BLOCK_W) {
            const SDL_Rect from{0, 0, std::min(BLOCK_W, x1 - x), std::min(BLOCK_H, y1 - y)};
            const SDL_Rect to{x, y, from.w, from.h};
            SDL_RenderCopy(renderer_, fill_, &from, &to);
        }
    }
    return true;
}

void RenderDevice::DrawRun(const Texture2D* texture, SDL_Texture* native, std::span<const Vertex> vertices) {
    if (native == nullptr && DrawRectangleRun(vertices)) return;
    // An opaque texture drawn as it is needs no blending: the software renderer then copies its
    // texels straight, the very pixels it blends them into otherwise.
    const bool plain = texture != nullptr && native != nullptr && texture->IsOpaqueNative(native) &&
                       std::all_of(vertices.begin(), vertices.end(), [](const Vertex& v) {
                           return v.r == 255 && v.g == 255 && v.b == 255 && v.a == 255;
                       });
    if (plain) SDL_SetTextureBlendMode(native, SDL_BLENDMODE_NONE);
    const Vertex* data = vertices.data();
    const int stride = static_cast<int>(sizeof(Vertex));
    if (SDL_RenderGeometryRaw(renderer_, native, &data->x, stride, reinterpret_cast<const SDL_Color*>(&data->r), stride,
                              &data->u, stride, static_cast<int>(vertices.size()), nullptr, 0, 0) != 0) {
        Log::Error(std::string("Batch: drawing failed: ") + SDL_GetError());
    }
    if (plain) SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
}

std::span<const Vertex> RenderDevice::VerticesOf(const Run& run) const {
    return std::span<const Vertex>(frame_.vertices.data() + run.first, run.count);
}

std::size_t RenderDevice::CommonRuns(const Frame& a, const Frame& b) {
    if (a.width != b.width || a.height != b.height || a.epoch != b.epoch || !SameColour(a.clear, b.clear)) return 0;
    std::size_t n = 0;
    while (n < a.runs.size() && n < b.runs.size()) {
        const Run& x = a.runs[n];
        const Run& y = b.runs[n];
        if (!(x == y) ||
            std::memcmp(a.vertices.data() + x.first, b.vertices.data() + y.first, x.count * sizeof(Vertex)) != 0) {
            break;
        }
        ++n;
    }
    return n;
}

void RenderDevice::CacheLeadingRuns(std::size_t count) {
    cacheValid_ = false;
    if (cache_ == nullptr) {
        // The very pixel format of the target, so the runs blend into the copy exactly as into it.
        Uint32 format = surface_ ? surface_->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
        if (window_ != nullptr) {
            SDL_Surface* target = SDL_GetWindowSurface(window_);
            format = target ? target->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
        }
        if (format == SDL_PIXELFORMAT_UNKNOWN) return;
        cache_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width_, height_);
        if (cache_ == nullptr) return;
        SDL_SetTextureBlendMode(cache_, SDL_BLENDMODE_NONE);
    }
    int w = 0, h = 0;
    if (SDL_QueryTexture(cache_, nullptr, nullptr, &w, &h) != 0 || w != width_ || h != height_) {
        SDL_DestroyTexture(cache_);
        cache_ = nullptr;
        CacheLeadingRuns(count);
        return;
    }
    if (SDL_SetRenderTarget(renderer_, cache_) != 0) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    Clear(renderer_, frame_.clear);
    for (std::size_t i = 0; i < count; ++i)
        DrawRun(frame_.runs[i].texture.get(), frame_.runs[i].native, VerticesOf(frame_.runs[i]));
    SDL_SetRenderTarget(renderer_, nullptr);
    cached_.runs.assign(frame_.runs.begin(), frame_.runs.begin() + static_cast<std::ptrdiff_t>(count));
    const Run& last = frame_.runs[count - 1];
    cached_.vertices.assign(frame_.vertices.begin(),
                            frame_.vertices.begin() + static_cast<std::ptrdiff_t>(last.first + last.count));
    cached_.clear = frame_.clear;
    cached_.width = frame_.width;
    cached_.height = frame_.height;
    cached_.epoch = frame_.epoch;
    cacheValid_ = true;
}

void RenderDevice::DrawCollected() {
    if (drawn_) return;
    drawn_ = true;
    SDL_RenderSetClipRect(renderer_, nullptr);
    std::size_t from = 0;
    if (cacheValid_ && !cached_.runs.empty() && cached_.runs.size() <= frame_.runs.size() &&
        CommonRuns(frame_, cached_) == cached_.runs.size()) {
        SDL_RenderCopy(renderer_, cache_, nullptr, nullptr);
        from = cached_.runs.size();
        ++framesFromCache_;
    } else {
        Clear(renderer_, frame_.clear);
    }
    for (std::size_t i = from; i < frame_.runs.size(); ++i)
        DrawRun(frame_.runs[i].texture.get(), frame_.runs[i].native, VerticesOf(frame_.runs[i]));
}

void RenderDevice::QueueRun(const std::shared_ptr<Texture2D>& texture, SDL_Texture* native,
                            std::span<const Vertex> vertices) {
    if (vertices.empty()) return;
    if (!inFrame_) {
        // Drawing outside BeginFrame/EndFrame goes straight to the target over what is there.
        DrawRun(texture.get(), native, vertices);
        haveShown_ = false;
        return;
    }
    Run run{texture, native, frame_.vertices.size(), vertices.size()};
    frame_.vertices.insert(frame_.vertices.end(), vertices.begin(), vertices.end());
    frame_.runs.push_back(std::move(run));
    if (drawn_) DrawRun(texture.get(), native, vertices);
}

bool RenderDevice::SameAsShown() const {
    if (!haveShown_ || forceRedraw_) return false;
    const Frame& a = frame_;
    const Frame& b = shown_;
    return a.width == b.width && a.height == b.height && a.epoch == b.epoch && SameColour(a.clear, b.clear) &&
           a.runs == b.runs && a.vertices.size() == b.vertices.size() &&
           (a.vertices.empty() ||
            std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(Vertex)) == 0);
}

void RenderDevice::EndFrame() {
    batch_->Flush();
    const bool collected = inFrame_;
    frame_.epoch = ContentEpoch();
    if (collected && !drawn_ && !screenshotPath_ && SameAsShown()) {
        // The screen already shows this very frame.
        ++framesSkipped_;
        inFrame_ = false;
        return;
    }
    if (collected && !drawn_ && haveShown_ && cacheLeadingRuns_) {
        // The same leading runs changed-after twice in a row: worth keeping them drawn.
        const std::size_t common = CommonRuns(frame_, shown_);
        const bool cached = cacheValid_ && cached_.runs.size() == common && CommonRuns(frame_, cached_) == common;
        if (common > 0 && common < frame_.runs.size() && common == lastCommonRuns_ && !cached) {
            CacheLeadingRuns(common);
        }
        lastCommonRuns_ = common;
    }
    if (collected) DrawCollected();
    DrawSimulatedCutouts();
    if (screenshotPath_) {
        lastScreenshotResult_ = SavePNG(*screenshotPath_);
        if (*lastScreenshotResult_) Log::Info("RenderDevice: screenshot written to " + screenshotPath_->string());
        screenshotPath_.reset();
    }
    SDL_RenderPresent(renderer_);
    ++framesPresented_;
    if (collected) std::swap(shown_, frame_);
    // Presented without BeginFrame (drawn straight to the target): nothing known to compare with.
    haveShown_ = collected;
    forceRedraw_ = false;
    inFrame_ = false;
}

void RenderDevice::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT && window_ && event.window.windowID == SDL_GetWindowID(window_) &&
        (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)) {
        RefreshSize();
    }
    // Whatever the window system kept of the last frame may be gone: draw the next one in full.
    if (event.type == SDL_WINDOWEVENT && window_ && event.window.windowID == SDL_GetWindowID(window_)) {
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: forceRedraw_ = true; break;
        default: break;
        }
    }
}

PixelBuffer RenderDevice::ReadPixels() {
    batch_->Flush();
    // Inside a frame, what was collected so far is drawn first; between frames the target still
    // holds the last frame presented, which a skipped frame equals.
    if (inFrame_) DrawCollected();
    PixelBuffer out(width_, height_);
    if (out.Empty()) return out;
    // An explicit rectangle: the output may have been resized since the frame began, and the
    // buffer is only this large.
    SDL_Rect area{0, 0, width_, height_};
    if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width_ * 4) != 0) {
        Log::Error(std::string("RenderDevice: cannot read the frame back: ") + SDL_GetError());
        return {};
    }
    return out;
}

bool RenderDevice::SavePNG(const std::filesystem::path& path) {
    PixelBuffer frame = ReadPixels();
    if (frame.Empty()) {
        Log::Error("RenderDevice: no frame to save to " + path.string());
        return false;
    }
    return frame.SavePNG(path);
}

} // namespace engine
