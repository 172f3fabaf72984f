// FocusShownIn: keeps the focus item and the back key's cancel item of its object out of reach
// while the object's centre lies outside an area, as for the buttons of a closed drawer or of a
// panel slid off the screen (which stay active while hidden).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

class FocusShownIn : public engine::Behaviour {
public:
    // The area the object must be in to be reached; unset: the whole screen (the root canvas).
    engine::Ref<engine::RectTransform> Area;

    void Update() override;
    // Whether the object's centre lies inside the area now.
    bool IsShown() const;
};
