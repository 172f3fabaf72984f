// Fonts: the Chinese-capable font is found by coverage, glyphs rasterise on demand into the shared
// atlas as real shapes (not the missing-glyph box), and the atlas packs without overlaps.
#include "RenderTestSupport.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Material.h"
#include "engine/render/RenderResources.h"
#include "engine/render/Texture2D.h"

#include <set>

using namespace engine;

namespace {

// A code point no font assigns, so the face draws its missing-glyph shape.
constexpr char32_t UNASSIGNED = 0x10FFFD;

// Counts the pixels that are more than half opaque, so the result is a pixel count and not a
// percentage. The index starts at 3 and steps by 4 because alpha is the last byte of each RGBA
// pixel; an alpha of 127 is not counted, 128 is.
int Coverage(const PixelBuffer& bitmap) {
    int sum = 0;
    for (std::size_t i = 3; i < bitmap.rgba.size(); i += 4) sum += bitmap.rgba[i] > 127;
    return sum;
}

} // namespace

TEST(Font, DefaultFontCoversSimplifiedAndTraditionalChinese) {
    auto font = Font::Default();
    ASSERT_NE(font, nullptr) << "no Chinese-capable font installed";
    EXPECT_EQ(Font::Default(), font) << "opened once";
    for (char32_t c : {U'中', U'體', U'体', U'A', U'b', U'0'}) EXPECT_TRUE(font->HasGlyph(c)) << std::hex << int(c);
    EXPECT_FALSE(font->HasGlyph(UNASSIGNED));
    auto metrics = font->Metrics(32);
    ASSERT_TRUE(metrics.has_value());
    EXPECT_GT(metrics->ascent, 0);
    EXPECT_LE(metrics->descent, 0);
    // Descent is zero or negative, so subtracting it adds the depth below the baseline: ascent 28
    // and descent -7 need a line skip of at least 34. The final -1 allows a pixel of rounding.
    EXPECT_GE(metrics->lineSkip, metrics->ascent - metrics->descent - 1);
}

TEST(Font, FindFaceChecksEveryRequiredCharacter) {
    const char32_t chinese[] = {U'中', U'體'};
    auto face = Font::FindFace(chinese);
    ASSERT_TRUE(face.has_value());
    EXPECT_FALSE(face->file.empty());
    // Nothing covers an unassigned code point, whatever family is asked for.
    const char32_t impossible[] = {U'中', UNASSIGNED};
    // The call above shows that U'中' alone can be found, so the empty result is down to the second
    // character: one uncovered character rules a face out.
    EXPECT_FALSE(Font::FindFace(impossible, "Noto Sans CJK SC").has_value());
}

TEST(Font, GlyphsOfMixedTextAreRealDistinctShapes) {
    auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    const int size = 32;
    // A character without a glyph still yields a GlyphInfo, marked as not provided. Its bitmap is
    // the reference that the loop below compares against.
    const GlyphInfo* box = font->GetGlyph(UNASSIGNED, size);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->provided);
    PixelBuffer boxBitmap = font->GlyphBitmap(*box);

    std::vector<PixelBuffer> bitmaps;
    for (char32_t c : std::u32string(U"中體Ab")) {
        const GlyphInfo* glyph = font->GetGlyph(c, size);
        ASSERT_NE(glyph, nullptr);
        EXPECT_TRUE(glyph->provided);
        EXPECT_GT(glyph->advance, 0);
        PixelBuffer bitmap = font->GlyphBitmap(*glyph);
        EXPECT_GT(Coverage(bitmap), 20) << "glyph " << std::hex << int(c) << " is blank";
        EXPECT_NE(bitmap.rgba, boxBitmap.rgba) << "glyph " << std::hex << int(c) << " drew the missing-glyph box";
        // White glyphs: the colour comes from the vertices.
        EXPECT_EQ(bitmap.GetPixel(glyph->width / 2, glyph->height / 2).r, 255);
        // Each bitmap is checked against those kept so far, so four characters give 0 + 1 + 2 + 3
        // = 6 comparisons, covering every pair.
        for (const PixelBuffer& earlier : bitmaps) EXPECT_NE(bitmap.rgba, earlier.rgba);
        // The move empties the local bitmap, so it has to stay the last use in the loop body.
        bitmaps.push_back(std::move(bitmap));
    }
    // CJK glyphs fill most of the em square; Latin ones sit on the baseline.
    const GlyphInfo* zhong = font->GetGlyph(U'中', size);
    EXPECT_GT(zhong->height, size / 2);
    EXPECT_GE(zhong->advance, size - 2);
    const GlyphInfo* a = font->GetGlyph(U'A', size);
    // top is measured upwards from the baseline to the glyph's upper edge, so top - height is
    // where its lower edge lies. A top of 23 with a height of 23 gives 0, on the baseline; a top
    // of 17 with a height of 24 gives -7, below it.
    EXPECT_NEAR(a->top - a->height, 0, 1) << "'A' rests on the baseline";
    const GlyphInfo* g = font->GetGlyph(U'g', size);
    EXPECT_LT(g->top - g->height, -2) << "'g' descends below it";
}

