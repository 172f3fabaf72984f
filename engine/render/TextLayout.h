// TextLayout: places the glyphs of a UTF-8 text inside a rectangle (line breaks, word wrap that
// also breaks between Chinese characters, alignment, line spacing, colour and size tags), ready to
// be drawn as one quad per character from the shared glyph atlas.
#pragma once

#include "engine/render/Batch.h"
#include "engine/render/Font.h"
#include "engine/render/PixelBuffer.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct GlyphInfo;

// Numbered like the UI text anchors.
enum class LayoutAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextSettings {
    std::shared_ptr<Font> font; // nullptr: Font::Default()
    int fontSize = 14;          // pixels
    GlyphStyle glyphStyle = GlyphStyle::Normal;
    float lineSpacing = 1.0f; // multiple of the font's line height
    LayoutAnchor alignment = LayoutAnchor::UpperLeft;
    float width = 0, height = 0; // the rectangle, pixels
    bool wrap = true;            // false: lines run past the right edge
    bool truncate = false;       // true: lines that do not fit in the height are left out
    bool richText = true;        // <color=#rrggbb[aa]>, <size=n>, <b>, <i> tags
    PixelRGBA color{255, 255, 255, 255};
};

// One glyph placed in the rectangle: x, y are the bitmap's top-left corner in pixels from the
// rectangle's top-left, y down.
struct PlacedGlyph {
    const GlyphInfo* glyph = nullptr;
    float x = 0, y = 0;
    PixelRGBA color;
    int line = 0;
    std::size_t byteOffset = 0; // where the character starts in the source text
};

struct TextLine {
    float width = 0;    // pixels, from the first glyph's pen position to the last advance
    float baseline = 0; // y of the baseline from the rectangle's top
    float height = 0;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs; // glyphs with a bitmap (spaces take room but are not listed)
    std::vector<TextLine> lines;
    float preferredWidth = 0;  // widest line
    float preferredHeight = 0; // all lines
    bool overflowed = false;   // some lines were left out (truncate) or the height is exceeded
};

class TextLayout {
public:
    static TextLayoutResult Layout(std::string_view text, const TextSettings& settings);

    // The largest size in [minSize, maxSize] at which the text fits the rectangle (wrapping as the
    // settings say); minSize when none does.
    static int BestFitSize(std::string_view text, TextSettings settings, int minSize, int maxSize);

    // Two triangles per glyph of one atlas page, with the rectangle's top-left at (left, top) in
    // screen pixels; glyphs are put on whole pixels so they stay sharp.
    static void AppendQuads(const TextLayoutResult& layout, float left, float top, int page, std::vector<Vertex>& out);
    // Submits every glyph to the batch (one run per atlas page in use).
    static void Draw(const TextLayoutResult& layout, float left, float top, Batch& batch,
                     const class Material* material = nullptr, const std::optional<ClipRect>& clip = std::nullopt);

    // The text with rich-text tags removed (what is shown).
    static std::string StripTags(std::string_view text);
};

} // namespace engine
