// Sequence: tweens and callbacks laid out on one timeline and played as one tween. Append puts a
// tween after everything so far, Join runs it alongside the last one appended, intervals leave
// gaps and callbacks fire as the timeline passes their place. Its parts are laid out before it
// starts (a sequence that has started refuses additions) and are no longer tweens of their own.
#pragma once

#include "engine/tween/Tween.h"

#include <vector>

namespace engine {

class Sequence : public Tween {
public:
    // A new, empty sequence (running: it starts on the next tween update).
    static SequencePtr Create();

    SequencePtr Append(const TweenPtr& tween);
    // Starts together with the tween appended (or joined, or inserted) last; at 0 when none.
    SequencePtr Join(const TweenPtr& tween);
    SequencePtr Insert(float at, const TweenPtr& tween);
    SequencePtr AppendInterval(float seconds);
    SequencePtr AppendCallback(Callback callback);
    SequencePtr InsertCallback(float at, Callback callback);

    int PartCount() const { return static_cast<int>(parts_.size()); }

    Sequence();

protected:
    void Startup() override;
    void Seek(double from, double to, SeekKind kind) override;
    double LoopDuration() const override { return length_; }
    bool Involves(const Object* target, bool includePaused) const override;
    int KillInvolving(const Object* target, bool complete) override;
    void OnKilled() override;
    void ReleaseCallbacks() override;

private:
    struct Part {
        double at = 0.0; // where the part's slot begins
        TweenPtr tween;  // null for a callback
        Callback callback;
        double Begin() const; // where the tween's body begins (after its own delay)
        double End() const;
    };

    SequencePtr Self();
    bool CanAdd(const TweenPtr& tween, const char* how) const;
    void Place(double at, const TweenPtr& tween);
    void MovePart(Part& part, double to, SeekKind kind);
    double MapTime(double t) const;

    std::vector<Part> parts_;
    double length_ = 0.0;
    double lastStart_ = 0.0;
};

} // namespace engine
