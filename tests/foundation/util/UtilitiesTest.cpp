// The small utilities and scene components: a template places each component with its fields,
// the camera leaves out meshes of a layer beyond its cull distance,
// the transform and layer helpers' edge cases, the cached integer texts, and the Chinese face that
// each language draws with.
#include "foundation/l10n/L10nTestSupport.h"

#include "engine/ui/UITestSupport.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "foundation/json/Json.h"
#include "foundation/util/PembUtility.h"
#include "foundation/util/SceneUtilities.h"

#include <gtest/gtest.h>

using namespace engine;
using PembUtility::LayerUtility;
using PembUtility::TransformExtensionMethods;

namespace {

// Builds small scenes from template JSON or in code and checks what the scene components and
// helper functions leave behind. Some components act while the template is being built, but camera
// culling takes effect in Application::Step, so tests step a frame before reading distances or
// pixels. Frame rate, sleep setting, cull bias and language are shared by the whole process, which
// is why tests set them again before they end. The remaining tests call the helpers directly with
// edge values.
const char* PLACED = R"({
  "name": "Scene",
  "children": [
    {"name": "Settings", "components": [
      {"type": "CommonPlayerSetting", "fields": {"targetFrameRate": 30, "neverSleep": true}}]},
    {"name": "Camera", "components": [
      {"type": "CameraLayerCull", "fields": {"LayerCull": [{"Layer": 3, "Distance": 50}, {"Layer": 40, "Distance": 9}]}}]},
    {"name": "Placeholder", "components": [{"type": "DestroyOnCreate"}]},
    {"name": "Holder", "position": [10, 0, 0], "components": [
      {"type": "LoadTemplatesOnCreate", "fields": {"_asParent": true, "TemplatesInRes": ["Test/Small"]}}]},
    {"name": "Static", "components": [{"type": "StaticBatchThis"}]}
  ]
})";

} // namespace

