// Texts: one quad per character, wrapping in the rect, line breaks, colour tags, alignment, and the
// visible-character limit as a mesh modifier.
#include "UITestSupport.h"

#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/ui/Text.h"

#include <algorithm>

using namespace uitest;

namespace {

// Bottom-most and top-most y of each character quad (six vertices each).
std::vector<float> QuadTops(const std::vector<UIVertex>& mesh) {
    std::vector<float> tops;
    for (std::size_t i = 0; i + 6 <= mesh.size(); i += 6) {
        float top = mesh[i].position.y;
        for (std::size_t k = i; k < i + 6; ++k) top = std::max(top, mesh[k].position.y);
        tops.push_back(top);
    }
    return tops;
}

// Counts lines by collecting the lowest y of each quad and keeping one entry per group of nearby
// values. Letters that hang below the baseline, such as g or p, could register as a line of their
// own, so the text passed in should avoid them; "one", "two" and "three" do.
int DistinctLines(const std::vector<UIVertex>& mesh, const std::string& text) {
    // Baselines differ per line; count the lowest y of letters that sit on the baseline.
    (void)text;
    std::vector<float> bottoms;
    for (std::size_t i = 0; i + 6 <= mesh.size(); i += 6) {
        float b = mesh[i].position.y;
        for (std::size_t k = i; k < i + 6; ++k) b = std::min(b, mesh[k].position.y);
        bool seen = false;
        // Round letters dip slightly below flat ones, so bottoms within 6 units of a line's first
        // one count as the same line. The tolerance has to stay well under the line spacing, or
        // neighbouring lines would merge.
        for (float x : bottoms) seen = seen || std::abs(x - b) < 6.0f;
        if (!seen) bottoms.push_back(b);
    }
    return static_cast<int>(bottoms.size());
}

} // namespace

class TextTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Skipping in SetUp also keeps the test body from running, so the tests can use
        // Font::Default() without checking it.
        if (!Font::Default()) GTEST_SKIP() << "no installed font covers Chinese";
    }
    // Every label is placed at the canvas centre, so the default size spans x from -300 to 300 and
    // y from -100 to 100. Labels made in the same test lie on top of each other.
    Text* MakeText(const std::string& s, Vector2 size = {600, 200}, int fontSize = 30) {
        Text* t = Element("Label", {0, 0}, size)->AddComponent<Text>();
        t->SetFontSize(fontSize);
        t->SetText(s);
        return t;
    }
};

// The expected count is of characters that get a quad, not of bytes: the six bytes of the two
// Chinese characters count as 2.
struct QuadCase {
    const char* text;
    int characters;
};

class TextQuadTest : public TextTest, public ::testing::WithParamInterface<QuadCase> {};

TEST_P(TextQuadTest, OneQuadPerCharacter) {
    Text* t = MakeText(GetParam().text);
    EXPECT_EQ(t->characterCount(), GetParam().characters);
    EXPECT_EQ(t->GetMesh().size(), static_cast<std::size_t>(GetParam().characters) * 6);
}

// A hex escape runs on for as long as hex digits follow, so text placed straight after one must
// not start with 0-9 or a-f; the space before "ok" ends it here.
INSTANTIATE_TEST_SUITE_P(Texts, TextQuadTest,
                         ::testing::Values(QuadCase{"Hello", 5}, QuadCase{"a b", 3},           // a space keeps its slot
                                           QuadCase{"\xE4\xB8\xAD\xE6\x96\x87", 2},            // 中文
                                           QuadCase{"\xE9\xAB\x94\xE9\xA9\x97 ok", 5},         // 體驗 ok
                                           QuadCase{"one\ntwo", 6}, QuadCase{"one\r\ntwo", 6}, // breaks give none
                                           QuadCase{"<color=red>ab</color>c", 3},              // tags give none
                                           QuadCase{"<Color=#00FF00>x</Color>", 1},
                                           QuadCase{"<nope>", 6})); // unknown tags are text

