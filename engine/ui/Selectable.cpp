/*
 * Turns pointer, selection and interaction changes into one visual state. Handlers update the
 * hover, press and selection flags and call EvaluateAndTransition, which picks a state by priority
 * and passes it to DoStateTransition to fade the target graphic. The EventSystem owns the
 * selection: Select only asks for it, and hasSelection_ becomes true when OnSelect arrives.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // The selection is cleared only if the event system still points at this object, so another
    // widget's selection is left alone.
    if (!value && hasSelection_) {
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject()) {
            es->SetSelectedGameObject(nullptr);
        }
    }
    EvaluateAndTransition(false);
}

void Selectable::SetTargetGraphic(Graphic* g) {
    targetGraphic_ = g;
    EvaluateAndTransition(true);
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::GroupsAllowInteraction(gameObject()); }

// The order of the tests is the priority. A selected widget held down with the pointer dragged off
// it has pointerInside_ false, so it shows Selected, and goes back to Pressed if the pointer
// returns before release.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::StateColor(SelectionState state) const {
    switch (state) {
    case SelectionState::Highlighted: return colors.highlightedColor;
    case SelectionState::Pressed: return colors.pressedColor;
    case SelectionState::Selected: return colors.selectedColor;
    case SelectionState::Disabled: return colors.disabledColor;
    default: return colors.normalColor;
    }
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // A request made while a selection change is under way is dropped, not queued.
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

void Selectable::Awake() {
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    lastInteractable_ = IsInteractable();
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
    hasSelection_ = false;
    if (Graphic* g = targetGraphic()) g->CrossFadeColor(Color::white(), 0, true, true);
}

void Selectable::Update() {
    // Canvas groups can change interaction without telling anyone.
    bool now = IsInteractable();
    if (now != lastInteractable_) {
        lastInteractable_ = now;
        EvaluateAndTransition(false);
    }
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    if (IsInteractable()) Select();
    // Recorded even when not interactable: Disabled outranks it for now, and if interaction
    // returns during the hold the state becomes Pressed.
    pointerDown_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    pointerDown_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    EvaluateAndTransition(false);
}

void Selectable::EvaluateAndTransition(bool instant) {
    // While inactive the flags still change but nothing is drawn; OnEnable evaluates afresh and
    // applies the result without a fade.
    if (!isActiveAndEnabled()) return;
    SelectionState state = currentSelectionState();
    shown_ = state;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic();
    if (!g) return;
    g->CrossFadeColor(StateColor(state) * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
}

} // namespace engine
