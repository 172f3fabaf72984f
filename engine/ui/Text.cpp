/*
 * Turns a string into glyph quads. Parse decodes the text and its tags into TextChar records,
 * LayoutLines measures and wraps them in pixels, and OnPopulateMesh aligns the lines in the rect
 * and emits quads scaled back to canvas units. The preferred sizes run the same parse and layout
 * without drawing. Setters only mark the vertices dirty. File-wide lists hold the enabled texts,
 * the font listeners and the fonts opened by path, so a font texture rebuild can reach the texts
 * that use that font.
 */
#include "engine/ui/Text.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/json/Utf.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace engine {
namespace {

using VornPlugin::Data::Json::Utf::DecodeNext;

// One character to lay out, with the style in force where it stood. `bold` and `italic` are
// nesting depths, not flags; `colour` counts only when `coloured` is set.
struct TextChar {
    char32_t cp = 0;
    int bold = 0, italic = 0; // from tags
    bool newline = false;
    bool coloured = false;
    Color colour;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Returns -1 for a character that is not a hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts #RRGGBB, #RRGGBBAA or a known name, optionally in matching quotes. "#FF8000" gives 255,
// 128, 0 with alpha left at 255. Anything else returns nullopt, which makes Parse keep the tag as
// visible text.
std::optional<Color> ParseColour(std::string value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value[0] == '#') {
        std::string hex = value.substr(1);
        // This check also keeps hex[i + 1] in range below, since both allowed lengths are even.
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        int ch[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            ch[i / 2] = hi * 16 + lo;
        }
        return Color::FromBytes(static_cast<std::uint8_t>(ch[0]), static_cast<std::uint8_t>(ch[1]),
                                static_cast<std::uint8_t>(ch[2]), static_cast<std::uint8_t>(ch[3]));
    }
    static const std::map<std::string, Color> names = {
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"aqua", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"fuchsia", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"lime", {0, 1, 0, 1}},
        {"navy", {0, 0, 0.5f, 1}},
        {"teal", {0, 0.5f, 0.5f, 1}},
        {"silver", {0.75f, 0.75f, 0.75f, 1}},
        {"maroon", {0.5f, 0, 0, 1}},
        {"olive", {0.5f, 0.5f, 0, 1}},
        {"darkblue", {0, 0, 0.627f, 1}},
        {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
    };
    // Names match in any letter case. Note that "green" is half intensity and "lime" is the full
    // one.
    auto it = names.find(Lower(value));
    if (it == names.end()) return std::nullopt;
    return it->second;
}

// Splits the text into characters with their colours; tags that are not understood stay as text.
std::vector<TextChar> Parse(const std::string& text, bool rich, std::string* stripped = nullptr) {
    // `stripped`, when given, receives the source bytes of the characters kept, without the tags
    // that were understood.
    std::vector<TextChar> out;
    std::vector<Color> colours;
    int bold = 0, italic = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (rich && text[pos] == '<') {
            std::size_t close = text.find('>', pos + 1);
            if (close != std::string::npos) {
                std::string tag = text.substr(pos + 1, close - pos - 1);
                std::string lower = Lower(tag);
                bool used = false;
                if (lower.rfind("color=", 0) == 0) {
                    if (auto c = ParseColour(tag.substr(6))) {
                        colours.push_back(*c);
                        used = true;
                    }
                } else if (lower == "/color") {
                    // A closing tag with nothing open is still swallowed, not shown.
                    if (!colours.empty()) colours.pop_back();
                    used = true;
                } else if (lower == "b" || lower == "/b" || lower == "i" || lower == "/i") {
                    // Counting depth lets tags nest: after <b><b>x</b> the text is still bold. The
                    // floor of 0 stops a stray closing tag from cancelling a later opening one.
                    int& depth = lower.back() == 'b' ? bold : italic;
                    depth = lower[0] == '/' ? std::max(0, depth - 1) : depth + 1;
                    used = true;
                } else if (lower == "/size" || lower.rfind("size=", 0) == 0) {
                    used = true; // accepted and dropped: one size per text keeps lines even
                }
                if (used) {
                    pos = close + 1;
                    continue;
                }
            }
        }
        // Also reached for a '<' that starts no understood tag: only that one character is
        // emitted, and the rest of the tag follows in later passes as plain text.
        std::size_t start = pos;
        char32_t cp = DecodeNext(text, pos);
        // Guarantees progress if the decoder consumed nothing; otherwise the loop would not end.
        if (pos == start) ++pos;
        if (stripped) stripped->append(text, start, pos - start);
        TextChar c;
        // "\r\n" becomes a single newline character, while `stripped` keeps both bytes. A lone
        // '\r' breaks the line too.
        if (cp == U'\r') {
            if (pos < text.size() && text[pos] == '\n') {
                ++pos;
                if (stripped) stripped->push_back('\n');
            }
            c.newline = true;
        } else if (cp == U'\n') {
            c.newline = true;
        }
        c.cp = cp;
        c.bold = bold;
        c.italic = italic;
        if (!colours.empty()) {
            c.coloured = true;
            c.colour = colours.back();
        }
        out.push_back(c);
    }
    return out;
}

