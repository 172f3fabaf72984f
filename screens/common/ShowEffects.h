// Screen show effects, placed on the root of a screen template: TweenOnUIShow replays the
// object's tweeners from their beginning whenever the screen is shown; UIFadeIn fades the black
// overlay out when the screen is shown or uncovered.
#pragma once

#include "ui/UIBehaviour.h"

class TweenOnUIShow : public VornUI::UIBehaviour {
public:
    // Every tweener of this object, in component order, from its beginning and forward.
    void OnUIShow(const VornUI::UIArgs& args) override;
};

class UIFadeIn : public VornUI::UIBehaviour {
public:
    // Fade only when coming back from under a covering screen.
    bool onlyOnResume = false;

    void OnUIShow(const VornUI::UIArgs& args) override;
    void OnUIResume(bool fromCover) override;
};
