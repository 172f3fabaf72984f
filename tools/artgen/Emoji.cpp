/*
 * Loads a font with FreeType and turns its glyphs into Cairo surfaces, kept in a cache by code
 * point. Open has to succeed before Glyph can rasterise, and Glyph has to be called for a code
 * point before Draw can paint it, because Draw only reads the cache. Code points that gave no
 * picture are cached as null, which both methods pass on as a miss. The cache owns the surfaces,
 * so pointers from Glyph are valid only while the font object lives.
 */
#include "Emoji.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace artgen {

EmojiFont::~EmojiFont() {
    for (auto& [cp, s] : cache_) {
        if (s) cairo_surface_destroy(s);
    }
    // The face goes before the library, since FT_Done_FreeType also frees the faces still attached
    // to it.
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool EmojiFont::Open(const std::string& path) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        std::fprintf(stderr, "artgen: FreeType did not start; block faces fall back to shapes\n");
        return false;
    }
    // Stored before the face is opened, so the destructor releases the library even if the font
    // file fails to load.
    library_ = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "artgen: cannot open emoji font %s; block faces fall back to shapes\n", path.c_str());
        return false;
    }
    // Bitmap colour fonts carry fixed strikes only; pick the largest one.
    if (face->num_fixed_sizes > 0) {
        int best = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i) {
            if (face->available_sizes[i].height > face->available_sizes[best].height) best = i;
        }
        FT_Select_Size(face, best);
    } else {
        // Scalable fonts have no strikes to choose from; a width of 0 means the same as the
        // height.
        FT_Set_Pixel_Sizes(face, 0, 128);
    }
    face_ = face;
    return true;
}

cairo_surface_t* EmojiFont::Glyph(char32_t codePoint) {
    if (!face_) return nullptr;
    if (auto it = cache_.find(codePoint); it != cache_.end()) return it->second;
    auto* face = static_cast<FT_Face>(face_);
    cairo_surface_t* result = nullptr;
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // Index 0 is the font's missing-glyph picture, so it counts as absent rather than being drawn
    // as a box.
    if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_COLOR) == 0 &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = face->glyph->bitmap;
        if (bm.width > 0 && bm.rows > 0 &&
            (bm.pixel_mode == FT_PIXEL_MODE_BGRA || bm.pixel_mode == FT_PIXEL_MODE_GRAY)) {
            result =
                cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(bm.width), static_cast<int>(bm.rows));
            cairo_surface_flush(result);
            unsigned char* dst = cairo_image_surface_get_data(result);
            const int stride = cairo_image_surface_get_stride(result);
            for (unsigned y = 0; y < bm.rows; ++y) {
                // Rows are copied one at a time because FreeType's pitch and Cairo's stride can
                // differ. The copy is needed since the next glyph load reuses this bitmap.
                const unsigned char* src = bm.buffer + static_cast<long>(y) * bm.pitch;
                unsigned char* row = dst + static_cast<long>(y) * stride;
                if (bm.pixel_mode == FT_PIXEL_MODE_BGRA) {
                    // Premultiplied BGRA is exactly Cairo's ARGB32 layout on little-endian machines.
                    std::memcpy(row, src, bm.width * 4);
                } else {
                    for (unsigned x = 0; x < bm.width; ++x) {
                        const unsigned char a = src[x];
                        // Grey coverage becomes black with that alpha; premultiplied black is zero
                        // in every colour channel.
                        row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 0;
                        row[x * 4 + 3] = a;
                    }
                }
            }
            cairo_surface_mark_dirty(result);
        }
    }
    cache_[codePoint] = result;
    return result;
}

bool EmojiFont::Draw(cairo_t* cr, char32_t codePoint, double cx, double cy, double size) const {
    auto it = cache_.find(codePoint);
    if (it == cache_.end() || !it->second) return false;
    cairo_surface_t* s = it->second;
    const double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // The longer side is fitted to the square: a 136 x 128 glyph at size 68 is scaled by 0.5 to 68
    // x 64.
    const double scale = size / std::max(w, h);
    cairo_save(cr);
    cairo_translate(cr, cx - w * scale / 2, cy - h * scale / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}

} // namespace artgen
