// Toggle: an on/off selectable; a click flips isOn, shows or hides its check graphic and raises
// onValueChanged. Toggles in one ToggleGroup are exclusive: turning one on turns the others off,
// and the last one on cannot be turned off unless the group allows it.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <vector>

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Changes the state and raises onValueChanged when it changed.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    // Shown while on.
    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* g);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    std::vector<PersistentCall> onValueChangedCalls() const { return onValueChanged.persistentCalls; }
    void SetOnValueChangedCalls(std::vector<PersistentCall> calls) {
        onValueChanged.persistentCalls = std::move(calls);
    }

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns the other toggles of the group off (with notices).
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // The first toggle that is on, or null.
    Toggle* GetFirstActiveToggle() const;

private:
    std::vector<Ref<Toggle>> toggles_;
};

} // namespace engine
