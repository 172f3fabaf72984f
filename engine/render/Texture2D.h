// Texture2D: an image the renderer can draw, kept as RGBA pixels in memory so it can be made
// before any window exists and rebuilt on whichever device draws it. Also keeps, on demand, the
// desaturated copy that the grey material draws from.
#pragma once

#include "engine/render/PixelBuffer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct SDL_Texture;

namespace engine {

class RenderDevice;

enum class FilterMode { Point, Bilinear };

class Texture2D {
public:
    // A texture of the given size, transparent black.
    Texture2D(int width, int height);
    explicit Texture2D(PixelBuffer pixels);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // From tightly packed RGBA bytes (width * height * 4); nullptr and a logged warning when the
    // size and the byte count disagree or the size is not positive.
    static std::shared_ptr<Texture2D> FromPixels(int width, int height, const std::uint8_t* rgba, std::size_t size);
    static std::shared_ptr<Texture2D> FromPixels(int width, int height, const std::vector<std::uint8_t>& rgba) {
        return FromPixels(width, height, rgba.data(), rgba.size());
    }
    // From PNG (or JPEG) bytes or a file; nullptr and one logged warning when it does not decode.
    // Empty pixels at the edges of what is drawn take their neighbours' colour (see
    // PixelBuffer::BleedIntoTransparent); visible pixels are kept exactly.
    static std::shared_ptr<Texture2D> FromEncoded(const std::string& bytes, const std::string& name = "");
    static std::shared_ptr<Texture2D> FromFile(const std::filesystem::path& path);

    std::string name;

    int width() const { return pixels_.width; }
    int height() const { return pixels_.height; }
    FilterMode filterMode() const { return filterMode_; }
    void SetFilterMode(FilterMode mode);

    const PixelBuffer& Pixels() const { return pixels_; }
    PixelRGBA GetPixel(int x, int y) const { return pixels_.GetPixel(x, y); }
    // Replaces every pixel (the size may change); false when the byte count does not match.
    bool SetPixels(int width, int height, const std::uint8_t* rgba, std::size_t size);
    // Copies a block of RGBA rows into the texture at (x, y) (top-left origin), clipped to the
    // texture; only that block is sent to the device on the next draw.
    void WriteBlock(int x, int y, int blockWidth, int blockHeight, const std::uint8_t* rgba, int rowBytes);

    // The desaturated copy drawn by the grey material; built on first use, kept up to date with
    // later pixel changes, and the same object every time.
    const std::shared_ptr<Texture2D>& GreyCopy();
    bool HasGreyCopy() const { return grey_ != nullptr; }

    // The device texture, created or refreshed as needed; nullptr when the device cannot make it.
    SDL_Texture* NativeFor(RenderDevice& device);

    // Luminance weights used for the grey copy.
    static PixelRGBA Desaturate(PixelRGBA p);

private:
    struct DirtyRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // half-open; empty when x0 >= x1
        bool Empty() const { return x0 >= x1 || y0 >= y1; }
        void Add(int ax, int ay, int bx, int by);
    };

    void MarkDirty(int x0, int y0, int x1, int y1);
    void ReleaseNative();
    void RefreshGrey(int x0, int y0, int x1, int y1);

    PixelBuffer pixels_;
    FilterMode filterMode_ = FilterMode::Bilinear;
    std::shared_ptr<Texture2D> grey_;

    SDL_Texture* native_ = nullptr;
    std::uint64_t nativeDevice_ = 0; // serial of the device native_ belongs to
    int nativeWidth_ = 0;
    int nativeHeight_ = 0;
    DirtyRect dirty_;
    bool filterDirty_ = true;
    std::uint64_t failedDevice_ = 0; // the device that could not make this texture, at this size
    int failedWidth_ = 0;
    int failedHeight_ = 0;
};

} // namespace engine
