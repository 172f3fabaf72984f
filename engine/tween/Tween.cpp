/*
 * Drives tweens frame by frame, turning elapsed time into loops, seeks and callbacks. Launch hands
 * a tween to one shared runner; on each frame UpdateAll passes the delta to Advance, which uses up
 * the delay, and then to GoTo, which starts the tween on its first play, cuts the move at loop
 * ends and sends the pieces to the virtual Seek. The killed, complete and nested flags decide
 * whether the runner still drives a tween, and Prune removes the others later. Callbacks may
 * launch or kill tweens in mid-pass, so the flags are checked again along the way.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <random>
#include <vector>

namespace engine {

// The running top-level tweens. Tweens made while the runner is advancing (from callbacks) join
// after that pass, so they start moving on the next frame.
struct TweenRunner {
    std::vector<TweenPtr> active;
    std::vector<TweenPtr> added;
    // True for the whole of UpdateAll: it sends new tweens to `added`, turns away a nested
    // UpdateAll and keeps KillAll from pruning the list being walked.
    bool updating = false;
    std::uint64_t hook = 0;
    std::mt19937 random{std::random_device{}()};

    static TweenRunner& Get() {
        static TweenRunner runner;
        return runner;
    }

    // Paused tweens and those still waiting out a delay count as running. Nested ones do not,
    // because their sequence moves them.
    static bool Running(const Tween& t) { return !t.killed_ && !t.complete_ && !t.nested_; }

    template <class F>
    void ForEachRunning(F&& fn) {
        // Copies: callbacks may add or kill tweens while we walk.
        std::vector<TweenPtr> all = active;
        all.insert(all.end(), added.begin(), added.end());
        for (auto& t : all) {
            // Checked at each tween's turn, since fn may have ended a later one in the copy.
            if (Running(*t)) fn(*t);
        }
    }

    // Callbacks running now (a callback's own function must not be dropped while it runs).
    int firing = 0;

    void Prune() {
        auto dead = [](const TweenPtr& t) { return !Running(*t); };
        // The stable partition keeps the survivors in launch order, which is also the order they
        // are advanced in.
        auto from = std::stable_partition(active.begin(), active.end(), [&](const TweenPtr& t) { return !dead(t); });
        if (firing == 0) {
            // Parts of a sequence leave the list as well; their sequence drops their callbacks.
            for (auto it = from; it != active.end(); ++it) {
                if (!(*it)->nested_) (*it)->ReleaseCallbacks();
            }
        }
        active.erase(from, active.end());
    }
};

namespace {

constexpr double INFINITE = std::numeric_limits<double>::infinity();

} // namespace

Tween::Tween() = default;
Tween::~Tween() = default;

// ---- settings ----

TweenPtr Tween::SetEase(Ease ease) {
    ease_ = ease;
    // EasedFraction prefers a curve when there is one, so an old curve would hide the new ease.
    curve_.reset();
    return shared_from_this();
}

TweenPtr Tween::SetEase(AnimationCurve curve) {
    curve_ = std::move(curve);
    return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
    if (started_) {
        Log::Warning("Tween: the delay of a started tween cannot change");
    } else {
        delay_ = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
        // A tween does not count as started while it waits, so setting the delay again during the
        // wait restarts the countdown in full.
        delayLeft_ = delay_;
    }
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
    if (started_) {
        Log::Warning("Tween: the loops of a started tween cannot change");
    } else {
        loops_ = loops < 0 ? -1 : std::max(loops, 1);
        loopType_ = type;
    }
    return shared_from_this();
}

TweenPtr Tween::SetIgnoreTimeScale(bool ignore) {
    ignoreTimeScale_ = ignore;
    return shared_from_this();
}

TweenPtr Tween::SetTarget(const Object* target) {
    targetKey_ = target;
    // The life record is shared and can be asked after the object is gone; the raw key is only
    // compared, never followed. A null target clears both, and the tween then counts as alive.
    targetLife_ = target ? target->Life() : nullptr;
    return shared_from_this();
}

TweenPtr Tween::SetRelative(bool relative) {
    if (started_) {
        Log::Warning("Tween: a started tween cannot become relative");
    } else {
        relative_ = relative;
    }
    return shared_from_this();
}

TweenPtr Tween::OnStart(Callback callback) { return StoreCallback(onStart_, std::move(callback)); }
TweenPtr Tween::OnUpdate(Callback callback) { return StoreCallback(onUpdate_, std::move(callback)); }
TweenPtr Tween::OnStepComplete(Callback callback) { return StoreCallback(onStepComplete_, std::move(callback)); }
TweenPtr Tween::OnComplete(Callback callback) { return StoreCallback(onComplete_, std::move(callback)); }

TweenPtr Tween::StoreCallback(Callback& slot, Callback callback) {
    slot = std::move(callback);
    return shared_from_this();
}

// ---- state ----

bool Tween::IsActive() const { return !killed_ && !complete_ && TargetAlive(); }

float Tween::Duration(bool includeLoops) const {
    double d = includeLoops ? FullDuration() : LoopDuration();
    return static_cast<float>(d);
}

float Tween::Elapsed(bool includeLoops) const {
    if (includeLoops) return static_cast<float>(position_);
    double d = LoopDuration();
    if (d <= 0.0) return 0.0f;
    // At the exact end the wrap below would give 0: with loops of 2 seconds, position 4 wraps to
    // 0, while 5 correctly gives 1.
    if (complete_) return static_cast<float>(d);
    return static_cast<float>(position_ - std::floor(position_ / d) * d);
}

double Tween::FullDuration() const {
    double d = LoopDuration();
    // An endless tween of zero length has length 0, so it finishes at once instead of looping for
    // ever without moving.
    if (loops_ < 0) return d > 0.0 ? INFINITE : 0.0;
    return d * loops_;
}

int Tween::LoopOf(double position) const {
    double d = LoopDuration();
    if (d <= 0.0) return 0;
    double full = FullDuration();
    // A boundary belongs to the loop that begins there, except the very end, which stays in the
    // last loop. With three loops of 2 seconds, position 2 is in loop 1 and position 6 in loop 2.
    if (position >= full) return loops_ - 1;
    double loop = std::floor(position / d);
    // Capped because converting a double beyond the int range is undefined; the margin leaves room
    // for loop + 1.
    if (loop > static_cast<double>(std::numeric_limits<int>::max() - 2)) return std::numeric_limits<int>::max() - 2;
    return static_cast<int>(loop);
}

float Tween::EasedFraction(double position) const {
    double d = LoopDuration();
    float f = d > 0.0 ? static_cast<float>(position / d) : 1.0f;
    // Only the input is clamped; an ease or curve may still return values outside 0..1.
    f = Mathf::Clamp01(f);
    if (curve_) return curve_->Evaluate(f);
    return Easing::Evaluate(ease_, f);
}

// The alive check also keeps a new object that reuses a destroyed one's address from matching.
bool Tween::Matches(const Object* target) const { return target != nullptr && targetKey_ == target && TargetAlive(); }

bool Tween::Involves(const Object* target, bool includePaused) const {
    if (!IsActive() || (paused_ && !includePaused)) return false;
    return Matches(target);
}

int Tween::KillInvolving(const Object* target, bool complete) {
    if (!IsActive() || !Matches(target)) return 0;
    Kill(complete);
    return 1;
}

void Tween::Fire(const Callback& callback, const char* what) {
    if (!callback) return;
    auto& runner = TweenRunner::Get();
    // A counter and not a flag, because a callback can complete another tween and so fire a second
    // callback inside the first.
    ++runner.firing;
    // A failing callback must not stop the other tweens of the frame.
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Exception(std::string("Tween ") + what + " callback: " + e.what());
    } catch (...) {
        Log::Exception(std::string("Tween ") + what + " callback threw");
    }
    --runner.firing;
}

void Tween::ReleaseCallbacks() {
    onStart_ = nullptr;
    onUpdate_ = nullptr;
    onStepComplete_ = nullptr;
    onComplete_ = nullptr;
}

// ---- playing ----

void Tween::EndQuietly() {
    killed_ = true;
    OnKilled();
}

void Tween::Advance(double dt) {
    // Written as a negation so that NaN is caught along with negative deltas.
    if (!(dt >= 0.0)) dt = 0.0;
    if (delayLeft_ > 0.0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.0) return;
        // What is left of the frame after the delay goes to the body: with 0.5 seconds to wait and
        // a delta of 0.7, the body moves by 0.2.
        dt = -delayLeft_;
        delayLeft_ = 0.0;
    }
    GoTo(position_ + dt);
}

void Tween::Segment(int loop, double from, double to, bool inclusive) {
    double d = LoopDuration();
    // Odd yoyo loops are mirrored. With a length of 2, moving from 0.5 to 1.5 in loop 1 becomes a
    // backward seek from 1.5 to 0.5.
    bool forward = loopType_ == LoopType::Restart || loop % 2 == 0;
    double a = forward ? from : d - from;
    double b = forward ? to : d - to;
    // An empty move is still shown when inclusive, so a first update with a delta of 0 puts the
    // start value in place.
    if (a == b && !inclusive) return;
    SeekKind kind = b > a ? SeekKind::Forward : (b < a ? SeekKind::Backward : SeekKind::Forward);
    if (inclusive && kind == SeekKind::Forward) kind = SeekKind::Start;
    Seek(a, b, kind);
}

void Tween::GoTo(double position) {
    if (killed_) return;
    if (!TargetAlive()) {
        EndQuietly();
        return;
    }
    if (!started_) {
        started_ = true;
        Startup();
        Fire(onStart_, "start");
        // The start callback may have killed the tween or destroyed its target, and a seek would
        // then write through a dead pointer.
        if (killed_ || !TargetAlive()) {
            if (!killed_) EndQuietly();
            return;
        }
    }

    double d = LoopDuration();
    if (d <= 0.0) {
        // Nothing to play through: show the end once.
        if (complete_) return;
        Seek(0.0, 0.0, SeekKind::Start);
        rendered_ = true;
        position_ = 0.0;
        complete_ = true;
        completedLoops_ = std::max(loops_, 1);
        Fire(onStepComplete_, "step");
        Fire(onUpdate_, "update");
        Fire(onComplete_, "complete");
        return;
    }

    double full = FullDuration();
    position = std::clamp(position, 0.0, full);
    // No movement means no seek and no update callback, as on the scaled clock at time scale 0.
    // The first play gets past this even at position 0.
    if (rendered_ && position == position_) return;
    // Things lying exactly at the start point happen on the first play and after a jump back, but
    // not again when a move continues from there.
    bool inclusive = !rendered_ || loopStart_;
    rendered_ = true;

    int loop = LoopOf(position_);
    double local = position_ - loop * d;
    int endLoop = LoopOf(position);
    double endLocal = position - endLoop * d;

    if (position >= position_) {
        // With a length of 1 and Restart, going from 0.5 to 2.3 plays 0.5 to 1, then 0 to 1, then
        // 0 to 0.3 with the last Segment call. position_ keeps its old value until that call is
        // done, so step callbacks in here still see it.
        while (loop < endLoop && !killed_) {
            Segment(loop, local, d, inclusive);
            inclusive = false;
            completedLoops_ = loop + 1;
            Fire(onStepComplete_, "step");
            // A very long frame over a very short loop: skip whole loops, keeping the direction.
            if (endLoop - loop > 64) loop += ((endLoop - loop - 2) / 2) * 2;
            ++loop;
            local = 0.0;
            if (loopType_ == LoopType::Restart) {
                Seek(d, 0.0, SeekKind::Jump);
                inclusive = true;
            }
        }
        if (killed_) return;
        Segment(endLoop, local, endLocal, inclusive);
        loopStart_ = false;
        position_ = position;
        if (position >= full && !complete_) {
            complete_ = true;
            completedLoops_ = loops_;
            Fire(onStepComplete_, "step");
            Fire(onUpdate_, "update");
            Fire(onComplete_, "complete");
            return;
        }
    } else {
        // Only sequences play their parts backward (yoyo loops).
        complete_ = false;
        // Starts from the exact loop length instead of a difference that may carry rounding error.
        if (position_ >= full) local = d;
        // Mirrors the forward walk, except that loops passed backward fire no step callback.
        while (loop > endLoop && !killed_) {
            Segment(loop, local, 0.0, false);
            --loop;
            local = d;
            if (loopType_ == LoopType::Restart) Seek(0.0, d, SeekKind::Jump);
        }
        if (killed_) return;
        Segment(endLoop, local, endLocal, false);
        completedLoops_ = endLoop;
        position_ = position;
    }
    Fire(onUpdate_, "update");
}

void Tween::JumpTo(double position) {
    if (killed_ || !started_ || !TargetAlive()) return;
    double d = LoopDuration();
    if (d <= 0.0) {
        // Clearing the flag is enough: the next GoTo shows the end and fires the callbacks again.
        complete_ = false;
        return;
    }
    position = std::clamp(position, 0.0, FullDuration());
    int loop = LoopOf(position);
    bool forward = loopType_ == LoopType::Restart || loop % 2 == 0;
    double local = position - loop * d;
    int oldLoop = LoopOf(position_);
    bool oldForward = loopType_ == LoopType::Restart || oldLoop % 2 == 0;
    double oldLocal = position_ - oldLoop * d;
    Seek(oldForward ? oldLocal : d - oldLocal, forward ? local : d - local, SeekKind::Jump);
    position_ = position;
    completedLoops_ = loop;
    complete_ = false;
    // Makes the next forward move inclusive, so whatever sits at the landing point happens again.
    loopStart_ = true;
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete && !complete_ && TargetAlive()) {
        if (loops_ >= 0 || LoopDuration() <= 0.0) {
            // Goes straight to the end, skipping any delay still left, and GoTo fires the
            // callbacks on the way.
            GoTo(FullDuration());
        } else {
            // Endless loops: finish at the end of a forward play.
            if (!started_) {
                started_ = true;
                Startup();
            }
            double d = LoopDuration();
            int loop = LoopOf(position_);
            bool forward = loopType_ == LoopType::Restart || loop % 2 == 0;
            double local = position_ - loop * d;
            // From a backward yoyo loop the seek starts at the mirrored place and runs up to the
            // end value. This branch fires the complete callback but no start, step or update one.
            Seek(forward ? local : d - local, d, SeekKind::Forward);
            complete_ = true;
            Fire(onComplete_, "complete");
        }
        // A callback may have killed the tween already, and OnKilled must not run twice.
        if (killed_) return;
    }
    killed_ = true;
    OnKilled();
}

// ---- the runner ----

void Tween::Launch(const TweenPtr& tween) {
    auto& runner = TweenRunner::Get();
    if (runner.hook == 0) {
        runner.hook = Application::AddFrameHook([] { UpdateAll(Time::deltaTime(), Time::unscaledDeltaTime()); });
    }
    (runner.updating ? runner.added : runner.active).push_back(tween);
}

void Tween::UpdateAll(float deltaTime, float unscaledDeltaTime) {
    auto& runner = TweenRunner::Get();
    if (runner.updating) return;
    runner.updating = true;
    for (std::size_t i = 0; i < runner.active.size(); ++i) {
        TweenPtr t = runner.active[i];
        if (!TweenRunner::Running(*t)) continue;
        // Comes before the pause check, so a paused tween also ends when its target is destroyed.
        if (!t->TargetAlive()) {
            t->EndQuietly();
            continue;
        }
        if (t->paused_) continue;
        t->Advance(t->ignoreTimeScale_ ? unscaledDeltaTime : deltaTime);
    }
    runner.Prune();
    for (auto& t : runner.added) runner.active.push_back(std::move(t));
    runner.added.clear();
    // Pruned a second time because a tween made during the pass may already have been killed or
    // taken into a sequence.
    runner.Prune();
    runner.updating = false;
}

int Tween::KillTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    TweenRunner::Get().ForEachRunning([&](Tween& t) { killed += t.KillInvolving(target, complete); });
    return killed;
}

bool Tween::IsTweening(const Object* target, bool includePaused) {
    if (!target) return false;
    bool found = false;
    TweenRunner::Get().ForEachRunning([&](Tween& t) { found = found || t.Involves(target, includePaused); });
    return found;
}

int Tween::KillAll(bool complete) {
    int killed = 0;
    // The walk uses a copy, so tweens launched by complete callbacks during it survive.
    TweenRunner::Get().ForEachRunning([&](Tween& t) {
        t.Kill(complete);
        ++killed;
    });
    if (!TweenRunner::Get().updating) TweenRunner::Get().Prune();
    return killed;
}

int Tween::ActiveCount() {
    int n = 0;
    TweenRunner::Get().ForEachRunning([&](Tween& t) { n += t.TargetAlive() ? 1 : 0; });
    return n;
}

void Tween::SetRandomSeed(std::uint32_t seed) { TweenRunner::Get().random.seed(seed); }

float Tween::RandomRange(float min, float max) {
    // Built from the raw 32-bit draws so a seed gives the same numbers with any standard library.
    std::uint32_t bits = TweenRunner::Get().random();
    // Dividing by 2^32 gives a value from 0 up to but not including 1; a draw of 2147483648 gives
    // 0.5, the middle of the range.
    double unit = bits / 4294967296.0;
    return static_cast<float>(min + (max - min) * unit);
}

// ---- delayed calls ----

namespace {

class DelayedCallTween final : public Tween {
public:
    DelayedCallTween(float delay, Callback callback) {
        duration_ = std::isfinite(delay) && delay > 0.0f ? delay : 0.0f;
        ease_ = Ease::Linear;
        // OnComplete cannot be used here: it calls shared_from_this, and no shared_ptr owns the
        // object during construction. Keeping the callback apart also leaves the OnComplete slot
        // free for the caller.
        OnCompleteDirect(std::move(callback));
    }
    void OnCompleteDirect(Callback callback) { callback_ = std::move(callback); }

protected:
    void Seek(double, double to, SeekKind) override {
        // A delay of 0 passes this test on the first update. With Restart loops the jump back
        // seeks to 0, so the call is made at the end of each loop played.
        if (to >= LoopDuration() && callback_) Fire(callback_, "delayed call");
    }
    void ReleaseCallbacks() override {
        Tween::ReleaseCallbacks();
        // The base knows only its own four slots; without this, a callback holding its own tween
        // would keep it alive.
        callback_ = nullptr;
    }

private:
    Callback callback_;
};

} // namespace

TweenPtr Tween::DelayedCall(float delay, Callback callback, bool ignoreTimeScale) {
    // No target is set, so the call outlives any scene object it uses unless the caller adds
    // SetTarget.
    auto tween = std::make_shared<DelayedCallTween>(delay, std::move(callback));
    tween->SetIgnoreTimeScale(ignoreTimeScale);
    Launch(tween);
    return tween;
}

} // namespace engine
