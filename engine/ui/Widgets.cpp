// Button, Toggle, ToggleGroup and Slider.
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <cmath>

namespace engine {

// ---- Button ----

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    Press();
}

// Can be called from code as well as by a click, so the active and interactable checks sit here
// and cover both.
void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

// ---- Toggle ----

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    ShowGraphic();
}

// Leaves the old group before joining the new one, so the toggle is not listed in both. An
// inactive toggle only stores the group; OnEnable registers it later.
void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    group_ = g;
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    ToggleGroup* g = group_.Get();
    // The group keeps one toggle on unless it allows none.
    if (!value && g && isActiveAndEnabled() && !g->allowSwitchOff) {
        // When this is the only toggle on in its group, switching it off is refused without an
        // event: clicking the selected option leaves it selected.
        auto on = g->ActiveToggles();
        if (on.size() == 1 && on.front() == this) return;
    }
    // Stored before any callback runs, so listeners read the new state and a nested call with the
    // same value returns at the top.
    isOn_ = value;
    // The others go off first: with A on and B clicked, A reports false before B reports true.
    if (value && g && isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.Get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0.0f, true);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

// Joins the group silently: if this toggle is on, the others go off without callbacks. Enabling
// again is harmless, as RegisterToggle ignores a toggle it already lists.
void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this, false);
    }
    ShowGraphic();
}

// isOn_ is kept while disabled, so a toggle that was on takes the selection back when enabled
// again.
void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::Start() { ShowGraphic(); }

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    for (auto& t : toggles_) {
        if (t.Get() == toggle) return;
    }
    toggles_.emplace_back(toggle);
}

// Also drops references that no longer hold a toggle.
void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; }),
                   toggles_.end());
}

// Walks a copy because callbacks may change the group's membership. It writes isOn_ directly, so
// the keep-one-on check in Toggle::Set is not consulted.
void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    auto list = toggles_;
    for (auto& ref : list) {
        Toggle* t = ref.Get();
        if (!t || t == toggle || !t->isOn()) continue;
        t->isOn_ = false;
        t->ShowGraphic();
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

// Results are in registration order. Disabled toggles have unregistered themselves and so do not
// count.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& ref : toggles_) {
        if (Toggle* t = ref.Get(); t && t->isOn()) out.push_back(t);
    }
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Without this, Toggle::Set would refuse to switch off the last toggle still on.
    allowSwitchOff = true;
    auto list = toggles_;
    for (auto& ref : list) {
        if (Toggle* t = ref.Get()) {
            if (sendCallback)
                t->SetIsOn(false);
            else
                t->SetIsOnWithoutNotify(false);
        }
    }
    allowSwitchOff = old;
}

// ---- Slider ----

float Slider::ClampValue(float v) const {
    // The limits may be given in reverse: with min 10 and max 0, a value of 12 still clamps to 10.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    v = ClampValue(v);
    // The value may be unchanged while a limit has moved, so the visuals are refreshed even though
    // no event is sent.
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // An empty range has no position to compute, so it reads as the start of the slider.
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

// The result can differ from v when whole numbers are on: over 0 to 10, 0.26 gives 2.6, is rounded
// to 3 and reads back as 0.3.
void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(minValue_, maxValue_, v)); }

// Clamps the value again and notifies if that changes it: raising the minimum to 5 moves a value
// of 3 to 5.
void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fillRect_ = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the stored value into range without notifying, so enabling a slider sends no event.
    Set(value_, false);
    UpdateVisuals();
}

void Slider::Start() { UpdateVisuals(); }

// Places the parts through their anchors along one axis and spans the parent on the other. At n =
// 0.25, left to right, the fill covers x 0 to 0.25 and the handle sits at 0.25; right to left, the
// fill covers 0.75 to 1 and the handle sits at 0.75. Vertical directions do the same in y, with 1
// at the top.
void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    int axis = vertical ? 1 : 0;
    auto setAxis = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* fill = fillRect_.Get()) {
        Vector2 lo = Vector2::zero(), hi = Vector2::one();
        if (reverse) {
            setAxis(lo, 1.0f - n);
        } else {
            setAxis(hi, n);
        }
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vector2 lo = Vector2::zero(), hi = Vector2::one();
        float at = reverse ? 1.0f - n : n;
        // Both anchors get the same point, so along the slide axis the handle's size does not
        // depend on the value.
        setAxis(lo, at);
        setAxis(hi, at);
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

} // namespace engine
