/*
 * Keeps an image's pixels in memory, in a file or behind a painter, and brings them to an SDL
 * texture on demand. Changes widen a dirty rectangle and NativeFor uploads it; pixels that the
 * file or painter can give back are then let go, so code that reads them calls EnsurePixels first.
 * Large images can instead be drawn through pages, smaller textures onto which PlaceRegion copies
 * the wanted regions in colour or grey. Writing to the image clears its source file, as the memory
 * copy is then the newer one, and the grey copy and pages are refreshed or dropped with it.
 */
#include "engine/render/Texture2D.h"

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <utility>

namespace engine {
namespace {

// Every pixel of tightly packed RGBA bytes through Texture2D::Desaturate, in place.
void DesaturateAll(std::uint8_t* rgba, std::size_t size) {
    // Alpha is left as it is. Bytes after the last full pixel are not touched.
    for (std::size_t i = 0; i + 3 < size; i += 4) {
        const PixelRGBA grey = Texture2D::Desaturate({rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]});
        rgba[i] = grey.r;
        rgba[i + 1] = grey.g;
        rgba[i + 2] = grey.b;
    }
}

// No pixel of the tightly packed RGBA bytes lets anything through.
bool RowsOpaque(const std::uint8_t* rgba, std::size_t size) {
    for (std::size_t i = 3; i < size; i += 4) {
        if (rgba[i] != 255) return false;
    }
    return true;
}

// The texels [x0, x1) x [y0, y1) of a w x h image, coordinates outside it taking the nearest edge
// texel (as filtering does). `inside` reads the part inside the image, rows of (cx1 - cx0) texels.
std::optional<std::vector<std::uint8_t>>
ExpandedBox(int w, int h, int x0, int y0, int x1, int y1,
            const std::function<bool(int cx0, int cy0, int cx1, int cy1, std::uint8_t* out)>& inside) {
    // Clamps the box to at least one row and one column of the image, reads that part once, then
    // repeats its edge. For w = 10, columns [-1, 4) read [0, 4) and use column 0 twice; columns
    // [12, 14) read just column 9 and repeat it.
    if (w <= 0 || h <= 0 || x0 >= x1 || y0 >= y1) return std::nullopt;
    const int cx0 = std::clamp(x0, 0, w - 1), cx1 = std::clamp(x1, cx0 + 1, w);
    const int cy0 = std::clamp(y0, 0, h - 1), cy1 = std::clamp(y1, cy0 + 1, h);
    const std::size_t inRow = static_cast<std::size_t>(cx1 - cx0) * 4;
    std::vector<std::uint8_t> part(inRow * static_cast<std::size_t>(cy1 - cy0));
    if (!inside(cx0, cy0, cx1, cy1, part.data())) return std::nullopt;
    const int bw = x1 - x0;
    std::vector<std::uint8_t> box(static_cast<std::size_t>(bw) * (y1 - y0) * 4);
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = &part[static_cast<std::size_t>(std::clamp(y, cy0, cy1 - 1) - cy0) * inRow];
        std::uint8_t* out = &box[static_cast<std::size_t>(y - y0) * bw * 4];
        for (int x = x0; x < x1; ++x) {
            std::memcpy(out + static_cast<std::size_t>(x - x0) * 4,
                        row + static_cast<std::size_t>(std::clamp(x, cx0, cx1 - 1) - cx0) * 4, 4);
        }
    }
    return box;
}

// Reads rows [cy0, cy1) of columns [cx0, cx1) of a w x h raw image file, only those bytes.
bool ReadRawPart(const std::filesystem::path& file, int w, int h, int cx0, int cy0, int cx1, int cy1,
                 std::uint8_t* out) {
    // The header is compared with the size the caller knows, since a file replaced meanwhile would
    // put the rows elsewhere. In an image 100 wide, column 10 of row 2 starts (2 * 100 + 10) * 4 =
    // 840 bytes after the header.
    std::ifstream in(file, std::ios::binary);
    std::string header(PixelBuffer::RAW_HEADER_BYTES, '\0');
    if (!in || !in.read(header.data(), static_cast<std::streamsize>(header.size())) ||
        PixelBuffer::RawSize(header) != std::make_pair(w, h)) {
        return false;
    }
    const std::size_t inRow = static_cast<std::size_t>(cx1 - cx0) * 4;
    for (int y = cy0; y < cy1; ++y) {
        in.seekg(
            static_cast<std::streamoff>(PixelBuffer::RAW_HEADER_BYTES + (static_cast<std::size_t>(y) * w + cx0) * 4));
        if (!in.read(reinterpret_cast<char*>(out + static_cast<std::size_t>(y - cy0) * inRow),
                     static_cast<std::streamsize>(inRow))) {
            return false;
        }
    }
    return true;
}

} // namespace

