/*
 * Plays tweens and callbacks along one timeline, while being a tween itself. Until the sequence
 * starts, the adding methods ask CanAdd and then record parts, growing length_, where the next
 * Append goes, and lastStart_, where the next Join goes. Startup puts the parts in the order that
 * Seek walks. Seek bends the time through the sequence's own ease, moves the child tweens to it
 * and fires the callbacks it crosses. Killing and releasing callbacks pass down to the children.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The child's delay counts as part of the timeline: placed at 2 with a delay of 0.5 and a full
// duration of 3, it begins at 2.5 and ends at 5.5.
double Sequence::Part::Begin() const { return tween ? at + tween->delay_ : at; }

double Sequence::Part::End() const { return tween ? Begin() + tween->FullDuration() : at; }

// With Linear and no curve, MapTime hands the time to the children unchanged.
Sequence::Sequence() { ease_ = Ease::Linear; }

SequencePtr Sequence::Create() {
    // The sequence must be owned by a shared_ptr, because Self relies on shared_from_this.
    auto sequence = std::make_shared<Sequence>();
    Launch(sequence);
    return sequence;
}

SequencePtr Sequence::Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }

// A null tween asks about the sequence's own state alone, as intervals and callbacks need. A
// refusal is logged, and the adding methods still return the sequence, so a chain of calls goes
// on.
bool Sequence::CanAdd(const TweenPtr& tween, const char* how) const {
    const char* why = nullptr;
    if (started_) {
        why = "the sequence has started";
    } else if (killed_) {
        why = "the sequence was killed";
    } else if (tween) {
        if (tween.get() == this) {
            why = "a sequence cannot hold itself";
        } else if (tween->nested_) {
            why = "the tween already belongs to a sequence";
        } else if (tween->started_ || tween->killed_ || tween->complete_ || tween->delayLeft_ < tween->delay_) {
            // A delay that has partly counted down also counts as having run, even if the tween
            // has not started.
            why = "the tween has already run";
        }
    }
    if (!why) return true;
    Log::Warning(std::string("Sequence::") + how + " refused: " + why);
    return false;
}

void Sequence::Place(double at, const TweenPtr& tween) {
    tween->nested_ = true;
    if (tween->loops_ < 0) {
        Log::Warning("Sequence: a tween with endless loops plays once inside a sequence");
        // Set before part.End() measures the tween, since the timeline needs a finite end.
        tween->loops_ = 1;
    }
    Part part;
    part.at = at;
    part.tween = tween;
    // A shorter joined tween must not shorten the timeline: after appending 2 seconds and joining
    // 1, the next Append still goes at 2.
    length_ = std::max(length_, part.End());
    // Excludes the delay, so a joined tween counts its own delay from the same point. Intervals
    // and callbacks leave this value alone.
    lastStart_ = at;
    parts_.push_back(std::move(part));
}

SequencePtr Sequence::Append(const TweenPtr& tween) {
    if (tween && CanAdd(tween, "Append")) Place(length_, tween);
    return Self();
}

SequencePtr Sequence::Join(const TweenPtr& tween) {
    if (tween && CanAdd(tween, "Join")) Place(lastStart_, tween);
    return Self();
}

SequencePtr Sequence::Insert(float at, const TweenPtr& tween) {
    // A negative, infinite or NaN time places the tween at 0.
    if (tween && CanAdd(tween, "Insert")) Place(std::isfinite(at) && at > 0.0f ? at : 0.0, tween);
    return Self();
}

SequencePtr Sequence::AppendInterval(float seconds) {
    // A gap is no part, just extra length: it pushes back the next Append, or lengthens the end of
    // the sequence.
    if (CanAdd(nullptr, "AppendInterval") && std::isfinite(seconds) && seconds > 0.0f) length_ += seconds;
    return Self();
}

SequencePtr Sequence::AppendCallback(Callback callback) {
    return InsertCallback(static_cast<float>(length_), std::move(callback));
}

SequencePtr Sequence::InsertCallback(float at, Callback callback) {
    if (!callback || !CanAdd(nullptr, "InsertCallback")) return Self();
    Part part;
    part.at = std::isfinite(at) && at > 0.0f ? at : 0.0;
    part.callback = std::move(callback);
    // Keeps a callback placed beyond the last tween within the timeline.
    length_ = std::max(length_, part.at);
    parts_.push_back(std::move(part));
    return Self();
}

void Sequence::Startup() {
    // Play order is timeline order; parts starting together keep the order they were added in.
    std::stable_sort(parts_.begin(), parts_.end(), [](const Part& a, const Part& b) { return a.Begin() < b.Begin(); });
}

double Sequence::MapTime(double t) const {
    if (length_ <= 0.0 || (ease_ == Ease::Linear && !curve_)) return t;
    // An eased fraction of 0.25 with length_ 4 shows the children at 1.
    return EasedFraction(t) * length_;
}

void Sequence::MovePart(Part& part, double to, SeekKind kind) {
    Tween& t = *part.tween;
    if (t.killed_) return;
    double local = to - part.Begin();
    if (local < 0.0) {
        // Not reached yet: only a part that has played is set back (yoyo, restart).
        if (!t.started_) return;
        // Back to the child's own start, so a value it has changed does not stay changed.
        local = 0.0;
    }
    // A step that passes the whole child still lands on its end.
    local = std::min(local, t.FullDuration());
    if (kind == SeekKind::Jump) {
        t.JumpTo(local);
    } else {
        t.GoTo(local);
    }
}

void Sequence::Seek(double from, double to, SeekKind kind) {
    from = MapTime(from);
    to = MapTime(to);
    // Parts are visited in timeline order going forward and in reverse going back, so that of
    // two tweens on one value the one later in time is the one shown.
    bool forward = kind == SeekKind::Start || kind == SeekKind::Forward;
    auto visit = [&](Part& part) {
        // Checked for each part, because a callback or child may kill the sequence midway through
        // the walk.
        if (killed_) return;
        if (part.tween) {
            MovePart(part, to, kind);
            return;
        }
        bool fire = false;
        // The start includes both bounds, so a callback at 0 fires. Later steps leave out `from`,
        // which the step before has covered: with a callback at 1, Start 0 to 1 fires it and
        // Forward 1 to 2 does not. Going back from 2 to 1 fires it again. A jump fires none.
        if (kind == SeekKind::Start) fire = part.at >= from && part.at <= to;
        if (kind == SeekKind::Forward) fire = part.at > from && part.at <= to;
        if (kind == SeekKind::Backward) fire = part.at >= to && part.at < from;
        if (fire) Fire(part.callback, "sequence");
    };
    // The parts are fixed once the sequence has started, so pointers to them stay valid.
    std::vector<Part*> order;
    order.reserve(parts_.size());
    for (auto& p : parts_) order.push_back(&p);
    if (forward) {
        for (Part* p : order) visit(*p);
    } else {
        for (auto it = order.rbegin(); it != order.rend(); ++it) visit(**it);
    }
}

bool Sequence::Involves(const Object* target, bool includePaused) const {
    if (!IsActive() || (paused_ && !includePaused)) return false;
    if (Matches(target)) return true;
    return std::any_of(parts_.begin(), parts_.end(), [&](const Part& p) {
        // The sequence's own pause was judged above, so a paused child still counts.
        return p.tween && p.tween->IsActive() && p.tween->Involves(target, true);
    });
}

int Sequence::KillInvolving(const Object* target, bool complete) {
    if (!IsActive()) return 0;
    if (Matches(target)) {
        // Takes the whole sequence and counts as one kill. Without a match here, matching children
        // are killed and counted while the sequence itself goes on.
        Kill(complete);
        return 1;
    }
    int killed = 0;
    for (auto& p : parts_) {
        if (p.tween) killed += p.tween->KillInvolving(target, complete);
    }
    return killed;
}

void Sequence::ReleaseCallbacks() {
    Tween::ReleaseCallbacks();
    for (auto& p : parts_) {
        // Clearing a callback also lets go of what it captured.
        p.callback = nullptr;
        if (p.tween) p.tween->ReleaseCallbacks();
    }
}

void Sequence::OnKilled() {
    for (auto& p : parts_) {
        if (p.tween && !p.tween->killed_) {
            // The flag is set before the child is told, and children already flagged are skipped,
            // so this loop does not notify one twice.
            p.tween->killed_ = true;
            p.tween->OnKilled();
        }
    }
}

} // namespace engine