// Characters that allow a line break before and after them without a space.
bool IsCJK(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

struct Line {
    int start = 0, end = 0; // character range, newline excluded
    int width = 0;          // pixels, trailing spaces excluded
};

struct LayoutResult {
    std::vector<Line> lines;
    std::vector<const GlyphInfo*> glyphs; // per character (null for newlines)
    FontMetrics metrics;
    float lineHeight = 0;
};

// Tags can add bold or italic to the base style but cannot take it away.
GlyphStyle StyleOf(const TextChar& c, FontStyle base) {
    bool bold = c.bold > 0 || base == FontStyle::Bold || base == FontStyle::BoldAndItalic;
    bool italic = c.italic > 0 || base == FontStyle::Italic || base == FontStyle::BoldAndItalic;
    return bold && italic ? GlyphStyle::BoldAndItalic
           : bold         ? GlyphStyle::Bold
           : italic       ? GlyphStyle::Italic
                          : GlyphStyle::Normal;
}

// Greedy wrapping in whole pixels; `limit` is ignored when `wrap` is false. With advances of 10
// and a limit of 45, "ab cd" overflows at 'd': the line ends after the space with width 20, 'c' is
// carried down, and the second line also measures 20.
LayoutResult LayoutLines(Font& font, int px, const std::vector<TextChar>& chars, bool wrap, float limit,
                         float lineSpacing, FontStyle base) {
    LayoutResult result;
    // A font without metrics at this size falls back to default-constructed ones.
    result.metrics = font.Metrics(px).value_or(FontMetrics{});
    result.lineHeight = static_cast<float>(result.metrics.lineSkip) * lineSpacing;
    result.glyphs.resize(chars.size(), nullptr);
    std::vector<int> advance(chars.size(), 0);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].newline) continue;
        result.glyphs[i] = font.GetGlyph(chars[i].cp, px, StyleOf(chars[i], base));
        advance[i] = result.glyphs[i] ? result.glyphs[i]->advance : 0;
    }
    auto finish = [&](int start, int end) {
        Line line{start, end, 0};
        int trimmed = end;
        while (trimmed > start && chars[static_cast<std::size_t>(trimmed - 1)].cp == U' ') --trimmed;
        for (int k = start; k < trimmed; ++k) line.width += advance[static_cast<std::size_t>(k)];
        result.lines.push_back(line);
    };
    int n = static_cast<int>(chars.size());
    // `lastBreak` is the index where a new line could start, or -1 when the current line has no
    // such place yet.
    int lineStart = 0, lastBreak = -1;
    int x = 0;
    for (int i = 0; i < n; ++i) {
        const TextChar& c = chars[static_cast<std::size_t>(i)];
        if (c.newline) {
            finish(lineStart, i);
            lineStart = i + 1;
            x = 0;
            lastBreak = -1;
            continue;
        }
        int adv = advance[static_cast<std::size_t>(i)];
        // Set before the overflow test, so that this character itself can move to the next line.
        if (IsCJK(c.cp) && i > lineStart) lastBreak = i;
        // Spaces never cause a wrap; they hang past the edge and finish() leaves them out of the
        // width. Requiring i > lineStart keeps at least one character per line, even when it is
        // wider than the limit.
        if (wrap && c.cp != U' ' && x + adv > limit && i > lineStart) {
            // With no break opportunity the word is split right before this character.
            int breakAt = lastBreak > lineStart ? lastBreak : i;
            finish(lineStart, breakAt);
            lineStart = breakAt;
            x = 0;
            // Characters between the break and i already belong to the new line, so their advances
            // are added up again.
            for (int k = breakAt; k < i; ++k) x += advance[static_cast<std::size_t>(k)];
            lastBreak = -1;
        }
        x += adv;
        if (c.cp == U' ' || IsCJK(c.cp)) lastBreak = i + 1;
    }
    // Closes the last line even when it is empty, so the result has at least one line, and text
    // ending in a newline gets an empty line after it.
    finish(lineStart, n);
    return result;
}

