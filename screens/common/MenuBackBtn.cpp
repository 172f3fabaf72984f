#include "screens/common/MenuBackBtn.h"

#include "engine/ui/BackKey.h"
#include "screens/common/WaitingDialog.h"
#include "screens/start/ModMenu.h"

void MenuBackBtn::Update() {
    if (dontRespondToEscapeKey || !BackKeyPlatform) return;
    // Taken so that the main menu's quit request does not also answer this press.
    if (!engine::BackKey::Released()) return;
    engine::BackKey::Take();
    OnClick();
}

void MenuBackBtn::OnPointerClick(engine::PointerEventData& e) {
    (void)e;
    OnClick();
}

void MenuBackBtn::OnClick() {
    // A running purchase or request must not be closed under the player's finger.
    if (WaitingDialog::Ins) return;
    if (ModMenu* menu = ModMenu::Ins) menu->Back(destroy);
}
