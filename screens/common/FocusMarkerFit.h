// FocusMarkerFit: sizes the focus marker's frame to the element it follows, so the whole button
// or block reads as chosen, and keeps the pointing hand at the frame's lower right corner. An
// element nearly as large as the screen (a full-screen tap area) gets the frame's own size.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

class FocusMarkerFit : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> Frame;
    engine::Ref<engine::RectTransform> Hand;
    // Space between the element and the frame, on each side (canvas units).
    float Margin = 12.0f;
    // Elements larger than this on either side get the frame's template size.
    float MaxSide = 700.0f;

    void Awake() override;
    void LateUpdate() override;

private:
    float defaultWidth_ = 0.0f;
    float defaultHeight_ = 0.0f;
};
