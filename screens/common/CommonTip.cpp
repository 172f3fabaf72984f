/*
 * Plays a toast as one sequence on one reused object. The static Show makes sure an instance
 * exists, spawning the template through the toast stack if needed, and passes the text to OnShow,
 * which restarts the sequence from alpha 0.
 */
#include "screens/common/CommonTip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "screens/start/ModMenu.h"

void CommonTip::OnSingletonCreate() {
    Singleton<CommonTip>::OnSingletonCreate();
    if (!group) group = GetComponentInChildren<engine::CanvasGroup>(true);
}

void CommonTip::OnDestroy() {
    if (se) se->Kill(false);
    se = nullptr;
    Singleton<CommonTip>::OnDestroy();
}

void CommonTip::Show(const std::string& text) {
    if (!Ins) {
        ModTip* tips = ModTip::Ins;
        if (!tips) {
            engine::Log::Error("CommonTip.Show: no toast stack for \"" + text + "\"");
            return;
        }
        tips->Spawn(TEMPLATE);
        // The spawn counts as done only if it left Ins set; otherwise the message is logged and
        // dropped.
        if (!Ins) {
            engine::Log::Error("CommonTip.Show: " + std::string(TEMPLATE) + " made no toast");
            return;
        }
    }
    Ins->OnShow(text);
}

void CommonTip::OnShow(const std::string& text) {
    gameObject()->SetActive(true);
    if (engine::Text* t = Content.Get()) t->SetText(text);
    engine::CanvasGroup* g = group.Get();
    if (g) g->SetAlpha(0.0f);
    if (se) se->Kill(false);
    engine::Ref<engine::GameObject> self(gameObject());
    se = engine::Sequence::Create();
    if (g)
        se->Append(engine::Tween::FadeTo(g, 1.0f, FADE_IN_SECONDS));
    else
        se->AppendInterval(FADE_IN_SECONDS);
    // The toast lasts 0.2 + 1.2 + 0.6 = 2.0 seconds; a new message at 1.0 restarts it, so it hides
    // at 3.0.
    se->AppendInterval(STAY_SECONDS);
    if (g)
        se->Append(engine::Tween::FadeTo(g, 0.0f, FADE_OUT_SECONDS));
    else
        se->AppendInterval(FADE_OUT_SECONDS);
    se->AppendCallback([self] {
        if (engine::GameObject* o = self.Get()) o->SetActive(false);
    });
    se->SetIgnoreTimeScale(true);
}
