// PixelBuffer: a plain RGBA8 image in memory (rows top to bottom), with PNG decoding and encoding.
// Textures keep one so they can be rebuilt on any device; frame read-backs come back as one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// One pixel, 8 bits per channel, straight (not premultiplied) alpha.
struct PixelRGBA {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const PixelRGBA&) const = default;
};

// How far two images are apart (see PixelBuffer::Compare).
struct ImageDifference {
    bool sameSize = false;
    int differingPixels = 0; // pixels with a channel further apart than the tolerance
    int maxChannelDelta = 0; // largest difference of any channel, any pixel
    bool Within() const { return sameSize && differingPixels == 0; }
};

struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes, R G B A in memory order

    PixelBuffer() = default;
    // A buffer of the given size filled with one colour.
    PixelBuffer(int w, int h, PixelRGBA fill = {});

    bool Empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y), y counted from the top row; outside the buffer gives a transparent black.
    PixelRGBA GetPixel(int x, int y) const;
    void SetPixel(int x, int y, PixelRGBA p);

    // Decodes PNG (or any format the image library reads) from bytes; nullopt and one logged
    // warning naming `what` when the bytes do not decode or the image is larger than 8192 pixels
    // a side or 32 megapixels (a PNG's stated size is checked before anything is decoded).
    static std::optional<PixelBuffer> Decode(const std::string& bytes, const std::string& what = "image");
    // Reads the build's raw form: the 8 bytes "RGBA8RAW", width and height as 32-bit little-endian
    // numbers, then the pixels as stored in `rgba`. The build bleeds those images already, so
    // nothing more is done to them. nullopt and one logged warning when the header is wrong, the
    // size is out of range (as for Decode) or the byte count does not match it.
    static std::optional<PixelBuffer> DecodeRaw(const std::string& bytes, const std::string& what = "image");
    // The length of the raw form's header (magic, width, height).
    static constexpr std::size_t RAW_HEADER_BYTES = 16;
    // The raw form of the buffer (see DecodeRaw).
    std::string EncodeRaw() const;
    static bool IsRaw(const std::string& bytes);
    // The size a raw image states in its header (0 x 0 when it is no raw image or out of range).
    static std::pair<int, int> RawSize(const std::string& bytes);
    // Reads a raw image straight from its file into the buffer, with no copy of the file's bytes
    // on the way; nullopt and one logged warning as for DecodeRaw.
    static std::optional<PixelBuffer> ReadRaw(const std::filesystem::path& path);

    // Gives each fully transparent pixel next to a visible one the average colour of its visible
    // neighbours (alpha stays 0), so filtering at a sprite's edge blends toward its own colour
    // instead of darkening toward the black that image files store in empty pixels.
    void BleedIntoTransparent();

    // Compares two images channel by channel, for screenshot tests against a stored PNG.
    static ImageDifference Compare(const PixelBuffer& a, const PixelBuffer& b, int tolerance = 0);

    // PNG bytes of the buffer; empty on failure (logged).
    std::string EncodePNG() const;
    // Writes the buffer as a PNG file; false and one logged error on failure.
    bool SavePNG(const std::filesystem::path& path) const;
};

} // namespace engine
