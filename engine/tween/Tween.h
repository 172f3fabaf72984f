// Tween: a value that travels from where it stands to an end value over a duration, shaped by an
// ease, after an optional delay, once or in loops, on the scaled clock (standing still at time
// scale 0) or the unscaled one. Tweens run by themselves once created; keep the returned pointer
// only to change, query or kill one. A tween bound to a scene object (every transform, graphic
// and canvas-group tween is) ends quietly, running no callback, once that object is destroyed.
//
//   Tween::LocalMoveTo(panel, {0, -100, 0}, 0.3f)->SetIgnoreTimeScale()->OnComplete([] { ... });
//   auto seq = Sequence::Create();
//   seq->Append(Tween::FadeTo(group, 1, 0.2f))->AppendInterval(1.2f)->Append(Tween::FadeTo(group, 0, 0.6f));
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class Sequence;
class Transform;
class Tween;
template <class T>
class ValueTween;

using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<Sequence>;

enum class LoopType {
    // Every loop plays from the start to the end.
    Restart,
    // Loops alternate forward and backward.
    Yoyo,
};

enum class RotateMode {
    // Each angle turns the short way round (at most 180 degrees).
    Fast,
    // The angles travel from the current ones to the given numbers as they stand (720 is two turns).
    FastBeyond360,
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- settings (before the tween starts); each returns the tween for chaining ----
    // The default ease is OutQuad (Linear for sequences, shakes and delayed calls).
    TweenPtr SetEase(Ease ease);
    // The curve maps the linear progress 0..1 to the eased one.
    TweenPtr SetEase(AnimationCurve curve);
    // Seconds to wait before starting; inside a sequence it shifts the tween's place.
    TweenPtr SetDelay(float seconds);
    // Total plays (1 once, -1 for ever; 0 counts as 1). Infinite loops inside a sequence play once.
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on the unscaled clock (goes on at time scale 0). Ignored inside a sequence.
    TweenPtr SetIgnoreTimeScale(bool ignore = true);
    // The scene object the tween belongs to: its destruction ends the tween quietly, and it is
    // what KillTweensOf and IsTweening look for. Factories set it; Tween::To leaves it to you.
    TweenPtr SetTarget(const Object* target);
    // The end value given is an offset from the start value.
    TweenPtr SetRelative(bool relative = true);

    TweenPtr OnStart(Callback callback);
    // After every advance.
    TweenPtr OnUpdate(Callback callback);
    // After each loop, the last one included.
    TweenPtr OnStepComplete(Callback callback);
    TweenPtr OnComplete(Callback callback);

    // ---- control ----
    // Stops the tween for good. Without `complete` the value stays where it stands and no
    // callback runs; with it the tween jumps to its end first (OnComplete runs).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

    // Neither killed nor completed (nor ended by its target's destruction).
    bool IsActive() const;
    bool IsPlaying() const { return IsActive() && !paused_; }
    bool IsComplete() const { return complete_; }
    bool IsPaused() const { return paused_; }
    // Part of a sequence (driven by it, not on its own).
    bool IsNested() const { return nested_; }
    bool HasStarted() const { return started_; }

    // One loop's length (without the delay); with includeLoops, all loops (infinity for -1).
    float Duration(bool includeLoops = true) const;
    // Seconds played since the delay ended.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const { return completedLoops_; }
    Ease ease() const { return ease_; }
    float delay() const { return delay_; }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    bool ignoreTimeScale() const { return ignoreTimeScale_; }
    // The target as given (it may have been destroyed since: see TargetAlive).
    const Object* target() const { return targetKey_; }
    bool TargetAlive() const { return !targetLife_ || targetLife_->alive; }

    // ---- creating tweens ----
    // Any value with + - and * float (float, Vector2, Vector3, Color) through a getter and a
    // setter. The start is read when the tween starts (after its delay).
    template <class T>
    static std::shared_ptr<ValueTween<T>> To(std::type_identity_t<std::function<T()>> getter,
                                             std::type_identity_t<std::function<void(T)>> setter, T end,
                                             float duration);

    // Transforms: world and local position, by an offset, one axis of the local position.
    static TweenPtr MoveTo(Transform* t, Vector3 end, float duration);
    static TweenPtr LocalMoveTo(Transform* t, Vector3 end, float duration);
    static TweenPtr MoveBy(Transform* t, Vector3 offset, float duration);
    static TweenPtr LocalMoveBy(Transform* t, Vector3 offset, float duration);
    static TweenPtr LocalMoveXTo(Transform* t, float x, float duration);
    static TweenPtr LocalMoveYTo(Transform* t, float y, float duration);
    static TweenPtr AnchorPosTo(RectTransform* t, Vector2 end, float duration);
    // Local scale to a value; ScaleFrom sets the scale to `from` at once and goes back to the
    // scale it had.
    static TweenPtr ScaleTo(Transform* t, Vector3 end, float duration);
    static TweenPtr ScaleTo(Transform* t, float end, float duration) {
        return ScaleTo(t, Vector3(end, end, end), duration);
    }
    static TweenPtr ScaleFrom(Transform* t, Vector3 from, float duration);
    static TweenPtr ScaleFrom(Transform* t, float from, float duration) {
        return ScaleFrom(t, Vector3(from, from, from), duration);
    }
    // Local rotation to Euler angles (degrees).
    static TweenPtr LocalRotateTo(Transform* t, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
    // Shakes the local position around where it stood and puts it back exactly there at the end.
    // `vibrato` is shakes per second, `randomness` (0..180 degrees) how far each new direction
    // strays from the reverse of the last, `snapping` keeps the offsets to whole units and
    // `fadeOut` lets the strength die away. A single number shakes in the x/y plane.
    static TweenPtr ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                                  float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    static TweenPtr ShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                                  float randomness = 90.0f, bool snapping = false, bool fadeOut = true) {
        return ShakePosition(t, duration, Vector3(strength, strength, 0.0f), vibrato, randomness, snapping, fadeOut);
    }
    // Graphics and canvas groups; colours and alphas are kept within 0..1 under overshooting eases.
    static TweenPtr ColorTo(Graphic* g, Color end, float duration);
    static TweenPtr FadeTo(Graphic* g, float alpha, float duration);
    static TweenPtr FadeTo(CanvasGroup* group, float alpha, float duration);
    // Calls `callback` after `delay` seconds (scaled unless told otherwise).
    static TweenPtr DelayedCall(float delay, Callback callback, bool ignoreTimeScale = false);

