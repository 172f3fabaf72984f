// Small helpers for scenes and code at large: one-axis setters and finders on transforms, layer
// and layer-mask conversions, timer-driven interpolation, a float range, cached integer texts and
// named stopwatches.
#pragma once

#include "engine/core/Math.h"

#include <chrono>
#include <map>
#include <string>
#include <unordered_map>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace PembUtility {

// Every operation takes the transform first; a null transform does nothing (or gives nothing).
struct TransformExtensionMethods {
    using Transform = engine::Transform;
    using Vector3 = engine::Vector3;

    // One axis of the world position, the other two kept.
    static void SetPositionX(Transform* t, float x);
    static void SetPositionY(Transform* t, float y);
    static void SetPositionZ(Transform* t, float z);
    static void SetLocalPositionX(Transform* t, float x);
    static void SetLocalPositionY(Transform* t, float y);
    static void SetLocalPositionZ(Transform* t, float z);
    static void SetEulerAngleX(Transform* t, float x);
    static void SetEulerAngleY(Transform* t, float y);
    static void SetEulerAngleZ(Transform* t, float z);
    static void SetLocalEulerAngleX(Transform* t, float x);
    static void SetLocalEulerAngleY(Transform* t, float y);
    static void SetLocalEulerAngleZ(Transform* t, float z);
    static void SetLocalScaleX(Transform* t, float x);
    static void SetLocalScaleY(Transform* t, float y);
    static void SetLocalScaleZ(Transform* t, float z);
    static void SetUniformLocalScale(Transform* t, float s);
    // Local position zero, no rotation, unit scale.
    static void ResetLocal(Transform* t);

    // The child by name or child path; when there is none, a new object of that name placed
    // under t at its origin (ResetLocal).
    static Transform* FindOrCreate(Transform* t, const std::string& name);
    // The first of t and its active descendants, depth first, with exactly that name / a name
    // containing it.
    static Transform* FindInAllChild(Transform* t, const std::string& name);
    static Transform* FindInAllChildFuzzy(Transform* t, const std::string& name);

    // Sets the local scale that cancels the ancestors' scales and returns it.
    static Vector3 CounteractLocalScale(Transform* t);
    // scale divided, per axis, by every ancestor's local scale up to the root.
    static Vector3 CounteractLocalScaleRecursion(Transform* t, Vector3 scale);

    // The screen point of the world position, pixels from the bottom-left.
    static engine::Vector2 ScreenPos(Transform* t);
    // ScreenPos divided by the screen's width and height.
    static engine::Vector2 ScreenPosRate(Transform* t);
    static void DestroyAllChildren(Transform* t);
};

struct LayerUtility {
    // The index of a one-bit mask (the highest bit of a larger positive mask); -1, logged, when
    // the mask has no usable bit.
    static int GetLayerIndex(int mask);
    // 1 shifted left by index (taken modulo 32).
    static int GetLayerMaskFromIndex(int index);
    static void SetLayer(engine::GameObject* object, int mask);
    // The object and every descendant, depth first.
    static void SetLayerRecursion(engine::GameObject* object, int mask);
    static void SetLayerRecursionByIndex(engine::GameObject* object, int layer);
};

// Called once a frame with a timer the caller keeps: each call adds the frame's game-time step to
// timer and interpolates at timer / time, so the value arrives after time seconds.
struct MathUtility {
    static float UniformLerp(float from, float to, float& timer, float time);
    static engine::Quaternion UniformLerp(engine::Quaternion from, engine::Quaternion to, float& timer, float time);
    static engine::Vector3 UniformLerp(engine::Vector3 from, engine::Vector3 to, float& timer, float time);
    // Each Euler angle moved towards its target by at most t degrees, the short way round.
    static engine::Vector3 MoveTowardsAngle(engine::Vector3 from, engine::Vector3 to, float t);
};

} // namespace PembUtility

struct RangeFloat {
    float min = 0;
    float max = 1;
    RangeFloat() = default;
    RangeFloat(float min_, float max_) : min(min_), max(max_) {}
    // min <= v < max.
    bool InsideRange(float v) const { return min <= v && v < max; }
    // Uniform from min to max, both included.
    float Random() const;
};

// Stopwatches by name: Stop logs "<name> : <milliseconds>".
class StopWatchUtil {
public:
    // Throws std::logic_error when the name already runs.
    static void Start(const std::string& name);
    // Throws std::logic_error when the name does not run.
    static void Stop(const std::string& name);

private:
    static inline std::map<std::string, std::chrono::steady_clock::time_point> watchs;
};

// Texts of small integers without building them each time (scores, counters in lists).
class FastIntToString {
public:
    static std::string ToStringFast(int i);
    // Whether i is answered from the table (-100 to 100).
    static bool IsCached(int i) { return i >= -100 && i <= 100; }

private:
    static const std::unordered_map<int, std::string>& Dict();
};
