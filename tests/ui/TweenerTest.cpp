/*
 * Checks easing curves against closed formulas, then runs tweeners frame by frame through
 * Application::Step and reads what they wrote. The easing tests walk one table that pairs an ease
 * type with its function and expected shape. The tweener tests share a fixture: Scale() adds a
 * scale tweener and starts it with a frame of length zero, Run() advances in steps of 0.05 s, and
 * Shown() reads the resulting scale. Other tests skip the frames and call Sample, ValueUpdate or
 * Begin directly. The last one builds tweeners from JSON and follows their delay, easing, looping
 * and finish callback.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/json/Json.h"
#include "ui/EaseManager.h"
#include "ui/Tweeners.h"
#include "ui/UIRegistration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

using namespace VornUI;
using engine::Application;
using engine::GameObject;
using engine::Vector3;

namespace {

// ---------------------------------------------------------------- easings

constexpr double PI = 3.14159265358979323846;

double Power(double t, int n) { return std::pow(t, n); }
double PowerInOut(double t, int n) { return t < 0.5 ? std::pow(2 * t, n) / 2 : 1 - std::pow(-2 * t + 2, n) / 2; }
// Four parabolas of the same steepness that meet at 1, so the curve has no jumps. At 1/2.75 the
// first reaches 7.5625 / 7.5625 = 1, and the second starts there at 0.25 + 0.75. The order of the
// tests matters, since each condition gives just an upper bound.
double Bounce(double x) {
    const double n = 7.5625, d = 2.75;
    if (x < 1 / d) return n * x * x;
    if (x < 2 / d) return n * (x - 1.5 / d) * (x - 1.5 / d) + 0.75;
    if (x < 2.5 / d) return n * (x - 2.25 / d) * (x - 2.25 / d) + 0.9375;
    return n * (x - 2.625 / d) * (x - 2.625 / d) + 0.984375;
}
// Elastic swings of period 0.3 (in units of 2t for the in-out form), as the game uses them.
const double ELASTIC = 2 * PI / 3;
// Set how far the back easings swing past their ends: easeInBack at 0.5 is about -0.088. The
// in-out form uses the larger BACK2, about 2.595.
const double BACK = 1.70158, BACK2 = BACK * 1.525;

// One easing: its type for EasingFromType, the function called directly, and g, the expected
// progress for t from 0 to 1. fn is null where no three-argument function is compared.
struct EaseCase {
    EaseType type;
    float (*fn)(float, float, float);
    std::function<double(double)> g;
};

// punch has no function here because EaseManager::punch takes an amplitude and a time, not start,
// end and time. Chosen by type it behaves like linear, hence g = t.
const EaseCase EASES[] = {
    {EaseType::easeInQuad, &EaseManager::easeInQuad, [](double t) { return Power(t, 2); }},
    {EaseType::easeOutQuad, &EaseManager::easeOutQuad, [](double t) { return 1 - Power(1 - t, 2); }},
    {EaseType::easeInOutQuad, &EaseManager::easeInOutQuad, [](double t) { return PowerInOut(t, 2); }},
    {EaseType::easeInCubic, &EaseManager::easeInCubic, [](double t) { return Power(t, 3); }},
    {EaseType::easeOutCubic, &EaseManager::easeOutCubic, [](double t) { return 1 - Power(1 - t, 3); }},
    {EaseType::easeInOutCubic, &EaseManager::easeInOutCubic, [](double t) { return PowerInOut(t, 3); }},
    {EaseType::easeInQuart, &EaseManager::easeInQuart, [](double t) { return Power(t, 4); }},
    {EaseType::easeOutQuart, &EaseManager::easeOutQuart, [](double t) { return 1 - Power(1 - t, 4); }},
    {EaseType::easeInOutQuart, &EaseManager::easeInOutQuart, [](double t) { return PowerInOut(t, 4); }},
    {EaseType::easeInQuint, &EaseManager::easeInQuint, [](double t) { return Power(t, 5); }},
    {EaseType::easeOutQuint, &EaseManager::easeOutQuint, [](double t) { return 1 - Power(1 - t, 5); }},
    {EaseType::easeInOutQuint, &EaseManager::easeInOutQuint, [](double t) { return PowerInOut(t, 5); }},
    {EaseType::easeInSine, &EaseManager::easeInSine, [](double t) { return 1 - std::cos(t * PI / 2); }},
    {EaseType::easeOutSine, &EaseManager::easeOutSine, [](double t) { return std::sin(t * PI / 2); }},
    {EaseType::easeInOutSine, &EaseManager::easeInOutSine, [](double t) { return -(std::cos(PI * t) - 1) / 2; }},
    // The expo easings have no special case at the ends.
    {EaseType::easeInExpo, &EaseManager::easeInExpo, [](double t) { return std::pow(2, 10 * t - 10); }},
    {EaseType::easeOutExpo, &EaseManager::easeOutExpo, [](double t) { return 1 - std::pow(2, -10 * t); }},
    {EaseType::easeInOutExpo, &EaseManager::easeInOutExpo,
     [](double t) { return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2; }},
    {EaseType::easeInCirc, &EaseManager::easeInCirc, [](double t) { return 1 - std::sqrt(1 - t * t); }},
    {EaseType::easeOutCirc, &EaseManager::easeOutCirc, [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
    {EaseType::easeInOutCirc, &EaseManager::easeInOutCirc,
     [](double t) {
         return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
     }},
    {EaseType::linear, &EaseManager::linear, [](double t) { return t; }},
    {EaseType::spring, &EaseManager::spring,
     [](double v) {
         // The ends come out without a special case: at 0 the sine and v are 0, at 1 the damping
         // factor is 0 and v is 1.
         return (std::sin(v * PI * (0.2 + 2.5 * v * v * v)) * std::pow(1 - v, 2.2) + v) * (1 + 1.2 * (1 - v));
     }},
    {EaseType::easeInBounce, &EaseManager::easeInBounce, [](double t) { return 1 - Bounce(1 - t); }},
    {EaseType::easeOutBounce, &EaseManager::easeOutBounce, [](double t) { return Bounce(t); }},
    {EaseType::easeInOutBounce, &EaseManager::easeInOutBounce,
     [](double t) { return t < 0.5 ? (1 - Bounce(1 - 2 * t)) / 2 : (1 + Bounce(2 * t - 1)) / 2; }},
    {EaseType::easeInBack, &EaseManager::easeInBack, [](double t) { return (BACK + 1) * t * t * t - BACK * t * t; }},
    {EaseType::easeOutBack, &EaseManager::easeOutBack,
     [](double t) { return 1 + (BACK + 1) * std::pow(t - 1, 3) + BACK * std::pow(t - 1, 2); }},
    {EaseType::easeInOutBack, &EaseManager::easeInOutBack,
     [](double t) {
         // The first half dips below 0, to about -0.1 at t = 0.25, and the second rises above 1 by
         // the same amount at 0.75.
         return t < 0.5 ? std::pow(2 * t, 2) * ((BACK2 + 1) * 2 * t - BACK2) / 2
                        : (std::pow(2 * t - 2, 2) * ((BACK2 + 1) * (2 * t - 2) + BACK2) + 2) / 2;
     }},
    {EaseType::easeInElastic, &EaseManager::easeInElastic,
     [](double t) {
         // Without the case for 0 the formula would leave about -0.0005 there, beyond the 2e-5 the
         // test allows.
         return t == 0 ? 0 : t == 1 ? 1 : -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * ELASTIC);
     }},
    {EaseType::easeOutElastic, &EaseManager::easeOutElastic,
     [](double t) { return t == 0   ? 0
                           : t == 1 ? 1
                                    : std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * ELASTIC) + 1; }},
    {EaseType::easeInOutElastic, &EaseManager::easeInOutElastic,
     [](double t) {
         // Both ends are returned as they are, because the formula misses them slightly.
         if (t == 0 || t == 1) return t;
         double s = std::sin((20 * t - 10.75) * ELASTIC);
         return t < 0.5 ? -std::pow(2, 20 * t - 10) * s / 2 : std::pow(2, -20 * t + 10) * s / 2 + 1;
     }},
    {EaseType::punch, nullptr, [](double t) { return t; }},
};

TEST(EaseManagerTest, EveryEasingFollowsItsClosedForm) {
    // Fails when a row is dropped from or added to the table, so the loop can't silently cover
    // less.
    ASSERT_EQ(std::size(EASES), 33u);
    for (const auto& c : EASES) {
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            SCOPED_TRACE("type " + std::to_string(static_cast<int>(c.type)) + " at " + std::to_string(t));
            const double g = c.g(t);
            const float ft = static_cast<float>(t);
            EXPECT_NEAR(EaseManager::EasingFromType(0.0f, 1.0f, ft, c.type), g, 2e-5);
            // Between other ends the same shape is stretched: start + (end - start) g.
            EXPECT_NEAR(EaseManager::EasingFromType(2.0f, -3.0f, ft, c.type), 2.0 - 5.0 * g, 1e-4);
            if (c.fn) {
                // Calling by name and by type must agree exactly, not just within a tolerance.
                EXPECT_EQ(c.fn(2.0f, -3.0f, ft), EaseManager::EasingFromType(2.0f, -3.0f, ft, c.type));
            }
        }
    }
    // The ends that tell these particular forms from their look-alikes.
    EXPECT_FLOAT_EQ(EaseManager::EasingFromType(0.0f, 1.0f, 0.0f, EaseType::easeInExpo), 0.0009765625f);
    // At 0.75 the sine is 0.5 and the power 2^-5, so the curve stands at 1 + 0.03125 * 0.5 / 2 =
    // 1.0078.
    EXPECT_NEAR(EaseManager::EasingFromType(0.0f, 1.0f, 0.75f, EaseType::easeInOutElastic), 1.0078f, 1e-4f);
    // Exact equality needs the special case at 1; the bare formula would give about 7.002.
    EXPECT_EQ(EaseManager::easeOutElastic(3.0f, 7.0f, 1.0f), 7.0f);
    // Linear, punch and unknown types clamp t.
    for (int type : {21, 32, 40}) {
        EXPECT_EQ(EaseManager::EasingFromType(0.0f, 1.0f, 1.5f, static_cast<EaseType>(type)), 1.0f);
        EXPECT_EQ(EaseManager::EasingFromType(0.0f, 1.0f, -0.5f, static_cast<EaseType>(type)), 0.0f);
    }
}

TEST(EaseManagerTest, AnglesTakeTheShortWayAndPunchDiesAway) {
    EXPECT_FLOAT_EQ(EaseManager::clerp(10.0f, 50.0f, 0.5f), 30.0f);
    // The short way from 350 to 10 goes up through 360, and the result is not wrapped back to 0.
    // From 10 to 350 it goes down 20 degrees, so half way is 0.
    EXPECT_FLOAT_EQ(EaseManager::clerp(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(EaseManager::clerp(10.0f, 350.0f, 0.5f), 0.0f);
    EXPECT_EQ(EaseManager::punch(5.0f, 0.0f), 0.0f);
    EXPECT_EQ(EaseManager::punch(5.0f, 1.0f), 0.0f);
    // The expected value is 5 * 0.5 * sin(120 degrees), about 2.165: the amplitude has halved and
    // a third of a swing is done.
    EXPECT_NEAR(EaseManager::punch(5.0f, 0.1f), 5.0 * std::pow(2, -1) * std::sin(0.1 * 2 * PI / 0.3), 1e-5);
}

// ---------------------------------------------------------------- running tweeners

class TweenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTypes();
        go = GameObject::Create("Tweened");
    }
    void TearDown() override {
        // The time scale is global, so a test that ends early at zero would otherwise freeze
        // scaled tweeners in later tests.
        engine::Time::SetTimeScale(1.0f);
        Application::Shutdown();
    }
    // A scale tweener from 0 to 1 on a linear ease, so the scale reads the factor; started by a
    // frame of no length, so later frames add exactly their length.
    TweenScale* Scale(UITweener::Style style, float duration = 1.0f, float delay = 0.0f) {
        auto* t = go->AddComponent<TweenScale>();
        t->from = Vector3::zero();
        t->to = Vector3::one();
        t->style = style;
        t->duration = duration;
        t->delay = delay;
        Application::Step(0.0f);
        return t;
    }
    static void Run(float seconds, float dt = 0.05f) {
        // Rounds the frame count because the float quotient may fall just under a whole number;
        // truncated, it could run one frame short. The time should be a multiple of dt: 0.55 s
        // makes 11 frames.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) Application::Step(dt);
    }
    float Shown() const { return go->transform()->localScale().x; }

    GameObject* go = nullptr;
};

TEST_F(TweenerTest, StylesOverSeveralPeriods) {
    using Style = UITweener::Style;
    using AnimationOrTween::Direction;
    // factor is the expected place between from and to after the given seconds, with a period of 1
    // s. PingPong folds the time back: after 3.6 s the fourth leg has run 0.6, so the factor is
    // 0.4 and the direction Reverse. Loop keeps the fraction; Once stops at 1 and disables itself.
    struct Case {
        Style style;
        float seconds;
        float factor;
        Direction direction;
        bool enabled;
    };
    const Case cases[] = {
        {Style::Once, 0.4f, 0.4f, Direction::Forward, true},
        {Style::Once, 2.5f, 1.0f, Direction::Forward, false},
        {Style::Loop, 0.4f, 0.4f, Direction::Forward, true},
        {Style::Loop, 1.25f, 0.25f, Direction::Forward, true},
        {Style::Loop, 3.7f, 0.7f, Direction::Forward, true},
        {Style::PingPong, 0.4f, 0.4f, Direction::Forward, true},
        {Style::PingPong, 1.25f, 0.75f, Direction::Reverse, true},
        {Style::PingPong, 2.3f, 0.3f, Direction::Forward, true},
        {Style::PingPong, 3.6f, 0.4f, Direction::Reverse, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("style " + std::to_string(static_cast<int>(c.style)) + " after " + std::to_string(c.seconds));
        TweenScale* t = Scale(c.style);
        Run(c.seconds);
        EXPECT_NEAR(t->tweenFactor(), c.factor, 1e-3f);
        EXPECT_NEAR(Shown(), c.factor, 1e-3f);
        EXPECT_EQ(t->direction(), c.direction);
        EXPECT_EQ(t->enabled(), c.enabled);
        // The tweeners share one object, so this one has to go before the next case writes the
        // same scale.
        engine::Object::DestroyImmediate(t);
    }
}

TEST_F(TweenerTest, DelayHoldsTheStartAndPlayAndToggleSteer) {
    // 5 lies outside the range 0 to 1, so it stays recognisable until the first sample.
    go->transform()->SetLocalScale(Vector3::one() * 5.0f);
    // The first frame at or after the start time counts whole: the one ending at 0.5 s.
    TweenScale* t = Scale(UITweener::Style::Once, 1.0f, 0.475f);
    Run(0.45f);
    EXPECT_EQ(Shown(), 5.0f) << "nothing is sampled during the delay";
    // Frames ending at 0.5 to 1.0 s count, eleven of 0.05 s, which makes 0.55. The part of the
    // first frame that still lay in the delay is not subtracted.
    Run(0.55f);
    EXPECT_NEAR(Shown(), 0.55f, 1e-3f);
    // Toggle reverses from the current place: 0.55 less 0.2.
    t->Toggle();
    Run(0.2f);
    EXPECT_NEAR(Shown(), 0.35f, 1e-3f) << "turned round";
    // Disabled and enabled again: the delay is waited again, progress kept.
    t->SetEnabled(false);
    // PlayForward enables the tweener and undoes the reversal. The next nine frames fall inside
    // the new delay of 0.475 s, and the six after them add 0.3 to 0.35.
    t->PlayForward();
    Run(0.45f);
    EXPECT_NEAR(Shown(), 0.35f, 1e-3f);
    Run(0.3f);
    EXPECT_NEAR(Shown(), 0.65f, 1e-3f);
    // Reset in reverse starts at the end.
    t->PlayReverse();
    // The direction decides which end counts as the beginning, so a reversed tweener jumps to 1
    // and samples it at once.
    t->ResetToBeginning();
    EXPECT_EQ(t->tweenFactor(), 1.0f);
    EXPECT_EQ(Shown(), 1.0f);
    t->SetTweenFactor(1.5f);
    EXPECT_EQ(t->tweenFactor(), 1.0f);
}

TEST_F(TweenerTest, TheEndOfAOnceRunNotifiesItsList) {
    int persistent = 0, once = 0, nested = 0;
    TweenScale* t = Scale(UITweener::Style::Once, 0.2f, 0.1f);
    t->AddOnFinished([&] { ++persistent; });
    // The last argument marks an entry that is removed after running once; AddOnFinished keeps its
    // entries.
    EventDelegate::Add(&t->onFinished, EventDelegate::Callback([&] { ++once; }), true);
    // A tweener that starts and ends inside the notification sends none of its own.
    auto* inner = GameObject::Create("Inner")->AddComponent<TweenScale>();
    // With duration 0 PlayForward finishes within the call itself, with no frame needed, which
    // puts its end inside t's notification.
    inner->duration = 0.0f;
    inner->SetEnabled(false);
    inner->AddOnFinished([&] { ++nested; });
    t->AddOnFinished([&] {
        EXPECT_EQ(UITweener::current, t);
        inner->PlayForward();
    });
    Run(0.25f);
    EXPECT_EQ(persistent, 0) << "delay and duration not yet over";
    Run(0.1f);
    EXPECT_EQ(persistent, 1);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(nested, 0);
    EXPECT_FALSE(t->enabled());
    EXPECT_FALSE(inner->enabled());
    EXPECT_EQ(UITweener::current, nullptr);
    Run(0.3f);
    EXPECT_EQ(persistent, 1) << "notified once";
    EXPECT_EQ(t->onFinished.size(), 2u) << "the one-shot entry is gone";

    // Played again: the persistent entries run again. A failing one is logged, and the
    // notification still ends with its list whole.
    t->AddOnFinished([] { throw std::runtime_error("boom"); });
    // The factor is still at its end after the first run, so it must be reset before playing
    // forward.
    t->ResetToBeginning();
    t->PlayForward();
    Run(0.35f);
    EXPECT_EQ(persistent, 2);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(UITweener::current, nullptr);
    // The counter, the entry that starts inner, and the throwing one: running the list must not
    // lose entries when one throws.
    EXPECT_EQ(t->onFinished.size(), 3u);
    // The same tweener stayed silent in both runs of t, so the silence came from the nesting and
    // not from inner itself.
    inner->PlayForward();
    EXPECT_EQ(nested, 1) << "on its own it notifies";
}

TEST_F(TweenerTest, TimeScaleZeroStopsOnlyScaledTweeners) {
    TweenScale* real = Scale(UITweener::Style::Loop, 10.0f);
    auto* scaledGo = GameObject::Create("Scaled");
    auto* scaled = scaledGo->AddComponent<TweenPosition>();
    scaled->to = {10.0f, 0.0f, 0.0f};
    scaled->duration = 10.0f;
    scaled->ignoreTimeScale = false;
    // Starts the second tweener, which was added after the zero-length frame inside Scale().
    Application::Step(0.0f);
    engine::Time::SetTimeScale(0.0f);
    Run(1.0f);
    // 1 s of 10 has passed for the tweener that ignores the scale, while the scaled one has not
    // moved.
    EXPECT_NEAR(real->tweenFactor(), 0.1f, 1e-3f);
    EXPECT_EQ(scaled->tweenFactor(), 0.0f);
    engine::Time::SetTimeScale(1.0f);
    Run(1.0f);
    EXPECT_NEAR(scaled->tweenFactor(), 0.1f, 1e-3f);
    EXPECT_NEAR(scaledGo->transform()->localPosition().x, 1.0f, 1e-2f);
}

TEST_F(TweenerTest, BeginWithoutDurationAppliesTheEndAtOnce) {
    auto* ui = GameObject::Create("Widget", std::make_unique<engine::RectTransform>());
    auto* image = ui->AddComponent<engine::Image>();
    auto* source = ui->AddComponent<engine::AudioSource>();
    auto* rect = static_cast<engine::RectTransform*>(ui->transform());
    auto* barGo = GameObject::Create("Bar", std::make_unique<engine::RectTransform>());
    auto* bar = barGo->AddComponent<engine::Slider>();
    auto* labelGo = GameObject::Create("Label", std::make_unique<engine::RectTransform>());
    auto* label = labelGo->AddComponent<engine::Text>();
    auto* place = GameObject::Create("Place");
    place->transform()->SetPosition({7.0f, 8.0f, 0.0f});

    // begin starts a tweener over the given duration, and applied reads the property it should
    // have set, so tweeners with different signatures go through one loop.
    struct Case {
        const char* name;
        std::function<UITweener*(float)> begin;
        std::function<bool()> applied;
    };
    const Case cases[] = {
        {"alpha", [&](float d) { return TweenAlpha::Begin(ui, d, 0.25f); }, [&] { return image->color().a == 0.25f; }},
        {"group alpha", [&](float d) { return TweenCanvasGroupAlpha::Begin(ui, d, 0.5f); },
         [&] { return ui->GetComponent<engine::CanvasGroup>()->alpha() == 0.5f; }},
        {"colour",
         [&](float d) {
             return TweenColor::Begin(ui, d, engine::Color{1, 0, 0, 1});
         },
         [&] {
             return image->color() == engine::Color{1, 0, 0, 1};
         }},
        {"height", [&](float d) { return TweenHeight::Begin(rect, d, 40); },
         [&] { return rect->sizeDelta().y == 40.0f; }},
        {"width", [&](float d) { return TweenWidth::Begin(rect, d, 30); },
         [&] { return rect->sizeDelta().x == 30.0f; }},
        {"position",
         [&](float d) {
             return TweenPosition::Begin(ui, d, {5, 6, 0});
         },
         [&] {
             return rect->anchoredPosition() == engine::Vector2{5, 6};
         }},
        {"rotation",
         [&](float d) {
             return TweenRotation::Begin(ui, d, engine::Quaternion::Euler({0, 0, 90}));
         },
         [&] { return std::fabs(rect->localEulerAngles().z - 90.0f) < 1e-3f; }},
        {"scale",
         [&](float d) {
             return TweenScale::Begin(ui, d, {2, 2, 2});
         },
         [&] {
             return rect->localScale() == Vector3{2, 2, 2};
         }},
        {"slider", [&](float d) { return TweenSlider::Begin(bar, d, 0.0f, 0.0f, 0.75f); },
         [&] { return bar->value() == 0.75f; }},
        {"text", [&](float d) { return TweenText::Begin(label, d, 0.0f, 0.0f, 12.0f); },
         [&] { return label->text() == "12"; }},
        {"transform", [&](float d) { return TweenTransform::Begin(ui, d, place->transform()); },
         [&] {
             return ui->transform()->position() == Vector3{7, 8, 0};
         }},
        {"volume", [&](float d) { return TweenVolume::Begin(ui, d, 0.4f); }, [&] { return source->volume() == 0.4f; }},
    };
    // A negative duration is treated like 0: the end value is there with no frame run, and the
    // tweener is left disabled.
    for (float duration : {0.0f, -1.0f}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " over " + std::to_string(duration));
            UITweener* t = c.begin(duration);
            ASSERT_NE(t, nullptr);
            EXPECT_TRUE(c.applied());
            EXPECT_FALSE(t->enabled());
        }
        // Set everything back so the second round shows its own writes.
        rect->SetSizeDelta({100, 100});
        rect->SetAnchoredPosition({0, 0});
        rect->SetLocalScale(Vector3::one());
        image->SetColor(engine::Color::white());
        // The test adds no CanvasGroup itself. It relies on the group alpha case having left one
        // on the widget.
        ui->GetComponent<engine::CanvasGroup>()->SetAlpha(1.0f);
        label->SetText("");
        bar->SetValue(0.0f);
        source->SetVolume(1.0f);
        ui->transform()->SetLocalRotation(engine::Quaternion::identity());
        ui->transform()->SetPosition({0, 0, 0});
    }
}

TEST_F(TweenerTest, BeginPrefersGroupZeroAndRestartsFromTheCurrentValue) {
    auto* grouped = go->AddComponent<TweenScale>();
    grouped->tweenGroup = 2;
    // Disabled, it can't write the same scale as the tweener under test.
    grouped->SetEnabled(false);
    go->transform()->SetLocalScale(Vector3::one() * 3.0f);
    // The tweener of group 2 is passed over, so Begin adds a second one.
    TweenScale* t = TweenScale::Begin(go, 1.0f, Vector3::one());
    EXPECT_NE(t, grouped);
    EXPECT_EQ(go->GetComponents<TweenScale>().size(), 2u);
    EXPECT_EQ(t->from, Vector3::one() * 3.0f);
    EXPECT_TRUE(t->enabled());
    EXPECT_EQ(TweenScale::Begin(go, 1.0f, Vector3::one()), t) << "the group-0 one is reused";
    Run(0.55f);
    EXPECT_LT(Shown(), 3.0f);
    EXPECT_GT(Shown(), 1.0f);
}

TEST_F(TweenerTest, MembersWriteTheirPropertyAsTheyShould) {
    auto* ui = GameObject::Create("Widget", std::make_unique<engine::RectTransform>());
    auto* image = ui->AddComponent<engine::Image>();
    auto* rect = static_cast<engine::RectTransform*>(ui->transform());
    // Alpha clamps an overshooting ease; scale overshoots with it.
    auto* alpha = ui->AddComponent<TweenAlpha>();
    alpha->from = 0.0f;
    alpha->to = 1.0f;
    alpha->easeType = EaseType::easeOutBack;
    // At 0.6 easeOutBack gives about 1.099. Alpha is cut to 1, while the scale below keeps the
    // excess.
    alpha->Sample(0.6f, false);
    EXPECT_EQ(image->color().a, 1.0f);
    auto* scale = ui->AddComponent<TweenScale>();
    scale->from = Vector3::zero();
    scale->easeType = EaseType::easeOutBack;
    scale->Sample(0.6f, false);
    EXPECT_GT(rect->localScale().x, 1.0f);
    // Fading to 0 switches the graphic off, and back on above 0.
    alpha->easeType = EaseType::linear;
    alpha->Sample(0.0f, true);
    EXPECT_FALSE(image->enabled());
    alpha->Sample(0.1f, false);
    EXPECT_TRUE(image->enabled());
    // Sizes: halves to even, reads truncated.
    auto* height = ui->AddComponent<TweenHeight>();
    height->from = 100;
    height->to = 101;
    // Half way is 100.5, which rounds to the even 100. Reading back 99.9 cuts it to 99.
    height->Sample(0.5f, false);
    EXPECT_EQ(rect->sizeDelta().y, 100.0f);
    rect->SetSizeDelta({50.0f, 99.9f});
    EXPECT_EQ(height->value(), 99);
    // Rotation: 0 to 360 about z is a full turn.
    auto* turn = ui->AddComponent<TweenRotation>();
    // 0 and 360 degrees are the same orientation, so blending quaternions would not move at all.
    // Half way at 180 shows that the angles are blended.
    turn->to = {0.0f, 0.0f, 360.0f};
    turn->Sample(0.5f, false);
    EXPECT_NEAR(std::fabs(rect->localEulerAngles().z), 180.0f, 1e-2f);

    // Colour: the graphic and the renderer's own material together; the shared material stays.
    auto* mesh = GameObject::Create("Mesh");
    auto* meshRenderer = mesh->AddComponent<engine::MeshRenderer>();
    auto* painted = GameObject::Create("Painted", std::make_unique<engine::RectTransform>());
    auto* paintedImage = painted->AddComponent<engine::Image>();
    auto* paintedRenderer = painted->AddComponent<engine::MeshRenderer>();
    const engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    // mesh has just a renderer, painted both an image and a renderer, so one target alone and both
    // together are covered.
    for (GameObject* target : {mesh, painted}) {
        SCOPED_TRACE(target->name);
        auto* tint = target->AddComponent<TweenColor>();
        tint->from = red;
        tint->to = blue;
        tint->Sample(1.0f, true);
        EXPECT_EQ(tint->value(), blue);
    }
    EXPECT_EQ(meshRenderer->material()->GetColor("_Color"), blue);
    EXPECT_EQ(paintedRenderer->material()->GetColor("_Color"), blue);
    EXPECT_EQ(paintedImage->color(), blue);
    // The colour went to the renderer's own copy; had the shared default been written, whatever
    // else uses it would turn blue too.
    EXPECT_EQ(engine::Material::Default()->GetColor("_Color"), engine::Color::white());

    // Slider carry and text rounding.
    auto* barGo = GameObject::Create("Bar", std::make_unique<engine::RectTransform>());
    auto* bar = barGo->AddComponent<engine::Slider>();
    auto* fill = barGo->AddComponent<TweenSlider>();
    struct Carry {
        bool need;
        float to;
        float shown;
    };
    // The bar shows the fraction of the value: 2.25 gives 0.25 and 3 gives 0. An exact 1 is the
    // exception: it shows as a full bar unless NeedCarry is set, which turns it to 0.
    for (const Carry& c : {Carry{false, 1.0f, 1.0f}, Carry{true, 1.0f, 0.0f}, Carry{false, 3.0f, 0.0f},
                           Carry{true, 2.25f, 0.25f}, Carry{false, 1.5f, 0.5f}}) {
        fill->NeedCarry = c.need;
        fill->to = c.to;
        fill->Sample(1.0f, true);
        EXPECT_FLOAT_EQ(bar->value(), c.shown) << "carry " << c.need << " to " << c.to;
        // value() keeps the uncut number, whole part included.
        EXPECT_EQ(fill->value(), c.to);
    }
    auto* labelGo = GameObject::Create("Label", std::make_unique<engine::RectTransform>());
    auto* label = labelGo->AddComponent<engine::Text>();
    auto* number = labelGo->AddComponent<TweenText>();
    // Inside this test the name now hides the fixture's Shown().
    struct Shown {
        float value;
        int digits;
        const char* text;
    };
    // The values are exact in binary, so these are true ties and round to the even digit: 2.5 to
    // 2, 3.5 to 4.
    for (const Shown& c : {Shown{2.5f, 0, "2"}, Shown{3.5f, 0, "4"}, Shown{1.25f, 1, "1.2"}}) {
        number->digits = c.digits;
        number->ValueUpdate(c.value, false);
        EXPECT_EQ(label->text(), c.text);
    }
}

TEST_F(TweenerTest, MissingTargetsAreReported) {
    std::vector<std::string> errors;
    auto token = engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    auto* volume = go->AddComponent<TweenVolume>();
    EXPECT_EQ(volume->value(), 0.0f);
    EXPECT_FALSE(volume->enabled());
    go->AddComponent<TweenSlider>()->ValueUpdate(0.5f, false);
    go->AddComponent<TweenText>()->ValueUpdate(0.5f, false);
    // The listener writes to the local errors list, so it must be removed before the list goes
    // away. The comparison then expects one line for each tweener, in the order they were used.
    engine::Log::RemoveListener(token);
    EXPECT_EQ(errors,
              (std::vector<std::string>{"TweenVolume needs an AudioSource to work with", "Slider null", "Text null"}));
}

} // namespace

// What a template's finish callback calls.
namespace tweentest {
// Counts calls made by name: the template refers to Hit as a string, which works because the
// method is registered below.
struct FinishCounter : engine::Behaviour {
    int hits = 0;
    void Hit() { ++hits; }
};
} // namespace tweentest

REGISTER_COMPONENT(tweentest::FinishCounter) { r.Method("Hit", &tweentest::FinishCounter::Hit); }

namespace {

TEST_F(TweenerTest, TemplatesCarryTweenersWithTheirSettings) {
    auto json = VornPlugin::Data::Json::JObject::Parse(R"({"name": "Panel", "rect": {"sizeDelta": [10, 10]},
        "components": [{"type": "TweenPosition", "fields": {"from": [0, 0], "to": [100, -50], "duration": 2,
            "delay": 0.475, "easeType": "easeInQuad", "style": "Loop", "ignoreTimeScale": false,
            "animationCurve": {"keys": [{"time": 0, "value": 0, "outTangent": 2}, {"time": 1, "value": 2, "inTangent": 2}]}}},
            {"type": "FinishCounter"}],
        "children": [{"name": "Pop", "components": [{"type": "TweenScale", "fields": {"from": [0, 0, 0],
            "duration": 0.1, "easeType": "easeOutBack",
            "onFinished": [{"target": "", "component": "FinishCounter", "method": "Hit"}]}}]}]})");
    GameObject* panel = engine::Template::Instantiate(*json);
    ASSERT_NE(panel, nullptr);
    auto* t = panel->GetComponent<TweenPosition>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->easeType, EaseType::easeInQuad);
    EXPECT_EQ(t->style, UITweener::Style::Loop);
    EXPECT_FALSE(t->ignoreTimeScale);
    EXPECT_FALSE(t->notUGUI) << "a rect: anchored position";
    // Starts both tweeners, so the frames that follow count in full from time zero.
    Application::Step(0.0f);
    Run(0.45f);
    auto* rect = static_cast<engine::RectTransform*>(panel->transform());
    EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(0, 0)) << "still in its delay";
    // Twenty frames from 0.5 s on: half way, eased to 0.25, which the curve doubles.
    Run(1.0f);
    EXPECT_NEAR(rect->anchoredPosition().x, 50.0f, 0.5f);
    EXPECT_NEAR(rect->anchoredPosition().y, -25.0f, 0.5f);
    // That makes 2.5 s of running over a duration of 2 s, or 1.25 periods.
    Run(1.5f);
    EXPECT_NEAR(t->tweenFactor(), 0.25f, 1e-3f) << "looped";
    // The child's pop ran once and called the root's counter when it ended.
    EXPECT_EQ(panel->GetComponent<tweentest::FinishCounter>()->hits, 1);
    // Although easeOutBack overshoots on the way, it ends exactly at the scale of one.
    EXPECT_EQ(panel->transform()->Find("Pop")->localScale(), Vector3::one());
}

} // namespace
