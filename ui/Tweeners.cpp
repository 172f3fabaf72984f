/*
 * Drives one property per tweener and registers the family by name. A static Begin gets the
 * component from UITweener::Begin, fills in its start and end, and finishes with
 * EndAtOnceWithoutDuration. While a run is going, OnUpdate turns the factor into a value between
 * the two and writes it to the target. Targets are looked up on first need and then kept, except
 * the rect, which is cast from the transform at each use. Most setters do nothing when the target
 * is missing, while the slider and the text log an error.
 */
#include "ui/Tweeners.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/json/JsonNumber.h"

#include <cmath>

namespace VornUI {
namespace {

using engine::Mathf;

// from (1 - f) + to f, overshooting with f outside 0..1.
template <class T>
T Mix(const T& from, const T& to, float f) {
    // From 10 to 20, a factor of 1.2 gives 10 * -0.2 + 20 * 1.2 = 22.
    return from * (1.0f - f) + to * f;
}

// Nearest integer, halves to the even neighbour (the default rounding mode).
int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

// A component on the object itself wins over one among its children; null when neither has one.
template <class T>
T* OnSelfOrChildren(engine::GameObject* go) {
    if (T* c = go->GetComponent<T>()) return c;
    return go->GetComponentInChildren<T>(true);
}

} // namespace

// ---------------------------------------------------------------- alpha

engine::Graphic* TweenAlpha::Target() {
    if (!mCached) {
        // Set before the search, so a failed search is not repeated: a graphic added later is not
        // picked up.
        mCached = true;
        mGraphic = OnSelfOrChildren<engine::Graphic>(gameObject());
    }
    return mGraphic.Get();
}

float TweenAlpha::value() {
    engine::Graphic* g = Target();
    return g ? g->color().a : 0.0f;
}

void TweenAlpha::SetValue(float alpha) {
    engine::Graphic* g = Target();
    if (g == nullptr) return;
    engine::Color c = g->color();
    c.a = alpha;
    g->SetColor(c);
    // The colour is written before the switch, so a graphic coming back on already has its new
    // alpha. With the option on, an alpha above 0 also enables a graphic that other code had
    // disabled.
    if (!AutoDisableByAlpha) return;
    if (alpha <= 0.0f && g->enabled()) g->SetEnabled(false);
    if (alpha > 0.0f && !g->enabled()) g->SetEnabled(true);
}

void TweenAlpha::OnUpdate(float factor, bool) { SetValue(Mathf::Lerp(from, to, factor)); }

TweenAlpha* TweenAlpha::Begin(engine::GameObject* go, float duration, float alpha) {
    TweenAlpha* comp = UITweener::Begin<TweenAlpha>(go, duration);
    if (comp == nullptr) return nullptr;
    // Read from the live graphic, so a restart in the middle of a fade goes on from there: caught
    // at 0.4, it runs from 0.4 to the new end without a jump.
    comp->from = comp->value();
    comp->to = alpha;
    // Has to follow the assignment of the end, since a run of no length lands on that value
    // straight away.
    comp->EndAtOnceWithoutDuration();
    return comp;
}

// ---------------------------------------------------------------- canvas group alpha

engine::CanvasGroup* TweenCanvasGroupAlpha::Target() {
    if (!mCached) {
        mCached = true;
        engine::CanvasGroup* group = OnSelfOrChildren<engine::CanvasGroup>(gameObject());
        // The new group goes on the tweener's own object. Because value() also comes through here,
        // merely reading the alpha can add a component.
        mGroup = group ? group : gameObject()->AddComponent<engine::CanvasGroup>();
    }
    return mGroup.Get();
}

float TweenCanvasGroupAlpha::value() {
    engine::CanvasGroup* g = Target();
    return g ? g->alpha() : 0.0f;
}

void TweenCanvasGroupAlpha::SetValue(float alpha) {
    if (engine::CanvasGroup* g = Target()) g->SetAlpha(alpha);
}

void TweenCanvasGroupAlpha::OnUpdate(float factor, bool) { SetValue(Mathf::Lerp(from, to, factor)); }

TweenCanvasGroupAlpha* TweenCanvasGroupAlpha::Begin(engine::GameObject* go, float duration, float alpha) {
    auto* comp = UITweener::Begin<TweenCanvasGroupAlpha>(go, duration);
    if (comp == nullptr) return nullptr;
    comp->from = comp->value();
    comp->to = alpha;
    comp->EndAtOnceWithoutDuration();
    return comp;
}

// ---------------------------------------------------------------- colour

void TweenColor::Cache() {
    if (mCached) return;
    mCached = true;
    // An object may have both a graphic and a renderer, and then both are driven. The children are
    // searched only when it has neither.
    mGraphic = gameObject()->GetComponent<engine::Graphic>();
    if (engine::Renderer* renderer = gameObject()->GetComponent<engine::Renderer>()) {
        renderer->material(); // its own copy from here on, so other users keep their colour
        mRenderer = renderer;
    }
    if (!mGraphic && !mRenderer) mGraphic = gameObject()->GetComponentInChildren<engine::Graphic>(true);
}

engine::Color TweenColor::value() {
    Cache();
    if (engine::Graphic* g = mGraphic.Get()) return g->color();
    if (engine::Renderer* r = mRenderer.Get()) return r->material()->GetColor("_Color");
    // Opaque black stands in when there is no target, so a Begin on such an object starts from it.
    return engine::Color{0.0f, 0.0f, 0.0f, 1.0f};
}

void TweenColor::SetValue(engine::Color color) {
    Cache();
    // Both targets get the same colour. If they differed before the run, the material takes on the
    // graphic's colour at the start, as value() reads the graphic first.
    if (engine::Graphic* g = mGraphic.Get()) g->SetColor(color);
    if (engine::Renderer* r = mRenderer.Get()) r->material()->SetColor("_Color", color);
}

void TweenColor::OnUpdate(float factor, bool) { SetValue(engine::Color::Lerp(from, to, factor)); }

TweenColor* TweenColor::Begin(engine::GameObject* go, float duration, engine::Color color) {
    auto* comp = UITweener::Begin<TweenColor>(go, duration);
    if (comp == nullptr) return nullptr;
    comp->from = comp->value();
    comp->to = color;
    comp->EndAtOnceWithoutDuration();
    return comp;
}

// ---------------------------------------------------------------- height and width

namespace {
// Null for an object with a plain transform, so callers check before use.
engine::RectTransform* RectOf(engine::Component* c) { return dynamic_cast<engine::RectTransform*>(c->transform()); }
} // namespace

int TweenRectSize::value() {
    engine::RectTransform* r = RectOf(this);
    if (r == nullptr) return 0;
    // A width of 99.7 reads as 99, so a run begun from it starts at 99.
    return static_cast<int>(axis_ == 0 ? r->sizeDelta().x : r->sizeDelta().y);
}

void TweenRectSize::SetValue(int size) {
    engine::RectTransform* r = RectOf(this);
    if (r == nullptr) return;
    engine::Vector2 s = r->sizeDelta();
    (axis_ == 0 ? s.x : s.y) = static_cast<float>(size);
    r->SetSizeDelta(s);
}

void TweenRectSize::OnUpdate(float factor, bool) {
    // Halfway from 100 to 103 is 101.5, written as 102; halfway from 100 to 105 is 102.5, also
    // written as 102.
    SetValue(RoundHalfEven(Mix(static_cast<float>(from), static_cast<float>(to), factor)));
}

// T picks the dimension through its constructor, so this shared start reads and writes the right
// axis without being told which. The template is defined here, and the two Begin methods below are
// its users.
template <class T>
T* TweenRectSize::BeginSize(engine::RectTransform* rect, float duration, int size) {
    if (rect == nullptr) return nullptr;
    T* comp = UITweener::Begin<T>(rect->gameObject(), duration);
    comp->from = comp->value();
    comp->to = size;
    comp->EndAtOnceWithoutDuration();
    return comp;
}

TweenHeight* TweenHeight::Begin(engine::RectTransform* rect, float duration, int height) {
    return BeginSize<TweenHeight>(rect, duration, height);
}

TweenWidth* TweenWidth::Begin(engine::RectTransform* rect, float duration, int width) {
    return BeginSize<TweenWidth>(rect, duration, width);
}

// ---------------------------------------------------------------- position

engine::RectTransform* TweenPosition::Rect() {
    engine::RectTransform* r = RectOf(this);
    // Only ever switched on here, never off: once an object is found to have no rect, reads and
    // writes go to its local position.
    if (r == nullptr) notUGUI = true;
    return r;
}

// Called for its side effect, which settles notUGUI before the first read or write that follows
// waking.
void TweenPosition::Awake() { Rect(); }

engine::Vector3 TweenPosition::value() {
    if (worldSpace) return transform()->position();
    if (notUGUI) return transform()->localPosition();
    engine::RectTransform* r = Rect();
    // Covers a first read made before notUGUI was settled, when the call above has just found no
    // rect.
    if (r == nullptr) return transform()->localPosition();
    engine::Vector2 p = r->anchoredPosition();
    // An anchored position has no depth, so z reads as 0, and SetValue drops z on the same path.
    return {p.x, p.y, 0.0f};
}

void TweenPosition::SetValue(engine::Vector3 position) {
    if (worldSpace) {
        transform()->SetPosition(position);
        return;
    }
    if (!notUGUI) {
        if (engine::RectTransform* r = Rect()) {
            r->SetAnchoredPosition({position.x, position.y});
            return;
        }
    }
    transform()->SetLocalPosition(position);
}

void TweenPosition::OnUpdate(float factor, bool) { SetValue(Mix(from, to, factor)); }

TweenPosition* TweenPosition::Begin(engine::GameObject* go, float duration, engine::Vector3 pos, bool worldSpace) {
    auto* comp = UITweener::Begin<TweenPosition>(go, duration);
    if (comp == nullptr) return nullptr;
    // Set before value() is called, because the flag decides which space the start is read in. The
    // end must be given in that same space.
    comp->worldSpace = worldSpace;
    comp->from = comp->value();
    comp->to = pos;
    comp->EndAtOnceWithoutDuration();
    return comp;
}

// ---------------------------------------------------------------- rotation

engine::Quaternion TweenRotation::value() {
    return worldSpace ? transform()->rotation() : transform()->localRotation();
}

void TweenRotation::SetValue(engine::Quaternion rotation) {
    if (worldSpace)
        transform()->SetRotation(rotation);
    else
        transform()->SetLocalRotation(rotation);
}

void TweenRotation::OnUpdate(float factor, bool) {
    // From 350 to 10 degrees the angle runs backwards, through 180 at the halfway point, and not
    // forwards over the short 20 degrees.
    SetValue(engine::Quaternion::Euler(
        {Mathf::Lerp(from.x, to.x, factor), Mathf::Lerp(from.y, to.y, factor), Mathf::Lerp(from.z, to.z, factor)}));
}

TweenRotation* TweenRotation::Begin(engine::GameObject* go, float duration, engine::Quaternion rot, bool worldSpace) {
    auto* comp = UITweener::Begin<TweenRotation>(go, duration);
    if (comp == nullptr) return nullptr;
    comp->worldSpace = worldSpace;
    // A quaternion does not count full turns, so an end of 360 degrees comes out the same as no
    // turn. For a full spin, set from and to directly as angles.
    comp->from = comp->value().eulerAngles();
    comp->to = rot.eulerAngles();
    comp->EndAtOnceWithoutDuration();
    return comp;
}

// ---------------------------------------------------------------- scale

engine::Vector3 TweenScale::value() { return transform()->localScale(); }

void TweenScale::SetValue(engine::Vector3 scale) { transform()->SetLocalScale(scale); }

void TweenScale::OnUpdate(float factor, bool) { SetValue(Mix(from, to, factor)); }

TweenScale* TweenScale::Begin(engine::GameObject* go, float duration, engine::Vector3 scale) {
    auto* comp = UITweener::Begin<TweenScale>(go, duration);
    if (comp == nullptr) return nullptr;
    comp->from = comp->value();
    comp->to = scale;
    comp->EndAtOnceWithoutDuration();
    return comp;
}

// ---------------------------------------------------------------- slider

engine::Slider* TweenSlider::Target() {
    // Searched again on each call until one is found, so a slider added later is still picked up.
    if (!mSlider) mSlider = GetComponent<engine::Slider>();
    return mSlider.Get();
}

void TweenSlider::ValueUpdate(float value, bool) {
    // Stored before the target check and before the carry, so value() follows the run even without
    // a slider.
    mValue = value;
    engine::Slider* slider = Target();
    if (slider == nullptr) {
        engine::Log::Error("Slider null");
        return;
    }
    float shown = value;
    // 2.25 shows as 0.25 either way. The option matters at exactly 1, which stays a full bar
    // without NeedCarry and becomes 0 with it.
    if (NeedCarry ? shown >= 1.0f : shown > 1.0f) shown -= std::floor(shown);
    slider->SetValue(shown);
}

void TweenSlider::OnUpdate(float factor, bool isFinished) { ValueUpdate(from + (to - from) * factor, isFinished); }

TweenSlider* TweenSlider::Begin(engine::Slider* slider, float duration, float delay, float from, float to) {
    if (slider == nullptr) return nullptr;
    auto* comp = UITweener::Begin<TweenSlider>(slider->gameObject(), duration);
    // The start comes from the caller and is not read from the slider, unlike in the tweeners
    // above.
    comp->from = from;
    comp->to = to;
    comp->delay = delay;
    comp->EndAtOnceWithoutDuration();
    return comp;
}

// ---------------------------------------------------------------- text

engine::Text* TweenText::Target() {
    if (!mText) mText = GetComponent<engine::Text>();
    return mText.Get();
}

void TweenText::ValueUpdate(float value, bool) {
    // Keeps the unrounded number; only the label gets the rounded one.
    mValue = value;
    engine::Text* label = Target();
    if (label == nullptr) {
        engine::Log::Error("Text null");
        return;
    }
    // With 2 digits, 3.14159 is scaled to 314.159, rounded to 314 and divided back to 3.14. With 0
    // digits the scale is 1, and 2.5 shows as 2.
    const double scale = std::pow(10.0, digits);
    double rounded = std::nearbyint(static_cast<double>(value) * scale) / scale;
    label->SetText(VornPlugin::Data::Json::FormatDouble(rounded));
}

void TweenText::OnUpdate(float factor, bool isFinished) { ValueUpdate(from + (to - from) * factor, isFinished); }

TweenText* TweenText::Begin(engine::Text* label, float duration, float delay, float from, float to) {
    if (label == nullptr) return nullptr;
    auto* comp = UITweener::Begin<TweenText>(label->gameObject(), duration);
    comp->from = from;
    comp->to = to;
    comp->delay = delay;
    comp->EndAtOnceWithoutDuration();
    return comp;
}

// ---------------------------------------------------------------- transform

void TweenTransform::OnUpdate(float factor, bool isFinished) {
    engine::Transform* end = to.Get();
    // Without an end nothing moves, and the starting placement is not captured yet either.
    if (end == nullptr) return;
    engine::Transform* self = transform();
    // Captured at the first update and not in Begin. It must come before the writes below, which
    // overwrite the placement it records.
    if (!mCached) {
        mCached = true;
        mPos = self->position();
        mRot = self->rotation();
        mScale = self->localScale();
    }
    engine::Transform* start = from.Get();
    // Both transforms are read afresh at each update, so the run follows them if they move.
    // Position and rotation are in world space, while the scale is local.
    const engine::Vector3 pos = start ? start->position() : mPos;
    const engine::Quaternion rot = start ? start->rotation() : mRot;
    const engine::Vector3 scale = start ? start->localScale() : mScale;
    self->SetPosition(Mix(pos, end->position(), factor));
    self->SetLocalScale(Mix(scale, end->localScale(), factor));
    // Only the rotation is held to 0..1: at a factor of 1.1 position and scale overshoot, while
    // the rotation rests at the end's.
    self->SetRotation(engine::Quaternion::Slerp(rot, end->rotation(), Mathf::Clamp01(factor)));
    // Comes last, after the final placement has been written in the old parent's space.
    if (parentWhenFinished && isFinished) self->SetParent(end);
}

TweenTransform* TweenTransform::Begin(engine::GameObject* go, float duration, engine::Transform* to) {
    // The null start also replaces any start set on the component earlier, so the run begins from
    // the object's captured placement.
    return Begin(go, duration, nullptr, to);
}

TweenTransform* TweenTransform::Begin(engine::GameObject* go, float duration, engine::Transform* from,
                                      engine::Transform* to) {
    auto* comp = UITweener::Begin<TweenTransform>(go, duration);
    if (comp == nullptr) return nullptr;
    comp->from = from;
    comp->to = to;
    comp->EndAtOnceWithoutDuration();
    return comp;
}

// ---------------------------------------------------------------- volume

engine::AudioSource* TweenVolume::Target() {
    // The search runs once. If it fails, the error is logged a single time and the tweener
    // switches itself off; after that value() gives 0 and SetValue does nothing.
    if (!mCached) {
        mCached = true;
        mSource = GetComponent<engine::AudioSource>();
        if (!mSource) {
            engine::Log::Error("TweenVolume needs an AudioSource to work with");
            SetEnabled(false);
        }
    }
    return mSource.Get();
}

float TweenVolume::value() {
    engine::AudioSource* s = Target();
    return s ? s->volume() : 0.0f;
}

void TweenVolume::SetValue(float volume) {
    engine::AudioSource* s = Target();
    if (s == nullptr) return;
    s->SetVolume(volume);
    // Exactly 0.01 counts as silent. A fade to 0 therefore ends with the source disabled, and a
    // fade up from 0 enables it at the first value above 0.01.
    s->SetEnabled(volume > 0.01f);
}

void TweenVolume::OnUpdate(float factor, bool) { SetValue(Mix(from, to, factor)); }

TweenVolume* TweenVolume::Begin(engine::GameObject* go, float duration, float targetVolume) {
    auto* comp = UITweener::Begin<TweenVolume>(go, duration);
    if (comp == nullptr) return nullptr;
    comp->from = comp->value();
    comp->to = targetVolume;
    // Unlike the generic start, which sampled the old end, a run of no length lands on the new one.
    comp->EndAtOnceWithoutDuration();
    return comp;
}

} // namespace VornUI

