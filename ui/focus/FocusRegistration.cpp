// The focus components by name, so screen templates can carry them with their fields.
#include "engine/core/TypeRegistry.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/focus/FocusItem.h"
#include "ui/focus/FocusManager.h"
#include "ui/focus/FocusScroll.h"

namespace VornPlugin::Focus {

// The quoted names are what template data refers to. Renaming the C++ member is harmless as long
// as the string stays the same.
REGISTER_COMPONENT(FocusRoot) {
    r.Field("PriorityLevel", &FocusRoot::PriorityLevel);
    r.Field("RootLayer", &FocusRoot::RootLayer);
}

// A value of 0.3 or more lets the next OK release through at once; 0 makes it wait the full delay.
REGISTER_COMPONENT(FocusInputListener) { r.Field("delayTime", &FocusInputListener::delayTime); }

REGISTER_COMPONENT(FocusManager) {
    r.Field("FirstFocusItems", &FocusManager::FirstFocusItems);
    // Goes through the setter because a change must also bind or remove the key handlers; writing
    // the bare flag would leave keys and state apart.
    r.Property("Enable", &FocusManager::Enable, &FocusManager::SetEnable);
    // Turning Enable on sets this and the next two to true, so a false for any of them lasts only
    // if written after Enable.
    r.Property("ClickEnable", &FocusManager::ClickEnable, &FocusManager::SetClickEnable);
    r.Property("BackEnable", &FocusManager::BackEnable, &FocusManager::SetBackEnable);
    r.Property("CanUpdate", &FocusManager::CanUpdate, &FocusManager::SetCanUpdate);
}

REGISTER_COMPONENT(FocusItem) {
    r.Field("ForceFirstFocus", &FocusItem::ForceFirstFocus);
    r.Field("FirstFocus", &FocusItem::FirstFocus);
    r.Field("TraceFirstFocus", &FocusItem::TraceFirstFocus);
    r.Field("Root", &FocusItem::Root);
    r.Field("Target", &FocusItem::Target);
    r.Field("OffsetPos", &FocusItem::OffsetPos);
    r.Field("ForceFocusPos", &FocusItem::ForceFocusPos);
    r.Field("IsShowEffect", &FocusItem::IsShowEffect);
    r.Field("UseLerpEffect", &FocusItem::UseLerpEffect);
    r.Field("IgnoreAlpha", &FocusItem::IgnoreAlpha);
    r.Field("DisWeight", &FocusItem::DisWeight);
    r.Field("AngleWeight", &FocusItem::AngleWeight);
    r.Field("RootWeight", &FocusItem::RootWeight);
    r.Field("Dot", &FocusItem::Dot);
    r.Field("DisableLeft", &FocusItem::DisableLeft);
    r.Field("Left", &FocusItem::Left);
    r.Field("DisableRight", &FocusItem::DisableRight);
    r.Field("Right", &FocusItem::Right);
    r.Field("DisableUp", &FocusItem::DisableUp);
    r.Field("Up", &FocusItem::Up);
    r.Field("DisableDown", &FocusItem::DisableDown);
    r.Field("Down", &FocusItem::Down);
    // Only the calls bound in the template pass through here, as a whole list: the getter hands
    // out a copy and the setter replaces what was there. Listeners added in code are not part of
    // it.
    r.Property("OnLoseFocus", &FocusItem::OnLoseFocusCalls, &FocusItem::SetOnLoseFocusCalls);
    r.Property("OnGetFocus", &FocusItem::OnGetFocusCalls, &FocusItem::SetOnGetFocusCalls);
    r.Field("isActive", &FocusItem::isActive);
    // The pointer names a virtual method, so calling it on a derived item runs that kind's own
    // override.
    r.Method("DoPointerClick", &FocusItem::DoPointerClick);
}

REGISTER_COMPONENT(FocusItemMulti) {
    // Brings in what is registered for FocusItem, so only the added lists are named below.
    r.Base<FocusItem>();
    r.Field("Lefts", &FocusItemMulti::Lefts);
    r.Field("Rights", &FocusItemMulti::Rights);
    r.Field("Ups", &FocusItemMulti::Ups);
    r.Field("Downs", &FocusItemMulti::Downs);
}

REGISTER_COMPONENT(FocusItemWithExcept) {
    r.Base<FocusItem>();
    r.Field("LeftExcept", &FocusItemWithExcept::LeftExcept);
    r.Field("RightExcept", &FocusItemWithExcept::RightExcept);
    r.Field("UpExcept", &FocusItemWithExcept::UpExcept);
    r.Field("DownExcept", &FocusItemWithExcept::DownExcept);
}

// The press state (isDown, isInvoking, isLoseFocus) is left out, as it belongs to a key being
// held. With the defaults, repeats start after 0.3 s and follow about every 0.067 s (1/15).
REGISTER_COMPONENT(FocusItemPress) {
    r.Base<FocusItem>();
    r.Field("needWaitforSec", &FocusItemPress::needWaitforSec);
    r.Field("perSec", &FocusItemPress::perSec);
}

REGISTER_COMPONENT(FocusGuideItem) { r.Base<FocusItem>(); }

// Only the link to the text field is template data; strInput and isFoucsed change while the item
// runs.
REGISTER_COMPONENT(FocusInputItem) {
    r.Base<FocusItem>();
    r.Field("inputItem", &FocusInputItem::inputItem);
}

REGISTER_COMPONENT(FocusCancelItem) { r.Field("Root", &FocusCancelItem::Root); }
// An empty body still registers the type, so a template can name the component even though it has
// no fields to fill.
REGISTER_COMPONENT(FocusShieldCancelItem) {}
REGISTER_COMPONENT(FocusMenuItem) {}
REGISTER_COMPONENT(FocusHomeItem) {}
REGISTER_COMPONENT(EnableOnFocusable) {}
REGISTER_COMPONENT(DisableOnFocusable) {}

REGISTER_COMPONENT(FocusScrollViewFix) { r.Field("mRect", &FocusScrollViewFix::mRect); }

REGISTER_COMPONENT(FocusScrollViewItem) {
    r.Field("mRect", &FocusScrollViewItem::mRect);
    r.Field("mViewRect", &FocusScrollViewItem::mViewRect);
    r.Field("mView", &FocusScrollViewItem::mView);
    r.Field("mViewFix", &FocusScrollViewItem::mViewFix);
}

// Carries FocusItem's fields as well, which FocusScrollViewItem above does not.
REGISTER_COMPONENT(FocusScrollViewButton) {
    r.Base<FocusItem>();
    r.Field("mItem", &FocusScrollViewButton::mItem);
}

REGISTER_COMPONENT(FocusScrollerItem) {
    r.Base<FocusItem>();
    r.Field("index", &FocusScrollerItem::index);
    r.Field("scroller", &FocusScrollerItem::scroller);
}

// Navigation does not depend on this component: the callback set in InitFocus checks
// FocusFinger::Ins, so without a marker the focus still moves.
REGISTER_COMPONENT(FocusFinger) { r.Field("traContent", &FocusFinger::traContent); }

// The registrations above run when this file is linked; calling in here is what links it.
void RegisterFocusTypes() {}

} // namespace VornPlugin::Focus
