// BackKey: the player's back key, shared by everything that answers it so one press does one thing.
// Escape (which the Android back key reads as) and Backspace, unless a text field is being typed in.
#pragma once

namespace engine {

class BackKey {
public:
    // True when the back key came up in this frame.
    static bool Released();
    // True when Backspace went down in this frame outside a text field (remotes whose back key
    // sends it also need the press).
    static bool BackspacePressed();
    // Marks this frame's press as answered (every back button still answers it on its own).
    static void Take();
    // Released, and nobody answered this press yet: for what runs only when no dialog took the key.
    static bool ReleasedUnanswered();
};

} // namespace engine
