/*
 * Shows a busy indicator in two steps: the object becomes active at alpha 0, and a coroutine fades
 * it in after the delay. Hiding cancels both the wait and the fade, and OnDisable sets alpha back
 * to 0 for the next show.
 */
#include "screens/common/WaitTip.h"

#include "engine/core/GameObject.h"

void WaitTip::OnSingletonCreate() {
    Singleton<WaitTip>::OnSingletonCreate();
    if (!group) group = GetComponentInChildren<engine::CanvasGroup>(true);
    if (engine::CanvasGroup* g = group.Get()) g->SetAlpha(0.0f);
    gameObject()->SetActive(false);
}

void WaitTip::Show() {
    if (Ins) Ins->ShowNow();
}

void WaitTip::Hide() {
    if (Ins) Ins->HideNow();
}

void WaitTip::ShowNow() {
    gameObject()->SetActive(true);
    StartCoroutine(DelayedShow());
}

engine::Coroutine WaitTip::DelayedShow() {
    co_await engine::WaitForSecondsRealtime(DELAY_SECONDS);
    gameObject()->SetActive(true);
    // Ends a fade still running, so that two tweens never drive the same alpha.
    StopFade();
    if (engine::CanvasGroup* g = group.Get()) fade_ = engine::Tween::FadeTo(g, 1.0f, FADE_SECONDS);
}

void WaitTip::HideNow() {
    gameObject()->SetActive(false);
    StopAllCoroutines();
    StopFade();
}

void WaitTip::StopFade() {
    if (fade_) fade_->Kill(false);
    // Cleared so that a repeated call, as when HideNow also triggers OnDisable, does nothing.
    fade_ = nullptr;
}

void WaitTip::OnDisable() {
    // Hidden by anyone (a scene change, a parent): nothing pending may show it again.
    StopAllCoroutines();
    StopFade();
    if (engine::CanvasGroup* g = group.Get()) g->SetAlpha(0.0f);
}

void WaitTip::OnDestroy() {
    StopFade();
    Singleton<WaitTip>::OnDestroy();
}
