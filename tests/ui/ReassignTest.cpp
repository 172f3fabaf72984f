// Sprites and fonts loaded when a screen is built: language folder first, the image's size kept or
// taken from the sprite, texts told about rebuilt glyph textures; and the small path and tool
// helpers beside them.
#include "foundation/l10n/L10nTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderResources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/FontSpriteReassign.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;
using namespace VornPlugin::UI;
using VornPlugin::LanguageEnum;
using VornPlugin::Localization;

TEST(ImageSpriteReassignTest, LanguageFolderFirstAndSizeOnlyWhenAsked) {
    testsupport::TempDir root("reassign");
    // The two copies of Pic differ in size, 8 by 4 and 20 by 10, so the resized rect tells which
    // folder supplied the sprite. Plain has no copy under zh and shows the fallback.
    testsupport::WriteFile(root / "Resources/UI/Pic.png", PixelBuffer(8, 4, {255, 0, 0, 255}).EncodePNG());
    testsupport::WriteFile(root / "Resources/zh/UI/Pic.png", PixelBuffer(20, 10, {0, 0, 255, 255}).EncodePNG());
    testsupport::WriteFile(root / "Resources/UI/Plain.png", PixelBuffer(6, 6, {0, 255, 0, 255}).EncodePNG());
    const auto atlas = std::filesystem::path(GAME_TEST_FIXTURES) / "render/Resources/UI/Atlas";
    std::filesystem::create_directories(root / "Resources/UI/Atlas");
    for (const char* file : {"Icon.atlas.json", "Icon.png"}) {
        std::filesystem::copy_file(atlas / file, root / "Resources/UI/Atlas" / file);
    }
    l10ntest::LoaderGuard guard(root.Path());
    RegisterRenderLoaders();
    Localization::SetLanguage(LanguageEnum::zh);
    l10ntest::LogRecorder log(LogLevel::Warning);

    struct Case {
        const char* sprite;
        bool autoResize;
        Vector2 size;
    };
    // With zh set, Pic resizes to 20 by 10 and Plain falls back to its 6 by 6. Without autoResize
    // the rect stays as it was, and so it does when the sprite is missing. Icon/Blue names one
    // sprite inside the Icon atlas, 4 by 3.
    for (const Case& c :
         {Case{"UI/Pic", true, {20, 10}}, Case{"UI/Plain", true, {6, 6}}, Case{"UI/Pic", false, {50, 50}},
          Case{"UI/Missing", true, {50, 50}}, Case{"UI/Atlas/Icon/Blue", true, {4, 3}}}) {
        GameObject* g = GameObject::Create("Icon", std::make_unique<RectTransform>());
        // 50 by 50 matches none of the images, so an untouched rect can't be taken for a resized
        // one.
        static_cast<RectTransform*>(g->transform())->SetSizeDelta({50, 50});
        Image* image = g->AddComponent<Image>();
        auto* reassign = g->AddComponent<ImageSpriteReassign>();
        reassign->spriteName = c.sprite;
        reassign->autoResize = c.autoResize;
        reassign->ReAssign();
        EXPECT_EQ(static_cast<RectTransform*>(g->transform())->sizeDelta(), c.size) << c.sprite;
        EXPECT_EQ(image->sprite() == nullptr, std::string(c.sprite) == "UI/Missing");
        Object::DestroyImmediate(g);
    }
    // A missing sprite must not log a warning either. The front() call is reached just when the
    // check fails, so an empty list is not read.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST(TextFontReassignTest, TheHookChoosesTheFontAndRebuiltTexturesRedrawItsText) {
    auto font = Font::Default();
    // Skipping comes before an object or the hook exists, so there is nothing to undo.
    if (!font) GTEST_SKIP() << "no installed font";
    GameObject* screen = GameObject::Create("Screen", std::make_unique<RectTransform>());
    screen->AddComponent<TextFontFix>();
    GameObject* label = GameObject::Create("Label", std::make_unique<RectTransform>(), screen->transform());
    Text* text = label->AddComponent<Text>();
    std::string asked;
    TextFontReassign::onFontReq = [&](const std::string& path) {
        asked = path;
        return font;
    };
    auto* reassign = label->AddComponent<TextFontReassign>();
    reassign->fontPath = "Fonts/Title";
    reassign->ReAssign();
    // The hook is static and its lambda holds references to asked and font, locals of this test,
    // so it has to be cleared before they go out of scope.
    TextFontReassign::onFontReq = nullptr;
    EXPECT_EQ(asked, "Fonts/Title");
    EXPECT_EQ(text->font(), font);

    // Building the mesh clears the dirty mark; without this the EXPECT_FALSE below could fail on
    // the text's initial state.
    text->GetMesh();
    reassign->UpdateFont(nullptr);
    EXPECT_FALSE(text->IsVerticesDirty());
    // A rebuild of the font in use marks the text, while the null font above left it alone.
    reassign->UpdateFont(font.get());
    EXPECT_TRUE(text->IsVerticesDirty());
    Object::DestroyImmediate(screen);
}

// The result starts after the Resources folder, with backslashes turned to slashes, and the flag
// keeps the extension. A path without that folder gives nullopt; dropping an extension that isn't
// there throws.
TEST(PathUtilTest, ResourcePathsBelowAResourcesFolder) {
    EXPECT_EQ(PathUtil::GetResourcePath("Assets/Game/Resources/UI/Atlas/Icon.png", false), "UI/Atlas/Icon");
    EXPECT_EQ(PathUtil::GetResourcePath("Assets/Game/Resources/UI/Atlas/Icon.png", true), "UI/Atlas/Icon.png");
    EXPECT_EQ(PathUtil::GetResourcePath("C:\\Game\\Resources\\UI\\Icon.png", false), "UI/Icon");
    EXPECT_EQ(PathUtil::GetResourcePath("Assets/Game/UI/Icon.png", false), std::nullopt);
    EXPECT_EQ(PathUtil::GetResourcePath("/Icon.png", false), std::nullopt);
    EXPECT_THROW(PathUtil::GetResourcePath("Resources/UI/Readme", false), std::invalid_argument);
}

TEST(SUGUIToolsTest, NamesSpacesAndMissingComponents) {
    EXPECT_EQ(SUGUITools::GetFuncName(nullptr, "OnClick"), "<null>");
    GameObject* g = GameObject::Create("Tools", std::make_unique<RectTransform>());
    Image* image = SUGUITools::AddMissingComponent<Image>(g);
    // A second call must hand back the existing Image, not add another.
    EXPECT_EQ(SUGUITools::AddMissingComponent<Image>(g), image);
    EXPECT_EQ(SUGUITools::GetFuncName(image, "OnClick"), "engine::Image/OnClick");
    EXPECT_EQ(SUGUITools::GetFuncName(image, ""), "engine::Image");
    // Just the space character goes, inside and at both ends; tab and newline stay.
    EXPECT_EQ(SUGUITools::RemoveSpaceInString(" a b\tc\nd "), "ab\tc\nd");
    Object::DestroyImmediate(g);
}
