/*
 * Opens the waiting dialog as an overlay on the menu stack, or logs an error without one.
 */
#include "screens/common/WaitingDialog.h"

#include "engine/core/Log.h"
#include "screens/start/ModMenu.h"

void WaitingDialog::Show() {
    ModMenu* menu = ModMenu::Ins;
    if (!menu) {
        engine::Log::Error("WaitingDialog.Show: no menu stack");
        return;
    }
    menu->Overlay(std::vector<std::string>{TEMPLATE}, {});
}
