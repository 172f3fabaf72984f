// Tweens on transforms: moves, scales, rotations and the position shake.
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

namespace engine {
namespace {

// The getter and setter hold the transform as a raw pointer, so the target must be set: the runner
// checks that the target is alive before it plays a tween. Setting it after To has launched the
// tween is early enough, because launching only queues it.
template <class T>
TweenPtr Bound(std::shared_ptr<ValueTween<T>> tween, const Object* target) {
    tween->SetTarget(target);
    return tween;
}

// Callers return an Inert tween when this is false, so chained calls such as SetRelative or
// OnComplete still have a tween to work on.
bool Usable(const Transform* t, const char* what) {
    if (Object::IsValid(t)) return true;
    Log::Warning(std::string("Tween::") + what + " on a missing or destroyed transform");
    return false;
}

// A tween that does nothing but take its time, standing in for one asked of a missing target.
TweenPtr Inert(float duration) {
    // It has no target, so KillTweensOf cannot find it, but it runs for the full duration and its
    // callbacks fire as usual.
    auto tween = Tween::To<float>([] { return 0.0f; }, [](float) {}, 0.0f, duration);
    return tween;
}

// Turns local Euler angles; in Fast mode the end is moved within 180 degrees of the start.
class RotateTween final : public ValueTween<Vector3> {
public:
    RotateTween(Transform* t, Vector3 end, float duration, RotateMode mode)
        : ValueTween<Vector3>([t] { return t->localEulerAngles(); }, [t](Vector3 e) { t->SetLocalEulerAngles(e); }, end,
                              duration),
          mode_(mode) {}

protected:
    // The base call must come first: it reads start_ and resolves a relative end, and both feed
    // the angles below. From 350 to 10 the difference is 20, so end_ becomes 370 and the turn
    // crosses 360 instead of running back through 340 degrees. A relative turn of 270 likewise
    // becomes -90 in Fast mode.
    void Startup() override {
        ValueTween<Vector3>::Startup();
        if (mode_ == RotateMode::Fast) {
            end_ = {start_.x + Mathf::DeltaAngle(start_.x, end_.x), start_.y + Mathf::DeltaAngle(start_.y, end_.y),
                    start_.z + Mathf::DeltaAngle(start_.z, end_.z)};
        }
    }

private:
    RotateMode mode_;
};

// Shakes the local position through a path of random offsets that meet at the start again.
class ShakeTween final : public Tween {
public:
    ShakeTween(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool snapping,
               bool fadeOut)
        : transform_(t), strength_(strength), vibrato_(vibrato), randomness_(randomness), snapping_(snapping),
          fadeOut_(fadeOut) {
        // Zero, negative and non-finite durations all become 0, which GoTo handles by showing the
        // end once.
        duration_ = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
        ease_ = Ease::Linear;
    }

protected:
    void Startup() override {
        start_ = transform_->localPosition();
        // At least two segments, so there is one point between the two resting ends. With vibrato
        // 10 and 0.5 seconds this gives 5 segments and 6 points.
        int segments = std::max(2, static_cast<int>(std::lround(std::max(vibrato_, 1) * duration_)));
        float spread = Mathf::Clamp(randomness_, 0.0f, 180.0f);
        // The loop below fills only the inner points; the first and last stay zero, which makes
        // the path leave from and return to start_.
        points_.assign(static_cast<std::size_t>(segments) + 1, Vector3::zero());
        float angle = Tween::RandomRange(0.0f, 360.0f);
        for (int i = 1; i < segments; ++i) {
            // Each point lies roughly opposite the one before. A spread of 90 turns the angle by
            // 90 to 270 degrees, and a spread of 0 shakes back and forth along one line.
            if (i > 1) angle += 180.0f + Tween::RandomRange(-spread, spread);
            // With 5 segments the inner points are scaled by 0.8, 0.6, 0.4 and 0.2.
            float scale = fadeOut_ ? 1.0f - static_cast<float>(i) / static_cast<float>(segments) : 1.0f;
            float rad = angle * Mathf::DEG2RAD;
            // A flat shake draws no number for z, so turning z on changes the numbers that follow
            // under a given seed.
            float z = strength_.z != 0.0f ? Tween::RandomRange(-1.0f, 1.0f) * strength_.z * scale : 0.0f;
            Vector3 offset{std::cos(rad) * strength_.x * scale, std::sin(rad) * strength_.y * scale, z};
            if (snapping_) offset = {std::round(offset.x), std::round(offset.y), std::round(offset.z)};
            points_[static_cast<std::size_t>(i)] = offset;
        }
    }

