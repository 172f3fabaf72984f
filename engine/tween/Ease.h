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

struct Easing {
    // The eased progress for a linear progress t (clamped to 0..1). Back and elastic shapes leave
    // 0..1 on the way; all shapes start exactly at 0 and end exactly at 1.
    static float Evaluate(Ease ease, float t);
    // The enumerator's name without the type ("OutQuad"); "Linear" for an out-of-range value.
    static std::string_view Name(Ease ease);
    static constexpr int COUNT = static_cast<int>(Ease::InOutBounce) + 1;
};

} // namespace engine
