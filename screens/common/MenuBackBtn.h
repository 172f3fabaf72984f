// MenuBackBtn: a back button that closes the top group of the menu stack when clicked, and on
// the device's back key (Escape, Backspace outside text fields), unless a waiting dialog is up.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/EventSystem.h"

class MenuBackBtn : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    // Destroy the closed screens (rather than keep them for reuse).
    bool destroy = true;
    bool dontRespondToEscapeKey = false;

    // Whether this platform has a back key that reads as Escape. The phones do; so does the
    // desktop program, where Escape is the player's back key. Tests turn it off to stand for a
    // platform without one.
    static inline bool BackKeyPlatform = true;

    void Update() override;
    void OnPointerClick(engine::PointerEventData& e) override;
    // What a click does.
    void OnClick();
};
