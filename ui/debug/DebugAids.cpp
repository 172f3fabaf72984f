/*
 * Small components for watching and trying out a scene: a frame-rate label, readers that expose
 * mask state in fields, simple movers and a slider that tints an image. They work independently of
 * each other, and most do their work in Update from the fields registered at the end. ShowFPS
 * measures in Update and writes its label in LateUpdate. SliderColors instead reacts to the
 * slider's change event, which it subscribes to in Start and leaves in OnDestroy.
 */
#include "ui/debug/DebugAids.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VornUI {

// ---------------------------------------------------------------- ShowFPS

std::string ShowFPS::Label(float fps) {
    // Rounds once to whole hundredths and then splits them, so a carry reaches the integer part:
    // 59.996 becomes 6000 and prints "fps 60.00". Negative input prints as zero.
    const long hundredths = std::lround(std::max(0.0f, fps) * 100.0f);
    const long cents = hundredths % 100;
    // The padding zero keeps 7.05 from printing as "7.5", since the remainder is 5.
    return "fps " + std::to_string(hundredths / 100) + "." + (cents < 10 ? "0" : "") + std::to_string(cents);
}

void ShowFPS::Start() {
    lastTime_ = engine::Time::realtimeSinceStartup();
    engine::GameObject* object =
        engine::GameObject::Create("FPS", std::make_unique<engine::RectTransform>(), transform());
    auto* text = object->AddComponent<engine::Text>();
    // The label must not catch pointer input meant for the UI behind it.
    text->raycastTarget = false;
    label_ = text;
}

void ShowFPS::Update() {
    ++frames_;
    const float now = engine::Time::realtimeSinceStartup();
    const float passed = now - lastTime_;
    // The rate is an average over the interval, not that of one frame: 30 frames in 0.6 seconds
    // give 50. Until the next interval is over, fps_ keeps its last value.
    if (passed > updateInterval) {
        fps_ = static_cast<float>(frames_) / passed;
        frames_ = 0;
        lastTime_ = now;
    }
}

void ShowFPS::LateUpdate() {
    engine::Text* text = label_.Get();
    // The label is held through a reference that can come back null, for example before Start has
    // created it.
    if (text == nullptr) return;
    // Laid out for a 640-pixel-high screen and scaled to the real one.
    const float k = static_cast<float>(engine::Screen::height()) / 640.0f;
    // Recomputed on each call, so the label follows a change of screen height. At 1280 pixels k is
    // 2, and a font size of 20 becomes 40.
    text->SetFontSize(static_cast<int>(std::lround(k * static_cast<float>(fontSize))));
    text->SetColor(fps_ < 30.0f ? engine::Color::red() : engine::Color::green());
    text->SetText(Label(fps_));
    if (auto* rect = dynamic_cast<engine::RectTransform*>(text->transform())) {
        // Both anchors sit at the parent's bottom left, so the size delta is the label's actual
        // size. The pivot makes the anchored position that of the label's top left corner.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 1});
        rect->SetAnchoredPosition({k * 100.0f, 100.0f});
        rect->SetSizeDelta({k * 100.0f, k * 20.0f});
    }
}

// ---------------------------------------------------------------- mask readers

void DebugRectMask2D::Update() {
    engine::RectMask2D* mask = Mask.Get();
    // A mask set in the field wins over one on the same object; the fallback is looked up anew
    // each time and not stored.
    if (mask == nullptr) mask = GetComponent<engine::RectMask2D>();
    if (mask == nullptr || mask->rectTransform() == nullptr) return;
    engine::Vector3 corners[4];
    mask->rectTransform()->GetWorldCorners(corners);
    engine::Canvas* canvas = mask->GetComponentInParent<engine::Canvas>();
    if (canvas != nullptr) {
        // Brings the corners into the canvas's local space. Without a canvas above the mask,
        // MaskRect stays in world coordinates.
        for (auto& c : corners) c = canvas->transform()->InverseTransformPoint(c);
    }
    // Corners 0 and 2 are opposite ones, bottom left and top right, so these two are enough for
    // the rectangle.
    MaskRect = engine::Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
}

void DebugStencilInfo::Update() {
    auto* graphic = GetComponent<engine::Graphic>();
    if (graphic == nullptr) return;
    mat = graphic->material();
    matName = graphic->materialName();
    int depth = 0;
    // The walk starts at the graphic's own object, so a mask there counts as well. Two masked
    // ancestors below the sorting canvas give a depth of 2.
    for (engine::Transform* t = transform(); t != nullptr; t = t->parent()) {
        auto* canvas = t->gameObject()->GetComponent<engine::Canvas>();
        // Tested before the masks, so a mask on the sorting canvas's own object is not counted.
        if (canvas != nullptr && canvas->IsSortingCanvas()) break;
        // An object that carries both kinds of mask adds one level, not two.
        if (t->gameObject()->GetComponent<engine::Mask>() != nullptr ||
            t->gameObject()->GetComponent<engine::RectMask2D>() != nullptr)
            ++depth;
    }
    stencil_Calc = depth;
    // Marks the graphic for a rebuild on every update, a steady cost while this component is
    // enabled.
    graphic->SetAllDirty();
}

// ---------------------------------------------------------------- movers

void Move::Update() { transform()->Translate(speed * engine::Time::deltaTime()); }

