// CanvasGroup: settings for a whole subtree of UI: alpha multiplies every graphic below it,
// blocksRaycasts false lets pointer events pass through, interactable false disables its widgets.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable = true;
    bool blocksRaycasts = true;
    // Ignores the groups above it.
    bool ignoreParentGroups = false;

    // The combined settings of the enabled groups on the object and its ancestors.
    static float GroupAlpha(const GameObject* object);
    static bool GroupsAllowInteraction(const GameObject* object);
    static bool GroupsBlockRaycasts(const GameObject* object);

private:
    float alpha_ = 1.0f;
};

} // namespace engine
