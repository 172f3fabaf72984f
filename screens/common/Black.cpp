/*
 * Drives one overlay through a single tween sequence held in s. Both fades kill whatever is
 * running, activate the object, set the starting alpha and build a new sequence whose last
 * callback hides the object again. Between fades the object stays inactive.
 */
#include "screens/common/Black.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"

void Black::OnSingletonCreate() {
    Singleton<Black>::OnSingletonCreate();
    if (!group) group = GetComponentInChildren<engine::CanvasGroup>(true);
    gameObject()->SetActive(false);
}

void Black::OnDestroy() {
    StopFade();
    Singleton<Black>::OnDestroy();
}

void Black::StopFade() {
    if (s) s->Kill(false);
    s = nullptr;
}

void Black::SetAlpha(float a) {
    if (engine::CanvasGroup* g = group.Get()) g->SetAlpha(a);
}

void Black::FadeIn(float duration, std::function<void()> onFadeIn) {
    StopFade();
    gameObject()->SetActive(true);
    SetAlpha(1.0f);
    engine::Ref<engine::GameObject> self(gameObject());
    s = engine::Sequence::Create();
    // Without a group an interval of the same length stands in, so the callback still arrives on
    // time.
    if (engine::CanvasGroup* g = group.Get())
        s->Append(engine::Tween::FadeTo(g, 0.0f, duration));
    else
        s->AppendInterval(duration);
    s->AppendCallback([self, onFadeIn = std::move(onFadeIn)] {
        // Hidden before the caller is told: a callback that starts another fade would otherwise
        // have its overlay switched off.
        if (engine::GameObject* g = self.Get()) g->SetActive(false);
        if (onFadeIn) onFadeIn();
    });
}

void Black::FadeOutIn(float duration, std::function<void()> onFadeOut, std::function<void()> onFadeIn) {
    StopFade();
    gameObject()->SetActive(true);
    SetAlpha(0.0f);
    engine::Ref<engine::GameObject> self(gameObject());
    // With duration 1.0, black is reached at 0.5, onFadeOut runs there, and the overlay hides at
    // 1.0.
    float half = duration / 2.0f;
    s = engine::Sequence::Create();
    engine::CanvasGroup* g = group.Get();
    if (g)
        s->Append(engine::Tween::FadeTo(g, 1.0f, half));
    else
        s->AppendInterval(half);
    s->AppendCallback([onFadeOut = std::move(onFadeOut)] {
        if (onFadeOut) onFadeOut();
    });
    if (g)
        s->Append(engine::Tween::FadeTo(g, 0.0f, half));
    else
        s->AppendInterval(half);
    s->AppendCallback([self, onFadeIn = std::move(onFadeIn)] {
        if (engine::GameObject* o = self.Get()) o->SetActive(false);
        if (onFadeIn) onFadeIn();
    });
}
