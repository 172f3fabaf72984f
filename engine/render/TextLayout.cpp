/*
 * Turns UTF-8 text into placed glyphs and then into triangles. Style reads the tags into one
 * styled character per code point; Layout breaks those into lines, stacks the lines and aligns
 * them; AppendQuads and Draw turn the result into vertices, one atlas page at a time. Line items
 * point into the styled characters, which therefore have to stay put until the layout is done.
 * BestFitSize runs the same layout at several sizes, and StripTags uses the tag reader alone.
 */
#include "engine/render/TextLayout.h"

#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"
#include "foundation/json/Utf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace engine {
namespace {

namespace Utf = VornPlugin::Data::Json::Utf;

// Characters of scripts written without spaces: a line may break before or after any of them.
bool IsIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing punctuation that must not begin a line.
bool MustNotStartLine(char32_t c) {
    // Holds both full-width and ASCII marks, so the rule also works for Latin text set between
    // ideographs.
    static constexpr std::u32string_view CLOSING = U"，。、！？：；）」』》〉】〕〗”’…·．,.!?:;)]}%";
    return CLOSING.find(c) != std::u32string_view::npos;
}

// Line feeds are not counted, since Layout ends the line on them before it asks.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

struct StyledChar {
    char32_t codepoint;
    std::size_t byteOffset;
    PixelRGBA color;
    int size;
    GlyphStyle style;
};

// Tags can only add to the base style: a base of Bold stays bold whatever the tag count is, and an
// <i> inside it gives BoldAndItalic.
GlyphStyle Combine(GlyphStyle base, int bold, int italic) {
    bool b = bold > 0 || base == GlyphStyle::Bold || base == GlyphStyle::BoldAndItalic;
    bool i = italic > 0 || base == GlyphStyle::Italic || base == GlyphStyle::BoldAndItalic;
    return b ? (i ? GlyphStyle::BoldAndItalic : GlyphStyle::Bold) : (i ? GlyphStyle::Italic : GlyphStyle::Normal);
}

// Accepts the listed names, in lower case only, and # with six or eight hex digits. "#ff8000" is
// read in pairs as 255, 128, 0 and keeps the preset alpha of 255; a fourth pair replaces that
// alpha.
std::optional<PixelRGBA> ParseColor(std::string_view value) {
    static const std::map<std::string_view, PixelRGBA> NAMED = {
        {"red", {255, 0, 0, 255}},       {"green", {0, 128, 0, 255}},     {"blue", {0, 0, 255, 255}},
        {"white", {255, 255, 255, 255}}, {"black", {0, 0, 0, 255}},       {"yellow", {255, 255, 0, 255}},
        {"grey", {128, 128, 128, 255}},  {"gray", {128, 128, 128, 255}},  {"orange", {255, 165, 0, 255}},
        {"cyan", {0, 255, 255, 255}},    {"magenta", {255, 0, 255, 255}}, {"lime", {0, 255, 0, 255}},
    };
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (auto it = NAMED.find(value); it != NAMED.end()) return it->second;
    if (value.empty() || value[0] != '#' || (value.size() != 7 && value.size() != 9)) return std::nullopt;
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
        unsigned v = 0;
        auto [end, error] = std::from_chars(value.data() + 1 + i, value.data() + 3 + i, v, 16);
        // from_chars stops at the first character that is no digit, so "1g" would pass as 1
        // without the check that both digits were used.
        if (error != std::errc() || end != value.data() + 3 + i) return std::nullopt;
        channels[i / 2] = static_cast<std::uint8_t>(v);
    }
    return PixelRGBA{channels[0], channels[1], channels[2], channels[3]};
}

