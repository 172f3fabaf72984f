#include "screens/common/MenuBackBtn.h"

#include "engine/input/Input.h"
#include "screens/common/WaitingDialog.h"
#include "screens/start/ModMenu.h"

void MenuBackBtn::Update() {
    if (dontRespondToEscapeKey || !BackKeyPlatform) return;
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) OnClick();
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
