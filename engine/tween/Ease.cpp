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

float Pow(float base, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= base;
    return r;
}

// In, out and in-out forms of the power curves t^n.
float PowerIn(float t, int n) { return Pow(t, n); }
float PowerOut(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
float PowerInOut(float t, int n) { return t < 0.5f ? Pow(2.0f * t, n) / 2.0f : 1.0f - Pow(-2.0f * t + 2.0f, n) / 2.0f; }

float Shape(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return PowerIn(t, 2);
    case Ease::OutQuad: return PowerOut(t, 2);
    case Ease::InOutQuad: return PowerInOut(t, 2);
    case Ease::InCubic: return PowerIn(t, 3);
    case Ease::OutCubic: return PowerOut(t, 3);
    case Ease::InOutCubic: return PowerInOut(t, 3);
    case Ease::InQuart: return PowerIn(t, 4);
    case Ease::OutQuart: return PowerOut(t, 4);
    case Ease::InOutQuart: return PowerInOut(t, 4);
    case Ease::InQuint: return PowerIn(t, 5);
    case Ease::OutQuint: return PowerOut(t, 5);
    case Ease::InOutQuint: return PowerInOut(t, 5);
    case Ease::InSine: return 1.0f - std::cos(t * HALF_PI);
    case Ease::OutSine: return std::sin(t * HALF_PI);
    case Ease::InOutSine: return -(std::cos(Mathf::PI * t) - 1.0f) / 2.0f;
    case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc: return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
    case Ease::OutCirc: return std::sqrt(std::fmax(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - 4.0f * t * t))) / 2.0f
                        : (std::sqrt(std::fmax(0.0f, 1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f))) + 1.0f) / 2.0f;
    case Ease::InBack: return (BACK + 1.0f) * t * t * t - BACK * t * t;
    case Ease::OutBack: {
        float u = t - 1.0f;
        return 1.0f + (BACK + 1.0f) * u * u * u + BACK * u * u;
    }
    case Ease::InOutBack: {
        float u = 2.0f * t;
        if (u < 1.0f) return u * u * ((BACK_IN_OUT + 1.0f) * u - BACK_IN_OUT) / 2.0f;
        u -= 2.0f;
        return (u * u * ((BACK_IN_OUT + 1.0f) * u + BACK_IN_OUT) + 2.0f) / 2.0f;
    }
    case Ease::InElastic: {
        constexpr float c = 2.0f * Mathf::PI / ELASTIC_PERIOD;
        return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c / 10.0f);
    }
    case Ease::OutElastic: {
        constexpr float c = 2.0f * Mathf::PI / ELASTIC_PERIOD;
        return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * c / 10.0f) + 1.0f;
    }
    case Ease::InOutElastic: {
        constexpr float c = 2.0f * Mathf::PI / (ELASTIC_PERIOD * 1.5f);
        float s = std::sin((20.0f * t - 11.125f) * c / 10.0f);
        return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * s) / 2.0f : std::exp2(-20.0f * t + 10.0f) * s / 2.0f + 1.0f;
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    return t;
}

[[maybe_unused]] const bool g_easeNames = [] {
    std::vector<std::pair<std::string, int>> names;
    for (int i = 0; i < Easing::COUNT; ++i) names.emplace_back(std::string(Easing::Name(static_cast<Ease>(i))), i);
    return TypeRegistry::RegisterEnum<Ease>(std::move(names));
}();

} // namespace

float Easing::Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f; // NaN as well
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
    if (i < 0 || i >= COUNT) return NAMES[0];
    return NAMES[i];
}

} // namespace engine
