// The tweener family: one UITweener per property it drives on its object. Each has `from` and
// `to`, a `value` that reads and writes the property as the tweener sees it, and a static Begin
// that restarts it from the current value towards a new end (at once for a duration of 0 or less).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "ui/UITweener.h"

namespace engine {
class AudioSource;
class CanvasGroup;
class Graphic;
class RectTransform;
class Renderer;
class Slider;
class Text;
class Transform;
} // namespace engine

namespace VornUI {

// The alpha of a graphic on the object, else of the first one among its children.
class TweenAlpha : public UITweener {
public:
    float from = 1.0f;
    float to = 1.0f;
    // The graphic is switched off at an alpha of 0 or less and back on above it.
    bool AutoDisableByAlpha = true;

    float value();
    void SetValue(float alpha);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenAlpha* Begin(engine::GameObject* go, float duration, float alpha);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    engine::Graphic* Target();
    engine::Ref<engine::Graphic> mGraphic;
    bool mCached = false;
};

// The alpha of a canvas group on the object (else among its children, else a new one).
class TweenCanvasGroupAlpha : public UITweener {
public:
    float from = 1.0f;
    float to = 1.0f;

    float value();
    void SetValue(float alpha);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenCanvasGroupAlpha* Begin(engine::GameObject* go, float duration, float alpha);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    engine::CanvasGroup* Target();
    engine::Ref<engine::CanvasGroup> mGroup;
    bool mCached = false;
};

// The colour of a graphic on the object and of its renderer's own material ("_Color"); without
// either, of the first graphic among its children. Reads the graphic first, then the material.
// (The engine has no lights, so those are no target here.)
class TweenColor : public UITweener {
public:
    engine::Color from = engine::Color::white();
    engine::Color to = engine::Color::white();

    engine::Color value();
    void SetValue(engine::Color color);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() { SetValue(from); }
    void SetCurrentValueToEnd() { SetValue(to); }

    static TweenColor* Begin(engine::GameObject* go, float duration, engine::Color color);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    void Cache();
    engine::Ref<engine::Graphic> mGraphic;
    engine::Ref<engine::Renderer> mRenderer;
    bool mCached = false;
};

// One dimension of the object's rect size: whole units, read truncated toward zero, written
// rounded with halves to even; the other dimension is kept.
class TweenRectSize : public UITweener {
public:
    int from = 100;
    int to = 100;

    int value();
    void SetValue(int size);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() { SetValue(from); }
    void SetCurrentValueToEnd() { SetValue(to); }

protected:
    // 0 for the width, 1 for the height.
    explicit TweenRectSize(int axis) : axis_(axis) {}
    void OnUpdate(float factor, bool isFinished) override;
    template <class T>
    static T* BeginSize(engine::RectTransform* rect, float duration, int size);

private:
    int axis_;
};

class TweenHeight : public TweenRectSize {
public:
    TweenHeight() : TweenRectSize(1) {}
    static TweenHeight* Begin(engine::RectTransform* rect, float duration, int height);
};

class TweenWidth : public TweenRectSize {
public:
    TweenWidth() : TweenRectSize(0) {}
    static TweenWidth* Begin(engine::RectTransform* rect, float duration, int width);
};

// The position: world with `worldSpace`, else local with `notUGUI`, else the rect's anchored
// position (x and y). `notUGUI` turns itself on for objects without a rect.
class TweenPosition : public UITweener {
public:
    engine::Vector3 from;
    engine::Vector3 to;
    bool worldSpace = false;
    bool notUGUI = false;

    void Awake() override;
    engine::Vector3 value();
    void SetValue(engine::Vector3 position);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() { SetValue(from); }
    void SetCurrentValueToEnd() { SetValue(to); }

    static TweenPosition* Begin(engine::GameObject* go, float duration, engine::Vector3 pos, bool worldSpace = false);
    static engine::Vector3 V2toV3(engine::Vector2 v) { return {v.x, v.y, 0.0f}; }
    static engine::Vector2 V3toV2(engine::Vector3 v) { return {v.x, v.y}; }

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    engine::RectTransform* Rect();
};

// The rotation, world with `worldSpace`, else local. The three Euler angles move separately and
// without wrapping: 0 to 360 is a full turn.
class TweenRotation : public UITweener {
public:
    engine::Vector3 from;
    engine::Vector3 to;
    bool worldSpace = false;

    engine::Quaternion value();
    void SetValue(engine::Quaternion rotation);
    void SetStartToCurrentValue() override { from = value().eulerAngles(); }
    void SetEndToCurrentValue() override { to = value().eulerAngles(); }
    void SetCurrentValueToStart() { SetValue(engine::Quaternion::Euler(from)); }
    void SetCurrentValueToEnd() { SetValue(engine::Quaternion::Euler(to)); }

    static TweenRotation* Begin(engine::GameObject* go, float duration, engine::Quaternion rot,
                                bool worldSpace = false);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

// The local scale.
class TweenScale : public UITweener {
public:
    engine::Vector3 from = engine::Vector3::one();
    engine::Vector3 to = engine::Vector3::one();

    engine::Vector3 value();
    void SetValue(engine::Vector3 scale);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() { SetValue(from); }
    void SetCurrentValueToEnd() { SetValue(to); }

    static TweenScale* Begin(engine::GameObject* go, float duration, engine::Vector3 scale);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

// A slider's value. Past 1 the bar starts over (with `NeedCarry` already at 1), so a run from 0
// to 3 fills it three times.
class TweenSlider : public UITweener {
public:
    float from = 0.0f;
    float to = 0.0f;
    bool NeedCarry = false;

    // The last number written, before the carry.
    float value() const { return mValue; }
    void ValueUpdate(float value, bool isFinished);

    static TweenSlider* Begin(engine::Slider* slider, float duration, float delay, float from, float to);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    engine::Slider* Target();
    engine::Ref<engine::Slider> mSlider;
    float mValue = 0.0f;
};

// A number shown in a text label, rounded to `digits` decimals (halves to even).
class TweenText : public UITweener {
public:
    float from = 0.0f;
    float to = 0.0f;
    int digits = 0;

    float value() const { return mValue; }
    void ValueUpdate(float value, bool isFinished);

    static TweenText* Begin(engine::Text* label, float duration, float delay, float from, float to);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    engine::Text* Target();
    engine::Ref<engine::Text> mText;
    float mValue = 0.0f;
};

// Moves, turns and scales the object from one transform's placement to another's (from where it
// stood when there is no `from`); with `parentWhenFinished` it becomes a child of `to` at the end.
class TweenTransform : public UITweener {
public:
    engine::Ref<engine::Transform> from;
    engine::Ref<engine::Transform> to;
    bool parentWhenFinished = false;

    static TweenTransform* Begin(engine::GameObject* go, float duration, engine::Transform* to);
    static TweenTransform* Begin(engine::GameObject* go, float duration, engine::Transform* from,
                                 engine::Transform* to);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    bool mCached = false;
    engine::Vector3 mPos;
    engine::Quaternion mRot;
    engine::Vector3 mScale;
};

// The volume of an audio source on the object; the source plays only while it is above 0.01.
class TweenVolume : public UITweener {
public:
    float from = 1.0f;
    float to = 1.0f;

    float value();
    void SetValue(float volume);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenVolume* Begin(engine::GameObject* go, float duration, float targetVolume);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    engine::AudioSource* Target();
    engine::Ref<engine::AudioSource> mSource;
    bool mCached = false;
};

// Registers the tweeners with the type registry (called by RegisterTypes).
void RegisterTweenerTypes();

} // namespace VornUI
