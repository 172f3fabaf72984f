// The vertex colour effects: gradient corners on an image and on each character of a text, each
// blend mode on a known colour, the alpha gradient, setters that clamp, and the list pool.
#include "engine/ui/UITestSupport.h"

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"
#include "ui/UiEffect.h"
#include "ui/UiEffectPool.h"

#include <algorithm>
#include <vector>

using namespace uitest;
using namespace UiEffect;

namespace {

// The vertex colour of the mesh at the corner nearest (x, y) (in the rect's space).
Color32 CornerColour(const std::vector<UIVertex>& mesh, float x, float y) {
    auto d = [&](const UIVertex& v) { return std::abs(v.position.x - x) + std::abs(v.position.y - y); };
    return std::min_element(mesh.begin(), mesh.end(), [&](auto& a, auto& b) { return d(a) < d(b); })->color;
}

} // namespace

class UiEffectTest : public UITest {};

TEST_F(UiEffectTest, FourSidedGradientColoursTheCornersOfAnImage) {
    // 200 canvas units = 100 pixels at the centre of a 360 x 640 window: x 130..230, y 270..370.
    GameObject* g = Element("Gradient", {0, 0}, {200, 200});
    Image* image = Colour(g, Color::white());
    auto* gradient = g->AddComponent<GradientColor>();
    gradient->SetColorTop(Color::red());
    gradient->SetColorBottom(Color::green());
    gradient->SetColorRight(Color(0.5f, 0.5f, 0.5f, 1));

    const auto& mesh = image->GetMesh();
    EXPECT_EQ(CornerColour(mesh, -100, 100), Color32(255, 0, 0, 255));
    EXPECT_EQ(CornerColour(mesh, 100, 100), Color32(128, 0, 0, 255));
    EXPECT_EQ(CornerColour(mesh, -100, -100), Color32(0, 255, 0, 255));
    EXPECT_EQ(CornerColour(mesh, 100, -100), Color32(0, 128, 0, 255));

    PixelBuffer frame = Frame();
    EXPECT_TRUE(Near(frame.GetPixel(132, 272), {250, 5, 0, 255}, 10));
    EXPECT_TRUE(Near(frame.GetPixel(228, 272), {126, 3, 0, 255}, 10));
    EXPECT_TRUE(Near(frame.GetPixel(132, 368), {5, 250, 0, 255}, 10));
    EXPECT_TRUE(Near(frame.GetPixel(228, 368), {3, 126, 0, 255}, 10));

    // An offset of a half moves the bottom halfway to the top colour; out-of-range offsets clamp.
    gradient->SetColorRight(Color::white());
    gradient->SetGradientOffsetVertical(0.5f);
    EXPECT_EQ(CornerColour(image->GetMesh(), -100, -100), Color32(128, 128, 0, 255));
    gradient->SetGradientOffsetVertical(3);
    EXPECT_EQ(gradient->gradientOffsetVertical(), 1.0f);
    EXPECT_EQ(CornerColour(image->GetMesh(), 0, -100), Color32(255, 0, 0, 255));
}

TEST_F(UiEffectTest, SplitGradientDrawsEveryCharacterFromTopColourToBottomColour) {
    if (!Font::Default() || !Font::Default()->HasGlyph(U'\u2588')) GTEST_SKIP() << "no font with block glyphs";
    // A full block and a lower half block: the half block's top is halfway up the line.
    GameObject* g = Element("Blocks", {0, 0}, {600, 300});
    auto* text = g->AddComponent<Text>();
    text->SetFontSize(120);
    text->SetText("\u2588\u2584");
    auto* gradient = g->AddComponent<GradientColor>();
    gradient->SetColorTop(Color::red());
    gradient->SetColorBottom(Color::blue());

    // The pixel a fifth of the way in from the top (or bottom) of a character's quad, at its middle.
    auto sample = [&](std::size_t character, bool nearTop) {
        const auto& mesh = text->GetMesh();
        auto first = mesh.begin() + static_cast<std::ptrdiff_t>(character * 6);
        auto [left, right] =
            std::minmax_element(first, first + 6, [](auto& a, auto& b) { return a.position.x < b.position.x; });
        auto [low, high] =
            std::minmax_element(first, first + 6, [](auto& a, auto& b) { return a.position.y < b.position.y; });
        float x = (left->position.x + right->position.x) / 2;
        float h = high->position.y - low->position.y;
        float y = nearTop ? high->position.y - 0.2f * h : low->position.y + 0.2f * h;
        // Canvas units to window pixels: half scale, origin at the window's centre.
        return Frame().GetPixel(static_cast<int>(180 + x * 0.5f), static_cast<int>(320 - y * 0.5f));
    };
    ASSERT_EQ(text->GetMesh().size(), 12u);
    EXPECT_LT(sample(1, true).r, 160) << "the whole line shades as one";
    gradient->SetSplitTextGradient(true);
    for (std::size_t c : {0u, 1u}) {
        // Exactly the two colours at the character's own top and bottom corners...
        auto first = text->GetMesh().begin() + static_cast<std::ptrdiff_t>(c * 6);
        auto [low, high] =
            std::minmax_element(first, first + 6, [](auto& a, auto& b) { return a.position.y < b.position.y; });
        EXPECT_EQ(high->color, Color32(255, 0, 0, 255));
        EXPECT_EQ(low->color, Color32(0, 0, 255, 255));
        // ...and drawn so.
        PixelRGBA top = sample(c, true), bottom = sample(c, false);
        EXPECT_TRUE(Near(top, {204, 0, 51, 255}, 20)) << c;
        EXPECT_TRUE(Near(bottom, {51, 0, 204, 255}, 20)) << c;
    }
}

