// Slider: a value between minValue and maxValue shown by stretching the fill rect (and placing the
// handle) along its direction. Set by code; raises onValueChanged when the value changes.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable {
public:
    // The numbers are explicit, so reordering the names does not change what a stored number
    // means.
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    float minValue() const { return minValue_; }
    void SetMinValue(float v);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    RectTransform* fillRect() const { return fillRect_.Get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* r);

    // Replaces Selectable::OnEnable, which records the current interaction state and applies the
    // tint at once; that work happens only if the override calls the base.
    void OnEnable() override;
    void Start() override;

    // Returns a copy, so editing the result does not change the slider; pass the edited list to
    // SetOnValueChangedCalls, which replaces the whole list.
    std::vector<PersistentCall> onValueChangedCalls() const { return onValueChanged.persistentCalls; }
    void SetOnValueChangedCalls(std::vector<PersistentCall> calls) {
        onValueChanged.persistentCalls = std::move(calls);
    }

private:
    float ClampValue(float v) const;
    // `notify` separates the two public ways of setting a value, with and without raising
    // onValueChanged.
    void Set(float v, bool notify);
    void UpdateVisuals();

    // The defaults agree with each other: 0 lies at the lower end of the 0 to 1 range.
    float value_ = 0.0f;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
};

} // namespace engine
