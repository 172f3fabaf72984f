/*
 * Shapes a progress value with an easing curve and maps the result onto the range from start to
 * end. EasingFromType picks the function for an enum value, and the named functions can also be
 * called directly. Most of them hand an engine curve's result to Along; the elastic ones go
 * through Elastic, which treats the exact ends apart. clerp and punch stand outside that path, one
 * working on angles, the other taking an amplitude instead of a range.
 */
#include "ui/EaseManager.h"

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Ease.h"

namespace VornUI {
namespace {

namespace curve = engine::EaseCurve;

// The elastic easings swing with this period in every form, the in-out one included.
constexpr float ELASTIC_PERIOD = 0.3f;

// Does not clamp g, so a curve that leaves 0..1 overshoots: from 10 to 20, g 0.5 gives 15 and g
// 1.1 gives 21.
float Along(float start, float end, float g) { return start + (end - start) * g; }

// The elastic rows give start and end themselves at the exact ends.
float Elastic(float start, float end, float t, float (*shape)(float, float)) {
    // Exact comparisons: just 0 and 1 themselves skip the curve, which keeps float rounding out of
    // the resting positions. Values beside or beyond them still go through shape.
    if (t == 0.0f) return start;
    if (t == 1.0f) return end;
    return Along(start, end, shape(t, ELASTIC_PERIOD));
}

// Called for its side effect during static initialisation; the bool merely gives the call a place
// to run. The numbers repeat EaseType by hand, so a new or moved easing must be changed in the
// enum, in this table and in the switch of EasingFromType, or a name would stand for the wrong
// curve.
[[maybe_unused]] const bool g_easeTypeNames = engine::TypeRegistry::RegisterEnum<EaseType>({
    {"easeInQuad", 0},     {"easeOutQuad", 1},      {"easeInOutQuad", 2},   {"easeInCubic", 3},
    {"easeOutCubic", 4},   {"easeInOutCubic", 5},   {"easeInQuart", 6},     {"easeOutQuart", 7},
    {"easeInOutQuart", 8}, {"easeInQuint", 9},      {"easeOutQuint", 10},   {"easeInOutQuint", 11},
    {"easeInSine", 12},    {"easeOutSine", 13},     {"easeInOutSine", 14},  {"easeInExpo", 15},
    {"easeOutExpo", 16},   {"easeInOutExpo", 17},   {"easeInCirc", 18},     {"easeOutCirc", 19},
    {"easeInOutCirc", 20}, {"linear", 21},          {"spring", 22},         {"easeInBounce", 23},
    {"easeOutBounce", 24}, {"easeInOutBounce", 25}, {"easeInBack", 26},     {"easeOutBack", 27},
    {"easeInOutBack", 28}, {"easeInElastic", 29},   {"easeOutElastic", 30}, {"easeInOutElastic", 31},
    {"punch", 32},
});

// These numbers must match LoopStyle in the same way.
[[maybe_unused]] const bool g_loopStyleNames =
    engine::TypeRegistry::RegisterEnum<LoopStyle>({{"Once", 0}, {"Loop", 1}, {"PingPong", 2}});

} // namespace

float EaseManager::EasingFromType(float start, float end, float t, EaseType type) {
    // Without a default label, a compiler that checks enum switches can report an easing left out
    // here. A value outside the enum matches no case and reaches the linear return.
    switch (type) {
    case EaseType::easeInQuad: return easeInQuad(start, end, t);
    case EaseType::easeOutQuad: return easeOutQuad(start, end, t);
    case EaseType::easeInOutQuad: return easeInOutQuad(start, end, t);
    case EaseType::easeInCubic: return easeInCubic(start, end, t);
    case EaseType::easeOutCubic: return easeOutCubic(start, end, t);
    case EaseType::easeInOutCubic: return easeInOutCubic(start, end, t);
    case EaseType::easeInQuart: return easeInQuart(start, end, t);
    case EaseType::easeOutQuart: return easeOutQuart(start, end, t);
    case EaseType::easeInOutQuart: return easeInOutQuart(start, end, t);
    case EaseType::easeInQuint: return easeInQuint(start, end, t);
    case EaseType::easeOutQuint: return easeOutQuint(start, end, t);
    case EaseType::easeInOutQuint: return easeInOutQuint(start, end, t);
    case EaseType::easeInSine: return easeInSine(start, end, t);
    case EaseType::easeOutSine: return easeOutSine(start, end, t);
    case EaseType::easeInOutSine: return easeInOutSine(start, end, t);
    case EaseType::easeInExpo: return easeInExpo(start, end, t);
    case EaseType::easeOutExpo: return easeOutExpo(start, end, t);
    case EaseType::easeInOutExpo: return easeInOutExpo(start, end, t);
    case EaseType::easeInCirc: return easeInCirc(start, end, t);
    case EaseType::easeOutCirc: return easeOutCirc(start, end, t);
    case EaseType::easeInOutCirc: return easeInOutCirc(start, end, t);
    case EaseType::spring: return spring(start, end, t);
    case EaseType::easeInBounce: return easeInBounce(start, end, t);
    case EaseType::easeOutBounce: return easeOutBounce(start, end, t);
    case EaseType::easeInOutBounce: return easeInOutBounce(start, end, t);
    case EaseType::easeInBack: return easeInBack(start, end, t);
    case EaseType::easeOutBack: return easeOutBack(start, end, t);
    case EaseType::easeInOutBack: return easeInOutBack(start, end, t);
    case EaseType::easeInElastic: return easeInElastic(start, end, t);
    case EaseType::easeOutElastic: return easeOutElastic(start, end, t);
    case EaseType::easeInOutElastic: return easeInOutElastic(start, end, t);
    // punch takes no start and end, so here it shares the linear result: from 0 to 100, t 0.25
    // gives 25, and t 1.5 is clamped and gives 100.
    case EaseType::linear:
    case EaseType::punch: break;
    }
    return linear(start, end, t);
}

// The value reaches the curve unclamped, here and in the other rows except linear. With s 40 and e
// 80, a curve result of 0.25 gives 50.
float EaseManager::easeInQuad(float s, float e, float v) { return Along(s, e, curve::InQuad(v)); }
float EaseManager::easeOutQuad(float s, float e, float v) { return Along(s, e, curve::OutQuad(v)); }
float EaseManager::easeInOutQuad(float s, float e, float v) { return Along(s, e, curve::InOutQuad(v)); }
float EaseManager::easeInCubic(float s, float e, float v) { return Along(s, e, curve::InCubic(v)); }
float EaseManager::easeOutCubic(float s, float e, float v) { return Along(s, e, curve::OutCubic(v)); }
float EaseManager::easeInOutCubic(float s, float e, float v) { return Along(s, e, curve::InOutCubic(v)); }
float EaseManager::easeInQuart(float s, float e, float v) { return Along(s, e, curve::InQuart(v)); }
float EaseManager::easeOutQuart(float s, float e, float v) { return Along(s, e, curve::OutQuart(v)); }
float EaseManager::easeInOutQuart(float s, float e, float v) { return Along(s, e, curve::InOutQuart(v)); }
float EaseManager::easeInQuint(float s, float e, float v) { return Along(s, e, curve::InQuint(v)); }
float EaseManager::easeOutQuint(float s, float e, float v) { return Along(s, e, curve::OutQuint(v)); }
float EaseManager::easeInOutQuint(float s, float e, float v) { return Along(s, e, curve::InOutQuint(v)); }
float EaseManager::easeInSine(float s, float e, float v) { return Along(s, e, curve::InSine(v)); }
float EaseManager::easeOutSine(float s, float e, float v) { return Along(s, e, curve::OutSine(v)); }
float EaseManager::easeInOutSine(float s, float e, float v) { return Along(s, e, curve::InOutSine(v)); }
float EaseManager::easeInExpo(float s, float e, float v) { return Along(s, e, curve::InExpo(v)); }
float EaseManager::easeOutExpo(float s, float e, float v) { return Along(s, e, curve::OutExpo(v)); }
float EaseManager::easeInOutExpo(float s, float e, float v) { return Along(s, e, curve::InOutExpo(v)); }
float EaseManager::easeInCirc(float s, float e, float v) { return Along(s, e, curve::InCirc(v)); }
float EaseManager::easeOutCirc(float s, float e, float v) { return Along(s, e, curve::OutCirc(v)); }
float EaseManager::easeInOutCirc(float s, float e, float v) { return Along(s, e, curve::InOutCirc(v)); }
// The clamp holds the result within the range when progress runs over; EasingFromType counts on it
// for punch and unknown types.
float EaseManager::linear(float s, float e, float v) { return Along(s, e, engine::Mathf::Clamp01(v)); }
float EaseManager::spring(float s, float e, float v) { return Along(s, e, curve::Spring(v)); }
float EaseManager::easeInBounce(float s, float e, float v) { return Along(s, e, curve::InBounce(v)); }
float EaseManager::easeOutBounce(float s, float e, float v) { return Along(s, e, curve::OutBounce(v)); }
float EaseManager::easeInOutBounce(float s, float e, float v) { return Along(s, e, curve::InOutBounce(v)); }
// Back curves are known for leaving 0..1, and Along carries that over: -0.1 between 0 and 100
// becomes -10.
float EaseManager::easeInBack(float s, float e, float v) { return Along(s, e, curve::InBack(v)); }
float EaseManager::easeOutBack(float s, float e, float v) { return Along(s, e, curve::OutBack(v)); }
float EaseManager::easeInOutBack(float s, float e, float v) { return Along(s, e, curve::InOutBack(v)); }
// The curve is passed as a function, so Elastic can supply the shared period and handle the exact
// ends for all three forms.
float EaseManager::easeInElastic(float s, float e, float v) { return Elastic(s, e, v, curve::InElastic); }
float EaseManager::easeOutElastic(float s, float e, float v) { return Elastic(s, e, v, curve::OutElastic); }
float EaseManager::easeInOutElastic(float s, float e, float v) { return Elastic(s, e, v, curve::InOutElastic); }

// Corrects by a single turn, so the short way is found for angles within 360 of each other. A gap
// of exactly 180 passes both tests by and runs directly.
float EaseManager::clerp(float start, float end, float value) {
    float d = end - start;
    // Upwards through 360: from 350 to 10 the sweep is +20, so value 0.5 gives 360 and value 1
    // gives 370. The result is not wrapped back.
    if (d < -180.0f) return start + (360.0f - start + end) * value;
    // Downwards through 0: from 10 to 350 the sweep is -20, so value 1 gives -10.
    if (d > 180.0f) return start - (360.0f - end + start) * value;
    return start + d * value;
}

// Skips Along, so the result is an offset around 0 and not a position in a range.
float EaseManager::punch(float amplitude, float value) { return curve::Punch(amplitude, value); }

} // namespace VornUI