// ---------------------------------------------------------------- registration

using namespace VornUI;

namespace {
// The start and end values every member has, under its base's settings.
template <class T, class B = UITweener>
void FromTo(engine::TypeBuilder<T>& r) {
    // The base is registered along with the two fields, so the settings listed for UITweener need
    // no repeating per type. T is deduced from the builder passed in.
    r.template Base<B>();
    r.Field("from", &T::from);
    r.Field("to", &T::to);
}
} // namespace

// The strings are the registered names and are separate from the C++ identifiers: renaming a
// member leaves its registered name as it was. The factor is a property, so reads and writes pass
// through its getter and setter.
REGISTER_COMPONENT(UITweener) {
    r.Field("easeType", &UITweener::easeType);
    r.Field("style", &UITweener::style);
    r.Field("animationCurve", &UITweener::animationCurve);
    r.Field("ignoreTimeScale", &UITweener::ignoreTimeScale);
    r.Field("delay", &UITweener::delay);
    r.Field("duration", &UITweener::duration);
    r.Field("tweenGroup", &UITweener::tweenGroup);
    r.Field("onFinished", &UITweener::onFinished);
    r.Property("tweenFactor", &UITweener::tweenFactor, &UITweener::SetTweenFactor);
    r.Method("Play", &UITweener::Play);
    r.Method("PlayForward", &UITweener::PlayForward);
    r.Method("PlayReverse", &UITweener::PlayReverse);
    r.Method("Toggle", &UITweener::Toggle);
    r.Method("ResetToBeginning", &UITweener::ResetToBeginning);
    r.Method("SetStartToCurrentValue", &UITweener::SetStartToCurrentValue);
    r.Method("SetEndToCurrentValue", &UITweener::SetEndToCurrentValue);
}

