/*
 * Packs glyph bitmaps into square texture pages, in horizontal shelves filled from left to right.
 * Callers first Allocate a slot and then Write the pixels to it; single glyphs are never freed.
 * When Allocate finds no room, the caller may Reset the whole atlas, and the raised generation
 * tells holders of older slots that their bitmaps are gone.
 */
#include "engine/render/GlyphAtlas.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

#include <algorithm>

namespace engine {

// Out-of-range values are corrected: a page size of 10000 becomes 8192, and a limit of 0 pages
// becomes 1.
GlyphAtlas::GlyphAtlas(int pageSize, int maxPages)
    : pageSize_(std::clamp(pageSize, 16, 8192)), maxPages_(std::max(1, maxPages)) {}

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas;
    return atlas;
}

// The painter captures the shared coverage array and not the PageState, which is moved into pages_
// and may move again as that grows.
void GlyphAtlas::AddPage() {
    PageState page;
    page.coverage = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(pageSize_) * pageSize_, 0);
    // White everywhere, so tinting by vertex colour gives the text colour; alpha is the coverage.
    // Only the coverage stays in memory; the device's copy is painted from it when needed.
    page.texture = Texture2D::Painted(
        pageSize_, pageSize_, [coverage = page.coverage, size = pageSize_](const Texture2D::BlockWriter& write) {
            std::vector<std::uint8_t> row(static_cast<std::size_t>(size) * 4, 255);
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) row[static_cast<std::size_t>(x) * 4 + 3] = (*coverage)[y * size + x];
                if (!write(0, y, size, 1, row.data(), size * 4)) return false;
            }
            return true;
        });
    page.texture->name = "Glyphs " + std::to_string(pages_.size());
    pages_.push_back(std::move(page));
}

std::optional<GlyphAtlas::Slot> GlyphAtlas::AllocateIn(int pageIndex, int w, int h) {
    PageState& page = pages_[static_cast<std::size_t>(pageIndex)];
    const int needW = w + PADDING, needH = h + PADDING;
    // The lowest shelf that takes the glyph without wasting more than a third of its height.
    Shelf* best = nullptr;
    // For needH 20, shelves 20 to 30 high qualify (30 * 2 <= 20 * 3) and 31 does not, so small
    // glyphs do not use up tall shelves.
    for (Shelf& shelf : page.shelves) {
        if (shelf.height >= needH && shelf.height * 2 <= needH * 3 && shelf.x + needW <= pageSize_ &&
            (best == nullptr || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    if (best == nullptr) {
        // Checked before anything changes, so a page that refuses a glyph is left as it was.
        if (page.nextY + needH > pageSize_ || needW > pageSize_) return std::nullopt;
        page.shelves.push_back({page.nextY, needH, 0});
        page.nextY += needH;
        best = &page.shelves.back();
    }
    Slot slot{pageIndex, best->x, best->y};
    best->x += needW;
    return slot;
}

std::optional<GlyphAtlas::Slot> GlyphAtlas::Allocate(int w, int h) {
    if (w <= 0 || h <= 0 || w + PADDING > pageSize_ || h + PADDING > pageSize_) return std::nullopt;
    for (int i = 0; i < PageCount(); ++i) {
        if (auto slot = AllocateIn(i, w, h)) return slot;
    }
    if (PageCount() >= maxPages_) return std::nullopt;
    AddPage();
    // Cannot fail for lack of room: the size was checked against an empty page above.
    return AllocateIn(PageCount() - 1, w, h);
}

// Pages and textures are kept and cleared in place, so texture pointers held by glyphs stay valid.
// The coverage is overwritten, not replaced, because the painters share that array.
void GlyphAtlas::Reset() {
    const std::vector<std::uint8_t> empty(static_cast<std::size_t>(pageSize_) * pageSize_ * 4, 255);
    std::vector<std::uint8_t> clear = empty;
    for (std::size_t i = 3; i < clear.size(); i += 4) clear[i] = 0;
    for (PageState& page : pages_) {
        std::fill(page.coverage->begin(), page.coverage->end(), 0);
        page.texture->WriteBlock(0, 0, pageSize_, pageSize_, clear.data(), pageSize_ * 4);
        page.shelves.clear();
        page.nextY = 0;
    }
    // Font::GetGlyph compares this with the generation stored in each glyph to see which must be
    // redrawn.
    ++generation_;
    Log::Info("GlyphAtlas: every page was full; the glyphs are drawn again");
}

// Only the alpha of each source pixel goes into the coverage, clipped to the page; rowBytes is the
// distance between source rows.
void GlyphAtlas::Write(const Slot& slot, int w, int h, const std::uint8_t* rgba, int rowBytes) {
    if (slot.page < 0 || slot.page >= PageCount() || w <= 0 || h <= 0) return;
    PageState& page = pages_[static_cast<std::size_t>(slot.page)];
    // The coverage first: the texture may paint itself from it while the block is written.
    const int x1 = std::min(slot.x + w, pageSize_), y1 = std::min(slot.y + h, pageSize_);
    for (int y = std::max(slot.y, 0); y < y1; ++y) {
        for (int x = std::max(slot.x, 0); x < x1; ++x) {
            (*page.coverage)[static_cast<std::size_t>(y) * pageSize_ + x] =
                rgba[static_cast<std::size_t>(y - slot.y) * rowBytes + static_cast<std::size_t>(x - slot.x) * 4 + 3];
        }
    }
    page.texture->WriteBlock(slot.x, slot.y, w, h, rgba, rowBytes);
}

} // namespace engine
