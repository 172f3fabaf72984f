/*
 * Loads, edits, compares and saves RGBA images held as one tightly packed byte array. Compressed
 * images go through SDL_image and are converted to R, G, B, A byte order; the raw form is a
 * 16-byte header followed by the array itself. Every loader applies the same size limit, and the
 * raw ones do so before allocating pixels. Encoding to PNG runs through a small write-only SDL
 * stream that collects the output in a string. Loaders report failure with a logged warning and an
 * empty optional.
 */
#include "engine/render/PixelBuffer.h"

#include "engine/core/Log.h"
#include "engine/io/File.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>

namespace engine {
namespace {

// Images larger than this are refused: a downloaded picture could otherwise ask for gigabytes
// of pixels from a few bytes of compressed data.
constexpr int MAX_IMAGE_SIDE = 8192;
// Tighter than the side limit alone: 8192 x 4096 passes, while 8192 x 8192 is refused although
// both sides are allowed.
constexpr long long MAX_IMAGE_PIXELS = 8192LL * 4096LL;

// The sides are tested before the product. Header values can reach 32 bits each, and their product
// could overflow a long long if it were worked out first.
bool SizeAllowed(long long w, long long h) {
    return w > 0 && h > 0 && w <= MAX_IMAGE_SIDE && h <= MAX_IMAGE_SIDE && w * h <= MAX_IMAGE_PIXELS;
}

// A PNG states its size in its first chunk; checking it there refuses a bomb before decoding.
bool PngHeaderAllowed(const std::string& bytes) {
    static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes are the signature (8), the first chunk's length and type (4 + 4), and the width and
    // height (4 + 4). The length test also keeps the reads below inside the string.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), SIGNATURE, 8) != 0)
        return true; // not a PNG: left to the decoder
    // PNG numbers are big-endian: the bytes 0, 0, 2, 0 give 512. The unsigned char cast stops
    // bytes of 0x80 and above from being sign-extended, and the wide result keeps a set top bit
    // positive, so SizeAllowed sees a huge size and not a negative one.
    auto be32 = [&](std::size_t at) {
        return (static_cast<long long>(static_cast<unsigned char>(bytes[at])) << 24) |
               (static_cast<long long>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
               (static_cast<long long>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
               static_cast<long long>(static_cast<unsigned char>(bytes[at + 3]));
    };
    return SizeAllowed(be32(16), be32(20));
}

// An SDL stream that appends everything written to a std::string, so PNGs can be encoded in memory.
struct StringSink {
    // Not owned; the string must outlive the stream.
    std::string* out;
};

// SDL expects the number of items written, not bytes, so count is returned although size * count
// bytes were appended.
size_t SinkWrite(SDL_RWops* context, const void* data, size_t size, size_t count) {
    auto* sink = static_cast<StringSink*>(context->hidden.unknown.data1);
    sink->out->append(static_cast<const char*>(data), size * count);
    return count;
}

Sint64 SinkSize(SDL_RWops* context) {
    return static_cast<Sint64>(static_cast<StringSink*>(context->hidden.unknown.data1)->out->size());
}

Sint64 SinkSeek(SDL_RWops* context, Sint64 offset, int whence) {
    // The PNG writer only ever asks where it is; report the end.
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return SinkSize(context);
    // Any real move is refused, since the sink can only append.
    return -1;
}

// Reports end of data: the stream is for writing only.
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

// Frees the stream object alone; the sink and its string belong to EncodePNG.
int SinkClose(SDL_RWops* context) {
    SDL_FreeRW(context);
    return 0;
}

} // namespace

// Negative sizes become 0, otherwise the conversion to size_t would ask for an enormous buffer.
PixelBuffer::PixelBuffer(int w, int h, PixelRGBA fill) : width(w > 0 ? w : 0), height(h > 0 ? h : 0) {
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = fill.r;
        rgba[i + 1] = fill.g;
        rgba[i + 2] = fill.b;
        rgba[i + 3] = fill.a;
    }
}

PixelRGBA PixelBuffer::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    // Rows follow each other without gaps: in an image 4 wide, pixel (1, 2) starts at byte (2 * 4
    // + 1) * 4 = 36. The cast makes the whole sum size_t.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void PixelBuffer::SetPixel(int x, int y, PixelRGBA c) {
    // Writes outside the image are dropped, so callers may draw over the edges.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

ImageDifference PixelBuffer::Compare(const PixelBuffer& a, const PixelBuffer& b, int tolerance) {
    ImageDifference d;
    d.sameSize = a.width == b.width && a.height == b.height && a.rgba.size() == b.rgba.size();
    // The counts stay 0 for images of different size, so they mean nothing unless sameSize is
    // checked too, as Within does.
    if (!d.sameSize) return d;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
        d.maxChannelDelta = std::max(d.maxChannelDelta, worst);
        // A pixel counts once, by its worst channel: differences of 2, 0, 5 and 0 count at
        // tolerance 4 but not at 5.
        if (worst > tolerance) ++d.differingPixels;
    }
    return d;
}

void PixelBuffer::BleedIntoTransparent() {
    if (Empty()) return;
    // Reading from the copy also limits the spread to one pixel, because colours filled in during
    // this pass are not picked up by later pixels.
    const std::vector<std::uint8_t> source = rgba; // neighbours are read from the unchanged image
    auto at = [&](int x, int y) { return &source[(static_cast<std::size_t>(y) * width + x) * 4]; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(x, y)[3] != 0) continue;
            unsigned r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const std::uint8_t* p = at(nx, ny);
                    // Skips the centre pixel as well, so n is at most 8. Each visible neighbour
                    // weighs the same, however faint its alpha.
                    if (p[3] == 0) continue;
                    r += p[0];
                    g += p[1];
                    b += p[2];
                    ++n;
                }
            }
            // With no visible neighbour the pixel keeps its stored colour, and the division below
            // never sees zero.
            if (n == 0) continue;
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // Adding n / 2 rounds to nearest: values 10 and 11 sum to 21, and (21 + 1) / 2 gives
            // 11.
            out[0] = static_cast<std::uint8_t>((r + n / 2) / n);
            out[1] = static_cast<std::uint8_t>((g + n / 2) / n);
            out[2] = static_cast<std::uint8_t>((b + n / 2) / n);
        }
    }
}