TEST(SceneUtilitiesTest, ATemplatePlacesEachComponentWithItsFields) {
    testsupport::TempDir root("util");
    // The Holder's component asks for "Test/Small", so resource names leave out the Resources
    // folder and the .json ending.
    testsupport::WriteFile(root / "Resources/Test/Small.json", R"({"name": "Small", "position": [1, 2, 0]})");
    // Declared after the folder and so destroyed before it: the guard ends while its root still
    // exists.
    l10ntest::LoaderGuard guard(root.Path());
    l10ntest::LogRecorder log(LogLevel::Warning);
    const float oldRate = Application::TargetFrameRate();

    GameObject* scene = Template::Instantiate(*VornPlugin::Data::Json::JObject::Parse(PLACED));
    ASSERT_NE(scene, nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list. The check also covers the cull entry for layer 40, which must pass without a
    // warning.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_EQ(Application::TargetFrameRate(), 30.0f);
    EXPECT_TRUE(Screen::neverSleep());
    // The placeholder has already removed itself by the time Instantiate returns; no frame step is
    // needed.
    EXPECT_EQ(scene->transform()->Find("Placeholder"), nullptr);
    Transform* small = scene->transform()->Find("Holder/Small");
    ASSERT_NE(small, nullptr);
    // The loaded template hangs under Holder and keeps its own local position: (10, 0, 0) + (1, 2,
    // 0) = (11, 2, 0).
    EXPECT_EQ(small->position(), Vector3(11, 2, 0));

    // Set before the step, since the distances worked out there are scaled by it: the template's
    // 50 for layer 3 becomes 100. Layer 0 has no entry and stays 0.
    CameraLayerCull::Bias = 2;
    Application::Step(0.016f);
    EXPECT_EQ(CameraLayerCull::Ins, scene->transform()->Find("Camera")->gameObject()->GetComponent<CameraLayerCull>());
    EXPECT_EQ(CameraLayerCull::LayerCullDistances()[3], 100.0f);
    EXPECT_EQ(CameraLayerCull::LayerCullDistances()[0], 0.0f);

    // Bias is static and outlives the scene; left at 2, it would double the distances that the
    // layer test compares unscaled.
    CameraLayerCull::Bias = 1;
    Application::SetTargetFrameRate(oldRate);
    Screen::SetNeverSleep(false);
    Object::DestroyImmediate(scene);
}

class LayerCullTest : public uitest::UITest {};

// A red square 10 units in front of an orthographic camera, on layer 3.
TEST_F(LayerCullTest, MeshesBeyondTheirLayersDistanceAreNotDrawn) {
    // The square stays on layer 3 at distance 10 throughout; only the camera's single entry
    // changes. A reach of 20 therefore draws it, 5 does not, and 5 on layer 4 leaves it alone.
    const struct {
        int layer;
        int distance;
        bool drawn;
    } cases[] = {
        {3, 0, true},  // no distance: the far plane decides
        {3, 20, true}, // within reach
        {3, 5, false}, // too far away
        {4, 5, true},  // another layer's distance
    };
    for (const auto& c : cases) {
        GameObject* cameraObject = GameObject::Create("Camera");
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->orthographic = true;
        auto* cull = cameraObject->AddComponent<CameraLayerCull>();
        cull->LayerCull = {{c.layer, c.distance}};
        GameObject* square = GameObject::Create("Square");
        square->layer = 3;
        square->transform()->SetPosition({0, 0, 10});
        Mesh mesh;
        mesh.vertices = {{-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}, {2, -2, 0}};
        // Two triangles share the diagonal from corner 0 to corner 2 and run the same way round,
        // so both face the same side.
        mesh.triangles = {0, 1, 2, 0, 2, 3};
        square->AddComponent<MeshFilter>()->SetMeshData(mesh);
        auto* renderer = square->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(Material::Default());
        renderer->SetMaterialColor(Color::red());
        // The cull component hands its distances to the camera during the step, so both checks
        // below have to follow it.
        Application::Step(0.016f);
        EXPECT_EQ(camera->layerCullDistances[static_cast<std::size_t>(c.layer)], static_cast<float>(c.distance));
        const PixelRGBA centre = Frame().GetPixel(180, 320);
        // Green is checked as well because a white background would also have full red.
        EXPECT_EQ(centre.r == 255 && centre.g == 0, c.drawn) << "layer " << c.layer << ", distance " << c.distance;
        // Both objects go before the next case, or an earlier camera or square could still show in
        // its frame.
        Object::DestroyImmediate(cameraObject);
        Object::DestroyImmediate(square);
    }
}

TEST(TransformExtensionsTest, CounteractScaleFindOrCreateAndFinders) {
    GameObject* grand = GameObject::Create("Grand");
    grand->transform()->SetLocalScale({0.5f, 1, 4});
    GameObject* parent = GameObject::Create("Parent", grand->transform());
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("Child", parent->transform());
    // The scales above the child multiply to (0.5 * 2, 1 * 2, 4 * 2) = (1, 2, 8), and their
    // reciprocals (1, 0.5, 0.125) bring its world scale back to one.
    EXPECT_EQ(TransformExtensionMethods::CounteractLocalScale(child->transform()), Vector3(1, 0.5f, 0.125f));
    EXPECT_EQ(child->transform()->lossyScale(), Vector3(1, 1, 1));

    EXPECT_EQ(TransformExtensionMethods::FindOrCreate(parent->transform(), "Child"), child->transform());
    // No child has this name yet, so one is made under the parent with neutral local values,
    // whatever the scales above it.
    Transform* made = TransformExtensionMethods::FindOrCreate(parent->transform(), "Made");
    EXPECT_EQ(made->parent(), parent->transform());
    EXPECT_EQ(made->localPosition(), Vector3::zero());
    EXPECT_EQ(made->localScale(), Vector3::one());

    // "Made" sits two levels below the start, so the search has to go deeper than direct children.
    EXPECT_EQ(TransformExtensionMethods::FindInAllChild(grand->transform(), "Made"), made);
    // The fuzzy form matches part of a name: "hil" lies inside "Child".
    EXPECT_EQ(TransformExtensionMethods::FindInAllChildFuzzy(grand->transform(), "hil"), child->transform());
    child->SetActive(false);
    // The child still exists, but the search passes over inactive objects.
    EXPECT_EQ(TransformExtensionMethods::FindInAllChild(grand->transform(), "Child"), nullptr);
    Object::DestroyImmediate(grand);
}

TEST(LayerAndNumberUtilitiesTest, EdgeCases) {
    // Bits 1 and 3 are set, and the highest one gives the index.
    EXPECT_EQ(LayerUtility::GetLayerIndex(0b1010), 3);
    EXPECT_EQ(LayerUtility::GetLayerIndex(1), 0);
    // An index past 31 wraps round: 33 counts as 1, and 1 << 1 is 2.
    EXPECT_EQ(LayerUtility::GetLayerMaskFromIndex(33), 2);
    {
        l10ntest::LogRecorder log(LogLevel::Error);
        // Zero has no bit to find, and a negative mask is refused instead of being read as having
        // bit 31 set. Each call logs one error.
        EXPECT_EQ(LayerUtility::GetLayerIndex(0), -1);
        EXPECT_EQ(LayerUtility::GetLayerIndex(-4), -1);
        EXPECT_EQ(log.lines, (std::vector<std::string>{"获取layermask的序号时出错", "获取layermask的序号时出错"}));
    }
    RangeFloat range(2, 3);
    EXPECT_TRUE(range.InsideRange(2));
    // The upper end lies outside the range while the lower end lies inside. The check on Random
    // below is looser and allows 3 itself.
    EXPECT_FALSE(range.InsideRange(3));
    for (int i = 0; i < 100; ++i) {
        float v = range.Random();
        EXPECT_TRUE(v >= 2 && v <= 3) << v;
    }
    // The values sit on and just past both ends of the cache, since numbers outside it must still
    // give the right text.
    for (int i : {-100, 100, 101, -101, 0}) EXPECT_EQ(FastIntToString::ToStringFast(i), std::to_string(i));
    EXPECT_TRUE(FastIntToString::IsCached(-100) && FastIntToString::IsCached(100));
    EXPECT_FALSE(FastIntToString::IsCached(101) || FastIntToString::IsCached(-101));

    StopWatchUtil::Start("load");
    // A name that is already running cannot be started again. The refused call leaves the first
    // watch running, as the Stop below shows.
    EXPECT_THROW(StopWatchUtil::Start("load"), std::logic_error);
    {
        l10ntest::LogRecorder log;
        StopWatchUtil::Stop("load");
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].rfind("load : ", 0), 0u);
    }
    // Stop forgets the name, so a second Stop has nothing to end.
    EXPECT_THROW(StopWatchUtil::Stop("load"), std::logic_error);
}

