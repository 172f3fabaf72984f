// Screen: the size of the drawing surface in pixels and the area safe from notches and rounded
// corners (on the desktop, the whole window). Kept up to date by the render device each frame.
#pragma once

#include "engine/core/Math.h"

#include <optional>

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // Pixels, origin bottom-left (like every UI rectangle); the whole screen unless overridden.
    static Rect safeArea();
    // Dots per inch of the display the window is on; 96 when unknown.
    static float dpi();

    // Set by the render device (and by tests that lay out without one).
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // Lets tests lay out against a notched screen; nullopt gives back the whole screen.
    static void SetSafeAreaOverride(std::optional<Rect> area);

    // Keeps the display from dimming or sleeping while the game runs (the system's screen saver
    // is held off); false gives the choice back to the system.
    static void SetNeverSleep(bool neverSleep);
    static bool neverSleep();
};

} // namespace engine
