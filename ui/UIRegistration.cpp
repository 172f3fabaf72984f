/*
 * Describes the screen framework's types to the type registry: the name of each, its base type
 * where one is given, and the fields that can be set by name. The macro blocks register on their
 * own once this file is linked, and RegisterTypes adds the effects, grid, atlas loader, tweeners
 * and focus types that are registered elsewhere.
 */
#include "ui/UIRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "ui/Animator.h"
#include "ui/AnimatorCheckEnd.h"
#include "ui/Atlas.h"
#include "engine/ui/RecyclingGrid.h"
#include "ui/SimpleScroller.h"
#include "ui/UIButtonFeedback.h"
#include "ui/UIBehaviour.h"
#include "ui/UIMod.h"
#include "ui/UIPool.h"
#include "ui/UIStack.h"
#include "ui/focus/FocusScroll.h"

// Tweeners
#include "ui/Tweeners.h"

namespace VornUI {

REGISTER_COMPONENT(UIPool) {}

// Only the settings are exposed; Pages and ThisCanvas are filled while the stack runs and stay out
// of the registry.
REGISTER_COMPONENT(UIStack) {
    r.Base<UIPool>();
    r.Field("CreateGroupObject", &UIStack::CreateGroupObject);
    r.Field("CreateCanvasPerObject", &UIStack::CreateCanvasPerObject);
    r.Field("CanvasSortOffset", &UIStack::CanvasSortOffset);
}

// The name is given by hand because the C++ type is a template specialization; the registry knows
// it simply as UIMod.
REGISTER_COMPONENT_AS(UIMod<void>, "UIMod") { r.Base<UIStack>(); }

REGISTER_COMPONENT(UIBehaviour) {}

// Clips and states are plain values without an object of their own, hence a struct registration
// instead of a component one.
REGISTER_STRUCT(AnimationClip) {
    r.Field("name", &AnimationClip::name);
    r.Field("length", &AnimationClip::length);
    r.Field("loop", &AnimationClip::loop);
    r.Field("frames", &AnimationClip::frames);
}

REGISTER_STRUCT(AnimatorState) {
    r.Field("name", &AnimatorState::name);
    r.Field("clips", &AnimatorState::clips);
    r.Field("speed", &AnimatorState::speed);
}

REGISTER_COMPONENT(Animator) {
    r.Field("states", &Animator::states);
    r.Field("defaultState", &Animator::defaultState);
    r.Field("speed", &Animator::speed);
}

REGISTER_COMPONENT(AnimatorCheckEnd) { r.Field("animator", &AnimatorCheckEnd::animator); }

REGISTER_COMPONENT(SimpleScroller) {
    // The grid base type gets its own registration from RegisterRecyclingGrid, called in
    // RegisterTypes.
    r.Base<engine::RecyclingGrid>();
    r.Field("__AUTO_ITEM_SIZE", &SimpleScroller::__AUTO_ITEM_SIZE);
}

REGISTER_COMPONENT(SimpleCellView) {}

// ---- pointer feedback on buttons ----

REGISTER_COMPONENT(UIButtonFeedback) {
    r.Field("tweenTarget", &UIButtonFeedback::tweenTarget);
    r.Field("hover", &UIButtonFeedback::hover);
    r.Field("pressed", &UIButtonFeedback::pressed);
    r.Field("duration", &UIButtonFeedback::duration);
}
// Offset, rotation and scale add no fields here and name UIButtonFeedback as base, which lists the
// shared target, hover, pressed and duration.
REGISTER_COMPONENT(UIButtonOffset) { r.Base<UIButtonFeedback>(); }
REGISTER_COMPONENT(UIButtonRotation) { r.Base<UIButtonFeedback>(); }
REGISTER_COMPONENT(UIButtonScale) { r.Base<UIButtonFeedback>(); }
// Unlike the three above it names no feedback base, so its two fields are its whole description.
REGISTER_COMPONENT(UIButtonActivate) {
    r.Field("target", &UIButtonActivate::target);
    r.Field("state", &UIButtonActivate::state);
}

// ---- end of pointer feedback ----

void RegisterTypes() {
    RegisterEffectTypes();
    engine::RegisterRecyclingGrid();
    Atlas::RegisterLoader();
    // Tweeners
    RegisterTweenerTypes();
    VornPlugin::Focus::RegisterFocusTypes();
    // The registrations above run when this file is linked; calling in here is what links it.
}

} // namespace VornUI
