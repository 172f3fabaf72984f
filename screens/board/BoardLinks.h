// BoardLinks: the few places the board and its dialogs reach outside the play screen (the menu
// stack, the main menu, the guide and purchase dialogs, the store review). Kept in one spot so the screens they open can change without touching the board.
#pragma once

#include "ui/UIMod.h"

#include "screens/dialogs/GuideDialog.h"

#include <string>

namespace BoardLinks {

// The stack that carries every screen and dialog; null when none exists.
VornUI::UIMod<>* MenuStack();
// Tests may point the board at a stack of their own (null: back to the game's).
void SetMenuStack(VornUI::UIMod<>* stack);

// Dialogs: a dim blocker under the template; `args` go to the dialog's show handler.
void OverlayDialog(const std::string& templatePath, const VornUI::UIArgs& args = {},
                   const std::string& blocker = "UI/Menu/AlphaBlock");
// Closes the top group (the dialog and its blocker), destroying it.
void Back();

// The main menu, after the board has been closed.
void ShowMainBoard();
// The guide page; `manual` when the player asked for it.
void ShowGuide(GuideType type, bool manual);
// The purchase dialog of prop 1 (undo), 2 (magic) or 3 (shuffle).
void ShowBuyProp(int type);

// Asks the platform for the store's rating page.
void Review();

} // namespace BoardLinks
