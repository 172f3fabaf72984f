// Black: the full-screen black overlay of the start scene, shown only while it fades (a screen
// appearing out of black, or a fade to black and back).
#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/util/Singleton.h"

#include <functional>

class Black : public Singleton<Black> {
public:
    // The fading group of the object tree (found when created when not set).
    engine::Ref<engine::CanvasGroup> group;
    // The running fade, or null.
    engine::SequencePtr s;

    // Shows the overlay fully black and fades it out over duration; then hides it and calls
    // onFadeIn. A fade that was running stops where it stands, its callbacks unrun.
    void FadeIn(float duration, std::function<void()> onFadeIn);
    // Fades to black over half the duration, calls onFadeOut, fades out over the other half,
    // then hides and calls onFadeIn.
    void FadeOutIn(float duration, std::function<void()> onFadeOut, std::function<void()> onFadeIn);

    void OnDestroy() override;

protected:
    void OnSingletonCreate() override;

private:
    void StopFade();
    void SetAlpha(float a);
};
