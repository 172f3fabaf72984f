// FocusCellButton: the focus item of a list cell whose action is a button inside the cell (a shop
// row's buy button). Focusing it scrolls the list to its cell, as for any list cell; OK clicks the
// button, and the marker frames the button.
#pragma once

#include "ui/focus/FocusScroll.h"

class FocusCellButton : public VornPlugin::Focus::FocusScrollerItem {
public:
    // The button that OK clicks.
    engine::Ref<engine::GameObject> Click;

    // Reached while the button is shown (the cell's own picture takes no taps).
    bool IsActive() const override;
    void DoPointerClick() override;
};
