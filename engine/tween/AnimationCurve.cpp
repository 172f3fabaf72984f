/*
 * Stores a curve as a list of keys and samples it with cubic Hermite segments. The list stays
 * sorted by time without duplicates: the constructor, MoveKey and SetKeys get there through Sort,
 * while AddKey searches the sorted list for the place to insert. Evaluate depends on that order
 * for its own binary search. The registered "keys" property writes through SetKeys, so keys set
 * that way are sorted as well.
 */
#include "engine/tween/AnimationCurve.h"

#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero in the slope, so the result is one key holding the end
    // value.
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
    float slope = (v1 - v0) / (t1 - t0);
    // With both inner slopes equal to the chord's, the cubic reduces to a line: Linear(0, 0, 2, 4)
    // has slope 2 and gives 2 at time 1.
    return AnimationCurve({Keyframe(t0, v0, 0.0f, slope), Keyframe(t1, v1, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // NaN has to be caught here: it fails every comparison, so the search below would return end()
    // and be dereferenced.
    if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // First key after `time`; the one before it starts the segment.
    auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    // The two end checks above guarantee a key on both sides of `time`.
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    float dt = b.time - a.time;
    if (!(dt > 0.0f)) return b.value;
    // An infinite slope would turn the sum below into infinity or NaN. The value holds until b's
    // time, where b starts the next segment.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value; // a step
    float s = (time - a.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Slopes are per unit of time, so dt scales them to the segment. Flat keys (0, 0) and (2, 10)
    // at time 0.5 give s = 0.25, h01 = 0.15625 and the value 1.5625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto at =
        std::lower_bound(keys_.begin(), keys_.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) {
        *at = key;
    } else {
        at = keys_.insert(at, key);
    }
    return static_cast<int>(at - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    int index = AddKey(Keyframe(time, value));
    // The key must already be in place, since its neighbours are found by index; their own slopes
    // stay as they were.
    SmoothTangents(index);
    return index;
}

void AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return;
    keys_[static_cast<std::size_t>(index)] = key;
    // A new time can move the key to another index.
    Sort();
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SmoothTangents(int index) {
    if (index < 0 || index >= length()) return;
    auto i = static_cast<std::size_t>(index);
    Keyframe& k = keys_[i];
    float slope = 0.0f;
    if (keys_.size() >= 2) {
        // At either end the key stands in for its missing neighbour. For keys (0, 0), (1, 3), (4,
        // 8) the middle slope is 8 / 4 = 2 and the first is 3.
        const Keyframe& a = keys_[i > 0 ? i - 1 : i];
        const Keyframe& b = keys_[i + 1 < keys_.size() ? i + 1 : i];
        if (b.time > a.time) slope = (b.value - a.value) / (b.time - a.time);
    }
    k.inTangent = slope;
    k.outTangent = slope;
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    Sort();
}

void AnimationCurve::Sort() {
    // The sort must be stable: the loop below lets the later of two equal times win, which relies
    // on their given order.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // Equal times: keep the last one given.
    std::vector<Keyframe> unique;
    unique.reserve(keys_.size());
    for (const Keyframe& k : keys_) {
        if (!unique.empty() && unique.back().time == k.time) {
            unique.back() = k;
        } else {
            unique.push_back(k);
        }
    }
    keys_ = std::move(unique);
}

} // namespace engine

REGISTER_STRUCT(engine::Keyframe) {
    r.Field("time", &engine::Keyframe::time);
    r.Field("value", &engine::Keyframe::value);
    r.Field("inTangent", &engine::Keyframe::inTangent);
    r.Field("outTangent", &engine::Keyframe::outTangent);
}

REGISTER_STRUCT(engine::AnimationCurve) {
    r.Property("keys", &engine::AnimationCurve::keys, &engine::AnimationCurve::SetKeys);
}
