#include "screens/board/BoardLinks.h"

#include "screens/money/MoneyDialogs.h"
#include "screens/menu/MainBoard.h"
#include "screens/start/ModMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/host/NativeHost.h"

namespace BoardLinks {

namespace {

VornUI::UIMod<>* overrideStack = nullptr;

} // namespace

VornUI::UIMod<>* MenuStack() {
    if (overrideStack != nullptr) return overrideStack;
    return ModMenu::Ins;
}

void SetMenuStack(VornUI::UIMod<>* stack) { overrideStack = stack; }

void OverlayDialog(const std::string& templatePath, const VornUI::UIArgs& args, const std::string& blocker) {
    VornUI::UIMod<>* stack = MenuStack();
    if (stack == nullptr) {
        engine::Log::Error("No menu stack to open " + templatePath + " on");
        return;
    }
    // A missing blocker must not keep the dialog from opening: the level would be stuck.
    if (!engine::Template::Load(blocker)) {
        engine::Log::Warning("No blocker template " + blocker + ", " + templatePath + " opens without it");
        stack->Overlay({templatePath}, args);
        return;
    }
    stack->Overlay({blocker, templatePath}, args);
}

void Back() {
    if (VornUI::UIMod<>* stack = MenuStack()) stack->Back(true);
}

void ShowMainBoard() {
    // The game's own stack knows the main menu; a stack of a test's own is given the template.
    if (overrideStack == nullptr) {
        MainBoard::Show();
        return;
    }
    overrideStack->Cover({MainBoard::TEMPLATE}, false);
}

void ShowGuide(GuideType type, bool manual) { GuideDialog::Show(type, manual); }

void ShowBuyProp(int type) { BuyPropDialog::Show(type); }

void Review() {
    engine::Log::Info("Review");
    engine::NativeHost::Current().Call("review", {});
}

} // namespace BoardLinks
