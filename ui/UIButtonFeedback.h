// Pointer feedback placed on UI elements by the screen templates: a target moved, turned or scaled
// a little while the pointer hovers over or presses the element and brought back afterwards
// (UIButtonOffset, UIButtonRotation, UIButtonScale), and an object shown or hidden on click
// (UIButtonActivate).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"

namespace VornUI {

// The five pointer notices an element hears, in this order: enter, down, click, up, exit.
class SUGUIEventSystemsInterface : public engine::IPointerEnterHandler,
                                   public engine::IPointerDownHandler,
                                   public engine::IPointerClickHandler,
                                   public engine::IPointerUpHandler,
                                   public engine::IPointerExitHandler {};

// What the three tweening feedbacks share: the target, the hover and pressed goals, the duration.
// Each goal restarts the matching tweener on the target, linearly, from wherever the target
// stands, so a new notice in the middle of a motion turns it towards the new goal.
class UIButtonFeedback : public engine::Behaviour, public SUGUIEventSystemsInterface {
public:
    // None means the component's own transform.
    engine::Ref<engine::Transform> tweenTarget;
    engine::Vector3 hover;
    engine::Vector3 pressed;
    float duration = 0.2f;
    bool mStarted = false;

    void Start() override;
    void OnDisable() override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

protected:
    // Reads the rest value from the target.
    virtual void ReadRest(engine::Transform* target) = 0;
    virtual void GoHover() = 0;
    virtual void GoPressed() = 0;
    virtual void GoRest() = 0;
    // Puts the target's tweener, if it has one, at the rest value and stops it.
    virtual void StopAtRest(engine::Transform* target) = 0;
};

class UIButtonOffset : public UIButtonFeedback {
public:
    UIButtonOffset() { pressed = {2, -2, 0}; }
    // The target's local position at rest.
    engine::Vector3 mPos;
    // Moves the target to `goal` with its position tweener in local space (a UI rectangle by its
    // anchored position).
    void Offset(engine::Vector3 goal);

protected:
    void ReadRest(engine::Transform* target) override { mPos = target->localPosition(); }
    void GoHover() override { Offset(mPos + hover); }
    void GoPressed() override { Offset(mPos + pressed); }
    void GoRest() override { Offset(mPos); }
    void StopAtRest(engine::Transform* target) override;
};

class UIButtonRotation : public UIButtonFeedback {
public:
    // The target's local rotation at rest.
    engine::Quaternion mRot;
    // Turns the target to the local rotation `goal` with its rotation tweener.
    void Rotation(engine::Quaternion goal);

protected:
    void ReadRest(engine::Transform* target) override { mRot = target->localRotation(); }
    void GoHover() override { Rotation(mRot * engine::Quaternion::Euler(hover)); }
    void GoPressed() override { Rotation(mRot * engine::Quaternion::Euler(pressed)); }
    void GoRest() override { Rotation(mRot); }
    void StopAtRest(engine::Transform* target) override;
};

class UIButtonScale : public UIButtonFeedback {
public:
    UIButtonScale() {
        hover = {1, 1, 1};
        pressed = {0.95f, 0.95f, 0.95f};
        duration = 0.1f;
    }
    // The target's local scale at rest.
    engine::Vector3 mScale;
    // Scales the target to `goal` with its scale tweener; `hover` and `pressed` are absolute.
    void Scale(engine::Vector3 goal);

protected:
    void ReadRest(engine::Transform* target) override { mScale = target->localScale(); }
    void GoHover() override { Scale(hover); }
    void GoPressed() override { Scale(pressed); }
    void GoRest() override { Scale(mScale); }
    void StopAtRest(engine::Transform* target) override;
};

// Sets `target` active or inactive (as `state` says) on every click; it never toggles.
class UIButtonActivate : public engine::Behaviour, public SUGUIEventSystemsInterface {
public:
    engine::Ref<engine::GameObject> target;
    bool state = true;

    void OnPointerEnter(engine::PointerEventData&) override {}
    void OnPointerDown(engine::PointerEventData&) override {}
    void OnPointerClick(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData&) override {}
    void OnPointerExit(engine::PointerEventData&) override {}
};

} // namespace VornUI