namespace {

// Exactly 8 characters with no terminating zero, so sizeof is the length to compare and to write.
constexpr char RAW_MAGIC[8] = {'R', 'G', 'B', 'A', '8', 'R', 'A', 'W'};
constexpr std::size_t RAW_HEADER = PixelBuffer::RAW_HEADER_BYTES;

// Lowest byte first: 0, 2, 0, 0 gives 512. The caller must make sure four bytes follow the
// position.
std::uint32_t ReadLe32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

void PutLe32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

} // namespace

bool PixelBuffer::IsRaw(const std::string& bytes) {
    // The length is checked first, so memcmp and the later header reads stay within the data.
    return bytes.size() >= RAW_HEADER && std::memcmp(bytes.data(), RAW_MAGIC, sizeof RAW_MAGIC) == 0;
}

std::pair<int, int> PixelBuffer::RawSize(const std::string& bytes) {
    if (!IsRaw(bytes)) return {0, 0};
    const long long w = ReadLe32(bytes, 8), h = ReadLe32(bytes, 12);
    // Both numbers are zero or neither is, so callers can test just one. Nothing is logged here.
    if (!SizeAllowed(w, h)) return {0, 0};
    return {static_cast<int>(w), static_cast<int>(h)};
}

std::optional<PixelBuffer> PixelBuffer::ReadRaw(const std::filesystem::path& path) {
    const std::string what = path.string();
    std::ifstream in(path, std::ios::binary);
    std::string header(RAW_HEADER, '\0');
    // A file that cannot be opened and one shorter than the header end in the same warning.
    if (!in || !in.read(header.data(), static_cast<std::streamsize>(RAW_HEADER))) {
        Log::Warning("Image: cannot read " + what);
        return std::nullopt;
    }
    auto [w, h] = RawSize(header);
    if (w == 0) {
        Log::Warning("Image: cannot read " + what + ": not a raw image of an allowed size");
        return std::nullopt;
    }
    PixelBuffer out;
    out.width = w;
    out.height = h;
    // The size has passed the limit by now, so a damaged header cannot cause an allocation above
    // 128 MB.
    out.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    in.read(reinterpret_cast<char*>(out.rgba.data()), static_cast<std::streamsize>(out.rgba.size()));
    // A short file fails the read, and a longer one still has a byte to peek at; both are refused.
    if (!in || in.peek() != std::char_traits<char>::eof()) {
        Log::Warning("Image: cannot read " + what + ": the pixel data does not match its size");
        return std::nullopt;
    }
    return out;
}