// Copies of regions, packed on shelves, page after page.
struct Texture2D::RegionPages {
    // One region and where its copy lies. The region itself starts at (px + 1, py + 1), and the
    // copy is two texels wider and higher than the region.
    struct Placed {
        int x0, y0, x1, y1; // the region asked for, in the texture's texels
        std::size_t page;
        int px, py; // top-left of its copy on the page, one texel of neighbours included
    };
    bool grey = false;
    int pageWidth = 0, pageHeight = 0;
    int maxWidth = 0, maxHeight = 0; // of a region's copy
    // Once this many pages exist and the last is full, PlaceRegion refuses new regions; nothing is
    // evicted.
    std::size_t maxPages = 0;
    std::vector<std::shared_ptr<Texture2D>> pages;
    // Shared with the painters of pages whose copies come from a file.
    std::shared_ptr<std::vector<Placed>> placed = std::make_shared<std::vector<Placed>>();
    // Where the next copy goes: shelfX is the free column, shelfY the top of the current shelf and
    // shelfHeight its tallest copy so far, which decides where the next shelf starts.
    int shelfX = 0, shelfY = 0, shelfHeight = 0; // on the last page
    std::size_t lastFound = 0;
};

// Grows to the smallest rectangle around both areas, so texels between two distant changes count
// as dirty too: (0, 0, 2, 2) and (8, 8, 10, 10) give (0, 0, 10, 10). An empty area is ignored and
// does not stretch it towards its corner.
void Texture2D::DirtyRect::Add(int ax, int ay, int bx, int by) {
    if (ax >= bx || ay >= by) return;
    if (Empty()) {
        x0 = ax;
        y0 = ay;
        x1 = bx;
        y1 = by;
        return;
    }
    x0 = std::min(x0, ax);
    y0 = std::min(y0, ay);
    x1 = std::max(x1, bx);
    y1 = std::max(y1, by);
}

Texture2D::Texture2D(int width, int height) : pixels_(width, height) { MarkDirty(0, 0, pixels_.width, pixels_.height); }

// The buffer may have a size and no bytes: this is how an image that has not been read or painted
// yet is built. It is marked dirty all the same, so the first NativeFor uploads it.
Texture2D::Texture2D(PixelBuffer pixels) : pixels_(std::move(pixels)) {
    MarkDirty(0, 0, pixels_.width, pixels_.height);
}

Texture2D::~Texture2D() { ReleaseNative(); }

std::shared_ptr<Texture2D> Texture2D::FromPixels(int width, int height, const std::uint8_t* rgba, std::size_t size) {
    if (width <= 0 || height <= 0 || rgba == nullptr ||
        size != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Log::Warning("Texture2D: pixel data does not match a " + std::to_string(width) + "x" + std::to_string(height) +
                     " RGBA image");
        return nullptr;
    }
    PixelBuffer buffer;
    buffer.width = width;
    buffer.height = height;
    buffer.rgba.assign(rgba, rgba + size);
    return std::make_shared<Texture2D>(std::move(buffer));
}

