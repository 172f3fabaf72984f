/*
 * Samples the easing shapes and keyframe curves and compares the results with values worked out by
 * hand, then fills both from JSON on a registered component. Most tests need no scene object. The
 * last one creates an object, adds the component and sets its fields through TypeRegistry by the
 * names bound in the registration block, so those names and the JSON test must stay in step.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "foundation/json/Json.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

TEST(EaseTest, EveryShapeStartsAtZeroAndEndsAtOneAndOutsideInputsAreClamped) {
    for (int i = 0; i < Easing::COUNT; ++i) {
        auto e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(Easing::Name(e)));
        // The comparison is exact because a formula alone may miss the ends: InExpo at 0.5 is
        // 2^-5, and the same power at 0 would leave 2^-10, about 0.001, which the 0.01 tolerance
        // below would let pass.
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Easing::Evaluate(e, -3.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 7.0f), 1.0f);
        // NaN makes ordered comparisons false, so a range check has to be arranged to catch it;
        // the start value is expected.
        EXPECT_EQ(Easing::Evaluate(e, std::nanf("")), 0.0f);
        // Close to the ends the shape is close to the end values (no jump at either end).
        EXPECT_NEAR(Easing::Evaluate(e, 1e-6f), 0.0f, 0.01f);
        EXPECT_NEAR(Easing::Evaluate(e, 1.0f - 1e-6f), 1.0f, 0.01f);
    }
}

TEST(EaseTest, KnownValuesInsideTheRange) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Worked rows: OutQuad at 0.25 is 1 - 0.75^2 = 0.4375, InCirc at 0.6 is 1 - sqrt(1 - 0.36) =
    // 0.2, and InBounce is OutBounce mirrored, 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
        {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << Easing::Name(c.ease) << " at " << c.t;
    }
    // The in-out forms pass through the middle.
    for (Ease e : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint, Ease::InOutSine,
                   Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutBounce}) {
        EXPECT_NEAR(Easing::Evaluate(e, 0.5f), 0.5f, 1e-5f) << Easing::Name(e);
    }
}

TEST(EaseTest, OvershootingShapesLeaveTheRangeAndTheOthersDoNot) {
    // Takes 1001 samples and returns the lowest and highest; both start at 0, so lo cannot come
    // out above 0 nor hi below it.
    auto extremes = [](Ease e) {
        float lo = 0, hi = 0;
        for (int i = 0; i <= 1000; ++i) {
            float v = Easing::Evaluate(e, i / 1000.0f);
            lo = std::fmin(lo, v);
            hi = std::fmax(hi, v);
        }
        return std::pair{lo, hi};
    };
    EXPECT_GT(extremes(Ease::OutBack).second, 1.05f);
    EXPECT_LT(extremes(Ease::InBack).first, -0.05f);
    EXPECT_GT(extremes(Ease::OutElastic).second, 1.1f);
    EXPECT_LT(extremes(Ease::InElastic).first, -0.1f);
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InOutCubic, Ease::OutBounce, Ease::InOutSine, Ease::OutExpo}) {
        auto [lo, hi] = extremes(e);
        EXPECT_GE(lo, 0.0f) << Easing::Name(e);
        EXPECT_LE(hi, 1.0f + 1e-6f) << Easing::Name(e);
    }
}

TEST(AnimationCurveTest, HermiteSegmentsFollowValuesAndTangents) {
    // Flat keys: the smooth step 3s^2 - 2s^3.
    AnimationCurve flat({Keyframe(0, 0), Keyframe(2, 1)});
    EXPECT_FLOAT_EQ(flat.Evaluate(1.0f), 0.5f);
    // The time is scaled to the segment before the formula applies: 0.5 over a length of 2 gives s
    // = 0.25, and 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.15625f);
    // Outside the keys the end values hold.
    EXPECT_FLOAT_EQ(flat.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(flat.Evaluate(5.0f), 1.0f);

    // Slopes matching the straight line give the straight line.
    AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 1);
    for (float t : {0.1f, 0.37f, 0.5f, 0.9f}) EXPECT_NEAR(line.Evaluate(t), t, 1e-6f);

    // The slope leaving a key is its out tangent; the one arriving is the next key's in tangent.
    AnimationCurve sloped({Keyframe(0, 1, 0, 4), Keyframe(1, 1, -2, 0)});
    // These keys give 1 + 4s - 6s^2 + 2s^3, so the first quotient misses the slope 4 by about 6h =
    // 0.006; the tolerance leaves room for that and for float rounding.
    float h = 1e-3f;
    EXPECT_NEAR((sloped.Evaluate(h) - sloped.Evaluate(0)) / h, 4.0f, 0.02f);
    EXPECT_NEAR((sloped.Evaluate(1) - sloped.Evaluate(1 - h)) / h, -2.0f, 0.02f);

    // Several segments: each key is hit exactly.
    AnimationCurve path({Keyframe(0.4f, 30), Keyframe(0, 10), Keyframe(0.2f, -5)});
    EXPECT_FLOAT_EQ(path.Evaluate(0.0f), 10.0f);
    EXPECT_FLOAT_EQ(path.Evaluate(0.2f), -5.0f);
    EXPECT_FLOAT_EQ(path.Evaluate(0.4f), 30.0f);
    ASSERT_EQ(path.length(), 3);
    EXPECT_FLOAT_EQ(path.keys()[1].time, 0.2f);

    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}

TEST(AnimationCurveTest, EditingKeys) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(1.0f, 10.0f), 0);
    // AddKey returns the index the key ends up at: time 0 goes in front of time 1, hence 0 again.
    EXPECT_EQ(c.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(c.AddKey(2.0f, 0.0f), 2);
    // A smooth key takes the slope through its neighbours.
    EXPECT_FLOAT_EQ(c.keys()[1].inTangent, 0.0f);
    // An end key has one neighbour, so its slope is that of the line to it: (10 - 0) / (1 - 0) =
    // 10.
    c.SmoothTangents(0);
    EXPECT_FLOAT_EQ(c.keys()[0].outTangent, 10.0f);
    // Same time: replaced, not duplicated.
    EXPECT_EQ(c.AddKey(Keyframe(1.0f, 20.0f)), 1);
    EXPECT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 20.0f);
    c.MoveKey(0, Keyframe(3.0f, 7.0f));
    EXPECT_FLOAT_EQ(c.keys().back().time, 3.0f);
    // Moving the key from 0 to 3 left the order 1, 2, 3, so this drops the key at 1; index 9 does
    // not exist and must change nothing.
    c.RemoveKey(0);
    c.RemoveKey(9);
    EXPECT_EQ(c.length(), 2);
}

} // namespace

// A component as a template would fill it: an ease by name and a curve by its keys.
namespace curvetest {
struct Shaped : engine::Behaviour {
    engine::Ease ease = engine::Ease::Linear;
    engine::AnimationCurve curve;
};
} // namespace curvetest

REGISTER_COMPONENT(curvetest::Shaped) {
    r.Field("ease", &curvetest::Shaped::ease);
    r.Field("curve", &curvetest::Shaped::curve);
}

namespace {

// Neither field refers to a scene object, so a lookup that finds nothing is enough here.
struct NoObjects : TemplateContext {
    GameObject* FindObject(const std::string&) override { return nullptr; }
};

TEST(AnimationCurveTest, TemplatesGiveEasesByNameAndCurvesByKeys) {
    GameObject* go = GameObject::Create("shaped");
    auto* c = go->AddComponent<curvetest::Shaped>();
    NoObjects ctx;
    std::string error;
    auto fields = VornPlugin::Data::Json::JToken::Parse(R"({"ease": "OutBack", "curve": {"keys": [
        {"time": 1, "value": 2, "inTangent": 0, "outTangent": 0}, {"time": 0, "value": 0}]}})");
    ASSERT_TRUE(fields);
    EXPECT_TRUE(TypeRegistry::SetFieldJson(c, "ease", *(*fields)["ease"], ctx, &error)) << error;
    EXPECT_EQ(c->ease, Ease::OutBack);
    EXPECT_TRUE(TypeRegistry::SetFieldJson(c, "curve", *(*fields)["curve"], ctx, &error)) << error;
    ASSERT_EQ(c->curve.length(), 2);
    EXPECT_FLOAT_EQ(c->curve.keys()[0].time, 0.0f) << "sorted by time";
    // The second JSON key leaves its tangents out; with both slopes at 0 the midpoint is 1, while
    // a start slope m would shift it by m / 8.
    EXPECT_FLOAT_EQ(c->curve.Evaluate(0.5f), 1.0f);
    Object::DestroyImmediate(go);
}

} // namespace