TEST(Font, GlyphsAreRasterisedOnceAndBlankOnesTakeNoRoom) {
    auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    const GlyphInfo* first = font->GetGlyph(U'字', 20);
    ASSERT_NE(first, nullptr);
    const GlyphInfo* again = font->GetGlyph(U'字', 20);
    // Comparing pointers, not contents, shows that the second request got the cached entry. The
    // size is part of the key, so 40 below gives another entry while the first stays readable.
    EXPECT_EQ(first, again);
    const GlyphInfo* bigger = font->GetGlyph(U'字', 40);
    EXPECT_NE(first, bigger);
    EXPECT_GT(bigger->width, first->width);

    const GlyphInfo* space = font->GetGlyph(U' ', 20);
    ASSERT_NE(space, nullptr);
    EXPECT_GT(space->advance, 0);
    EXPECT_EQ(space->width, 0);
    // A blank glyph has an advance for layout but no bitmap; page -1 marks that it holds no atlas
    // slot.
    EXPECT_EQ(space->page, -1);

    // The width is the plain sum of the advances: with 20 for the character and 5 for the space it
    // would be 45.
    EXPECT_EQ(font->MeasureWidth("字 字", 20), 2 * first->advance + space->advance);
    // Out-of-range sizes are clamped rather than refused.
    EXPECT_NE(font->GetGlyph(U'A', 0), nullptr);
    EXPECT_NE(font->GetGlyph(U'A', 100000), nullptr);
}

