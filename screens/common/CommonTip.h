// CommonTip: the toast. CommonTip::Show(text) fades a short message in, keeps it 1.2 seconds and
// fades it out, on real time (a paused game still shows it). One toast object is made on first
// use from "UI/CommonTip" on the toast stack and reused for every later message.
#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundation/util/Singleton.h"

#include <string>

class CommonTip : public Singleton<CommonTip> {
public:
    static constexpr const char* TEMPLATE = "UI/CommonTip";
    static constexpr float FADE_IN_SECONDS = 0.2f;
    static constexpr float STAY_SECONDS = 1.2f;
    static constexpr float FADE_OUT_SECONDS = 0.6f;

    // The fading group (the object's own, or the first below it, when not set).
    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<engine::Text> Content;
    // The running sequence, or null.
    engine::SequencePtr se;

    // Shows a toast; a toast already showing is replaced at once.
    static void Show(const std::string& text);
    void OnShow(const std::string& text);

    void OnDestroy() override;

protected:
    void OnSingletonCreate() override;
};
