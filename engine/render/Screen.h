// Screen: the size of the drawing surface in pixels and the area safe from notches and rounded
// corners. The safe area is the screen less the larger of two insets on each side: the one the
// platform reports (kept up to date by the render device each frame) and a simulated one (a desktop
// setting, so that a notch can be tried without a phone).
#pragma once

#include "engine/core/Math.h"

#include <optional>

namespace engine {

// Distances in pixels from each side of the screen that cut-outs and rounded corners take.
struct ScreenInsets {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    bool operator==(const ScreenInsets&) const = default;
};

class Screen {
public:
    static int width();
    static int height();
    // Pixels, origin bottom-left (like every UI rectangle): the screen less its insets, unless
    // overridden. Insets larger than the screen leave an empty rectangle, never a negative one.
    static Rect safeArea();
    // Dots per inch of the display the window is on; 96 when unknown.
    static float dpi();

    // Set by the render device (and by tests that lay out without one).
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // Lets tests lay out against a notched screen; nullopt gives back the inset screen.
    static void SetSafeAreaOverride(std::optional<Rect> area);
    // The insets the platform reports for the window (the render device sets them).
    static void SetPlatformInsets(ScreenInsets insets);
    // Insets added for trying a notched screen on the desktop; negative values count as 0.
    static void SetSimulatedInsets(ScreenInsets insets);
    static ScreenInsets simulatedInsets();

    // Keeps the display from dimming or sleeping while the game runs (the system's screen saver
    // is held off); false gives the choice back to the system.
    static void SetNeverSleep(bool neverSleep);
    static bool neverSleep();
};

} // namespace engine