// Sets the size but allocates no pixels. The painter can run more than once, for a new device
// texture or when the pixels are wanted in memory, and must write the full content each time.
std::shared_ptr<Texture2D> Texture2D::Painted(int width, int height, Painter painter) {
    PixelBuffer unpainted;
    unpainted.width = std::max(width, 0);
    unpainted.height = std::max(height, 0);
    auto texture = std::make_shared<Texture2D>(std::move(unpainted));
    texture->painter_ = std::move(painter);
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::FromEncoded(const std::string& bytes, const std::string& name) {
    auto decoded = PixelBuffer::Decode(bytes, name.empty() ? "texture" : "texture \"" + name + "\"");
    if (!decoded) return nullptr;
    decoded->BleedIntoTransparent();
    auto texture = std::make_shared<Texture2D>(std::move(*decoded));
    texture->name = name;
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::FromRaw(const std::string& bytes, const std::string& name) {
    auto decoded = PixelBuffer::DecodeRaw(bytes, name.empty() ? "texture" : "texture \"" + name + "\"");
    if (!decoded) return nullptr;
    auto texture = std::make_shared<Texture2D>(std::move(*decoded));
    texture->name = name;
    return texture;
}

// Remembering the path lets NativeFor drop the pixels after an upload. The name is the file name
// without its extension.
std::shared_ptr<Texture2D> Texture2D::FromFile(const std::filesystem::path& path) {
    auto bytes = File::ReadAll(path);
    if (!bytes) {
        Log::Warning("Texture2D: cannot read " + path.string());
        return nullptr;
    }
    auto texture =
        PixelBuffer::IsRaw(*bytes) ? FromRaw(*bytes, path.stem().string()) : FromEncoded(*bytes, path.stem().string());
    if (texture) texture->SetSourceFile(path);
    return texture;
}

// Takes just the size from the header and leaves the pixels in the file until they are drawn or
// read. A width of 0 is how RawSize reports a header it does not accept.
std::shared_ptr<Texture2D> Texture2D::FromRawFile(const std::filesystem::path& file, const std::string& header,
                                                  const std::string& name) {
    auto [w, h] = PixelBuffer::RawSize(header);
    if (w == 0) {
        Log::Warning("Texture2D: " + file.string() + " is no raw image of an allowed size");
        return nullptr;
    }
    PixelBuffer unread;
    unread.width = w;
    unread.height = h;
    auto texture = std::make_shared<Texture2D>(std::move(unread));
    texture->name = name;
    texture->source_ = file;
    return texture;
}

void Texture2D::SetSourceFile(std::filesystem::path file) { source_ = std::move(file); }

// Repeats the steps of the first load, including the bleeding for encoded images, so the pixels
// match what was uploaded before. It returns the file's own colours: a grey copy has to be
// desaturated by the caller. A file whose size has changed is refused, as the rest of the class
// relies on the known width and height.
std::optional<PixelBuffer> Texture2D::ReadSource() const {
    std::optional<PixelBuffer> again;
    if (source_.extension() == ".rgba") {
        again = PixelBuffer::ReadRaw(source_);
    } else if (auto bytes = File::ReadAll(source_)) {
        const std::string what = "texture \"" + name + "\"";
        if (PixelBuffer::IsRaw(*bytes)) {
            again = PixelBuffer::DecodeRaw(*bytes, what);
        } else if ((again = PixelBuffer::Decode(*bytes, what))) {
            again->BleedIntoTransparent();
        }
    }
    if (!again || again->width != pixels_.width || again->height != pixels_.height) return std::nullopt;
    return again;
}

// Pixels are absent when the size is set but the byte vector is empty; an image without area has
// nothing to load. They come from the painter if there is one, otherwise from the source file.
bool Texture2D::EnsurePixels() const {
    if (!pixels_.rgba.empty() || pixels_.Empty()) return true;
    if (painter_) {
        PixelBuffer all(pixels_.width, pixels_.height);
        const bool painted = painter_([&all](int x, int y, int w, int h, const std::uint8_t* rgba, int rowBytes) {
            for (int row = 0; row < h; ++row) {
                std::memcpy(&all.rgba[(static_cast<std::size_t>(y + row) * all.width + x) * 4],
                            rgba + static_cast<std::size_t>(row) * rowBytes, static_cast<std::size_t>(w) * 4);
            }
            return true;
        });
        if (!painted) Log::Error("Texture2D: cannot read the copies on \"" + name + "\" again");
        pixels_ = std::move(all);
        return painted;
    }
    std::optional<PixelBuffer> again = ReadSource();
    if (!again) {
        // Drawn as transparent from now on rather than with pixels of another size.
        Log::Error("Texture2D: cannot read the pixels of \"" + name + "\" again from " + source_.string());
        // Filling the buffer also makes the pixels count as present, so later calls return at once
        // and do not read and log again.
        pixels_.rgba.assign(static_cast<std::size_t>(pixels_.width) * pixels_.height * 4, 0);
        return false;
    }
    // The file holds the colours even when this texture is a grey copy of it.
    if (desaturated_) DesaturateAll(again->rgba.data(), again->rgba.size());
    pixels_ = std::move(*again);
    return true;
}

// Gives a box that may reach past the image, as FillRegion asks for one extra texel on each side.
// It does not make absent pixels resident when there is a source file to read from.
std::optional<std::vector<std::uint8_t>> Texture2D::ReadBox(int x0, int y0, int x1, int y1) const {
    if (pixels_.Empty()) return std::nullopt;
    const int w = pixels_.width, h = pixels_.height;
    auto copyFrom = [w](const PixelBuffer& all, int cx0, int cy0, int cx1, int cy1, std::uint8_t* out) {
        const std::size_t inRow = static_cast<std::size_t>(cx1 - cx0) * 4;
        for (int y = cy0; y < cy1; ++y) {
            std::memcpy(out + static_cast<std::size_t>(y - cy0) * inRow,
                        &all.rgba[(static_cast<std::size_t>(y) * w + cx0) * 4], inRow);
        }
        return true;
    };
    return ExpandedBox(w, h, x0, y0, x1, y1, [&](int cx0, int cy0, int cx1, int cy1, std::uint8_t* out) {
        if (PixelsResident() || source_.empty()) {
            return EnsurePixels() && copyFrom(pixels_, cx0, cy0, cx1, cy1, out);
        }
        // Only the rows and columns wanted are read, straight from a raw file.
        if (source_.extension() == ".rgba") return ReadRawPart(source_, w, h, cx0, cy0, cx1, cy1, out);
        // An encoded file is decoded whole, but only the box is kept.
        auto all = ReadSource();
        return all && copyFrom(*all, cx0, cy0, cx1, cy1, out);
    });
}

// Pages pay off for a raw file larger than one page, since parts of such a file can be read
// without decoding the whole. The product is taken in 64 bits so that large sizes do not overflow.
// pagesFull_ keeps the answer at no until DropPages.
bool Texture2D::DrawsFromPages() const {
    return !pagesFull_ &&
           static_cast<long long>(pixels_.width) * pixels_.height > static_cast<long long>(PAGE_WIDTH) * PAGE_HEIGHT &&
           source_.native().ends_with(".rgba");
}

// An image no larger than one grey page gets an empty result. The limit of half a page each way
// leaves room for several copies, and a region beyond it is refused without giving up on the
// others.
Texture2D::GreyRegion Texture2D::GreyRegionOf(int x0, int y0, int x1, int y1) {
    constexpr int PAGE_W = GREY_PAGE_WIDTH, PAGE_H = GREY_PAGE_HEIGHT;
    if (static_cast<long long>(pixels_.width) * pixels_.height <= static_cast<long long>(PAGE_W) * PAGE_H) return {};
    if (!greyPages_) {
        greyPages_ = std::make_unique<RegionPages>();
        RegionPages& g = *greyPages_;
        g.grey = true;
        g.pageWidth = PAGE_W;
        g.pageHeight = PAGE_H;
        g.maxWidth = PAGE_W / 2;
        g.maxHeight = PAGE_H / 2;
        g.maxPages = 4; // more than the board ever greys
    }
    return PlaceRegion(*greyPages_, x0, y0, x1, y1);
}

Texture2D::GreyRegion Texture2D::RegionOf(int x0, int y0, int x1, int y1) {
    if (!DrawsFromPages()) return {};
    if (!pages_) {
        pages_ = std::make_unique<RegionPages>();
        RegionPages& g = *pages_;
        g.pageWidth = g.maxWidth = PAGE_WIDTH;
        g.pageHeight = g.maxHeight = PAGE_HEIGHT;
        // Two pages hold two thirds of a 2048 x 1536 atlas; past that the whole is cheaper.
        g.maxPages = 2;
    }
    // Anything PlaceRegion turns down ends paging for this texture, not just a full set of pages,
    // because the whole image then has to be on the device anyway.
    GreyRegion region = PlaceRegion(*pages_, x0, y0, x1, y1);
    if (!region.page) {
        // The whole texture goes to the device now; the pages go once their queued runs are drawn.
        pagesFull_ = true;
        pages_.reset();
    }
    return region;
}

// Finds a copy that covers the region or makes one. The returned offset is what to subtract from a
// texture coordinate to get the page coordinate: a region from column 100 copied to px = 30 has
// its first texel at page column 31, so the offset is 69.
Texture2D::GreyRegion Texture2D::PlaceRegion(RegionPages& g, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, pixels_.width);
    y1 = std::min(y1, pixels_.height);
    if (x0 >= x1 || y0 >= y1) return {};
    auto regionOf = [&](const RegionPages::Placed& p) {
        return GreyRegion{g.pages[p.page], p.x0 - (p.px + 1), p.y0 - (p.py + 1)};
    };
    // The region placed last first: runs of the same sprite are common.
    if (g.lastFound < g.placed->size()) {
        const RegionPages::Placed& p = (*g.placed)[g.lastFound];
        if (p.x0 <= x0 && p.y0 <= y0 && x1 <= p.x1 && y1 <= p.y1) return regionOf(p);
    }
    for (std::size_t i = 0; i < g.placed->size(); ++i) {
        const RegionPages::Placed& p = (*g.placed)[i];
        if (p.x0 <= x0 && p.y0 <= y0 && x1 <= p.x1 && y1 <= p.y1) {
            g.lastFound = i;
            return regionOf(p);
        }
    }
    // Inside a part drawn on its own: that whole part, when it fits.
    for (const TexelRect& part : parts_) {
        if (part.x0 <= x0 && part.y0 <= y0 && x1 <= part.x1 && y1 <= part.y1 && part.x1 - part.x0 + 2 <= g.maxWidth &&
            part.y1 - part.y0 + 2 <= g.maxHeight) {
            x0 = part.x0;
            y0 = part.y0;
            x1 = std::min(part.x1, pixels_.width);
            y1 = std::min(part.y1, pixels_.height);
            break;
        }
    }
    // One texel of neighbours on every side, for filtering.
    const int w = x1 - x0 + 2, h = y1 - y0 + 2;
    if (w > g.maxWidth || h > g.maxHeight) return {};
    // Starts a new shelf when the copy does not fit in what is left of the row: on a page 256 wide
    // with shelfX = 200, a copy 60 wide would end at 260. The new shelf begins below the tallest
    // copy of the old one.
    if (g.pages.empty() || g.shelfX + w > g.pageWidth) {
        g.shelfX = 0;
        g.shelfY += g.shelfHeight;
        g.shelfHeight = 0;
    }
    // When the shelf does not fit either, a new page begins. Room left on earlier pages is not
    // looked at again, as the shelf fields describe the last page alone.
    if (g.pages.empty() || g.shelfY + h > g.pageHeight) {
        if (g.pages.size() == g.maxPages) return {};
        std::shared_ptr<Texture2D> page;
        if (source_.extension() == ".rgba") {
            // Copies read from the file, painted again from it when wanted: the page's pixels need
            // not stay in memory beside the device's.
            page = Painted(g.pageWidth, g.pageHeight,
                           [file = source_, w = pixels_.width, h = pixels_.height, grey = g.grey, placed = g.placed,
                            index = g.pages.size()](const BlockWriter& write) {
                               // The list is shared with the owner, so copies placed after the
                               // page was made are painted too. The lambda holds its own file path
                               // and sizes and no pointer to the texture, so a page still in use
                               // can outlive it. index was taken before the page was added and so
                               // equals its position in the list.
                               for (const RegionPages::Placed& p : *placed) {
                                   if (p.page != index) continue;
                                   const int bw = p.x1 - p.x0 + 2, bh = p.y1 - p.y0 + 2;
                                   auto box = ExpandedBox(w, h, p.x0 - 1, p.y0 - 1, p.x1 + 1, p.y1 + 1,
                                                          [&](int cx0, int cy0, int cx1, int cy1, std::uint8_t* out) {
                                                              return ReadRawPart(file, w, h, cx0, cy0, cx1, cy1, out);
                                                          });
                                   if (!box) return false;
                                   if (grey) DesaturateAll(box->data(), box->size());
                                   if (!write(p.px, p.py, bw, bh, box->data(), bw * 4)) return false;
                               }
                               return true;
                           });
        } else {
            page = std::make_shared<Texture2D>(g.pageWidth, g.pageHeight);
        }
        page->name = name + (g.grey ? " (grey)" : " (page)");
        page->filterMode_ = filterMode_;
        g.pages.push_back(std::move(page));
        g.shelfX = g.shelfY = g.shelfHeight = 0;
    }
    // Recorded before it is filled because FillRegion works by index and the page's painter goes
    // through this list. A failed read takes the entry back, and the shelf moves on only after
    // success, so the room is used by the next copy.
    g.placed->push_back({x0, y0, x1, y1, g.pages.size() - 1, g.shelfX, g.shelfY});
    if (!FillRegion(g, g.placed->size() - 1)) {
        g.placed->pop_back();
        return {};
    }
    g.shelfX += w;
    g.shelfHeight = std::max(g.shelfHeight, h);
    return regionOf(g.placed->back());
}

// Also used to copy a placed region again after its pixels have changed; its position on the page
// stays the same.
bool Texture2D::FillRegion(RegionPages& g, std::size_t index) {
    const RegionPages::Placed& p = (*g.placed)[index];
    const int w = p.x1 - p.x0 + 2, h = p.y1 - p.y0 + 2;
    auto box = ReadBox(p.x0 - 1, p.y0 - 1, p.x1 + 1, p.y1 + 1);
    if (!box) return false;
    if (g.grey) DesaturateAll(box->data(), box->size());
    g.pages[p.page]->WriteBlock(p.px, p.py, w, h, box->data(), w * 4);
    return true;
}

// Regions already handed out hold their page by shared pointer, so queued drawing keeps it alive.
// Clearing pagesFull_ lets the next request try pages afresh.
void Texture2D::DropPages() {
    greyPages_.reset();
    pages_.reset();
    pagesFull_ = false;
}

// Passes the mode on to the copies, which are filtered on their own when drawn. The device texture
// takes it at the next NativeFor.
void Texture2D::SetFilterMode(FilterMode mode) {
    if (mode == filterMode_) return;
    filterMode_ = mode;
    filterDirty_ = true;
    RenderDevice::InvalidateFrames();
    if (grey_) grey_->SetFilterMode(mode);
    for (RegionPages* g : {greyPages_.get(), pages_.get()}) {
        if (g == nullptr) continue;
        for (auto& page : g->pages) page->SetFilterMode(mode);
    }
}

bool Texture2D::SetPixels(int width, int height, const std::uint8_t* rgba, std::size_t size) {
    if (width <= 0 || height <= 0 || rgba == nullptr ||
        size != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Log::Warning("Texture2D: SetPixels with data that does not match its size");
        return false;
    }
    pixels_.width = width;
    pixels_.height = height;
    pixels_.rgba.assign(rgba, rgba + size);
    source_.clear(); // changed in memory: these pixels are the only copy now
    MarkDirty(0, 0, width, height);
    if (grey_) {
        // The grey copy gets its new size and loses its source first, so RefreshGrey finds pixels
        // in place and does not read the old file.
        grey_->pixels_ = PixelBuffer(width, height);
        grey_->source_.clear();
        RefreshGrey(0, 0, width, height);
    }
    DropPages(); // copied from another image
    return true;
}

void Texture2D::WriteBlock(int x, int y, int blockWidth, int blockHeight, const std::uint8_t* rgba, int rowBytes) {
    if (rgba == nullptr || blockWidth <= 0 || blockHeight <= 0 || rowBytes < blockWidth * 4) return;
    // Clips the block to the image. A block 5 wide at x = -2 keeps columns 0 to 2, and its rows
    // are then read from 8 bytes in, while rowBytes still steps over the full source row.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + blockWidth, pixels_.width), y1 = std::min(y + blockHeight, pixels_.height);
    if (x0 >= x1 || y0 >= y1) return;
    const std::size_t rowLength = static_cast<std::size_t>(x1 - x0) * 4;
    // A painted page without pixels need not paint itself for one more copy. The painter must
    // already know this content, because a full upload throws the pending blocks away and paints
    // instead.
    if (painter_ && !PixelsResident() && !grey_) {
        // A page's new copy: kept only until it is sent to the device.
        PendingBlock block{x0, y0, x1 - x0, y1 - y0, {}};
        block.rgba.resize(rowLength * static_cast<std::size_t>(y1 - y0));
        for (int row = y0; row < y1; ++row) {
            std::memcpy(&block.rgba[static_cast<std::size_t>(row - y0) * rowLength],
                        rgba + static_cast<std::size_t>(row - y) * rowBytes + static_cast<std::size_t>(x0 - x) * 4,
                        rowLength);
        }
        pending_.push_back(std::move(block));
        MarkDirty(x0, y0, x1, y1);
        return;
    }
    // Has to come before the source is cleared, as absent pixels could not be read from the file
    // afterwards.
    EnsurePixels();
    const bool fromFile = !source_.empty();
    source_.clear(); // changed in memory: these pixels are the only copy now
    // Copies made from the file are of the old pixels, and their pages paint from the file.
    if (fromFile) DropPages();
    for (int row = y0; row < y1; ++row) {
        const std::uint8_t* from =
            rgba + static_cast<std::size_t>(row - y) * rowBytes + static_cast<std::size_t>(x0 - x) * 4;
        std::memcpy(&pixels_.rgba[(static_cast<std::size_t>(row) * pixels_.width + x0) * 4], from, rowLength);
    }
    MarkDirty(x0, y0, x1, y1);
    if (grey_) RefreshGrey(x0, y0, x1, y1);
    for (RegionPages* g : {greyPages_.get(), pages_.get()}) {
        if (g == nullptr) continue;
        // A region whose copy (neighbours included) overlaps the change is copied again.
        for (std::size_t i = 0; i < g->placed->size(); ++i) {
            const RegionPages::Placed& p = (*g->placed)[i];
            // The region is widened by its border texel on each side, and both ranges exclude
            // their end. For a region over columns [10, 20), a change at column 20 lies in the
            // copied border and counts; one at column 21 does not.
            if (p.x0 - 1 < x1 && x0 < p.x1 + 1 && p.y0 - 1 < y1 && y0 < p.y1 + 1) FillRegion(*g, i);
        }
    }
}

// The weights add up to 1000, so white stays 255 and the sum cannot leave the byte. Pure red gives
// (299 * 255 + 500) / 1000 = 76. Alpha is kept.
PixelRGBA Texture2D::Desaturate(PixelRGBA p) {
    // Rec. 601 luma weights, rounded.
    auto l = static_cast<std::uint8_t>((299u * p.r + 587u * p.g + 114u * p.b + 500u) / 1000u);
    return {l, l, l, p.a};
}

const std::shared_ptr<Texture2D>& Texture2D::GreyCopy() {
    if (!grey_ && !source_.empty()) {
        // Made from the file when first drawn, and let go like its original once on the device.
        PixelBuffer unread;
        unread.width = pixels_.width;
        unread.height = pixels_.height;
        grey_ = std::make_shared<Texture2D>(std::move(unread));
        // Shares the file but not the pixels; desaturated_ tells each later read to turn the
        // colours grey.
        grey_->source_ = source_;
        grey_->desaturated_ = true;
    } else if (!grey_) {
        EnsurePixels(); // a painted page may have let its pixels go
        grey_ = std::make_shared<Texture2D>(PixelBuffer(pixels_.width, pixels_.height));
        RefreshGrey(0, 0, pixels_.width, pixels_.height);
    } else {
        return grey_;
    }
    grey_->name = name + " (grey)";
    grey_->filterMode_ = filterMode_;
    return grey_;
}

// Needs grey_ to exist and this texture's own pixels to be in memory. The grey pixels are loaded
// first because only the given area is rewritten, and the rest must still be there once the source
// is gone.
void Texture2D::RefreshGrey(int x0, int y0, int x1, int y1) {
    grey_->EnsurePixels();
    grey_->source_.clear(); // follows the changed original from now on
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) grey_->pixels_.SetPixel(x, y, Desaturate(pixels_.GetPixel(x, y)));
    }
    grey_->MarkDirty(x0, y0, x1, y1);
}

