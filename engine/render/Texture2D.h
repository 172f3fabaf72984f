// Texture2D: an image the renderer can draw, kept as RGBA pixels in memory so it can be made
// before any window exists and rebuilt on whichever device draws it. A texture read from a file
// lets its pixels go once the device holds them and reads the file again when they are wanted.
// A large one read from its raw file is drawn from pages holding copies of just the regions
// drawn, so the device never holds the whole image while only some of its sprites are on screen.
// Also keeps, on demand, the desaturated texels that the grey material draws from: the grey copies
// of just the regions drawn grey, packed into small pages, or a whole desaturated copy.
#pragma once

#include "engine/render/PixelBuffer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Texture;
struct SDL_Rect;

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
    // A texture whose pixels can be painted again at any time (transparent black, then what the
    // painter writes through `write`): they are let go once the device holds them, and blocks
    // written later wait only until the next upload. The painter must give the pixels as they are
    // after every WriteBlock so far.
    using BlockWriter = std::function<bool(int x, int y, int w, int h, const std::uint8_t* rgba, int rowBytes)>;
    using Painter = std::function<bool(const BlockWriter& write)>;
    static std::shared_ptr<Texture2D> Painted(int width, int height, Painter painter);
    // From the build's raw form (PixelBuffer::DecodeRaw), drawn as it stands.
    static std::shared_ptr<Texture2D> FromRaw(const std::string& bytes, const std::string& name = "");

    // A texture of the raw file's size whose pixels are read from the file when first drawn;
    // nullptr and one logged warning when the header is no raw image of an allowed size.
    static std::shared_ptr<Texture2D> FromRawFile(const std::filesystem::path& file, const std::string& header,
                                                  const std::string& name = "");

    // The file the pixels came from (PNG, JPEG or raw): once the device holds them they are let go,
    // and read again from there when something needs them (another device, GetPixel, the grey copy).
    void SetSourceFile(std::filesystem::path file);
    // The pixels are in memory now (false after they were let go).
    bool PixelsResident() const { return !pixels_.rgba.empty(); }

    std::string name;

    int width() const { return pixels_.width; }
    int height() const { return pixels_.height; }
    FilterMode filterMode() const { return filterMode_; }
    void SetFilterMode(FilterMode mode);

    const PixelBuffer& Pixels() const {
        EnsurePixels();
        return pixels_;
    }
    PixelRGBA GetPixel(int x, int y) const {
        EnsurePixels();
        return pixels_.GetPixel(x, y);
    }
    // Replaces every pixel (the size may change); false when the byte count does not match.
    bool SetPixels(int width, int height, const std::uint8_t* rgba, std::size_t size);
    // Copies a block of RGBA rows into the texture at (x, y) (top-left origin), clipped to the
    // texture; only that block is sent to the device on the next draw.
    void WriteBlock(int x, int y, int blockWidth, int blockHeight, const std::uint8_t* rgba, int rowBytes);

    // The desaturated copy drawn by the grey material; built on first use (from the source file,
    // when there is one, at its first draw), kept up to date with later pixel changes, and the
    // same object every time.
    const std::shared_ptr<Texture2D>& GreyCopy();
    bool HasGreyCopy() const { return grey_ != nullptr; }

    // Where the grey material finds the desaturated texels [x0, x1) x [y0, y1) of this texture, and
    // those next to them that filtering reads: a page holding grey copies of the regions asked for
    // so far, each at an offset (a texel here at x is at x - dx on the page). Drawing from it shows
    // the same pixels as the whole grey copy. No page (use GreyCopy) for a region too large for a
    // page or a texture no larger than one. Kept up to date with later pixel changes.
    struct GreyRegion {
        std::shared_ptr<Texture2D> page;
        int dx = 0, dy = 0;
    };
    GreyRegion GreyRegionOf(int x0, int y0, int x1, int y1);
    // Size of the pages (powers of two, so texture coordinates move onto them exactly): room for
    // every block face of a board, so that the covered blocks still draw in one run.
    static constexpr int GREY_PAGE_WIDTH = 1024, GREY_PAGE_HEIGHT = 512;

    // The same for the texels as they are, for a large texture read from its raw file: a page
    // holding copies of the regions drawn so far, drawing the same pixels as the texture itself.
    // No page (draw the texture) for any other texture, for a region too large for a page, and
    // from the first region that finds the pages full on: from then on the whole texture is drawn.
    GreyRegion RegionOf(int x0, int y0, int x1, int y1);
    // Whether RegionOf may give pages: worth asking only then.
    bool DrawsFromPages() const;
    // Room for the sprites of a menu or of a board on one page, so that they still draw in one run.
    static constexpr int PAGE_WIDTH = 1024, PAGE_HEIGHT = 1024;

    // The texture's parts that are drawn on their own (an atlas's sprites), top-left origin,
    // half-open: a region asked for inside one of them gets a copy of that whole part, so a part
    // drawn piece by piece (a bar filling up) is copied once.
    struct TexelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    void SetParts(std::vector<TexelRect> parts) { parts_ = std::move(parts); }

    // The device texture, created or refreshed as needed; nullptr when the device cannot make it.
    SDL_Texture* NativeFor(RenderDevice& device);
    // This device texture (the current one) holds no alpha: every pixel is opaque, kept in the
    // device's opaque format (see RenderDevice::OpaqueTextureFormat).
    bool IsOpaqueNative(const SDL_Texture* native) const {
        return native != nullptr && native == native_ && nativeOpaque_;
    }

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
    // Reads the pixels back from the source file when they were let go; false when it cannot.
    bool EnsurePixels() const;
    // The source file's pixels as stored there; nullopt when it cannot be read as this image.
    std::optional<PixelBuffer> ReadSource() const;
    // The texels [x0, x1) x [y0, y1), coordinates outside the texture taking the nearest edge
    // texel (as filtering does), without keeping the whole image in memory; nullopt when the
    // pixels cannot be read.
    std::optional<std::vector<std::uint8_t>> ReadBox(int x0, int y0, int x1, int y1) const;
    struct RegionPages;
    // Places the region (one texel of neighbours around it) on one of the pages, made as needed.
    GreyRegion PlaceRegion(RegionPages& pages, int x0, int y0, int x1, int y1);
    // Writes the texels of the placed region (desaturated for grey pages) onto its page; false
    // when unreadable.
    bool FillRegion(RegionPages& pages, std::size_t index);
    // Drops the pages (runs already queued keep theirs): they were copied from another image.
    void DropPages();
    // Blocks written to a painted page while its pixels are not in memory, for the next upload.
    struct PendingBlock {
        int x, y, w, h;
        std::vector<std::uint8_t> rgba;
    };
    // Sends the whole image to the device straight from a raw source file, in bands; false (and
    // nothing assumed sent) when the file cannot be read as the image it was.
    bool UploadFromRawFile();
    // Reads the raw source file a band of rows at a time, handing each on; false when the file
    // cannot be read as this image or a band is refused.
    bool ReadRawBands(const std::function<bool(std::uint8_t* band, int y, int rows)>& each) const;
    // Sends a painted page's new copies to the device, or (whole) clears it and paints every copy.
    bool UploadPainted(bool whole);
    // Every pixel has full alpha (read from the raw source file when the pixels were let go).
    bool AllOpaque() const;
    // Sends RGBA rows to native_, turned into its opaque format first when it has one.
    bool Upload(const SDL_Rect& area, const std::uint8_t* rgba, int rowBytes);

    mutable PixelBuffer pixels_;
    std::filesystem::path source_;
    bool desaturated_ = false; // a grey copy: the source's pixels, desaturated
    FilterMode filterMode_ = FilterMode::Bilinear;
    std::shared_ptr<Texture2D> grey_;
    std::unique_ptr<RegionPages> greyPages_;
    std::unique_ptr<RegionPages> pages_;
    bool pagesFull_ = false; // a region found the pages full: the whole texture is drawn
    std::vector<TexelRect> parts_;
    Painter painter_;
    std::vector<PendingBlock> pending_;

    SDL_Texture* native_ = nullptr;
    std::uint64_t nativeDevice_ = 0; // serial of the device native_ belongs to
    int nativeWidth_ = 0;
    int nativeHeight_ = 0;
    bool nativeOpaque_ = false; // native_ is in the device's opaque format
    DirtyRect dirty_;
    bool filterDirty_ = true;
    std::uint64_t failedDevice_ = 0; // the device that could not make this texture, at this size
    int failedWidth_ = 0;
    int failedHeight_ = 0;
};

} // namespace engine
