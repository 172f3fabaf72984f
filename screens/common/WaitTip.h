// WaitTip: the busy indicator shown while a request runs. It stays invisible for its first
// second, so a quick answer never flashes it, then fades in.
#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/util/Singleton.h"

class WaitTip : public Singleton<WaitTip> {
public:
    static constexpr float DELAY_SECONDS = 1.0f;
    static constexpr float FADE_SECONDS = 0.1f;

    engine::Ref<engine::CanvasGroup> group;

    // Act on the registered indicator; nothing without one.
    static void Show();
    static void Hide();

    void ShowNow();
    void HideNow();
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void OnSingletonCreate() override;

private:
    engine::Coroutine DelayedShow();
    void StopFade();
    engine::TweenPtr fade_;
};