// Holds raw pointers to enabled texts. OnEnable adds and OnDisable removes; an entry left behind
// would dangle once its text is destroyed.
std::vector<Text*>& LiveTexts() {
    static std::vector<Text*> list;
    return list;
}

std::vector<std::pair<std::uint64_t, std::function<void(const Font*)>>>& FontListeners() {
    static std::vector<std::pair<std::uint64_t, std::function<void(const Font*)>>> list;
    return list;
}

// Keyed by the path as given. Entries are not removed here, so a font opened once stays loaded and
// is shared by the texts that name it.
std::map<std::string, std::shared_ptr<Font>>& FontCache() {
    static std::map<std::string, std::shared_ptr<Font>> cache;
    return cache;
}

} // namespace

void Text::OnEnable() {
    Graphic::OnEnable();
    LiveTexts().push_back(this);
}

void Text::OnDisable() {
    auto& list = LiveTexts();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    Graphic::OnDisable();
}

void Text::RebuildTextsUsingFont(const Font* font) {
    for (Text* t : LiveTexts()) {
        // A null `font` selects the texts that have no font of their own.
        if (t->ResolvedFont() == font || (!font && !t->font_)) t->SetVerticesDirty();
    }
}

std::uint64_t Text::AddFontTextureRebuiltListener(std::function<void(const Font*)> listener) {
    static std::uint64_t next = 0;
    // Tokens start at 1, so 0 can stand for "no listener" in a caller.
    FontListeners().push_back({++next, std::move(listener)});
    return next;
}

void Text::RemoveFontTextureRebuiltListener(std::uint64_t token) {
    auto& l = FontListeners();
    l.erase(std::remove_if(l.begin(), l.end(), [token](const auto& e) { return e.first == token; }), l.end());
}

void Text::NotifyFontTextureRebuilt(const Font* font) {
    // Iterates over a copy, so a listener may add or remove listeners during the call. One added
    // now waits for the next notice; one removed now may still be called this time.
    auto listeners = FontListeners();
    for (auto& l : listeners) l.second(font);
    RebuildTextsUsingFont(font);
}

std::string Text::StripRichText(const std::string& text) {
    std::string out;
    Parse(text, true, &out);
    return out;
}

void Text::SetText(const std::string& value) {
    if (value == text_) return;
    text_ = value;
    SetVerticesDirty();
}

void Text::SetFont(std::shared_ptr<Font> f) {
    font_ = std::move(f);
    // A font set directly has no path, so the old one must not linger. SetFontPath relies on this
    // order and stores its path after calling here.
    fontPath_.clear();
    SetVerticesDirty();
}

void Text::SetFontPath(const std::string& path) {
    if (path.empty()) {
        SetFont(nullptr);
        return;
    }
    auto& cache = FontCache();
    auto it = cache.find(path);
    std::shared_ptr<Font> f;
    if (it != cache.end()) {
        f = it->second;
    } else if (auto file = Resources::ResolveFile(path, {".ttf", ".otf", ".ttc"})) {
        f = Font::Open(FontFace{*file, 0, ""});
        cache[path] = f;
    } else {
        // The failure is not cached, so a later call with the same path looks for the file again.
        // The path is still remembered below although the default font is shown.
        Log::Warning("Text " + name() + ": no font " + path + "; using the default font");
    }
    SetFont(f);
    fontPath_ = path;
}

void Text::SetFontSize(int size) {
    // Size 0 is allowed and draws nothing.
    size = std::clamp(size, 0, Font::MAX_SIZE);
    if (size == fontSize_) return;
    fontSize_ = size;
    SetVerticesDirty();
}

Font* Text::ResolvedFont() const {
    if (font_) return font_.get();
    // Asked each time: the default face follows the language.
    return Font::Default().get();
}

