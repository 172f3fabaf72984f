#include "screens/common/MenuBackBtn.h"

#include "engine/ui/BackKey.h"
#include "screens/common/WaitingDialog.h"
#include "screens/start/ModMenu.h"
#include "ui/focus/FocusManager.h"

void MenuBackBtn::Update() {
    if (dontRespondToEscapeKey || !BackKeyPlatform) return;
    // With remote navigation the back key clicks the focus layer's cancel item instead, which
    // sits on this same button; answering here too would close a second screen.
    if (VornPlugin::Focus::FocusManager::HasIns() && VornPlugin::Focus::FocusManager::Ins()->Enable()) return;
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