    void Seek(double, double to, SeekKind) override {
        float f = EasedFraction(to);
        // At the end the stored position is written back as it was, with no rounding from
        // interpolation. An ease that overshoots above 1 also rests at the start here, while one
        // that dips below 0 is clamped further down.
        if (f >= 1.0f || points_.size() < 2) {
            transform_->SetLocalPosition(start_);
            return;
        }
        float at = Mathf::Clamp01(f) * static_cast<float>(points_.size() - 1);
        auto i = static_cast<std::size_t>(at);
        // Rounding can bring `at` up to the last index; with 6 points i stops at 4, so that i + 1
        // stays in range.
        if (i >= points_.size() - 1) i = points_.size() - 2;
        float s = at - static_cast<float>(i);
        Vector3 offset = Vector3::LerpUnclamped(points_[i], points_[i + 1], s);
        // The points are whole already, but positions between two of them are not, so the blend is
        // rounded again.
        if (snapping_) offset = {std::round(offset.x), std::round(offset.y), std::round(offset.z)};
        transform_->SetLocalPosition(start_ + offset);
    }

private:
    Transform* transform_;
    Vector3 strength_;
    int vibrato_;
    float randomness_;
    bool snapping_;
    bool fadeOut_;
    // Read once in Startup. Every step writes start_ plus an offset, so other changes to the local
    // position during the shake are overwritten.
    Vector3 start_;
    std::vector<Vector3> points_;
};

// One axis of the local position, the other two left where they are at each step.
TweenPtr LocalMoveAxisTo(Transform* t, float Vector3::*axis, float end, float duration, const char* what) {
    // The setter reads the whole position again at each step, so an x tween and a y tween can run
    // on one transform without undoing each other.
    if (!Usable(t, what)) return Inert(duration);
    return Bound(Tween::To<float>([t, axis] { return t->localPosition().*axis; },
                                  [t, axis](float v) {
                                      Vector3 p = t->localPosition();
                                      p.*axis = v;
                                      t->SetLocalPosition(p);
                                  },
                                  end, duration),
                 t);
}

} // namespace

TweenPtr Tween::MoveTo(Transform* t, Vector3 end, float duration) {
    if (!Usable(t, "MoveTo")) return Inert(duration);
    return Bound(To<Vector3>([t] { return t->position(); }, [t](Vector3 p) { t->SetPosition(p); }, end, duration), t);
}

TweenPtr Tween::LocalMoveTo(Transform* t, Vector3 end, float duration) {
    if (!Usable(t, "LocalMoveTo")) return Inert(duration);
    return Bound(
        To<Vector3>([t] { return t->localPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); }, end, duration), t);
}

TweenPtr Tween::MoveBy(Transform* t, Vector3 offset, float duration) {
    // The offset travels as the end value, and Startup adds the start position to it once that is
    // known. The flag is set in time because a new tween does not start before a runner update.
    return MoveTo(t, offset, duration)->SetRelative();
}

TweenPtr Tween::LocalMoveBy(Transform* t, Vector3 offset, float duration) {
    return LocalMoveTo(t, offset, duration)->SetRelative();
}

TweenPtr Tween::LocalMoveXTo(Transform* t, float x, float duration) {
    return LocalMoveAxisTo(t, &Vector3::x, x, duration, "LocalMoveXTo");
}

TweenPtr Tween::LocalMoveYTo(Transform* t, float y, float duration) {
    return LocalMoveAxisTo(t, &Vector3::y, y, duration, "LocalMoveYTo");
}

TweenPtr Tween::AnchorPosTo(RectTransform* t, Vector2 end, float duration) {
    if (!Usable(t, "AnchorPosTo")) return Inert(duration);
    return Bound(To<Vector2>([t] { return t->anchoredPosition(); }, [t](Vector2 p) { t->SetAnchoredPosition(p); }, end,
                             duration),
                 t);
}

TweenPtr Tween::ScaleTo(Transform* t, Vector3 end, float duration) {
    if (!Usable(t, "ScaleTo")) return Inert(duration);
    return Bound(To<Vector3>([t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, end, duration),
                 t);
}

TweenPtr Tween::ScaleFrom(Transform* t, Vector3 from, float duration) {
    if (!Usable(t, "ScaleFrom")) return Inert(duration);
    // The current scale is read as the end value before From overwrites it. If another scale tween
    // is halfway through, that halfway scale becomes the end.
    auto tween = To<Vector3>([t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, t->localScale(),
                             duration);
    tween->SetTarget(t);
    // The scale jumps to `from` right here, even when the caller then sets a delay.
    tween->From(from, true);
    return tween;
}

TweenPtr Tween::LocalRotateTo(Transform* t, Vector3 euler, float duration, RotateMode mode) {
    if (!Usable(t, "LocalRotateTo")) return Inert(duration);
    // Built directly instead of through To, so it has to be launched here as well. It must be
    // owned by a shared_ptr before SetTarget, which calls shared_from_this.
    auto tween = std::make_shared<RotateTween>(t, euler, duration, mode);
    tween->SetTarget(t);
    Launch(tween);
    return tween;
}

TweenPtr Tween::ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                              bool snapping, bool fadeOut) {
    if (!Usable(t, "ShakePosition")) return Inert(duration);
    auto tween = std::make_shared<ShakeTween>(t, duration, strength, vibrato, randomness, snapping, fadeOut);
    tween->SetTarget(t);
    Launch(tween);
    return tween;
}

} // namespace engine