TEST_F(TextTest, LineBreaksAndWrappingMakeLines) {
    Text* t = MakeText("one\ntwo\r\nthree", {600, 400});
    EXPECT_EQ(t->lineCount(), 3);
    EXPECT_EQ(DistinctLines(t->GetMesh(), t->text()), 3);

    // Words wrap inside a narrow rect and never break in the middle.
    Text* narrow = MakeText("aaaa bbbb cccc", {100, 600});
    EXPECT_EQ(narrow->lineCount(), 3);
    auto tops = QuadTops(narrow->GetMesh());
    // The spaces at which the text wraps keep their quads: 4 + 1 + 4 + 1 + 4 = 14. The words
    // therefore start at quads 0, 5 and 10.
    ASSERT_EQ(tops.size(), 14u);
    EXPECT_FLOAT_EQ(tops[0], tops[3]); // "aaaa" on one line
    EXPECT_GT(tops[0], tops[5]);       // "bbbb" below it
    EXPECT_GT(tops[5], tops[10]);      // "cccc" below that

    // Chinese breaks between any two characters.
    Text* cjk = MakeText("\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD", {70, 600});
    EXPECT_GE(cjk->lineCount(), 3);
    // Overflow keeps one line whatever the width.
    narrow->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(narrow->lineCount(), 1);
    EXPECT_GT(narrow->preferredWidth(), 100.0f);
    narrow->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    // Wrapping has to be back on here: the three lines of size 30 must need more than 75 units.
    EXPECT_GT(narrow->preferredHeight(), 2.5f * 30);
}

TEST_F(TextTest, ColourTagsColourTheirCharacters) {
    Text* t = MakeText("a<color=red>b</color><COLOR=#0000FF80>c</COLOR>d");
    t->SetColor(Color::white());
    const auto& mesh = t->GetMesh();
    // Four letters of six vertices each; the tags add none, so the letters start at vertices 0, 6,
    // 12 and 18. The last one shows that a closing tag returns to the text's own colour.
    ASSERT_EQ(mesh.size(), 24u);
    EXPECT_EQ(mesh[0].color, Color32(255, 255, 255, 255));
    EXPECT_EQ(mesh[6].color, Color32(255, 0, 0, 255));
    EXPECT_EQ(mesh[12].color, Color32(0, 0, 255, 128));
    EXPECT_EQ(mesh[18].color, Color32(255, 255, 255, 255));
    EXPECT_EQ(Text::StripRichText("a<color=red>b</color>"), "ab");

    // Drawn: the red letter's pixels are red.
    Text* big = MakeText("<color=red>H</color>", {600, 300}, 120);
    big->SetAlignment(TextAnchor::MiddleCenter);
    // The first label has a red letter too and would be drawn in the same frame, so it is emptied
    // to leave the big H as the only source of red.
    t->SetText("");
    PixelBuffer f = Frame();
    int red = 0;
    // The 80 x 80 pixels around the centre of the 360 x 640 window. At canvas scale 0.5 the letter
    // of size 120 is about 60 pixels, so it falls inside.
    for (int y = 280; y < 360; ++y) {
        for (int x = 140; x < 220; ++x) {
            PixelRGBA p = f.GetPixel(x, y);
            if (p.r > 200 && p.g < 40 && p.b < 40) ++red;
        }
    }
    EXPECT_GT(red, 50);
}

TEST_F(TextTest, AlignmentPlacesTheBlock) {
    Text* t = MakeText("x", {600, 200});
    auto leftTop = QuadTops(t->GetMesh());
    float xLeft = t->GetMesh()[0].position.x;
    t->SetAlignment(TextAnchor::LowerRight);
    float xRight = t->GetMesh()[0].position.x;
    auto bottom = QuadTops(t->GetMesh());
    // The rect's edges are at -300 and 300, which leaves 50 units for side bearings and for
    // whichever corner of the glyph comes first in the mesh.
    EXPECT_LT(xLeft, -250.0f);
    EXPECT_GT(xRight, 250.0f);
    EXPECT_GT(leftTop[0], bottom[0]);
}

TEST_F(TextTest, VisibleCharacterLimitShowsTheFirstCharacters) {
    Text* t = MakeText("Hello");
    auto* limit = t->gameObject()->AddComponent<LimitVisibleCharacters>();
    EXPECT_EQ(t->GetMesh().size(), 30u) << "-1 shows everything";
    // A limit past the end is harmless: 9 still gives the 5 quads of "Hello", and 0 gives an empty
    // mesh.
    for (int n : {0, 2, 5, 9}) {
        limit->SetVisibleCharacterCount(n);
        EXPECT_EQ(t->GetMesh().size(), static_cast<std::size_t>(std::min(n, 5)) * 6) << n;
    }
    // The loop ends on 9, which shows the whole word anyway. Lowering the limit to 1 makes the
    // full 30 vertices proof that disabling took effect.
    limit->SetVisibleCharacterCount(1);
    limit->SetEnabled(false);
    EXPECT_EQ(t->GetMesh().size(), 30u) << "a disabled limit shows everything";
}

