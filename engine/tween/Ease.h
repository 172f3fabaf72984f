// Ease: the shapes a tween's progress can follow, from a plain line to overshoots and bounces.
// Evaluate maps a linear progress in 0..1 to the eased one (0 at 0 and 1 at 1 for every shape).
#pragma once

#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The curves themselves, one function per shape: the eased progress for t in 0..1, without
// clamping and without special cases at the ends (InExpo(0) is 2^-10, not 0). Easing::Evaluate
// and the UI toolkit's easings both evaluate through these, so each shape exists once.
namespace EaseCurve {
float InQuad(float t);
float OutQuad(float t);
float InOutQuad(float t);
float InCubic(float t);
float OutCubic(float t);
float InOutCubic(float t);
float InQuart(float t);
float OutQuart(float t);
float InOutQuart(float t);
float InQuint(float t);
float OutQuint(float t);
float InOutQuint(float t);
float InSine(float t);
float OutSine(float t);
float InOutSine(float t);
float InExpo(float t);
float OutExpo(float t);
float InOutExpo(float t);
float InCirc(float t);
float OutCirc(float t);
float InOutCirc(float t);
float InBack(float t);
float OutBack(float t);
float InOutBack(float t);
// The elastic shapes swing with the given period (in units of t for the in and out forms, of 2t
// for the in-out form); the phase is a quarter period.
float InElastic(float t, float period);
float OutElastic(float t, float period);
float InOutElastic(float t, float period);
float InBounce(float t);
float OutBounce(float t);
float InOutBounce(float t);
// A wobbly arrival that overshoots and settles; t is clamped to 0..1.
float Spring(float t);
// A decaying swing around 0: 0 at 0 and 1.
float Punch(float amplitude, float t);
} // namespace EaseCurve

struct Easing {
    // The eased progress for a linear progress t (clamped to 0..1). Back and elastic shapes leave
    // 0..1 on the way; all shapes start exactly at 0 and end exactly at 1.
    static float Evaluate(Ease ease, float t);
    // The enumerator's name without the type ("OutQuad"); "Linear" for an out-of-range value.
    static std::string_view Name(Ease ease);
    static constexpr int COUNT = static_cast<int>(Ease::InOutBounce) + 1;
};

} // namespace engine
