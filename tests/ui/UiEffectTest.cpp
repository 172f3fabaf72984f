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

TEST_F(UiEffectTest, SplitGradientShadesEveryCharacterByItself) {
    if (!Font::Default()) GTEST_SKIP() << "no installed font";
    GameObject* g = Element("Label", {0, 0}, {600, 200});
    auto* text = g->AddComponent<Text>();
    text->SetFontSize(80);
    text->SetText("Ag.");
    auto* gradient = g->AddComponent<GradientColor>();
    gradient->SetColorTop(Color::red());
    gradient->SetColorBottom(Color::blue());

    auto groups = [&] {
        const auto& mesh = text->GetMesh();
        std::vector<std::pair<Color32, Color32>> topBottom; // per character: colours at its top and bottom
        for (std::size_t first = 0; first + 6 <= mesh.size(); first += 6) {
            auto [lo, hi] = std::minmax_element(mesh.begin() + first, mesh.begin() + first + 6,
                                                [](auto& a, auto& b) { return a.position.y < b.position.y; });
            topBottom.push_back({hi->color, lo->color});
        }
        return topBottom;
    };
    // One gradient over the line: the dot sits low, so its top is far from red.
    auto whole = groups();
    ASSERT_EQ(whole.size(), 3u);
    EXPECT_EQ(whole[0].first, Color32(255, 0, 0, 255));
    EXPECT_LT(whole[2].first.r, 200);
    // Split: every character runs from red at its top to blue at its bottom.
    gradient->SetSplitTextGradient(true);
    for (auto [top, bottom] : groups()) {
        EXPECT_EQ(top, Color32(255, 0, 0, 255));
        EXPECT_EQ(bottom, Color32(0, 0, 255, 255));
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