// A glyph shows in the vertex colour, also one drawn into the page after the page went to the
// device, and on another device, which gets the page painted again: the page's pixels are let go.
TEST(Font, GlyphDrawnFromTheAtlasShowsOnScreen) {
    auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    auto device = rendertest::Headless(64, 64);
    // Draws one glyph as a textured quad on the given device, reads the frame back and sorts its
    // pixels into those inside and outside the quad. It takes the device as a parameter so that
    // the same glyph can be shown on two of them.
    auto show = [](RenderDevice& on, const GlyphInfo* glyph) {
        SCOPED_TRACE(static_cast<int>(glyph->codepoint));
        const float penX = 4, baseline = 52;
        // Screen y grows downwards while top counts upwards from the baseline, hence the
        // subtraction. With left 2 and top 40 the quad starts at (6, 12).
        const float x0 = penX + glyph->left, y0 = baseline - glyph->top;
        const float x1 = x0 + glyph->width, y1 = y0 + glyph->height;
        const std::uint8_t r = 255, gr = 0, b = 0, a = 255;
        // Two triangles share the diagonal from the top left to the bottom right corner. Each
        // corner carries the matching atlas coordinate, so swapping a pair would mirror or skew
        // the glyph.
        Vertex quad[6] = {{x0, y0, r, gr, b, a, glyph->u0, glyph->v0}, {x1, y0, r, gr, b, a, glyph->u1, glyph->v0},
                          {x1, y1, r, gr, b, a, glyph->u1, glyph->v1}, {x0, y0, r, gr, b, a, glyph->u0, glyph->v0},
                          {x1, y1, r, gr, b, a, glyph->u1, glyph->v1}, {x0, y1, r, gr, b, a, glyph->u0, glyph->v1}};
        on.BeginFrame(Color::black());
        on.GetBatch().Submit(quad, glyph->texture);
        PixelBuffer frame = on.ReadPixels();
        on.EndFrame();
        int red = 0, other = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                PixelRGBA p = frame.GetPixel(x, y);
                // The right and lower bounds are exclusive: a quad from x 6 with width 10 covers
                // columns 6 to 15.
                bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
                // Only strongly red pixels count, so soft edges blended with the black background
                // are left out. Requiring zero green also rejects the atlas's white showing
                // through untinted.
                if (p.r > 200 && p.g == 0) red += inside;
                if (!inside && p != PixelRGBA{0, 0, 0, 255}) ++other;
            }
        }
        EXPECT_GT(red, 150) << "the glyph is drawn in the vertex colour";
        EXPECT_EQ(other, 0) << "nothing outside its quad";
    };
    const GlyphInfo* first = font->GetGlyph(U'體', 48);
    ASSERT_TRUE(first && first->texture);
    show(*device, first);
    EXPECT_FALSE(first->texture->PixelsResident()) << "the device holds the page";
    // This has to come after the first show: by then the page has been uploaded and its pixels
    // released, which is the state a late glyph must cope with.
    const GlyphInfo* later = font->GetGlyph(U'中', 47);
    ASSERT_TRUE(later && later->texture);
    show(*device, later);
    // The second device has received nothing yet, so both glyphs, the early and the late one, must
    // reach it from a page whose pixels were dropped.
    auto other = rendertest::Headless(64, 64);
    show(*other, first);
    show(*other, later);
}

TEST(Font, BoldAndItalicAreSeparateGlyphs) {
    auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    for (char32_t c : {U'中', U'A'}) {
        const GlyphInfo* normal = font->GetGlyph(c, 32);
        const GlyphInfo* bold = font->GetGlyph(c, 32, GlyphStyle::Bold);
        const GlyphInfo* italic = font->GetGlyph(c, 32, GlyphStyle::Italic);
        ASSERT_TRUE(normal && bold && italic);
        EXPECT_NE(normal, bold);
        EXPECT_EQ(bold->style, GlyphStyle::Bold);
        EXPECT_GT(Coverage(font->GlyphBitmap(*bold)), Coverage(font->GlyphBitmap(*normal))) << "bold has more ink";
        EXPECT_NE(font->GlyphBitmap(*italic).rgba, font->GlyphBitmap(*normal).rgba);
        EXPECT_EQ(font->GetGlyph(c, 32, GlyphStyle::Bold), bold) << "cached per style";
    }
}

TEST(Font, MissingCharactersComeFromAnotherInstalledFont) {
    auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    // Scripts the Chinese font leaves out; which other fonts are installed varies.
    const char32_t candidates[] = {0x05D0, 0x0627, 0x10D0, 0x0531, 0x0E01, 0x0905};
    char32_t chosen = 0;
    for (char32_t c : candidates) {
        const char32_t needed[] = {c};
        // Both conditions matter: the default font must lack the character, and some installed
        // face must have it. Otherwise the fallback would not be exercised or could not succeed.
        if (!font->HasGlyph(c) && Font::FindFace(needed)) {
            chosen = c;
            break;
        }
    }
    // No candidate is 0, so 0 can stand for "none found". The outcome depends on the machine's
    // fonts, hence a skip and not a failure.
    if (chosen == 0) GTEST_SKIP() << "no installed font covers a script the default font lacks";
    const GlyphInfo* glyph = font->GetGlyph(chosen, 32);
    ASSERT_NE(glyph, nullptr);
    // HasGlyph returned false for this character, yet the glyph counts as provided: HasGlyph
    // speaks for the font itself, while GetGlyph also looks in other fonts.
    EXPECT_TRUE(glyph->provided);
    EXPECT_GT(Coverage(font->GlyphBitmap(*glyph)), 10);
    EXPECT_NE(font->GlyphBitmap(*glyph).rgba, font->GlyphBitmap(*font->GetGlyph(UNASSIGNED, 32)).rgba);
    EXPECT_EQ(glyph->texture, font->GetGlyph(U'中', 32)->texture) << "fallback glyphs share the atlas";
}