// Splits the text into characters with their colour and size, reading the tags it understands;
// anything else that looks like a tag is shown as written.
std::vector<StyledChar> Style(std::string_view text, const TextSettings& settings) {
    std::vector<StyledChar> out;
    // Nested colours and sizes are stacks whose bottom entry is the setting itself. Closing tags
    // never pop that entry, so a stray </color> does no harm and back() always has something to
    // return.
    std::vector<PixelRGBA> colors{settings.color};
    std::vector<int> sizes{settings.fontSize};
    int bold = 0, italic = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (settings.richText && text[pos] == '<') {
            std::size_t close = text.find('>', pos);
            // A '<' with no '>' after it falls through and is decoded as an ordinary character.
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(pos + 1, close - pos - 1);
                bool known = true;
                if (tag == "b") {
                    ++bold;
                } else if (tag == "/b") {
                    bold = std::max(0, bold - 1);
                } else if (tag == "i") {
                    ++italic;
                } else if (tag == "/i") {
                    italic = std::max(0, italic - 1);
                } else if (tag.rfind("color=", 0) == 0) {
                    auto color = ParseColor(tag.substr(6));
                    if (color) colors.push_back(*color);
                    known = color.has_value();
                } else if (tag == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag.rfind("size=", 0) == 0) {
                    int size = 0;
                    std::string_view number = tag.substr(5);
                    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), size);
                    // The whole value has to be a positive number: "12px" and "0" leave the tag
                    // unknown, and it is then shown as text. A valid size outside the font's range
                    // is clamped instead.
                    known = error == std::errc() && end == number.data() + number.size() && size > 0;
                    if (known) sizes.push_back(std::clamp(size, Font::MIN_SIZE, Font::MAX_SIZE));
                } else if (tag == "/size") {
                    if (sizes.size() > 1) sizes.pop_back();
                } else {
                    known = false;
                }
                if (known) {
                    pos = close + 1;
                    continue;
                }
            }
        }
        // Kept before decoding because DecodeNext moves pos on. The offset counts bytes of the
        // source with its tags, so a placed glyph can be traced back to the original text.
        std::size_t start = pos;
        char32_t c = Utf::DecodeNext(text, pos);
        out.push_back({c, start, colors.back(), sizes.back(), Combine(settings.glyphStyle, bold, italic)});
    }
    return out;
}

// ch points into the vector that Style returned. glyph is null for a tab or a character the font
// has no glyph for; the item still holds its advance.
struct LineItem {
    const StyledChar* ch;
    const GlyphInfo* glyph;
    float pen; // pen position within the line
    float advance;
};

struct BuildingLine {
    std::vector<LineItem> items;
    float pen = 0;
};

// Finds the last item that is no space and returns where it ends. Two letters and two spaces, each
// 8 wide, measure 16; a line of spaces alone measures 0, so trailing spaces do not shift centred
// or right-aligned text.
float VisibleWidth(const std::vector<LineItem>& items) {
    // Trailing spaces take no room at the end of a line.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!IsSpace(it->ch->codepoint)) return it->pen + it->advance;
    }
    return 0;
}

// The share of the free width that goes to the left of a line: 0 for left, 0.5 for centre, 1 for
// right. AlignFactorY does the same for the space above the text.
float AlignFactorX(LayoutAnchor a) {
    switch (a) {
    case LayoutAnchor::UpperCenter:
    case LayoutAnchor::MiddleCenter:
    case LayoutAnchor::LowerCenter: return 0.5f;
    case LayoutAnchor::UpperRight:
    case LayoutAnchor::MiddleRight:
    case LayoutAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
    }
}

float AlignFactorY(LayoutAnchor a) {
    switch (a) {
    case LayoutAnchor::MiddleLeft:
    case LayoutAnchor::MiddleCenter:
    case LayoutAnchor::MiddleRight: return 0.5f;
    case LayoutAnchor::LowerLeft:
    case LayoutAnchor::LowerCenter:
    case LayoutAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
    }
}

} // namespace

// Default settings suffice because they have richText on, and colours and sizes are dropped here.
// Tags that Style does not understand stay in the output.
std::string TextLayout::StripTags(std::string_view text) {
    TextSettings settings;
    std::string out;
    for (const StyledChar& c : Style(text, settings)) Utf::AppendCodePoint(out, c.codepoint);
    return out;
}