// Also invalidates the frames, so a change of pixels with unchanged geometry still leads to new
// drawing.
void Texture2D::MarkDirty(int x0, int y0, int x1, int y1) {
    dirty_.Add(x0, y0, x1, y1);
    RenderDevice::InvalidateFrames();
}

// The serial is looked up before SDL is called because the pointer may belong to a renderer that
// is gone, and destroying it a second time would be an error.
void Texture2D::ReleaseNative() {
    if (native_ != nullptr && RenderDevice::RendererOfSerial(nativeDevice_) != nullptr) SDL_DestroyTexture(native_);
    // A closed device has already freed its textures with its renderer.
    native_ = nullptr;
    nativeDevice_ = 0;
}

// Hands out the image from top to bottom, 64 rows at a time: a height of 150 gives bands of 64, 64
// and 22. The callback may change the band in place, as the grey upload does. False means the file
// could not be read, did not match, or the callback stopped.
bool Texture2D::ReadRawBands(const std::function<bool(std::uint8_t* band, int y, int rows)>& each) const {
    if (source_.extension() != ".rgba") return false;
    std::ifstream in(source_, std::ios::binary);
    std::string header(16, '\0');
    if (!in || !in.read(header.data(), static_cast<std::streamsize>(header.size()))) return false;
    if (PixelBuffer::RawSize(header) != std::make_pair(pixels_.width, pixels_.height)) return false;
    // A band of rows at a time: the whole image never sits on the heap beside the device's copy.
    constexpr int BAND_ROWS = 64;
    const std::size_t rowBytes = static_cast<std::size_t>(pixels_.width) * 4;
    std::vector<std::uint8_t> band(rowBytes * BAND_ROWS);
    for (int y = 0; y < pixels_.height; y += BAND_ROWS) {
        const int rows = std::min(BAND_ROWS, pixels_.height - y);
        if (!in.read(reinterpret_cast<char*>(band.data()), static_cast<std::streamsize>(rowBytes * rows))) return false;
        if (!each(band.data(), y, rows)) return false;
    }
    return true;
}

