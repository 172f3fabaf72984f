/*
 * Turns linear progress into eased progress with float formulas. Easing::Evaluate settles NaN and
 * both ends itself and passes the values strictly between 0 and 1 to Shape, which picks the
 * formula for the enumerator. The formulas in EaseCurve can also be called directly, and then
 * their inexact end values show. Names are registered during static initialization under their
 * enumerator numbers, so the name table and the enum must keep the same order.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <cmath>

namespace engine {
namespace {

constexpr float BACK = 1.70158f;
constexpr float BACK_IN_OUT = BACK * 1.525f;
constexpr float ELASTIC_PERIOD = 0.3f;
constexpr float HALF_PI = Mathf::PI / 2.0f;

// Multiplies n times; n of 0 or less gives 1.
float Pow(float base, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= base;
    return r;
}

// In, out and in-out forms of the power curves t^n.
float PowerIn(float t, int n) { return Pow(t, n); }
// The in curve turned half a turn about (0.5, 0.5): for n = 2, t = 0.25 gives 1 - 0.75^2 = 0.4375.
float PowerOut(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
// Two half-size copies that meet at 0.5: for n = 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float PowerInOut(float t, int n) { return t < 0.5f ? Pow(2.0f * t, n) / 2.0f : 1.0f - Pow(-2.0f * t + 2.0f, n) / 2.0f; }

float Shape(Ease ease, float t) {
    using namespace EaseCurve;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return InQuad(t);
    case Ease::OutQuad: return OutQuad(t);
    case Ease::InOutQuad: return InOutQuad(t);
    case Ease::InCubic: return InCubic(t);
    case Ease::OutCubic: return OutCubic(t);
    case Ease::InOutCubic: return InOutCubic(t);
    case Ease::InQuart: return InQuart(t);
    case Ease::OutQuart: return OutQuart(t);
    case Ease::InOutQuart: return InOutQuart(t);
    case Ease::InQuint: return InQuint(t);
    case Ease::OutQuint: return OutQuint(t);
    case Ease::InOutQuint: return InOutQuint(t);
    case Ease::InSine: return InSine(t);
    case Ease::OutSine: return OutSine(t);
    case Ease::InOutSine: return InOutSine(t);
    case Ease::InExpo: return InExpo(t);
    case Ease::OutExpo: return OutExpo(t);
    case Ease::InOutExpo: return InOutExpo(t);
    case Ease::InCirc: return InCirc(t);
    case Ease::OutCirc: return OutCirc(t);
    case Ease::InOutCirc: return InOutCirc(t);
    case Ease::InBack: return InBack(t);
    case Ease::OutBack: return OutBack(t);
    case Ease::InOutBack: return InOutBack(t);
    case Ease::InElastic: return InElastic(t, ELASTIC_PERIOD);
    case Ease::OutElastic: return OutElastic(t, ELASTIC_PERIOD);
    // The tweens' in-out elastic swings half again as slowly as the in and out forms.
    case Ease::InOutElastic: return InOutElastic(t, ELASTIC_PERIOD * 1.5f);
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOutBounce(t);
    }
    // Reached by a value that is no enumerator; it eases linearly, matching the "Linear" that
    // Easing::Name returns for it.
    return t;
}

// Runs as the variable is initialized, for its side effect. Easing::Name can be called this early
// because its table is constexpr.
[[maybe_unused]] const bool g_easeNames = [] {
    std::vector<std::pair<std::string, int>> names;
    for (int i = 0; i < Easing::COUNT; ++i) names.emplace_back(std::string(Easing::Name(static_cast<Ease>(i))), i);
    return TypeRegistry::RegisterEnum<Ease>(std::move(names));
}();

} // namespace

namespace EaseCurve {

float InQuad(float t) { return PowerIn(t, 2); }
float OutQuad(float t) { return PowerOut(t, 2); }
float InOutQuad(float t) { return PowerInOut(t, 2); }
float InCubic(float t) { return PowerIn(t, 3); }
float OutCubic(float t) { return PowerOut(t, 3); }
float InOutCubic(float t) { return PowerInOut(t, 3); }
float InQuart(float t) { return PowerIn(t, 4); }
float OutQuart(float t) { return PowerOut(t, 4); }
float InOutQuart(float t) { return PowerInOut(t, 4); }
float InQuint(float t) { return PowerIn(t, 5); }
float OutQuint(float t) { return PowerOut(t, 5); }
float InOutQuint(float t) { return PowerInOut(t, 5); }
float InSine(float t) { return 1.0f - std::cos(t * HALF_PI); }
float OutSine(float t) { return std::sin(t * HALF_PI); }
float InOutSine(float t) { return -(std::cos(Mathf::PI * t) - 1.0f) / 2.0f; }
float InExpo(float t) { return std::exp2(10.0f * (t - 1.0f)); }
float OutExpo(float t) { return 1.0f - std::exp2(-10.0f * t); }
float InOutExpo(float t) {
    // u runs over 0..2, one unit per half; both branches approach 0.5 at u = 1.
    float u = 2.0f * t;
    return u < 1.0f ? std::exp2(10.0f * (u - 1.0f)) / 2.0f : (2.0f - std::exp2(-10.0f * (u - 1.0f))) / 2.0f;
}
// fmax keeps the square root off a negative number, which would give NaN, when t lies outside
// -1..1.
float InCirc(float t) { return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t)); }
float OutCirc(float t) { return std::sqrt(std::fmax(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f))); }
float InOutCirc(float t) {
    float u = 2.0f * t;
    if (u < 1.0f) return (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - u * u))) / 2.0f;
    // Moves the second half to -1..0, so its arc starts at 0.5 and ends at 1.
    u -= 2.0f;
    return (std::sqrt(std::fmax(0.0f, 1.0f - u * u)) + 1.0f) / 2.0f;
}
// Negative until t reaches BACK / (BACK + 1), about 0.63, which is the pull back before the move:
// t = 0.5 gives about -0.088.
float InBack(float t) { return t * t * ((BACK + 1.0f) * t - BACK); }
float OutBack(float t) {
    float u = t - 1.0f;
    return u * u * ((BACK + 1.0f) * u + BACK) + 1.0f;
}
// The halves join at 0.5 whatever the overshoot constant, because its two terms cancel there. The
// dip at t = 0.25 is about -0.1.
float InOutBack(float t) {
    float u = 2.0f * t;
    if (u < 1.0f) return u * u * ((BACK_IN_OUT + 1.0f) * u - BACK_IN_OUT) / 2.0f;
    u -= 2.0f;
    return (u * u * ((BACK_IN_OUT + 1.0f) * u + BACK_IN_OUT) + 2.0f) / 2.0f;
}
// The quarter-period shift puts the sine at -1 when t is 1, so the swing ends at 1. The period
// must not be 0, as it is a divisor.
float InElastic(float t, float period) {
    return -std::exp2(10.0f * (t - 1.0f)) * std::sin((t - 1.0f - period / 4.0f) * (2.0f * Mathf::PI) / period);
}
// At t = 0 the sine is -1 and cancels the added 1, so the curve starts at 0 and then swings around
// 1 with shrinking width.
float OutElastic(float t, float period) {
    return std::exp2(-10.0f * t) * std::sin((t - period / 4.0f) * (2.0f * Mathf::PI) / period) + 1.0f;
}
float InOutElastic(float t, float period) {
    // The phase is measured in u, so a period of 0.45 spans 0.225 of t. At u = 1 the sine is -1
    // and both branches give 0.5.
    float u = 2.0f * t;
    float s = std::sin((u - 1.0f - period / 4.0f) * (2.0f * Mathf::PI) / period);
    return u < 1.0f ? -std::exp2(10.0f * (u - 1.0f)) * s / 2.0f : std::exp2(-10.0f * (u - 1.0f)) * s / 2.0f + 1.0f;
}
// Four parabolas with the same curvature; the first climbs to 1 at t = 1 / d, and the others dip
// to 0.75, 0.9375 and 0.984375 between touches of 1. For t = 0.5 the second applies: the shifted t
// is about -0.045 and the result 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }
float InOutBounce(float t) {
    // Each half replays the bounce at half height: t = 0.25 gives (1 - OutBounce(0.5)) / 2, about
    // 0.117.
    return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : OutBounce(2.0f * t - 1.0f) / 2.0f + 0.5f;
}
float Spring(float t) {
    // Past 1 the base of the fractional power would be negative and the result NaN.
    float v = Mathf::Clamp01(t);
    return (std::sin(v * Mathf::PI * (0.2f + 2.5f * v * v * v)) * std::pow(1.0f - v, 2.2f) + v) *
           (1.0f + 1.2f * (1.0f - v));
}
float Punch(float amplitude, float t) {
    // At t = 1 the decayed sine would still leave nearly 0.001 of the amplitude, so the ends are
    // set to 0 outright.
    if (t == 0.0f || t == 1.0f) return 0.0f;
    return amplitude * std::exp2(-10.0f * t) * std::sin(t * (2.0f * Mathf::PI) / ELASTIC_PERIOD);
}

} // namespace EaseCurve

float Easing::Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f; // NaN as well
    // Some formulas stop short of 1, such as OutExpo(1) = 1 - 2^-10; returning 1 here makes the
    // finish exact.
    if (t >= 1.0f) return 1.0f;
    return Shape(ease, t);
}

std::string_view Easing::Name(Ease ease) {
    static constexpr std::string_view NAMES[] = {
        "Linear",    "InQuad",     "OutQuad",    "InOutQuad",    "InCubic",    "OutCubic",  "InOutCubic",  "InQuart",
        "OutQuart",  "InOutQuart", "InQuint",    "OutQuint",     "InOutQuint", "InSine",    "OutSine",     "InOutSine",
        "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
        "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce",
    };
    int i = static_cast<int>(ease);
    // An enum can hold a cast integer, so the index is checked before the table is read.
    if (i < 0 || i >= COUNT) return NAMES[0];
    return NAMES[i];
}

} // namespace engine