// Pixels per canvas unit: the scale last given to PrepareForDraw, or the canvas's own factor
// before the first draw, or 1 without a canvas.
float Text::EffectiveScale() const {
    if (scale_ > 0) return scale_;
    Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

void Text::PrepareForDraw(float scaleFactor) {
    // The tolerance keeps tiny float differences from rebuilding the mesh. Scales of zero or less
    // are ignored, which matters because layout divides by the scale.
    if (scaleFactor > 0 && std::fabs(scaleFactor - scale_) > 1e-4f) {
        scale_ = scaleFactor;
        SetVerticesDirty();
    }
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    // Everything the previous build left is reset before the early return, so empty text or a
    // missing font yields an empty mesh and zero counts.
    vh.Clear();
    characterCount_ = 0;
    lineCount_ = 0;
    texture_.reset();
    runs_.clear();
    RectTransform* rt = rectTransform();
    Font* font = ResolvedFont();
    if (!rt || !font || text_.empty() || fontSize_ <= 0) return;
    float scale = EffectiveScale();
    // Glyphs are requested at their on-screen size: font size 14 at scale 1.5 uses 21 px. Layout
    // then works in pixels, and toUnits converts the finished corners back.
    int px = std::clamp(static_cast<int>(std::lround(fontSize_ * scale)), Font::MIN_SIZE, Font::MAX_SIZE);
    float toUnits = 1.0f / scale;
    Rect r = rt->rect();
    Rect rp{r.x * scale, r.y * scale, r.width * scale, r.height * scale};

    auto chars = Parse(text_, supportRichText_);
    bool wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
    auto pixelsFor = [scale](int size) {
        return std::clamp(static_cast<int>(std::lround(size * scale)), Font::MIN_SIZE, Font::MAX_SIZE);
    };
    auto fits = [&](const LayoutResult& l) {
        int n = static_cast<int>(l.lines.size());
        // The last line needs only the font height, not a full line step. With ascent 12, descent
        // -4 and a line height of 20, three lines take 2 * 20 + 16 = 56 pixels. An extra half
        // pixel is tolerated in both directions.
        float h = n > 0 ? (n - 1) * l.lineHeight + static_cast<float>(l.metrics.ascent - l.metrics.descent) : 0.0f;
        int widest = 0;
        for (const auto& line : l.lines) widest = std::max(widest, line.width);
        return h <= rp.height + 0.5f && widest <= rp.width + 0.5f;
    };
    shownFontSize_ = fontSize_;
    LayoutResult lay;
    if (resizeTextForBestFit) {
        // The largest size between the limits at which the text fits its rect.
        int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize)), hi = std::max(lo, resizeTextMaxSize);
        // If no size fits, the smallest one stays. The search assumes that a size below a fitting
        // one fits too: with limits 10 and 40 and 17 the largest that fits, it tries 25, 17, 21,
        // 19 and 18, then keeps 17.
        shownFontSize_ = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (fits(LayoutLines(*font, pixelsFor(mid), chars, wrap, rp.width, lineSpacing_, fontStyle_))) {
                shownFontSize_ = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        px = pixelsFor(shownFontSize_);
    }
    // The trial layouts were thrown away, so the chosen size is laid out once more here.
    lay = LayoutLines(*font, px, chars, wrap, rp.width, lineSpacing_, fontStyle_);
    int lines = static_cast<int>(lay.lines.size());
    float fontHeight = static_cast<float>(lay.metrics.ascent - lay.metrics.descent);
    float blockHeight = lines > 0 ? (lines - 1) * lay.lineHeight + fontHeight : 0.0f;

    // Alignment values run left to right, then top to bottom, three per row: 5 gives column 2
    // (right) and row 1 (middle).
    int a = static_cast<int>(alignment_);
    int column = a % 3, row = a / 3;
    float top = rp.yMax();
    if (row == 1) top = rp.center().y + blockHeight * 0.5f;
    if (row == 2) top = rp.yMin() + blockHeight;
    Color base = color();
    Color32 plain = vertexColor();

    for (int li = 0; li < lines; ++li) {
        const Line& line = lay.lines[static_cast<std::size_t>(li)];
        // Rounded to a whole pixel, as the line's x is, to keep glyph quads on the pixel grid of
        // the rect. y points up, so later lines get smaller values.
        float baseline = std::round(top - lay.metrics.ascent - li * lay.lineHeight);
        // The first line is drawn however small the rect is. Later lines are judged by their
        // baseline, so one whose descenders alone stick out is kept.
        if (verticalOverflow_ == VerticalWrapMode::Truncate && li > 0 && baseline < rp.yMin()) break;
        ++lineCount_;
        float x = rp.xMin();
        if (column == 1) x = rp.center().x - line.width * 0.5f;
        if (column == 2) x = rp.xMax() - line.width;
        x = std::round(x);
        for (int k = line.start; k < line.end; ++k) {
            const TextChar& c = chars[static_cast<std::size_t>(k)];
            const GlyphInfo* g = lay.glyphs[static_cast<std::size_t>(k)];
            // Newlines and characters without a glyph add no quad, no advance and no count, so
            // quad numbers follow the drawn characters, not positions in text_.
            if (!g) continue;
            Color32 col = plain;
            if (c.coloured) {
                Color tagged = c.colour;
                // A tag replaces the colour but not the overall opacity, so fading the whole text
                // fades tagged parts too.
                tagged.a *= base.a;
                col = Color32::FromColor(tagged);
            }
            float x0 = x + g->left, x1 = x0 + g->width;
            float y1 = baseline + g->top, y0 = y1 - g->height;
            if (g->width > 0 && g->height > 0 && g->texture) {
                if (!texture_) texture_ = g->texture;
                // A glyph on another atlas page starts a run of its own.
                const auto& current = runs_.empty() ? texture_ : runs_.back().second;
                // runs_ stays empty while one page is enough. Three quads on page A followed by
                // one on page B give the runs {0, A} and {12, B}; going back to A starts a third
                // run. `current` may refer into runs_, so it must not be read after a push_back.
                if (g->texture != current) {
                    if (runs_.empty()) runs_.push_back({0, texture_});
                    runs_.push_back({static_cast<std::size_t>(vh.currentVertCount()), g->texture});
                }
                // y grows upward while v0 belongs to the glyph's top edge, so the bottom corners
                // take v1.
                vh.AddQuad(UIVertex::Make({x0 * toUnits, y0 * toUnits, 0}, col, {g->u0, g->v1}),
                           UIVertex::Make({x0 * toUnits, y1 * toUnits, 0}, col, {g->u0, g->v0}),
                           UIVertex::Make({x1 * toUnits, y1 * toUnits, 0}, col, {g->u1, g->v0}),
                           UIVertex::Make({x1 * toUnits, y0 * toUnits, 0}, col, {g->u1, g->v1}));
            } else {
                // A blank character still gets its (empty) quad, so character i is always quad i.
                UIVertex v = UIVertex::Make({x * toUnits, baseline * toUnits, 0}, col, {0, 0});
                vh.AddQuad(v, v, v, v);
            }
            ++characterCount_;
            x += g->advance;
        }
    }
}