TextLayoutResult TextLayout::Layout(std::string_view text, const TextSettings& settings) {
    TextLayoutResult result;
    std::shared_ptr<Font> font = settings.font ? settings.font : Font::Default();
    if (!font) return result;
    const int baseSize = std::clamp(settings.fontSize, Font::MIN_SIZE, Font::MAX_SIZE);
    // Must outlive lines, whose items hold pointers to these elements, and must not grow or shrink
    // meanwhile.
    const std::vector<StyledChar> chars = Style(text, settings);
    const bool wrap = settings.wrap && settings.width > 0;

    std::vector<std::vector<LineItem>> lines;
    BuildingLine line;
    // Adds a character at the target's pen. A tab is a plain gap of four space widths, not a jump
    // to a tab stop, and has no glyph to draw.
    auto place = [&](BuildingLine& target, const StyledChar* ch) {
        const GlyphInfo* glyph = font->GetGlyph(ch->codepoint, ch->size, ch->style);
        float advance = glyph ? static_cast<float>(glyph->advance) : 0.0f;
        if (ch->codepoint == U'\t') {
            const GlyphInfo* space = font->GetGlyph(U' ', ch->size, ch->style);
            advance = space ? 4.0f * static_cast<float>(space->advance) : 0.0f;
            glyph = nullptr;
        }
        target.items.push_back({ch, glyph, target.pen, advance});
        target.pen += advance;
    };
    // Moves the items out and starts a new line with its pen at 0.
    auto endLine = [&]() {
        lines.push_back(std::move(line.items));
        line = BuildingLine{};
    };

    for (const StyledChar& ch : chars) {
        // Dropped, so that "\r\n" ends one line.
        if (ch.codepoint == U'\r') continue;
        if (ch.codepoint == U'\n') {
            endLine();
            continue;
        }
        const GlyphInfo* glyph = font->GetGlyph(ch.codepoint, ch.size, ch.style);
        float advance = glyph ? static_cast<float>(glyph->advance) : 0.0f;
        // An empty line takes its first character even when that is wider than the rectangle, or a
        // narrow width would only yield empty lines. Spaces may run past the edge because
        // VisibleWidth leaves them out at the end of a line.
        if (!wrap || line.items.empty() || IsSpace(ch.codepoint) || line.pen + advance <= settings.width) {
            place(line, &ch);
            continue;
        }
        // The character does not fit: break at the last place a line may break, if any.
        std::size_t breakAt = 0; // index of the first item of the next line; 0 = none found
        const std::size_t n = line.items.size();
        // Tries break positions from the end backwards; k = n breaks right before the new
        // character. With "go hom" on the line and 'e' not fitting, k = 6, 5 and 4 fall inside the
        // word, and k = 3 follows the space: "go " stays and "hom" moves down with the 'e'.
        for (std::size_t k = n + 1; k-- > 1;) {
            char32_t next = k < n ? line.items[k].ch->codepoint : ch.codepoint;
            char32_t before = line.items[k - 1].ch->codepoint;
            bool allowed = IsSpace(before) || IsIdeographic(next) || IsIdeographic(before);
            if (allowed && !MustNotStartLine(next) && !IsSpace(next)) {
                breakAt = k;
                break;
            }
        }
        if (breakAt == 0) breakAt = n; // one long word: break inside it
        // Copied before the line is cut and handed over. The pens of these items belong to the old
        // line, so place works them out again from 0.
        std::vector<LineItem> carried(line.items.begin() + static_cast<std::ptrdiff_t>(breakAt), line.items.end());
        line.items.resize(breakAt);
        endLine();
        for (const LineItem& item : carried) place(line, item.ch);
        place(line, &ch);
    }
    // Runs even when nothing is pending, so empty text has one line of the base size's height and
    // a text ending in a line feed has an empty last line.
    endLine();

    // Vertical placement: each line as tall as its largest size; line tops are the previous
    // line's height times the line spacing apart.
    auto lineSize = [&](const std::vector<LineItem>& items) {
        // An empty line takes the base size. Otherwise the search starts from the smallest size,
        // so a line set wholly in a small <size> is lower than its neighbours.
        int size = items.empty() ? baseSize : Font::MIN_SIZE;
        for (const LineItem& item : items) size = std::max(size, item.ch->size);
        return size;
    };
    float top = 0, previousSkip = 0, total = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int size = lineSize(lines[i]);
        auto metrics = font->Metrics(size);
        const float ascent = metrics ? static_cast<float>(metrics->ascent) : static_cast<float>(size);
        const float skip = metrics ? static_cast<float>(metrics->lineSkip) : static_cast<float>(size);
        // Spacing applies between lines, not after the last one: two lines with a skip of 20 and a
        // spacing of 1.5 have tops 0 and 30 and a total of 50.
        if (i > 0) top += previousSkip * settings.lineSpacing;
        if (settings.truncate && settings.height > 0 && top + skip > settings.height + 0.5f) {
            result.overflowed = true;
            // Keeps lines in step with result.lines, which has i entries at this point; the
            // placement loop uses one index for both.
            lines.resize(i);
            break;
        }
        TextLine info;
        info.width = VisibleWidth(lines[i]);
        info.height = skip;
        info.baseline = top + ascent;
        result.lines.push_back(info);
        result.preferredWidth = std::max(result.preferredWidth, info.width);
        previousSkip = skip;
        total = top + skip;
    }
    result.preferredHeight = total;
    if (settings.height > 0 && total > settings.height + 0.5f) result.overflowed = true;

    // Negative when the text is taller than the rectangle: middle alignment then lets it run out
    // at top and bottom alike, lower alignment at the top. Rounding keeps baselines from gaining a
    // fraction here.
    const float offsetY = std::round((settings.height - total) * AlignFactorY(settings.alignment));
    for (std::size_t i = 0; i < result.lines.size(); ++i) {
        TextLine& info = result.lines[i];
        const float offsetX = std::round((settings.width - info.width) * AlignFactorX(settings.alignment));
        info.baseline += offsetY;
        for (const LineItem& item : lines[i]) {
            if (item.glyph == nullptr || item.glyph->width <= 0 || item.glyph->page < 0) continue;
            PlacedGlyph placed;
            placed.glyph = item.glyph;
            // left and top lead from the pen to the bitmap's corner, with top counted upwards from
            // the baseline: a baseline at 16 and a top of 12 put the bitmap at y = 4.
            placed.x = offsetX + item.pen + static_cast<float>(item.glyph->left);
            placed.y = info.baseline - static_cast<float>(item.glyph->top);
            placed.color = item.ch->color;
            placed.line = static_cast<int>(i);
            placed.byteOffset = item.ch->byteOffset;
            result.glyphs.push_back(placed);
        }
    }
    return result;
}