bool Texture2D::UploadFromRawFile() {
    const int rowBytes = pixels_.width * 4;
    return ReadRawBands([&](std::uint8_t* band, int y, int rows) {
        if (desaturated_) DesaturateAll(band, static_cast<std::size_t>(rowBytes) * rows);
        return Upload(SDL_Rect{0, y, pixels_.width, rows}, band, rowBytes);
    });
}

bool Texture2D::UploadPainted(bool whole) {
    // Taken out first, so the blocks are gone whichever way the upload goes.
    std::vector<PendingBlock> blocks = std::move(pending_);
    pending_.clear();
    auto send = [this](int x, int y, int w, int h, const std::uint8_t* rgba, int rowBytes) {
        return Upload(SDL_Rect{x, y, w, h}, rgba, rowBytes);
    };
    if (!whole) {
        bool ok = true;
        // send stands before ok so that the remaining blocks are still sent after one has failed.
        for (const PendingBlock& b : blocks) ok = send(b.x, b.y, b.w, b.h, b.rgba.data(), b.w * 4) && ok;
        return ok;
    }
    // A new device texture: cleared a band at a time, then every copy painted on it.
    constexpr int BAND_ROWS = 64;
    // A new SDL texture has undefined content, and the painter writes just the copies, so the gaps
    // between them have to be cleared.
    const std::vector<std::uint8_t> clear(static_cast<std::size_t>(pixels_.width) * 4 * BAND_ROWS, 0);
    for (int y = 0; y < pixels_.height; y += BAND_ROWS) {
        if (!send(0, y, pixels_.width, std::min(BAND_ROWS, pixels_.height - y), clear.data(), pixels_.width * 4)) {
            return false;
        }
    }
    return painter_(send);
}

