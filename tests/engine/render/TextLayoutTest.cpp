// Text layout: line breaks, wrapping for spaced and unspaced scripts, alignment, truncation, tags
// and best fit, measured against the default font's own advances.
#include "RenderTestSupport.h"

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture2D.h"

#include <cmath>

using namespace engine;

namespace {

// Layouts and the advances they are compared with must use the same size, since glyph metrics
// depend on it.
constexpr int SIZE = 20;

// Expected positions are computed from the loaded font's own metrics instead of fixed pixel
// numbers, so the tests hold for whichever font the default turns out to be.
class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Default();
        // A skip in SetUp keeps the test body from running, which is why the tests use the font
        // without a null check.
        if (!font) GTEST_SKIP() << "no Chinese-capable font installed";
    }
    float Advance(char32_t c) { return static_cast<float>(font->GetGlyph(c, SIZE)->advance); }
    // A width of 0 means that lines are never wrapped. Fields not set here keep their defaults.
    TextSettings Settings(float width = 0, float height = 0) {
        TextSettings s;
        s.font = font;
        s.fontSize = SIZE;
        s.width = width;
        s.height = height;
        return s;
    }
    // The shown text of each line, from the glyphs' byte offsets.
    static std::vector<std::string> Lines(std::string_view text, const TextLayoutResult& r) {
        // Sized from the lines and not from the glyphs, so a line without glyphs still appears, as
        // an empty string.
        std::vector<std::string> out(r.lines.size());
        for (const PlacedGlyph& g : r.glyphs) {
            std::size_t pos = g.byteOffset;
            // The offset points at the first byte of a UTF-8 character. Continuation bytes have
            // the form 10xxxxxx, so the loop takes them in and stops at the next character: "中" is
            // three bytes and moves the end on by two more.
            std::size_t end = pos + 1;
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
            out[static_cast<std::size_t>(g.line)] += std::string(text.substr(pos, end - pos));
        }
        return out;
    }
    std::shared_ptr<Font> font;
};

} // namespace

TEST_F(TextLayoutTest, OneLineFollowsTheAdvances) {
    const std::string text = "Ab 中體";
    TextLayoutResult r = TextLayout::Layout(text, Settings());
    ASSERT_EQ(r.lines.size(), 1u);
    ASSERT_EQ(r.glyphs.size(), 4u) << "the space takes room but has no quad";
    // The width counts the space although no glyph is placed for it.
    EXPECT_FLOAT_EQ(r.lines[0].width, static_cast<float>(font->MeasureWidth(text, SIZE)));
    EXPECT_FLOAT_EQ(r.preferredWidth, r.lines[0].width);
    // Since the space has no glyph, index 2 is "中". Its x is the pen position after three advances
    // plus the glyph's own left bearing.
    const float penOfZhong = Advance(U'A') + Advance(U'b') + Advance(U' ');
    EXPECT_FLOAT_EQ(r.glyphs[2].x, penOfZhong + font->GetGlyph(U'中', SIZE)->left);
    // "A", "b" and the space take one byte each, so "中" starts at byte 3.
    EXPECT_EQ(r.glyphs[2].byteOffset, 3u);
    auto metrics = font->Metrics(SIZE);
    // Baselines are measured down from the top of the layout, so the first one sits one ascent
    // below it. The height counts whole line skips, not the ink.
    EXPECT_FLOAT_EQ(r.lines[0].baseline, static_cast<float>(metrics->ascent));
    EXPECT_FLOAT_EQ(r.preferredHeight, static_cast<float>(metrics->lineSkip));
}