// Width of the widest line with wrapping off, so only explicit newlines break lines. It uses
// fontSize_, not the best-fit size.
float Text::preferredWidth() {
    Font* font = ResolvedFont();
    if (!font || text_.empty()) return 0;
    float scale = EffectiveScale();
    int px = std::clamp(static_cast<int>(std::lround(fontSize_ * scale)), Font::MIN_SIZE, Font::MAX_SIZE);
    auto chars = Parse(text_, supportRichText_);
    LayoutResult lay = LayoutLines(*font, px, chars, false, 0, lineSpacing_, fontStyle_);
    int widest = 0;
    for (auto& l : lay.lines) widest = std::max(widest, l.width);
    return widest / scale;
}

float Text::preferredHeight() {
    Font* font = ResolvedFont();
    RectTransform* rt = rectTransform();
    if (!font || text_.empty()) return 0;
    float scale = EffectiveScale();
    int px = std::clamp(static_cast<int>(std::lround(fontSize_ * scale)), Font::MIN_SIZE, Font::MAX_SIZE);
    auto chars = Parse(text_, supportRichText_);
    // With wrapping on, the height depends on the rect's current width, so the width has to be
    // settled before this is asked.
    float width = rt ? rt->rect().width * scale : 0;
    LayoutResult lay =
        LayoutLines(*font, px, chars, horizontalOverflow_ == HorizontalWrapMode::Wrap, width, lineSpacing_, fontStyle_);
    int lines = static_cast<int>(lay.lines.size());
    float fontHeight = static_cast<float>(lay.metrics.ascent - lay.metrics.descent);
    return (lines > 0 ? (lines - 1) * lay.lineHeight + fontHeight : 0.0f) / scale;
}

int Text::characterCount() {
    // The counts are written by OnPopulateMesh, so the mesh is requested first; lineCount does the
    // same. Lines cut off by truncation are not counted.
    GetMesh();
    return characterCount_;
}

int Text::lineCount() {
    GetMesh();
    return lineCount_;
}

} // namespace engine