// Halves the range each time, which relies on a text that fits at one size also fitting at smaller
// ones. For 10 to 20 with 16 as the answer it tries 15 (fits), 18 (no), 16 (fits) and 17 (no).
// Sizes set by tags do not change with the tried size.
int TextLayout::BestFitSize(std::string_view text, TextSettings settings, int minSize, int maxSize) {
    minSize = std::clamp(minSize, Font::MIN_SIZE, Font::MAX_SIZE);
    maxSize = std::clamp(maxSize, minSize, Font::MAX_SIZE);
    // Truncation would leave lines out and shrink the reported height; without it, overflowed says
    // plainly that the text is too tall.
    settings.truncate = false;
    auto fits = [&](int size) {
        settings.fontSize = size;
        TextLayoutResult r = Layout(text, settings);
        bool wide = settings.width > 0 && r.preferredWidth > settings.width + 0.5f;
        return !r.overflowed && !wide;
    };
    int lo = minSize, hi = maxSize, best = minSize;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

void TextLayout::AppendQuads(const TextLayoutResult& layout, float left, float top, int page,
                             std::vector<Vertex>& out) {
    for (const PlacedGlyph& g : layout.glyphs) {
        if (g.glyph->page != page) continue;
        const GlyphInfo& info = *g.glyph;
        // The corner is rounded after the offsets are added, and the far corner is that plus the
        // bitmap's whole size, so the quad is exactly as large as the bitmap.
        float x0 = std::round(left + g.x), y0 = std::round(top + g.y);
        float x1 = x0 + static_cast<float>(info.width), y1 = y0 + static_cast<float>(info.height);
        auto v = [&](float x, float y, float u, float t) {
            return Vertex{x, y, g.color.r, g.color.g, g.color.b, g.color.a, u, t};
        };
        out.push_back(v(x0, y0, info.u0, info.v0));
        out.push_back(v(x1, y0, info.u1, info.v0));
        out.push_back(v(x1, y1, info.u1, info.v1));
        out.push_back(v(x0, y0, info.u0, info.v0));
        out.push_back(v(x1, y1, info.u1, info.v1));
        out.push_back(v(x0, y1, info.u0, info.v1));
    }
}

// Collects the pages in the order glyphs first use them, then submits one vertex list per page,
// because a submission takes a single texture.
void TextLayout::Draw(const TextLayoutResult& layout, float left, float top, Batch& batch, const Material* material,
                      const std::optional<ClipRect>& clip) {
    std::vector<int> pages;
    for (const PlacedGlyph& g : layout.glyphs) {
        if (std::find(pages.begin(), pages.end(), g.glyph->page) == pages.end()) pages.push_back(g.glyph->page);
    }
    std::vector<Vertex> vertices;
    for (int page : pages) {
        vertices.clear();
        AppendQuads(layout, left, top, page, vertices);
        std::shared_ptr<Texture2D> texture;
        // Any glyph of the page would do, so the first one found supplies the texture. One exists,
        // since the page list came from these glyphs.
        for (const PlacedGlyph& g : layout.glyphs) {
            if (g.glyph->page == page) {
                texture = g.glyph->texture;
                break;
            }
        }
        batch.Submit(vertices, texture, material, clip);
    }
}

} // namespace engine