TEST_F(TextTest, ModifiersSeeAndReplaceTheMesh) {
    class Recolour : public BaseMeshEffect {
    public:
        void ModifyMesh(VertexHelper& vh) override {
            std::vector<UIVertex> list;
            vh.GetUIVertexStream(list);
            // Vertices 6 to 11 are the second character; the size check covers shorter texts.
            for (std::size_t i = 6; i < list.size() && i < 12; ++i) list[i].color = Color32(0, 255, 0, 255);
            // The stream is a copy of what the helper holds, so without clearing first the mesh
            // would come out doubled, 36 vertices instead of 18.
            vh.Clear();
            vh.AddUIVertexTriangleStream(list);
        }
    };
    Text* t = MakeText("abc");
    t->gameObject()->AddComponent<Recolour>();
    const auto& mesh = t->GetMesh();
    ASSERT_EQ(mesh.size(), 18u);
    EXPECT_EQ(mesh[0].color, Color32(255, 255, 255, 255));
    EXPECT_EQ(mesh[6].color, Color32(0, 255, 0, 255));
    EXPECT_EQ(mesh[12].color, Color32(255, 255, 255, 255));
}

TEST_F(TextTest, GlyphsOnSeveralAtlasPagesDrawFromTheirOwnPage) {
    // A tiny atlas fills a page every few glyphs.
    static GlyphAtlas atlas(64, 16);
    auto face = Font::Default()->Face();
    // The font gets the atlas by address and the label still holds the font when the test body
    // ends, so the atlas has to outlive the body.
    auto font = Font::Open(face, &atlas);
    ASSERT_NE(font, nullptr);
    Text* t = MakeText("ABCDEFGH", {700, 200}, 80);
    t->SetFont(font);
    const auto& mesh = t->GetMesh();
    ASSERT_EQ(mesh.size(), 48u);
    const auto& runs = t->textureRuns();
    ASSERT_GT(runs.size(), 1u);
    // Every character's quad falls in the run of the page its glyph is on.
    const char* letters = "ABCDEFGH";
    for (int i = 0; i < 8; ++i) {
        // Glyphs are looked up at their size in window pixels: font size 80 at canvas scale 0.5 is
        // 40. Another size would be a different glyph, perhaps on another page.
        const GlyphInfo* g = font->GetGlyph(static_cast<char32_t>(letters[i]), 40);
        ASSERT_NE(g, nullptr);
        std::size_t vertex = static_cast<std::size_t>(i) * 6;
        std::shared_ptr<Texture2D> runTexture;
        for (const auto& run : runs) {
            // A run is its first vertex and its texture, in ascending order, so the last run
            // starting at or before the vertex is the one that draws it.
            if (run.first <= vertex) runTexture = run.second;
        }
        EXPECT_EQ(runTexture, g->texture) << letters[i];
    }
    EXPECT_GT(atlas.PageCount(), 1);
}

TEST_F(TextTest, BestFitShrinksToTheRectAndStylesChangeGlyphs) {
    Text* t = MakeText("A rather long label for a small button", {200, 60}, 40);
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 8;
    t->resizeTextMaxSize = 40;
    // The best-fit settings are plain fields, so the text has to be told to rebuild after they
    // change.
    t->SetVerticesDirty();
    int fitted = t->shownFontSize();
    EXPECT_LT(fitted, 40);
    EXPECT_GE(fitted, 8);
    // The rect is 60 high and centred, so y runs from -30 to 30, with 2 units of slack for glyph
    // edges.
    for (const auto& v : t->GetMesh()) {
        EXPECT_GE(v.position.y, -30.0f - 2.0f);
        EXPECT_LE(v.position.y, 30.0f + 2.0f);
    }
    t->SetText("Hi");
    // Fitting starts afresh for each text: the smaller size found for the long label does not
    // stick.
    EXPECT_EQ(t->shownFontSize(), 40) << "short text: the largest size";

    // Bold glyphs are wider than regular ones, by style or by tag.
    Text* plain = MakeText("WWWW", {600, 100}, 40);
    Text* tagged = MakeText("<b>WWWW</b>", {600, 100}, 40);
    // With wrapping off each label stays on one line, so the span from lowest to highest x is the
    // width of the whole word.
    plain->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    tagged->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    auto width = [](Text* x) {
        const auto& m = x->GetMesh();
        float lo = 1e9f, hi = -1e9f;
        for (const auto& v : m) {
            lo = std::min(lo, v.position.x);
            hi = std::max(hi, v.position.x);
        }
        return hi - lo;
    };
    float regular = width(plain);
    EXPECT_GT(width(tagged), regular);
    plain->SetFontStyle(FontStyle::Bold);
    EXPECT_NEAR(width(plain), width(tagged), 1.0f);
}