TEST_F(TextLayoutTest, BreaksLinesAndWraps) {
    // Case widths are built from these advances, so the breaks fall in the same places with any
    // font.
    const float a = Advance(U'a'), space = Advance(U' '), zhong = Advance(U'中');
    struct Case {
        const char* name;
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    // A width of 5a + space holds "aaa", the space and about two more letters, so "bbb" moves down
    // whole. At 2a the space after "aa" no longer fits, but it hangs over the edge and starts no
    // line. In "中中，中" the comma does not fit on the first line and may not begin one, so it takes
    // the second "中" down with it. The extra half pixels keep float rounding from deciding a
    // break.
    const Case cases[] = {
        {"newlines", "ab\ncd\n\ne", 0, {"ab", "cd", "", "e"}},
        {"no width never wraps", "aaa aaa aaa", 0, {"aaaaaaaaa"}},
        {"at spaces", "aaa bbb ccc", 5 * a + space, {"aaa", "bbb", "ccc"}},
        {"a space at the edge hangs", "aa aa", 2 * a, {"aa", "aa"}},
        {"inside a word too long for a line", "aaaaaaa", 3 * a + 0.5f, {"aaa", "aaa", "a"}},
        {"between Chinese characters", "中中中中中", 2.5f * zhong, {"中中", "中中", "中"}},
        {"Chinese after Latin", "ab中中", 2 * a + zhong + 1, {"ab中", "中"}},
        {"closing punctuation stays with its line", "中中，中", 2 * zhong + 0.5f, {"中", "中，", "中"}},
    };
    for (const Case& c : cases) {
        TextLayoutResult r = TextLayout::Layout(c.text, Settings(c.width));
        std::vector<std::string> lines = Lines(c.text, r);
        // Spaces carry no glyph, so compare without them.
        std::vector<std::string> expected = c.lines;
        EXPECT_EQ(lines, expected) << c.name;
        for (const TextLine& line : r.lines) {
            // The name is turned into a string so that its text is compared and not the address of
            // the literal.
            if (c.width > 0 && std::string(c.name) != "inside a word too long for a line") {
                // This also shows that a hanging space is left out of the line's width.
                EXPECT_LE(line.width, c.width + 0.5f) << c.name;
            }
        }
    }
}

TEST_F(TextLayoutTest, LineSpacingSpreadsBaselines) {
    TextSettings s = Settings();
    s.lineSpacing = 1.5f;
    TextLayoutResult r = TextLayout::Layout("a\nb\nc", s);
    ASSERT_EQ(r.lines.size(), 3u);
    const float skip = static_cast<float>(font->Metrics(SIZE)->lineSkip);
    EXPECT_FLOAT_EQ(r.lines[1].baseline - r.lines[0].baseline, 1.5f * skip);
    EXPECT_FLOAT_EQ(r.lines[2].baseline - r.lines[1].baseline, 1.5f * skip);
    // Two gaps of 1.5 skips and one plain skip for the last line: 2 * 1.5 + 1 = 4.
    EXPECT_FLOAT_EQ(r.preferredHeight, 4.0f * skip) << "two spaced gaps and the last line itself";
}

TEST_F(TextLayoutTest, AlignsInTheRectangle) {
    const float width = 200, height = 100;
    // The reference layout uses the default anchor. Comparing the others with it cancels the glyph
    // bearings and leaves only the shift made by the alignment.
    TextLayoutResult left = TextLayout::Layout("ab", Settings(width, height));
    const float lineWidth = left.lines[0].width;
    const float lineHeight = left.preferredHeight;
    struct Case {
        LayoutAnchor anchor;
        float dx, dy; // expected shift against the upper-left layout
    };
    const Case cases[] = {
        {LayoutAnchor::UpperLeft, 0, 0},
        {LayoutAnchor::UpperCenter, std::round((width - lineWidth) / 2), 0},
        {LayoutAnchor::UpperRight, std::round(width - lineWidth), 0},
        {LayoutAnchor::MiddleLeft, 0, std::round((height - lineHeight) / 2)},
        {LayoutAnchor::MiddleCenter, std::round((width - lineWidth) / 2), std::round((height - lineHeight) / 2)},
        {LayoutAnchor::LowerRight, std::round(width - lineWidth), std::round(height - lineHeight)},
    };
    for (const Case& c : cases) {
        TextSettings s = Settings(width, height);
        s.alignment = c.anchor;
        TextLayoutResult r = TextLayout::Layout("ab", s);
        ASSERT_EQ(r.glyphs.size(), 2u);
        EXPECT_FLOAT_EQ(r.glyphs[0].x - left.glyphs[0].x, c.dx) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(r.glyphs[1].y - left.glyphs[1].y, c.dy) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextLayoutTest, TruncatesLinesThatDoNotFit) {
    const float skip = static_cast<float>(font->Metrics(SIZE)->lineSkip);
    // There is room for two lines and one spare pixel, so the third line is the first that cannot
    // fit.
    TextSettings s = Settings(0, 2 * skip + 1);
    s.truncate = true;
    TextLayoutResult r = TextLayout::Layout("a\nb\nc\nd", s);
    EXPECT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.glyphs.size(), 2u);
    EXPECT_TRUE(r.overflowed);
    s.truncate = false;
    r = TextLayout::Layout("a\nb\nc\nd", s);
    EXPECT_EQ(r.lines.size(), 4u);
    // Without truncation all four lines are kept, but the overflow is still reported.
    EXPECT_TRUE(r.overflowed);
    EXPECT_FALSE(TextLayout::Layout("a\nb", s).overflowed);
}

TEST_F(TextLayoutTest, ReadsColourAndSizeTags) {
    TextSettings s = Settings();
    // The base colour matches none of the tag colours, so a glyph that falls back to it can be
    // told from one still inside a tag.
    s.color = {1, 2, 3, 255};
    const std::string text = "a<color=#ff000080>b<color=lime>c</color>d</color>e<size=40>f</size><b>g</b>";
    TextLayoutResult r = TextLayout::Layout(text, s);
    ASSERT_EQ(r.glyphs.size(), 7u);
    // Colours nest: closing lime brings back the outer red, and only the second closing tag brings
    // back the base. The last two hex digits are alpha, 0x80 = 128.
    const PixelRGBA expected[] = {{1, 2, 3, 255}, {255, 0, 0, 128}, {0, 255, 0, 255}, {255, 0, 0, 128},
                                  {1, 2, 3, 255}, {1, 2, 3, 255},   {1, 2, 3, 255}};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(r.glyphs[i].color, expected[i]) << i;
    EXPECT_EQ(r.glyphs[5].glyph->pixelSize, 40);
    EXPECT_EQ(r.glyphs[6].glyph->pixelSize, SIZE);
    EXPECT_GT(r.preferredHeight, static_cast<float>(font->Metrics(SIZE)->lineSkip)) << "the line grew for size 40";

    // Tags it does not know, and tags with bad values, are shown as written.
    struct Case {
        const char* text;
        const char* shown;
    };
    // A tag that can't be used stays in the text, but a closing tag that closes nothing is still
    // dropped.
    const Case cases[] = {
        {"<color=#ff0000>x</color>", "x"}, {"<foo>x", "<foo>x"},       {"<color=#zz0000>x", "<color=#zz0000>x"},
        {"<size=-3>x", "<size=-3>x"},      {"a < b > c", "a < b > c"}, {"unclosed <color=red", "unclosed <color=red"},
        {"</color></size>x", "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextLayout::StripTags(c.text), c.shown) << c.text;
    s.richText = false;
    // With tags off, each character is a glyph: 3 + 1 + 4 = 8.
    EXPECT_EQ(TextLayout::Layout("<b>x</b>", s).glyphs.size(), 8u);

    // Bold and italic tags nest over the base style.
    s.richText = true;
    s.glyphStyle = GlyphStyle::Italic;
    r = TextLayout::Layout("a<b>b</b>c", s);
    ASSERT_EQ(r.glyphs.size(), 3u);
    EXPECT_EQ(r.glyphs[0].glyph->style, GlyphStyle::Italic);
    // Bold is added to the italic base instead of replacing it, and the closing tag brings back
    // italic alone.
    EXPECT_EQ(r.glyphs[1].glyph->style, GlyphStyle::BoldAndItalic);
    EXPECT_EQ(r.glyphs[2].glyph->style, GlyphStyle::Italic);
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    const std::string text = "中文字體測試 English words";
    TextSettings s = Settings(120, 60);
    int size = TextLayout::BestFitSize(text, s, 8, 60);
    // A result strictly between the limits shows that the search stopped on the text's size and
    // not on a bound.
    EXPECT_GT(size, 8);
    EXPECT_LT(size, 60);
    s.fontSize = size;
    TextLayoutResult fitting = TextLayout::Layout(text, s);
    EXPECT_FALSE(fitting.overflowed);
    s.fontSize = size + 1;
    TextLayoutResult bigger = TextLayout::Layout(text, s);
    // One size up must fail in height or in width, otherwise the result was not the largest.
    EXPECT_TRUE(bigger.overflowed || bigger.preferredWidth > s.width + 0.5f);
    // The smallest size comes back even when it overflows, so a caller can't take the result as
    // proof of a fit.
    EXPECT_EQ(TextLayout::BestFitSize("x", Settings(1, 1), 10, 20), 10) << "nothing fits: the smallest";
}

TEST_F(TextLayoutTest, DrawsTextInItsColour) {
    auto device = rendertest::Headless(96, 48);
    TextSettings s = Settings(96, 48);
    s.fontSize = 32;
    s.alignment = LayoutAnchor::MiddleCenter;
    s.color = {0, 0, 255, 255};
    TextLayoutResult r = TextLayout::Layout("中A", s);
    device->BeginFrame(Color::black());
    // Reset just before drawing, so the count below covers the text alone.
    device->GetBatch().ResetCounters();
    TextLayout::Draw(r, 0, 0, device->GetBatch());
    PixelBuffer frame = device->ReadPixels();
    EXPECT_EQ(device->GetBatch().GeometryCalls(), 1u) << "all glyphs from one atlas page";
    int blue = 0, left = 0, right = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 96; ++x) {
            PixelRGBA p = frame.GetPixel(x, y);
            // Background and text both have no red, so red anywhere would mean a wrong colour or a
            // bad blend.
            EXPECT_EQ(p.r, 0);
            // Blue over black gives about the glyph's coverage, so this counts pixels at least
            // half covered.
            if (p.b > 128) {
                ++blue;
                (x < 48 ? left : right)++;
            }
        }
    }
    EXPECT_GT(blue, 100);
    EXPECT_GT(left, 20);
    EXPECT_GT(right, 20) << "centred: ink on both halves";
}