    // ---- every tween ----
    // Kills the running tweens whose target is `target` (inside sequences too); returns how many.
    static int KillTweensOf(const Object* target, bool complete = false);
    // True while a tween with this target is active (paused ones count when asked).
    static bool IsTweening(const Object* target, bool includePaused = true);
    static int KillAll(bool complete = false);
    // Running top-level tweens (sequences count once).
    static int ActiveCount();
    // The random source of shakes; seeded from the system until a seed is given.
    static void SetRandomSeed(std::uint32_t seed);
    // A uniform float in [min, max) from that source.
    static float RandomRange(float min, float max);
    // Advances every tween by the frame's deltas. The frame loop calls it through its per-frame
    // hook, which the first tween installs.
    static void UpdateAll(float deltaTime, float unscaledDeltaTime);

protected:
    enum class SeekKind {
        // Playing forward from the start of a loop: things at the starting point happen too.
        Start,
        Forward,
        Backward,
        // Set back without playing through (a restarting loop).
        Jump,
    };

    Tween();
    // Hands a new tween to the runner; every factory calls it once.
    static void Launch(const TweenPtr& tween);

    // Reads start values; runs once, when the tween first plays (after its delay).
    virtual void Startup() {}
    // Shows the state at `to` within one loop (0..LoopDuration()), coming from `from`.
    virtual void Seek(double from, double to, SeekKind kind) = 0;
    virtual double LoopDuration() const { return duration_; }
    // Asked by IsTweening and KillTweensOf for the tweens inside a sequence.
    virtual bool Involves(const Object* target, bool includePaused) const;
    virtual int KillInvolving(const Object* target, bool complete);
    // After this tween was killed (a sequence stops its parts).
    virtual void OnKilled() {}
    // Drops every callback (and what they hold) once the tween is over, so a callback that holds
    // the tween itself cannot keep it alive.
    virtual void ReleaseCallbacks();

    // The eased progress of a position within the loop (a zero-length loop is at its end).
    float EasedFraction(double position) const;
    bool Matches(const Object* target) const;
    static void Fire(const Callback& callback, const char* what);

    float duration_ = 0.0f;
    bool relative_ = false;
    Ease ease_ = Ease::OutQuad;
    std::optional<AnimationCurve> curve_;

private:
    friend class Sequence;
    friend struct TweenRunner;

    // Puts the callback in its slot; the On* setters all chain through here.
    TweenPtr StoreCallback(Callback& slot, Callback callback);

    // Root tweens: the delay first, then the body.
    void Advance(double dt);
    // Moves the body (all loops, after the delay) to `position`, firing the callbacks passed.
    void GoTo(double position);
    // Sets the body back to `position` without playing through (a sequence restarting).
    void JumpTo(double position);
    void Segment(int loop, double from, double to, bool inclusive);
    int LoopOf(double position) const;
    double FullDuration() const;
    // Marks the tween over because its target went away: no callbacks.
    void EndQuietly();

    float delay_ = 0.0f;
    double delayLeft_ = 0.0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool ignoreTimeScale_ = false;
    const Object* targetKey_ = nullptr;
    std::shared_ptr<ObjectLife> targetLife_;

    Callback onStart_, onUpdate_, onStepComplete_, onComplete_;

    double position_ = 0.0;
    int completedLoops_ = 0;
    bool started_ = false;
    bool rendered_ = false;
    bool loopStart_ = true;
    bool complete_ = false;
    bool killed_ = false;
    bool paused_ = false;
    bool nested_ = false;
};

// A tween of one value through a getter and a setter (what Tween::To makes).
template <class T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    // A negative or non-finite duration counts as 0: the end shows at the first update.
    ValueTween(Getter getter, Setter setter, T end, float duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {
        duration_ = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
    }

    // Starts from `from` instead of the value at start; with setNow the value jumps there at once.
    std::shared_ptr<ValueTween> From(T from, bool setNow = true) {
        from_ = from;
        if (setNow && setter_ && TargetAlive()) setter_(from);
        return std::static_pointer_cast<ValueTween>(shared_from_this());
    }
    T startValue() const { return start_; }
    T endValue() const { return end_; }

protected:
    void Startup() override {
        start_ = from_ ? *from_ : (getter_ ? getter_() : T{});
        if (relative_) end_ = start_ + end_;
    }
    void Seek(double from, double to, SeekKind kind) override {
        (void)from;
        (void)kind;
        if (!setter_) return;
        float e = EasedFraction(to);
        setter_(start_ + (end_ - start_) * e);
    }

    Getter getter_;
    Setter setter_;
    T start_{};
    T end_{};
    std::optional<T> from_;
};

template <class T>
std::shared_ptr<ValueTween<T>> Tween::To(std::type_identity_t<std::function<T()>> getter,
                                         std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
    Launch(tween);
    return tween;
}

} // namespace engine
