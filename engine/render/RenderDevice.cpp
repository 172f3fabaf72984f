#include "engine/render/RenderDevice.h"

#include "engine/core/Log.h"
#include "engine/render/RenderResources.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/WindowCopy.h"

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

void SetDrawColour(SDL_Renderer* renderer, const Color& c) {
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    SDL_SetRenderDrawColor(renderer, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

void Clear(SDL_Renderer* renderer, const Color& c) {
    SetDrawColour(renderer, c);
    SDL_RenderClear(renderer);
}

bool SameColour(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool Overlap(const ClipRect& a, const ClipRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

constexpr float FAR_PIXELS = 1 << 24;

bool SharesCorner(const Vertex* a, const Vertex* b) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (a[i].x == b[j].x && a[i].y == b[j].y) return true;
        }
    }
    return false;
}

// Whole pixels around the triangles, with room for either rasteriser's rounding of the corners.
ClipRect BoundsOf(std::span<const Vertex> vertices) {
    float x0 = vertices[0].x, y0 = vertices[0].y, x1 = x0, y1 = y0;
    for (const Vertex& v : vertices) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    constexpr float MARGIN = 2.0f;
    auto whole = [](float v) { return static_cast<int>(std::clamp(v, -FAR_PIXELS, FAR_PIXELS)); };
    const int left = whole(std::floor(x0) - MARGIN), top = whole(std::floor(y0) - MARGIN);
    return {left, top, whole(std::ceil(x1) + MARGIN) - left, whole(std::ceil(y1) + MARGIN) - top};
}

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
    device->redrawDamage_ = options.redrawDamage;
    if (device->redrawDamage_) device->windowCopy_ = WindowCopy::Open(device->window_, device->renderer_);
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
    // Back on its own output first (a device closed mid-frame draws into the frame texture).
    if (renderer_) SDL_SetRenderTarget(renderer_, nullptr);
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

void RenderDevice::FillCutouts(ClipRect (&cuts)[4]) const {
    const ScreenInsets s = Screen::simulatedInsets();
    if (s == ScreenInsets{}) {
        for (ClipRect& cut : cuts) cut = {};
        return;
    }
    auto px = [](float v) { return static_cast<int>(std::ceil(v)); };
    cuts[0] = {0, 0, width_, px(s.top)};
    cuts[1] = {0, height_ - px(s.bottom), width_, px(s.bottom)};
    cuts[2] = {0, 0, px(s.left), height_};
    cuts[3] = {width_ - px(s.right), 0, px(s.right), height_};
}

void RenderDevice::DrawSimulatedCutouts() {
    // A simulated notch covers what a real one would, so a tester sees what it hides.
    ClipRect cuts[4];
    FillCutouts(cuts);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    for (const ClipRect& cut : cuts) {
        const SDL_Rect rect{cut.x, cut.y, cut.width, cut.height};
        if (rect.w > 0 && rect.h > 0) SDL_RenderFillRect(renderer_, &rect);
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
    // A redraw asked for (to read the frame back, after an expose) goes into the kept frame.
    SDL_Texture* target = windowCopy_ || (directNext_ && !forceRedraw_) ? nullptr : FrameTarget();
    drawingToTarget_ = target != nullptr && SDL_SetRenderTarget(renderer_, target) == 0;
    if (target != nullptr && !drawingToTarget_) {
        Log::Warning(std::string("RenderDevice: cannot draw into the frame texture (") + SDL_GetError() +
                     "); drawing every frame in full");
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(target_);
        target_ = nullptr;
        targetValid_ = false;
        redrawDamage_ = false;
    }
}

SDL_Texture* RenderDevice::FrameTarget() {
    if (!redrawDamage_) return nullptr;
    int w = 0, h = 0;
    if (target_ != nullptr &&
        (SDL_QueryTexture(target_, nullptr, nullptr, &w, &h) != 0 || w != width_ || h != height_)) {
        SDL_DestroyTexture(target_);
        target_ = nullptr;
    }
    if (target_ == nullptr) {
        targetValid_ = false;
        const Uint32 format = TargetFormat();
        if (format != SDL_PIXELFORMAT_UNKNOWN) {
            target_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width_, height_);
        }
        if (target_ == nullptr) {
            Log::Warning(std::string("RenderDevice: no frame texture (") + SDL_GetError() +
                         "); drawing every frame in full");
            redrawDamage_ = false;
            return nullptr;
        }
        // Copied 1:1 and opaque onto the output: the very pixels drawn.
        SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
    }
    return target_;
}

std::uint32_t RenderDevice::TargetFormat() const {
    if (rendererName_ == "software") {
        // The very pixel format of the output, so runs blend into the texture exactly as into it.
        SDL_Surface* output = window_ != nullptr ? SDL_GetWindowSurface(window_) : surface_;
        return output != nullptr ? output->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
    }
    // Without an alpha channel where the renderer has one such, like a window's back buffer.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || info.num_texture_formats == 0) return SDL_PIXELFORMAT_UNKNOWN;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        if (info.texture_formats[i] == SDL_PIXELFORMAT_RGB888) return SDL_PIXELFORMAT_RGB888;
    }
    return info.texture_formats[0];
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
    auto sameColour = [](const Vertex& a, const Vertex& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    auto same = [&](const Vertex& a, const Vertex& b) { return a.x == b.x && a.y == b.y && sameColour(a, b); };
    if (!same(tr, vertices[3]) || !same(bl, vertices[5])) return false;
    const bool upright = bl.x == tl.x && tl.y == tr.y && tr.x == br.x && br.y == bl.y && tl.x < tr.x && tl.y < bl.y;
    const bool oneColour = sameColour(bl, tl) && sameColour(tl, tr) && sameColour(tr, br);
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
        const Uint32 format = TargetFormat();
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
    SDL_SetRenderTarget(renderer_, drawingToTarget_ ? target_ : nullptr);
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

std::optional<ClipRect> RenderDevice::DamageArea() const {
    const Frame& now = frame_;
    const Frame& before = shown_;
    if (!haveShown_ || forceRedraw_ || now.runs.empty() || before.runs.empty() ||
        std::memcmp(now.cutouts, before.cutouts, sizeof now.cutouts) != 0) {
        return std::nullopt;
    }
    // CommonRuns is 0 for frames that differ in size, clear colour or texture pixels.
    const std::size_t head = CommonRuns(now, before);
    if (head == 0) return std::nullopt;
    // Runs that differ sit between a common head and a common tail (the tail may have moved
    // within the vertex list when a run was added or dropped before it).
    auto sameRun = [&](const Run& x, const Run& y) {
        return x.texture == y.texture && x.native == y.native && x.count == y.count &&
               std::memcmp(now.vertices.data() + x.first, before.vertices.data() + y.first, x.count * sizeof(Vertex)) ==
                   0;
    };
    std::size_t tail = 0;
    while (head + tail < now.runs.size() && head + tail < before.runs.size() &&
           sameRun(now.runs[now.runs.size() - 1 - tail], before.runs[before.runs.size() - 1 - tail])) {
        ++tail;
    }
    int x0 = width_, y0 = height_, x1 = 0, y1 = 0;
    auto add = [&](const ClipRect& b) {
        x0 = std::min(x0, b.x);
        y0 = std::min(y0, b.y);
        x1 = std::max(x1, b.x + b.width);
        y1 = std::max(y1, b.y + b.height);
    };
    const std::size_t nowEnd = now.runs.size() - tail, beforeEnd = before.runs.size() - tail;
    for (std::size_t i = head; i < nowEnd || i < beforeEnd; ++i) {
        const Run* x = i < nowEnd ? &now.runs[i] : nullptr;
        const Run* y = i < beforeEnd ? &before.runs[i] : nullptr;
        if (x == nullptr || y == nullptr || x->texture != y->texture || x->native != y->native ||
            x->count != y->count) {
            if (x != nullptr) add(x->bounds);
            if (y != nullptr) add(y->bounds);
            continue;
        }
        // The same run with some triangles moved (a button turning among others from the same
        // texture): the triangles that differ, with a neighbour that shares a corner with one,
        // which the software renderer may have drawn together with it as one rectangle.
        const Vertex* p = now.vertices.data() + x->first;
        const Vertex* q = before.vertices.data() + y->first;
        const std::size_t triangles = x->count / 3;
        auto addTriangle = [&](const Vertex* v, std::size_t t) {
            add(BoundsOf(std::span<const Vertex>(v + 3 * t, 3)));
            if (t > 0 && SharesCorner(v + 3 * t, v + 3 * (t - 1))) add(BoundsOf({v + 3 * (t - 1), 3}));
            if (t + 1 < triangles && SharesCorner(v + 3 * t, v + 3 * (t + 1))) add(BoundsOf({v + 3 * (t + 1), 3}));
        };
        for (std::size_t t = 0; t < triangles; ++t) {
            if (std::memcmp(p + 3 * t, q + 3 * t, 3 * sizeof(Vertex)) == 0) continue;
            addTriangle(p, t);
            addTriangle(q, t);
        }
    }
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    // What differs lies wholly off the output: nothing to draw again.
    if (x1 <= x0 || y1 <= y0) return ClipRect{0, 0, 0, 0};
    // Past half the output, a full draw costs about as much and needs no second look at each run.
    if (static_cast<long long>(x1 - x0) * (y1 - y0) * 2 > static_cast<long long>(width_) * height_) {
        return std::nullopt;
    }
    return ClipRect{x0, y0, x1 - x0, y1 - y0};
}

bool RenderDevice::RedrawDamage(const std::optional<ClipRect>& found) {
    const bool kept = windowCopy_ != nullptr || (drawingToTarget_ && targetValid_);
    if (!kept || !found) return false;
    const Frame& now = frame_;
    const ClipRect damage = *found;
    if (damage.width <= 0 || damage.height <= 0) {
        // The kept frame already shows this one.
        drawn_ = true;
        ++framesInPart_;
        return true;
    }
    const SDL_Rect area{damage.x, damage.y, damage.width, damage.height};
    SDL_RenderSetClipRect(renderer_, &area);
    std::size_t from = 0;
    if (cacheValid_ && !cached_.runs.empty() && cached_.runs.size() <= now.runs.size() &&
        CommonRuns(now, cached_) == cached_.runs.size()) {
        SDL_RenderCopy(renderer_, cache_, &area, &area);
        from = cached_.runs.size();
        ++framesFromCache_;
    } else {
        // A clear cut to the area (SDL_RenderClear would ignore the clip).
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SetDrawColour(renderer_, now.clear);
        SDL_RenderFillRect(renderer_, &area);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    for (std::size_t i = from; i < now.runs.size(); ++i) {
        if (Overlap(now.runs[i].bounds, damage))
            DrawRun(now.runs[i].texture.get(), now.runs[i].native, VerticesOf(now.runs[i]));
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    drawn_ = true;
    ++framesInPart_;
    return true;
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
    Run run{texture, native, frame_.vertices.size(), vertices.size(), BoundsOf(vertices)};
    frame_.vertices.insert(frame_.vertices.end(), vertices.begin(), vertices.end());
    frame_.runs.push_back(std::move(run));
    if (drawn_) DrawRun(texture.get(), native, vertices);
}

bool RenderDevice::SameAsShown() const {
    if (!haveShown_ || forceRedraw_) return false;
    const Frame& a = frame_;
    const Frame& b = shown_;
    return a.width == b.width && a.height == b.height && a.epoch == b.epoch && SameColour(a.clear, b.clear) &&
           std::memcmp(a.cutouts, b.cutouts, sizeof a.cutouts) == 0 && a.runs == b.runs &&
           a.vertices.size() == b.vertices.size() &&
           (a.vertices.empty() ||
            std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(Vertex)) == 0);
}

void RenderDevice::EndFrame() {
    batch_->Flush();
    const bool collected = inFrame_;
    frame_.epoch = ContentEpoch();
    FillCutouts(frame_.cutouts);
    if (collected && !drawn_ && !screenshotPath_ && SameAsShown()) {
        // The screen already shows this very frame.
        ++framesSkipped_;
        inFrame_ = false;
        if (drawingToTarget_) SDL_SetRenderTarget(renderer_, nullptr);
        drawingToTarget_ = false;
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
    // Collected and not yet on the target: drawn below, in part or in full.
    const bool toDraw = collected && !drawn_;
    // Where the copy of the kept frame costs a pass of its own (a GPU), the damage also decides
    // how the next frame is drawn; elsewhere it is found only when it can be used.
    const bool gpu = rendererName_ != "software";
    const std::optional<ClipRect> damage =
        toDraw && ((drawingToTarget_ && targetValid_) || gpu || windowCopy_) ? DamageArea() : std::optional<ClipRect>{};
    // A screenshot is always of a frame drawn in full.
    const bool inPart = toDraw && !screenshotPath_ && RedrawDamage(damage);
    // There a frame drawn in full because it changed nearly everywhere sends the next one straight
    // to the output; the kept frame comes back once a change is small again (that frame is drawn in
    // full into it).
    if (toDraw && !inPart && gpu && !windowCopy_) directNext_ = !damage.has_value() && haveShown_ && !forceRedraw_;
    if (collected && !inPart) DrawCollected();
    DrawSimulatedCutouts();
    if (screenshotPath_) {
        lastScreenshotResult_ = SavePNG(*screenshotPath_);
        if (*lastScreenshotResult_) Log::Info("RenderDevice: screenshot written to " + screenshotPath_->string());
        screenshotPath_.reset();
    }
    if (drawingToTarget_) {
        // The frame texture, kept for the next frame, is what the output shows.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    }
    targetValid_ = drawingToTarget_ && collected;
    drawingToTarget_ = false;
    if (windowCopy_) {
        // The back buffer is never swapped away: only what changed goes to the window.
        const ClipRect full{0, 0, width_, height_};
        windowCopy_->Present(renderer_, inPart ? *damage : full, height_);
    } else {
        SDL_RenderPresent(renderer_);
    }
    ++framesPresented_;
    if (collected) std::swap(shown_, frame_);
    // Presented without BeginFrame (drawn straight to the target): nothing known to compare with.
    haveShown_ = collected;
    forceRedraw_ = false;
    inFrame_ = false;
}

void RenderDevice::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
        // The frame texture and the cached runs lost their pixels.
        targetValid_ = false;
        cacheValid_ = false;
        forceRedraw_ = true;
    }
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
    // Inside a frame, what was collected so far is drawn first; between frames the target (the
    // frame texture, or a back buffer presented by copying) still holds the last frame presented,
    // which a skipped frame equals.
    if (inFrame_) DrawCollected();
    PixelBuffer out(width_, height_);
    if (out.Empty()) return out;
    // An explicit rectangle: the output may have been resized since the frame began, and the
    // buffer is only this large.
    SDL_Rect area{0, 0, width_, height_};
    // Between frames the frame texture holds the last frame, on a window too.
    const bool fromKept = !inFrame_ && targetValid_ && SDL_SetRenderTarget(renderer_, target_) == 0;
    const int read = SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width_ * 4);
    if (fromKept) SDL_SetRenderTarget(renderer_, nullptr);
    if (read != 0) {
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