TEST(Font, FallbackSearchesStopAtTheirLimit) {
    const char32_t chinese[] = {U'中'};
    auto face = Font::FindFace(chinese);
    ASSERT_TRUE(face.has_value());
    // A separate font is opened here, so the lowered limit and the search count do not touch the
    // shared default font.
    auto font = Font::Open(*face);
    ASSERT_NE(font, nullptr);
    font->SetFallbackSearchLimit(3);
    rendertest::LogCapture log;
    // Six different missing characters against a limit of 3: the first three use up the searches,
    // the other three still get a glyph but without a search. The log receives one line in all,
    // not one per miss.
    for (char32_t c = 0x10FFF0; c < 0x10FFF6; ++c) {
        const GlyphInfo* glyph = font->GetGlyph(c, 16);
        ASSERT_NE(glyph, nullptr);
        EXPECT_FALSE(glyph->provided);
    }
    font->GetGlyph(0x10FFF0, 17); // a known miss is not searched again at another size
    EXPECT_EQ(font->FallbackSearches(), 3);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(Font, AFullAtlasIsEmptiedAndFontsAreToldToLayOutAgain) {
    const char32_t chinese[] = {U'中'};
    auto face = Font::FindFace(chinese);
    ASSERT_TRUE(face.has_value());
    GlyphAtlas atlas(64, 1); // room for a handful of glyphs
    // The font is handed a plain pointer to the atlas. Declaring the atlas first means it is
    // destroyed last and outlives the font.
    auto font = Font::Open(*face, &atlas);
    ASSERT_NE(font, nullptr);
    // Empties the queue of anything left by earlier tests, so that the drains below run only what
    // this test causes.
    MainThreadQueue::Clear();
    std::vector<Font*> told;
    auto token = Font::AddTextureRebuiltListener([&](Font& f) { told.push_back(&f); });

    const GlyphInfo* first = font->GetGlyph(U'中', 24);
    ASSERT_NE(first, nullptr);
    ASSERT_GE(first->page, 0);
    // A copy is needed because the loop below overflows the single page and wipes the glyph's
    // pixels.
    const PixelBuffer firstBitmap = font->GlyphBitmap(*first);
    const std::uint64_t generation = atlas.Generation();
    for (char32_t c = 0x4E00; c < 0x4E00 + 12; ++c) {
        const GlyphInfo* glyph = font->GetGlyph(c, 24);
        ASSERT_NE(glyph, nullptr);
        EXPECT_GE(glyph->page, 0) << "a glyph is never left out while it fits a page";
    }
    // Twelve glyphs may empty the small page more than once, so the check asks for a higher
    // generation, not for exactly one more.
    EXPECT_GT(atlas.Generation(), generation);
    EXPECT_EQ(atlas.PageCount(), 1);
    EXPECT_TRUE(told.empty()) << "told from the frame, not in the middle of a layout";
    MainThreadQueue::Drain();
    ASSERT_FALSE(told.empty());
    for (Font* f : told) EXPECT_EQ(f, font.get());

    // The earlier glyph is drawn again in place when asked for.
    const GlyphInfo* again = font->GetGlyph(U'中', 24);
    // Emptying the atlas keeps the GlyphInfo entry at its address; asking again refreshes its slot
    // and generation. A generation that differs from the atlas's marks an entry whose slot is
    // stale.
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->generation, atlas.Generation());
    EXPECT_EQ(font->GlyphBitmap(*again).rgba, firstBitmap.rgba);

    // Removed listeners hear nothing; a font gone before the drain is not reported.
    Font::RemoveTextureRebuiltListener(token);
    told.clear();
    // A fresh range of characters is used so that the glyphs are not cached and the page overflows
    // again.
    for (char32_t c = 0x4F00; c < 0x4F00 + 12; ++c) font->GetGlyph(c, 24);
    MainThreadQueue::Drain();
    EXPECT_TRUE(told.empty());
    // A listener is registered again so that silence after the drain can only come from the font
    // being gone.
    token = Font::AddTextureRebuiltListener([&](Font& f) { told.push_back(&f); });
    for (char32_t c = 0x5000; c < 0x5000 + 12; ++c) font->GetGlyph(c, 24);
    // The font must go after the overflow has queued its notice and before the drain delivers it;
    // any other order would not test this case.
    font.reset();
    MainThreadQueue::Drain();
    EXPECT_TRUE(told.empty());
    // The listener holds a reference to the local list, so it must be removed before the test
    // returns.
    Font::RemoveTextureRebuiltListener(token);
}