TEST(LanguageFontTest, TraditionalAndSimplifiedChineseDrawWithTheirOwnFaces) {
    using VornPlugin::LanguageEnum;
    using VornPlugin::Localization;
    Localization::SetLanguage(LanguageEnum::zht);
    // The default face follows the language at the moment of the call, so each language is set
    // before its font is fetched.
    auto traditional = Font::Default();
    Localization::SetLanguage(LanguageEnum::zh);
    auto simplified = Font::Default();
    // Set before the skip below, which returns from the test and would otherwise leave Chinese
    // selected for later tests.
    Localization::SetLanguage(LanguageEnum::unkonwn);
    if (!traditional || !simplified) GTEST_SKIP() << "no installed font covers Chinese";
    // The traditional form of a character that simplified Chinese writes differently, so the face
    // must really cover traditional text.
    EXPECT_TRUE(traditional->HasGlyph(U'關'));
    EXPECT_NE(traditional->Face().family, simplified->Face().family);
    // The faces the project installs (fonts-noto-cjk) name their script.
    if (traditional->Face().family.find("CJK") != std::string::npos) {
        EXPECT_NE(traditional->Face().family.find("TC"), std::string::npos) << traditional->Face().family;
        EXPECT_NE(simplified->Face().family.find("SC"), std::string::npos) << simplified->Face().family;
    }
}
