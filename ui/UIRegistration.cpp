#include "ui/UIRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "ui/UIBehaviour.h"
#include "ui/UIMod.h"
#include "ui/UIPool.h"
#include "ui/UIStack.h"

namespace VornUI {

REGISTER_COMPONENT(UIPool) {}

REGISTER_COMPONENT(UIStack) {
    r.Base<UIPool>();
    r.Field("CreateGroupObject", &UIStack::CreateGroupObject);
    r.Field("CreateCanvasPerObject", &UIStack::CreateCanvasPerObject);
    r.Field("CanvasSortOffset", &UIStack::CanvasSortOffset);
}

REGISTER_COMPONENT_AS(UIMod<void>, "UIMod") { r.Base<UIStack>(); }

REGISTER_COMPONENT(UIBehaviour) {}

void RegisterTypes() {
    // The registrations above run when this file is linked; calling in here is what links it.
}

} // namespace VornUI
