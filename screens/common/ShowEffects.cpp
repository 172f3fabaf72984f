/*
 * Starts visual effects from the screen life-cycle calls: tweeners are replayed on show, and the
 * black overlay fades on show or on return from under a cover.
 */
#include "screens/common/ShowEffects.h"

#include "engine/core/GameObject.h"
#include "screens/common/Black.h"
#include "ui/UITweener.h"

namespace {

constexpr float FADE_SECONDS = 0.5f;

} // namespace

void TweenOnUIShow::OnUIShow(const VornUI::UIArgs& args) {
    VornUI::UIBehaviour::OnUIShow(args);
    for (VornUI::UITweener* tweener : gameObject()->GetComponents<VornUI::UITweener>()) {
        // Rewound first, so a tweener that already finished on an earlier show plays its whole
        // course again.
        tweener->ResetToBeginning();
        tweener->Play(true);
    }
}

void UIFadeIn::OnUIShow(const VornUI::UIArgs& args) {
    VornUI::UIBehaviour::OnUIShow(args);
    if (onlyOnResume) return;
    if (Black* black = Black::Ins) black->FadeIn(FADE_SECONDS, nullptr);
}

void UIFadeIn::OnUIResume(bool fromCover) {
    VornUI::UIBehaviour::OnUIResume(fromCover);
    // A dialog closing over the screen gives no fade.
    if (!fromCover) return;
    if (Black* black = Black::Ins) black->FadeIn(FADE_SECONDS, nullptr);
}
