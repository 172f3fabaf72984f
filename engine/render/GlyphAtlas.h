// GlyphAtlas: the texture pages that every font's rasterised glyphs share, so a line of text is
// drawn from one texture as one quad per character. Glyphs are packed into rows ("shelves") of
// similar height; a new page is added when the pages are full, and when the last page allowed is
// full the atlas is emptied and glyphs are drawn again as they are asked for (fonts then send
// their texture-rebuilt notice, so texts lay themselves out again).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Texture2D;

class GlyphAtlas {
public:
    // Pages of 512 x 512 (1 MB on the device, and their coverage, a quarter of that, on the heap):
    // a menu's text fits in one, and more are added as text needs them, up to the same room as
    // sixteen 1024 pages.
    static constexpr int DEFAULT_PAGE_SIZE = 512;
    static constexpr int DEFAULT_MAX_PAGES = 64;
    // Empty pixels kept around each glyph so filtering never picks up a neighbour.
    static constexpr int PADDING = 1;

    explicit GlyphAtlas(int pageSize = DEFAULT_PAGE_SIZE, int maxPages = DEFAULT_MAX_PAGES);
    // The atlas the fonts use.
    static GlyphAtlas& Shared();

    struct Slot {
        int page = 0;
        int x = 0, y = 0; // top-left corner of the glyph's pixels in the page
    };
    // Room for a w x h bitmap; nullopt when it does not fit (larger than a page, or every page
    // allowed is full: the caller may Reset and try again).
    std::optional<Slot> Allocate(int w, int h);
    // Empties every page (they stay allocated) and starts a new generation.
    void Reset();
    // Changes with every Reset; glyphs placed in an older generation are gone.
    std::uint64_t Generation() const { return generation_; }
    // Copies RGBA rows into the slot's pixels.
    void Write(const Slot& slot, int w, int h, const std::uint8_t* rgba, int rowBytes);

    int PageSize() const { return pageSize_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    const std::shared_ptr<Texture2D>& Page(int index) const {
        return pages_.at(static_cast<std::size_t>(index)).texture;
    }

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct PageState {
        std::shared_ptr<Texture2D> texture;
        // One byte of coverage a pixel: the page's texture is painted white with it as alpha.
        std::shared_ptr<std::vector<std::uint8_t>> coverage;
        std::vector<Shelf> shelves;
        int nextY = 0; // where the next shelf opens
    };

    std::optional<Slot> AllocateIn(int pageIndex, int w, int h);
    void AddPage();

    int pageSize_;
    int maxPages_;
    std::uint64_t generation_ = 1;
    std::vector<PageState> pages_;
};

} // namespace engine
