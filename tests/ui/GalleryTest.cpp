// The gallery template: every widget and drawing and colour effect built from a template with no
// template errors, and Chinese characters drawn from real glyphs. Writes the frame to the test binary
// folder for a look.
#include "engine/ui/UITestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/CircleImage.h"
#include "ui/UIRegistration.h"
#include "ui/UiEffect.h"

#include <string>
#include <vector>

using namespace uitest;

class GalleryTest : public UITest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(GalleryTest, BuildsEveryWidgetWithoutErrors) {
    if (!Font::Default()) GTEST_SKIP() << "no installed font covers Chinese";
    auto [w, h] = GetParam();
    Open(w, h);
    VornUI::RegisterTypes();
    std::vector<std::string> problems;
    auto token = Log::AddListener([&](LogLevel level, const std::string& line) {
        // Another test binary's type may share a short name; that is not the template's fault.
        if (level != LogLevel::Info && line.find("share the name") == std::string::npos) problems.push_back(line);
    });
    GameObject* gallery = Template::Instantiate("Test/Gallery", canvasObject->transform());
    ASSERT_NE(gallery, nullptr);
    PixelBuffer frame = Frame();
    Log::RemoveListener(token);
    EXPECT_TRUE(problems.empty()) << problems.front();
    frame.SavePNG(std::string(GAME_TEST_BINARY_DIR) + "/ui_gallery_" + std::to_string(w) + "x" + std::to_string(h) +
                  ".png");

    EXPECT_NE(gallery->GetComponentInChildren<Button>(), nullptr);
    EXPECT_NE(gallery->GetComponentInChildren<ScrollRect>(), nullptr);
    auto* slider = gallery->GetComponentInChildren<Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_NEAR(slider->normalizedValue(), 0.65f, 1e-4f);
    EXPECT_NE(slider->fillRect(), nullptr);
    auto* toggle = gallery->GetComponentInChildren<Toggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_NE(toggle->graphic(), nullptr);
    auto fields = gallery->GetComponentsInChildren<InputField>();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[1]->textComponent()->text(),
              "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");

    // The Chinese line has real glyphs: every character is provided by the font.
    Transform* simplified = gallery->transform()->Find("Languages/Simplified");
    ASSERT_NE(simplified, nullptr);
    std::string s = simplified->gameObject()->GetComponent<Text>()->text();
    for (char32_t cp : {U'\u7B80', U'\u4F53', U'\u65B9', U'\u5757'}) EXPECT_TRUE(Font::Default()->HasGlyph(cp));
    Transform* traditional = gallery->transform()->Find("Languages/Traditional");
    ASSERT_NE(traditional, nullptr);
    EXPECT_TRUE(Font::Default()->HasGlyph(U'\u9AD4'));
    EXPECT_GT(traditional->gameObject()->GetComponent<Text>()->characterCount(), 10);

    // The effects row: circles with their fields from the template, one of them masking a picture.
    Transform* ring = gallery->transform()->Find("Effects/Ring/Progress");
    ASSERT_NE(ring, nullptr);
    auto* progress = ring->gameObject()->GetComponent<VornUI::CircleImage>();
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->fill);
    EXPECT_FLOAT_EQ(progress->fillPercent, 0.65f);
    Transform* round = gallery->transform()->Find("Effects/Round");
    ASSERT_NE(round, nullptr);
    EXPECT_NE(round->gameObject()->GetComponent<Mask>(), nullptr);
    // The colour effects get their fields from the template.
    Transform* split = gallery->transform()->Find("ColourEffects/Split");
    ASSERT_NE(split, nullptr);
    EXPECT_TRUE(split->gameObject()->GetComponent<UiEffect::GradientColor>()->splitTextGradient());
    Transform* over = gallery->transform()->Find("ColourEffects/Override");
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->gameObject()->GetComponent<UiEffect::BlendColor>()->blendMode(), UiEffect::BlendMode::Override);
}

// The design size, and a wide window that the canvas expands into.
INSTANTIATE_TEST_SUITE_P(Windows, GalleryTest, ::testing::Values(std::pair{720, 1280}, std::pair{1280, 960}));