TEST_F(UiEffectTest, EachBlendModeOnAKnownColourKeepsTheVertexAlpha) {
    struct Case {
        BlendMode mode;
        PixelRGBA want; // of (0.4, 0.6, 0.8) blended with (0.5, 0.25, 0.5)
    };
    const Case cases[] = {{BlendMode::Multiply, {51, 38, 102, 255}},
                          {BlendMode::Additive, {230, 217, 255, 255}},
                          {BlendMode::Subtractive, {0, 89, 77, 255}},
                          {BlendMode::Override, {128, 64, 128, 255}}};
    for (const Case& c : cases) {
        GameObject* g = Element("Blend", {0, 0}, {200, 200});
        Image* image = Colour(g, Color(0.4f, 0.6f, 0.8f, 1));
        auto* blend = g->AddComponent<BlendColor>();
        blend->SetColor(Color(0.5f, 0.25f, 0.5f, 0.1f));
        blend->SetBlendMode(c.mode);
        EXPECT_TRUE(Near(Frame().GetPixel(180, 320), c.want, 2)) << static_cast<int>(c.mode);
        EXPECT_EQ(image->GetMesh().front().color.a, 255);
        Object::DestroyImmediate(g);
    }
    // Additive white saturates the colour but not the alpha.
    GameObject* g = Element("Blend", {0, 0}, {200, 200});
    Image* image = Colour(g, Color(0.2f, 0.2f, 0.2f, 0.5f));
    auto* blend = g->AddComponent<BlendColor>();
    blend->SetBlendMode(BlendMode::Additive);
    for (const UIVertex& v : image->GetMesh()) EXPECT_EQ(v.color, Color32(255, 255, 255, 128));
}

TEST_F(UiEffectTest, AlphaGradientClearsTheTopAndKeepsTheBottom) {
    GameObject* g = Element("Fade", {0, 0}, {200, 200});
    Image* image = Colour(g, Color(1, 1, 1, 200 / 255.0f));
    auto* fade = g->AddComponent<GradientAlpha>();
    fade->SetAlphaTop(-2);
    EXPECT_EQ(fade->alphaTop(), 0.0f);
    const auto& mesh = image->GetMesh();
    EXPECT_EQ(CornerColour(mesh, -100, 100).a, 0);
    EXPECT_EQ(CornerColour(mesh, 100, -100), Color32(255, 255, 255, 200));
    // A group on one line has no height: the bottom value alone applies.
    std::vector<UIVertex> flat(3, UIVertex::Make({0, 5, 0}, Color32(255, 255, 255, 255), {}));
    fade->ModifyVertices(&flat);
    for (const UIVertex& v : flat) EXPECT_EQ(v.color.a, 255);
}

TEST(UiEffectPoolTest, ListsAreLentAgainAndADoubleReleaseIsReported) {
    UiEffectObjectPool<std::vector<int>> pool({}, [](std::vector<int>& l) { l.clear(); });
    auto* a = pool.Get();
    auto* b = pool.Get();
    EXPECT_EQ(pool.countAll, 2);
    EXPECT_EQ(pool.countActive(), 2);
    a->push_back(7);
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(pool.countInactive(), 2);
    EXPECT_TRUE(a->empty());
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.countAll, 2);

    std::vector<std::string> errors;
    auto token = engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    pool.Release(b);
    pool.Release(b);
    engine::Log::RemoveListener(token);
    EXPECT_EQ(errors,
              std::vector<std::string>{"Internal error. Trying to destroy object that is already released to pool."});
}