// With no pixels in memory, only a raw file can be checked. For other sources ReadRawBands returns
// false, and the texture is treated as having alpha.
bool Texture2D::AllOpaque() const {
    if (PixelsResident()) return RowsOpaque(pixels_.rgba.data(), pixels_.rgba.size());
    const std::size_t rowBytes = static_cast<std::size_t>(pixels_.width) * 4;
    return ReadRawBands([&](std::uint8_t* band, int, int rows) { return RowsOpaque(band, rowBytes * rows); });
}

bool Texture2D::Upload(const SDL_Rect& area, const std::uint8_t* rgba, int rowBytes) {
    if (!nativeOpaque_) return SDL_UpdateTexture(native_, &area, rgba, rowBytes) == 0;
    // 0x00RRGGBB words, the unused byte zero as the renderer itself writes it.
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
    for (int y = 0; y < area.h; ++y) {
        const std::uint8_t* from = rgba + static_cast<std::size_t>(y) * rowBytes;
        std::uint32_t* to = &rows[static_cast<std::size_t>(y) * area.w];
        for (int x = 0; x < area.w; ++x, from += 4) {
            to[x] = (std::uint32_t{from[0]} << 16) | (std::uint32_t{from[1]} << 8) | from[2];
        }
    }
    return SDL_UpdateTexture(native_, &area, rows.data(), area.w * 4) == 0;
}