std::optional<PixelBuffer> PixelBuffer::DecodeRaw(const std::string& bytes, const std::string& what) {
    if (!IsRaw(bytes)) {
        Log::Warning("Image: cannot read " + what + ": not a raw image");
        return std::nullopt;
    }
    const long long w = ReadLe32(bytes, 8), h = ReadLe32(bytes, 12);
    if (!SizeAllowed(w, h)) {
        Log::Warning("Image: refused " + what + ": size out of range");
        return std::nullopt;
    }
    // IsRaw has ensured at least 16 bytes, so the subtraction cannot wrap. A 2 x 3 image needs 24
    // bytes of pixels, 40 in all.
    if (bytes.size() - RAW_HEADER != static_cast<std::size_t>(w * h * 4)) {
        Log::Warning("Image: cannot read " + what + ": the pixel data does not match its size");
        return std::nullopt;
    }
    PixelBuffer out;
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.rgba.assign(bytes.begin() + RAW_HEADER, bytes.end());
    return out;
}

std::string PixelBuffer::EncodeRaw() const {
    std::string out(RAW_MAGIC, sizeof RAW_MAGIC);
    PutLe32(out, static_cast<std::uint32_t>(width));
    PutLe32(out, static_cast<std::uint32_t>(height));
    out.append(reinterpret_cast<const char*>(rgba.data()), rgba.size());
    return out;
}

std::optional<PixelBuffer> PixelBuffer::Decode(const std::string& bytes, const std::string& what) {
    // The upper bound is there because SDL takes the length as an int.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        Log::Warning("Image: cannot decode " + what + ": no data");
        return std::nullopt;
    }
    if (!PngHeaderAllowed(bytes)) {
        Log::Warning("Image: refused " + what + ": size out of range");
        return std::nullopt;
    }
    // The stream reads from the caller's bytes without copying them.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes IMG_Load_RW close the stream, on failure too.
    SDL_Surface* loaded = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!loaded) {
        Log::Warning("Image: cannot decode " + what + ": " + IMG_GetError());
        return std::nullopt;
    }
    // Formats other than PNG reveal their size only once decoded, so they are checked here.
    if (!SizeAllowed(loaded->w, loaded->h)) {
        Log::Warning("Image: refused " + what + ": size out of range");
        SDL_FreeSurface(loaded);
        return std::nullopt;
    }
    // RGBA32 means R, G, B, A in memory order on any byte order, which is the layout of rgba.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!converted) {
        Log::Warning("Image: cannot convert " + what + ": " + SDL_GetError());
        return std::nullopt;
    }
    PixelBuffer out(converted->w, converted->h);
    SDL_LockSurface(converted);
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 4;
    for (int y = 0; y < out.height; ++y) {
        // Copied row by row because a surface's pitch may be wider than its pixels.
        std::memcpy(&out.rgba[y * rowBytes], static_cast<const std::uint8_t*>(converted->pixels) + y * converted->pitch,
                    rowBytes);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return out;
}

std::string PixelBuffer::EncodePNG() const {
    if (Empty() || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        Log::Error("Image: cannot encode an empty or malformed pixel buffer");
        return {};
    }
    // The surface borrows the pixels instead of copying them, so rgba must stay unchanged until it
    // is freed. Freeing the surface leaves rgba alone. The const_cast is only there because SDL
    // takes a non-const pointer.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("Image: cannot wrap pixels: ") + SDL_GetError());
        return {};
    }
    std::string out;
    StringSink sink{&out};
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        SDL_FreeSurface(surface);
        Log::Error("Image: out of memory");
        return {};
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->size = SinkSize;
    stream->seek = SinkSeek;
    stream->read = SinkRead;
    stream->write = SinkWrite;
    stream->close = SinkClose;
    // The callbacks find their string through this pointer; sink and out are locals that live past
    // the save call.
    stream->hidden.unknown.data1 = &sink;
    // The 1 has the stream closed through SinkClose, so it must not be freed again here.
    int rc = IMG_SavePNG_RW(surface, stream, 1);
    SDL_FreeSurface(surface);
    // Bytes written before a failure are discarded, so callers never get a partial PNG.
    if (rc != 0) {
        Log::Error(std::string("Image: cannot encode PNG: ") + IMG_GetError());
        return {};
    }
    return out;
}

bool PixelBuffer::SavePNG(const std::filesystem::path& path) const {
    std::string png = EncodePNG();
    // Stops before the file is touched when encoding failed.
    if (png.empty()) return false;
    return File::WriteAtomic(path, png);
}

} // namespace engine