void Rotate::Update() {
    // Here timeScale is a switch, not a factor: when false, the rotation goes on while the game's
    // time is stopped.
    const float dt = timeScale ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
    transform()->Rotate(eulerAngle * dt);
}

float CameraFly::Axis(const char* name) {
    using engine::Input;
    using engine::KeyCode;
    // Any name other than "Horizontal" is read as the vertical axis; the name must not be null.
    const bool horizontal = std::strcmp(name, "Horizontal") == 0;
    const bool plus = horizontal ? Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D)
                                 : Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W);
    const bool minus = horizontal ? Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A)
                                  : Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S);
    // Gives -1, 0 or 1; opposite keys held together cancel out.
    return static_cast<float>(plus) - static_cast<float>(minus);
}

void CameraFly::Update() {
    // The boost replaces the normal speed rather than multiplying it.
    const float v = engine::Input::GetKey(engine::KeyCode::LeftShift) ? boostSpeed : speed;
    const float step = v * engine::Time::deltaTime();
    transform()->Translate({Axis("Horizontal") * step, 0, Axis("Vertical") * step});
}

// ---------------------------------------------------------------- SliderColors

engine::Color SliderColors::ColorAt(const std::vector<engine::Color>& colors, float v) {
    // Must come first: with no colours, size() - 1 would wrap round to a huge number.
    if (colors.empty()) return engine::Color::white();
    // Spreads the colours evenly over 0 to 1. With three colours, 0.75 gives p = 1.5, halfway
    // between the second and the third.
    const float p = static_cast<float>(colors.size() - 1) * std::clamp(v, 0.0f, 1.0f);
    const auto i = static_cast<std::size_t>(std::floor(p));
    // At v = 1 the index is already the last one, so there is no next colour to blend with; a
    // single colour also ends here.
    if (i + 1 >= colors.size()) return colors[i];
    return engine::Color::Lerp(colors[i], colors[i + 1], p - static_cast<float>(i));
}

void SliderColors::Start() {
    auto* slider = GetComponent<engine::Slider>();
    mSlider = slider;
    if (slider == nullptr) {
        engine::Log::Error("Slider null");
        return;
    }
    // The bar is the first image below the slider, not the slider's own background.
    for (int i = 0; i < transform()->childCount() && target.Get() == nullptr; ++i)
        target = transform()->GetChild(i)->gameObject()->GetComponentInChildren<engine::Image>(true);
    // The listener holds a reference instead of a bare `this`, so a call after the component is
    // gone does nothing.
    engine::Ref<SliderColors> self = this;
    token_ = slider->onValueChanged.AddListener([self](float value) {
        if (SliderColors* alive = self.Get()) alive->Apply(value);
    });
    // The event reports changes only, so the starting value is applied by hand, after the target
    // has been found.
    Apply(slider->value());
}

void SliderColors::OnDestroy() {
    // The slider may be gone first, or may never have been found in Start; in both cases there is
    // no listener to remove.
    if (engine::Slider* slider = mSlider.Get()) slider->onValueChanged.RemoveListener(token_);
}

void SliderColors::Apply(float value) {
    if (engine::Image* image = target.Get()) image->SetColor(ColorAt(colors, value));
}

// ---------------------------------------------------------------- registration

REGISTER_STRUCT(RenameAttr) {
    r.Field("showName", &RenameAttr::showName);
    r.Field("color", &RenameAttr::color);
}
REGISTER_STRUCT(WatchAttr) { r.Field("ws", &WatchAttr::ws); }
REGISTER_STRUCT(CheckResourceAttr) { r.Field("path", &CheckResourceAttr::path); }
REGISTER_STRUCT(EnumFlagAttribute) {}

// These types have no fields to register and are made known by name alone.
REGISTER_COMPONENT(SphereGizmos) {}
REGISTER_COMPONENT(CubeGizmos) {}
REGISTER_COMPONENT(SampleAnimation) {}
REGISTER_COMPONENT(ShowGizmosIcon) {}

REGISTER_COMPONENT(ShowFPS) {
    r.Field("fontSize", &ShowFPS::fontSize);
    r.Field("updateInterval", &ShowFPS::updateInterval);
}
REGISTER_COMPONENT(DebugRectMask2D) {
    r.Field("Mask", &DebugRectMask2D::Mask);
    r.Field("MaskRect", &DebugRectMask2D::MaskRect);
}
REGISTER_COMPONENT(DebugStencilInfo) {
    // The material pointer `mat` is not registered; its name stands in for it here.
    r.Field("matName", &DebugStencilInfo::matName);
    r.Field("stencil_Calc", &DebugStencilInfo::stencil_Calc);
}
REGISTER_COMPONENT(Move) { r.Field("speed", &Move::speed); }
REGISTER_COMPONENT(Rotate) {
    r.Field("eulerAngle", &Rotate::eulerAngle);
    r.Field("timeScale", &Rotate::timeScale);
}
REGISTER_COMPONENT(CameraFly) {
    r.Field("speed", &CameraFly::speed);
    r.Field("boostSpeed", &CameraFly::boostSpeed);
}
REGISTER_COMPONENT(MulMatParticle) { r.Field("mats", &MulMatParticle::mats); }
REGISTER_COMPONENT(SliderColors) {
    r.Field("target", &SliderColors::target);
    r.Field("colors", &SliderColors::colors);
}

} // namespace VornUI
