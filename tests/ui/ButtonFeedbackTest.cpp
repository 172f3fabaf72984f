/*
 * Drives one button through real pointer events and checks how its offset, scale, rotation and
 * activation feedbacks respond. The button is instantiated from a JSON template under the test
 * canvas, and each test moves or presses the pointer, steps a fixed number of frames and compares
 * the transform with its values at rest. Ten frames of 0.02 s make up the 0.2 s a motion takes, so
 * a test that checks end values has to step at least that many.
 */
#include "engine/core/Template.h"
#include "engine/ui/UITestSupport.h"
#include "ui/Tweeners.h"
#include "ui/UIButtonFeedback.h"
#include "ui/UIRegistration.h"

#include <gtest/gtest.h>

using namespace VornUI;
using engine::Vector3;

namespace {

// A button scaled 2 at rest with all four feedbacks, the last hiding a panel on click.
const char* const BUTTON = R"({"name": "Button", "scale": [2, 2, 2],
    "rect": {"anchoredPosition": [0, 0], "sizeDelta": [100, 100]},
    "components": [
        {"type": "Image"},
        {"type": "UIButtonOffset"},
        {"type": "UIButtonScale"},
        {"type": "UIButtonRotation", "fields": {"hover": [0, 0, 10], "pressed": [0, 0, 30]}},
        {"type": "UIButtonActivate", "fields": {"target": "Panel", "state": false}}],
    "children": [{"name": "Panel", "rect": {"sizeDelta": [10, 10]}}]})";

class ButtonFeedbackTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        RegisterTypes();
        button =
            engine::Template::Instantiate(*VornPlugin::Data::Json::JObject::Parse(BUTTON), canvasObject->transform());
        ASSERT_NE(button, nullptr);
        panel = button->transform()->Find("Panel")->gameObject();
        // One frame runs before any pointer event, so that the components have started and the
        // rest values are in place.
        Frames(1);
    }

    // Frames of 1/50 s.
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) engine::Application::Step(0.02f);
    }
    // This is the middle of the window, where the button is centred, so the pointer stays over it
    // while it shrinks from scale 2 to 0.95.
    void Hover() { events->PointerMove(-1, At(180, 320)); }
    void Leave() { events->PointerMove(-1, At(5, 5)); }

    Vector3 Position() const { return button->transform()->localPosition(); }
    Vector3 Scale() const { return button->transform()->localScale(); }
    float Turn() const { return button->transform()->localEulerAngles().z; }

    engine::GameObject* button = nullptr;
    engine::GameObject* panel = nullptr;
};

::testing::AssertionResult Near(Vector3 got, Vector3 want) {
    // Each axis must agree to within 0.001, which absorbs the rounding of the tweens. A failure
    // prints both vectors.
    if (std::abs(got.x - want.x) < 1e-3f && std::abs(got.y - want.y) < 1e-3f && std::abs(got.z - want.z) < 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") wanted (" << want.x
                                         << ", " << want.y << ", " << want.z << ")";
}

TEST_F(ButtonFeedbackTest, PointerNoticesMoveTurnAndScaleTheButtonAndBringItBack) {
    const Vector3 rest = Position();

    Hover();
    Frames(10);
    // Hovering leaves the position alone; the offset answers to the press only.
    EXPECT_TRUE(Near(Position(), rest));
    EXPECT_TRUE(Near(Scale(), {1, 1, 1})) << "hover and pressed are absolute scales";
    EXPECT_NEAR(Turn(), 10, 1e-2);

    events->PointerDown(-1, At(180, 320));
    Frames(5); // half of the offset's 0.2 s, linearly
    // The full press offset is (2, -2), so halfway through a linear motion it is (1, -1).
    EXPECT_TRUE(Near(Position(), rest + Vector3(1, -1, 0)));
    Frames(5);
    EXPECT_TRUE(Near(Position(), rest + Vector3(2, -2, 0)));
    EXPECT_TRUE(Near(Scale(), {0.95f, 0.95f, 0.95f}));
    // The pressed angle replaces the hover angle: the result is 30, not 10 + 30.
    EXPECT_NEAR(Turn(), 30, 1e-2);

    // Released over the button: back to rest, not to the hover values; the click hides the panel.
    events->PointerUp(-1, At(180, 320));
    Frames(10);
    EXPECT_TRUE(Near(Position(), rest));
    EXPECT_TRUE(Near(Scale(), {2, 2, 2}));
    EXPECT_NEAR(Turn(), 0, 1e-2);
    EXPECT_FALSE(panel->activeSelf());

    // A second click sets the panel's state again rather than toggling it.
    events->PointerDown(-1, At(180, 320));
    events->PointerUp(-1, At(180, 320));
    // No frame is stepped after the release, so the activation happens within the click itself.
    EXPECT_FALSE(panel->activeSelf());

    Hover();
    Frames(10);
    Leave();
    Frames(10);
    EXPECT_TRUE(Near(Scale(), {2, 2, 2}));
    EXPECT_NEAR(Turn(), 0, 1e-2);
}

TEST_F(ButtonFeedbackTest, DisablingMidPressSnapsBackToRestAndStopsTheMotion) {
    const Vector3 rest = Position();
    Hover();
    events->PointerDown(-1, At(180, 320));
    // Three frames are 0.06 s, so the motions are caught partway.
    Frames(3);
    button->GetComponent<UIButtonRotation>()->SetEnabled(false);
    button->GetComponent<UIButtonOffset>()->SetEnabled(false);
    // These checks run without a frame in between: disabling has to restore the rest values at
    // once, not by a tween.
    EXPECT_NEAR(Turn(), 0, 1e-3);
    EXPECT_TRUE(Near(Position(), rest));
    EXPECT_FALSE(button->GetComponent<TweenRotation>()->enabled());
    EXPECT_FALSE(button->GetComponent<TweenPosition>()->enabled());
    // Enough frames for a whole motion, so a tween left running would move the button away from
    // rest again.
    Frames(10);
    EXPECT_NEAR(Turn(), 0, 1e-3);
    EXPECT_TRUE(Near(Position(), rest));
    EXPECT_TRUE(Near(Scale(), {0.95f, 0.95f, 0.95f})) << "the enabled scale feedback still runs";
}

} // namespace