REGISTER_COMPONENT(TweenAlpha) {
    FromTo(r);
    r.Field("AutoDisableByAlpha", &TweenAlpha::AutoDisableByAlpha);
}

REGISTER_COMPONENT(TweenCanvasGroupAlpha) { FromTo(r); }

REGISTER_COMPONENT(TweenColor) { FromTo(r); }

// Registered in its own right so that the height and width tweeners below can name it as their
// base and share its from and to.
REGISTER_COMPONENT(TweenRectSize) { FromTo(r); }

REGISTER_COMPONENT(TweenHeight) { r.Base<TweenRectSize>(); }

REGISTER_COMPONENT(TweenWidth) { r.Base<TweenRectSize>(); }

REGISTER_COMPONENT(TweenPosition) {
    FromTo(r);
    r.Field("worldSpace", &TweenPosition::worldSpace);
    r.Field("notUGUI", &TweenPosition::notUGUI);
}

REGISTER_COMPONENT(TweenRotation) {
    FromTo(r);
    r.Field("worldSpace", &TweenRotation::worldSpace);
}

REGISTER_COMPONENT(TweenScale) { FromTo(r); }

REGISTER_COMPONENT(TweenSlider) {
    FromTo(r);
    r.Field("NeedCarry", &TweenSlider::NeedCarry);
}

REGISTER_COMPONENT(TweenText) {
    FromTo(r);
    r.Field("digits", &TweenText::digits);
}

REGISTER_COMPONENT(TweenTransform) {
    FromTo(r);
    r.Field("parentWhenFinished", &TweenTransform::parentWhenFinished);
}

REGISTER_COMPONENT(TweenVolume) { FromTo(r); }

// The constant exists so that its initialiser runs the registration at static initialisation;
// nothing reads it. The numbers must agree with the enum's own values.
[[maybe_unused]] static const bool g_tweenerStyleNames =
    engine::TypeRegistry::RegisterEnum<UITweener::Style>({{"Once", 0}, {"Loop", 1}, {"PingPong", 2}});

namespace VornUI {
// The registrations above run when this file is linked; calling in here is what links it.
void RegisterTweenerTypes() {}
} // namespace VornUI