// Returns the device's texture with pending changes applied, or null for an image without area or
// one the device could not create. It first drops a texture that no longer suits the device, size
// or opacity, then creates one if needed, then uploads what is dirty and last sets the filter.
SDL_Texture* Texture2D::NativeFor(RenderDevice& device) {
    if (pixels_.Empty()) return nullptr;
    if (native_ != nullptr &&
        (nativeDevice_ != device.Serial() || nativeWidth_ != pixels_.width || nativeHeight_ != pixels_.height)) {
        ReleaseNative();
    }
    // New pixels that are no longer all opaque need a texture with alpha.
    if (native_ != nullptr && nativeOpaque_ && !dirty_.Empty() && !AllOpaque()) ReleaseNative();
    bool created = false;
    if (native_ == nullptr) {
        // One failure per device and pixel size is enough; it would fail again every frame.
        if (failedDevice_ == device.Serial() && failedWidth_ == pixels_.width && failedHeight_ == pixels_.height) {
            return nullptr;
        }
        // An opaque image in the device's own format draws by plain copies where no blending is asked.
        const std::uint32_t opaqueFormat = device.OpaqueTextureFormat();
        nativeOpaque_ = opaqueFormat != SDL_PIXELFORMAT_UNKNOWN && AllOpaque();
        native_ = SDL_CreateTexture(device.NativeRenderer(),
                                    nativeOpaque_ ? opaqueFormat : std::uint32_t{SDL_PIXELFORMAT_RGBA32},
                                    SDL_TEXTUREACCESS_STATIC, pixels_.width, pixels_.height);
        if (native_ == nullptr) {
            Log::Error("Texture2D: cannot create a " + std::to_string(pixels_.width) + "x" +
                       std::to_string(pixels_.height) + " texture \"" + name + "\": " + SDL_GetError());
            failedDevice_ = device.Serial();
            failedWidth_ = pixels_.width;
            failedHeight_ = pixels_.height;
            return nullptr;
        }
        SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_BLEND);
        nativeDevice_ = device.Serial();
        nativeWidth_ = pixels_.width;
        nativeHeight_ = pixels_.height;
        // A new texture holds nothing yet, so the whole image is due even if just a corner had
        // changed.
        dirty_ = {};
        dirty_.Add(0, 0, pixels_.width, pixels_.height);
        filterDirty_ = true;
        created = true;
    }
    // Three ways to send: a painted page without pixels sends its blocks or paints itself; absent
    // pixels of a raw file are streamed in bands; otherwise the pixels are brought into memory and
    // the dirty rectangle is sent. The last way also serves when streaming fails.
    if (!dirty_.Empty() && painter_ && !PixelsResident()) {
        if (!UploadPainted(created)) Log::Error("Texture2D: cannot upload \"" + name + "\": " + SDL_GetError());
        dirty_ = {};
    } else if (!dirty_.Empty() && !PixelsResident() && UploadFromRawFile()) {
        dirty_ = {};
    } else if (!dirty_.Empty()) {
        EnsurePixels();
        SDL_Rect area{dirty_.x0, dirty_.y0, dirty_.x1 - dirty_.x0, dirty_.y1 - dirty_.y0};
        // Points at the first dirty texel; the full image width as pitch makes SDL skip the
        // columns outside the area on each row.
        const std::uint8_t* first = &pixels_.rgba[(static_cast<std::size_t>(area.y) * pixels_.width + area.x) * 4];
        if (!Upload(area, first, pixels_.width * 4)) {
            Log::Error("Texture2D: cannot upload \"" + name + "\": " + SDL_GetError());
        }
        dirty_ = {};
        pending_.clear(); // in the pixels just sent
        if (!source_.empty() || painter_) {
            // The device has them now; the file gives them back if they are wanted again.
            pixels_.rgba.clear();
            pixels_.rgba.shrink_to_fit();
        }
    }
    if (filterDirty_) {
        SDL_SetTextureScaleMode(native_, filterMode_ == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        filterDirty_ = false;
    }
    return native_;
}

} // namespace engine
