// AnimationCurve: a value over time given by keys, each with a value and the slopes on its two
// sides; between two keys the value follows the cubic Hermite curve those slopes describe.
// Used for custom easing and for paths that screens build in code.
#pragma once

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slope (value per second) arriving at the key and leaving it.
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    // A flat key: both slopes 0.
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float in, float out)
        : time(time_), value(value_), inTangent(in), outTangent(out) {}
    constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time (of keys with equal times the later one wins).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1); the identity curve is Linear(0, 0, 1, 1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends: slow start, slow stop.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // The value at `time`; before the first key the first value, after the last the last value,
    // 0 for a curve without keys.
    float Evaluate(float time) const;

    // Inserts a key and returns its index; a key at the same time is replaced.
    int AddKey(const Keyframe& key);
    // Inserts a key whose slopes follow its neighbours (a smooth pass through the point).
    int AddKey(float time, float value);
    // Replaces the key at `index` (the curve is sorted again); out-of-range indices do nothing.
    void MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    // Gives the key at `index` one slope on both sides, the one through its neighbours.
    void SmoothTangents(int index);

    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }

    bool operator==(const AnimationCurve&) const = default;

private:
    void Sort();
    std::vector<Keyframe> keys_;
};

} // namespace engine