TEST(GlyphAtlas, PacksWithoutOverlapAndAddsPagesWhenFull) {
    GlyphAtlas atlas(64, 3);
    struct Placed {
        GlyphAtlas::Slot slot;
        int w, h;
    };
    std::vector<Placed> placed;
    // Mixed heights, as glyphs of several sizes are.
    const int sizes[][2] = {{10, 12}, {20, 20}, {7, 12}, {30, 8}, {12, 11}, {5, 30}, {25, 25}};
    // One round asks for 1751 pixels of area, twelve rounds for 21012, while three 64 by 64 pages
    // hold 12288. Some requests must therefore fail, and a later, smaller one may still fit, which
    // is why a refusal skips on instead of ending the loop.
    for (int round = 0; round < 12; ++round) {
        for (const auto& s : sizes) {
            auto slot = atlas.Allocate(s[0], s[1]);
            if (!slot) continue;
            EXPECT_GE(slot->x, 0);
            EXPECT_GE(slot->y, 0);
            EXPECT_LE(slot->x + s[0], 64);
            EXPECT_LE(slot->y + s[1], 64);
            placed.push_back({*slot, s[0], s[1]});
        }
    }
    EXPECT_EQ(atlas.PageCount(), 3);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const Placed& p = placed[i];
            const Placed& q = placed[j];
            if (p.slot.page != q.slot.page) continue;
            // Two slots are apart if they are separated along at least one axis, with the padding
            // included in the gap: a slot at x 0 with width 10 needs its right neighbour at 10 +
            // PADDING or beyond.
            bool apart =
                p.slot.x + p.w + GlyphAtlas::PADDING <= q.slot.x || q.slot.x + q.w + GlyphAtlas::PADDING <= p.slot.x ||
                p.slot.y + p.h + GlyphAtlas::PADDING <= q.slot.y || q.slot.y + q.h + GlyphAtlas::PADDING <= p.slot.y;
            EXPECT_TRUE(apart) << "slots " << i << " and " << j << " overlap";
        }
    }
    // Every page full: refused, not overwritten.
    int refused = 0;
    // Even an empty 64 by 64 page takes at most nine 20 by 20 slots, so three pages could never
    // hold 100.
    for (int i = 0; i < 100; ++i) refused += !atlas.Allocate(20, 20).has_value();
    EXPECT_GT(refused, 0);
    EXPECT_EQ(atlas.PageCount(), 3);
    EXPECT_FALSE(atlas.Allocate(64, 10).has_value()) << "wider than a page with its padding";
    EXPECT_FALSE(atlas.Allocate(0, 10).has_value());

    // Reset empties the pages for a new generation.
    const std::uint64_t generation = atlas.Generation();
    atlas.Reset();
    EXPECT_GT(atlas.Generation(), generation);
    // Reset keeps the pages allocated and only restarts the packing, so the next slot lands in the
    // top left corner of page 0.
    EXPECT_EQ(atlas.PageCount(), 3);
    auto slot = atlas.Allocate(20, 20);
    ASSERT_TRUE(slot.has_value());
    EXPECT_EQ(slot->page, 0);
    EXPECT_EQ(slot->x, 0);
    EXPECT_EQ(slot->y, 0);
}

