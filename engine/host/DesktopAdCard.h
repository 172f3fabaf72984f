// DesktopAdCard: how the desktop host plays an advertisement: a full-screen card over everything
// with a countdown of a few seconds. A rewarded video cannot be skipped, only closed, which earns
// nothing; an interstitial can be skipped at once. When the countdown has run out the card goes
// and reports that the ad was watched. The countdown runs on unscaled time, so a paused game
// (time scale 0) does not hold it up.
#pragma once

#include "engine/core/Behaviour.h"

#include <functional>

namespace engine {

class Text;

class DesktopAdCard : public Behaviour {
public:
    enum class Kind { Video, Interstitial };
    // watched: true when the countdown ran out, false when the player closed or skipped the card
    // (or the card went for any other reason). Called exactly once.
    using Done = std::function<void(bool watched)>;

    // A new card on a root object of its own, kept across scene loads.
    static DesktopAdCard* Show(Kind kind, float seconds, Done done);
    // The card on screen, or null.
    static DesktopAdCard* Current();

    // The close (video) or skip (interstitial) button.
    void Close();
    Kind kind() const { return kind_; }
    float Remaining() const { return remaining_; }

    void Update() override;
    void OnDestroy() override;

private:
    void Finish(bool watched);
    void ShowCountdown();

    Kind kind_ = Kind::Video;
    float remaining_ = 0.0f;
    Done done_;
    Text* countdown_ = nullptr;
};

} // namespace engine
