// Button: a selectable that raises onClick when clicked (or when game code sends it a click)
// while it is active and interactable.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Clicks it as a tap would (only while active and interactable).
    void Press();

    // The calls bound in the template, for the type registry.
    std::vector<PersistentCall> onClickCalls() const { return onClick.persistentCalls; }
    void SetOnClickCalls(std::vector<PersistentCall> calls) { onClick.persistentCalls = std::move(calls); }
};

} // namespace engine
