// WaitingDialog: the modal wait shown while a store request runs; it takes every tap from its
// first frame until the flow that opened it closes it with ModMenu's Back.
#pragma once

#include "ui/UIBehaviour.h"

class WaitingDialog : public VornUI::SingleUiBehaviour<WaitingDialog> {
public:
    static constexpr const char* TEMPLATE = "UI/Menu/WaitingDialog";
    // Opens it over the current screens (a group of this template alone, no blocker).
    static void Show();
};
