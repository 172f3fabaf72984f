/*
 * Ties a list cell's focus to its button: the cell is reachable only while that button is shown,
 * and a press is sent on to it.
 */
#include "screens/common/FocusCellButton.h"

#include "ui/focus/FocusManager.h"

#include "engine/core/GameObject.h"

bool FocusCellButton::IsActive() const {
    return isActive && isActiveAndEnabled() && Click && Click->activeInHierarchy();
}

void FocusCellButton::DoPointerClick() {
    VornPlugin::Focus::FocusManager* manager = VornPlugin::Focus::FocusManager::Ins();
    if (IsShowEffect && manager->ClickEnable() && Click) VornPlugin::Focus::SendFocusClick(Click.Get());
    manager->SetCanUpdate(true);
    HoldFirst();
}