TEST(GlyphAtlas, PagesAreWhiteWithCoverageInAlpha) {
    GlyphAtlas atlas(32, 1);
    auto slot = atlas.Allocate(2, 1);
    ASSERT_TRUE(slot.has_value());
    std::uint8_t block[] = {255, 255, 255, 10, 255, 255, 255, 200};
    // The last argument is the length of a source row in bytes: two pixels of four bytes make 8.
    atlas.Write(*slot, 2, 1, block, 8);
    const auto& page = atlas.Page(0);
    EXPECT_EQ(page->GetPixel(slot->x + 1, slot->y), (PixelRGBA{255, 255, 255, 200}));
    // The far corner was never written, so it shows the page's initial state: white with zero
    // alpha, not transparent black.
    EXPECT_EQ(page->GetPixel(31, 31), (PixelRGBA{255, 255, 255, 0}));
}

// Fonts as resources: a file in a resource folder, or bytes from a bundle.
TEST(Font, LoadsFromResourceFilesAndFromBytes) {
    const char32_t chinese[] = {U'中', U'體'};
    auto face = Font::FindFace(chinese);
    ASSERT_TRUE(face.has_value());
    rendertest::TempDir root;
    std::filesystem::create_directories(root / "Resources/Fonts");
    std::string extension = face->file.extension().string();
    // The link gives the installed font a resource name while keeping its extension. Load is later
    // given "Fonts/Game", without the root, the Resources folder or the extension.
    std::filesystem::create_symlink(face->file, root / ("Resources/Fonts/Game" + extension));
    RegisterRenderLoaders();
    Paths::SetAssetRoots({root / ""});
    // Drops resources cached by earlier tests, so the load below has to go through the new root.
    Resources::UnloadAll();

    auto loaded = Resources::Load<Font>("Fonts/Game");
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->HasGlyph(U'中'));
    EXPECT_FALSE(loaded->Face().family.empty());
    EXPECT_EQ(Resources::Load<Font>("Fonts/Game"), loaded);

    auto bytes = File::ReadAll(face->file);
    ASSERT_TRUE(bytes.has_value());
    auto decoded = Resources::Decode<Font>("Fonts/Bundled", extension, *bytes);
    ASSERT_NE(decoded, nullptr);
    bytes.reset(); // the font keeps its own copy
    // The glyphs are first requested after the byte buffer is released, so a font that merely
    // pointed into it would fail here.
    const GlyphInfo* fromFile = loaded->GetGlyph(U'體', 24);
    const GlyphInfo* fromBytes = decoded->GetGlyph(U'體', 24);
    ASSERT_TRUE(fromFile && fromBytes);
    EXPECT_EQ(decoded->GlyphBitmap(*fromBytes).rgba, loaded->GlyphBitmap(*fromFile).rgba);

    rendertest::LogCapture log;
    EXPECT_EQ(Font::FromBytes("not a font", "Junk"), nullptr);
    EXPECT_EQ(Font::FromBytes("", "Empty"), nullptr);
    // Each rejected input, junk and empty alike, logs exactly one line and returns null.
    EXPECT_EQ(log.lines.size(), 2u);
    // The cache and the asset roots are shared by the whole process, so both are restored before
    // the temporary folder goes away.
    Resources::UnloadAll();
    Paths::ResetAssetRoots();
}
