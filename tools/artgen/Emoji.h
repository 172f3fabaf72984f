// Colour emoji pictures from the system's bitmap emoji font, turned into Cairo surfaces that the
// block faces and a few icons are painted from. Missing font or glyph: callers draw shapes instead.
#pragma once

#include <cairo.h>

#include <map>
#include <string>

namespace artgen {

class EmojiFont {
public:
    EmojiFont() = default;
    ~EmojiFont();
    EmojiFont(const EmojiFont&) = delete;
    EmojiFont& operator=(const EmojiFont&) = delete;

    // Opens the font file; false (and a message on stderr) when it cannot be used.
    bool Open(const std::string& path);
    bool IsOpen() const { return face_ != nullptr; }
    // Rasterises the glyph of one code point once; later calls return the cached surface.
    // Null when the font has no such glyph. Call from one thread; the result is shared read-only.
    cairo_surface_t* Glyph(char32_t codePoint);
    // Paints a cached glyph centred on (cx, cy) fitting a square of `size`; false when absent.
    bool Draw(cairo_t* cr, char32_t codePoint, double cx, double cy, double size) const;

private:
    void* library_ = nullptr; // FT_Library
    void* face_ = nullptr;    // FT_Face
    std::map<char32_t, cairo_surface_t*> cache_;
};

} // namespace artgen
