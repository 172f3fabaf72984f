/*
 * Keeps one program-wide record of the drawing surface and works out the safe rectangle from it.
 * Sizes, dots per inch and insets are tidied as they are stored, and safeArea combines the stored
 * values afresh on each call, so size and insets may be set in any order.
 */
#include "engine/render/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct ScreenState {
    int width = 720;
    int height = 1280;
    float dpi = 96.0f;
    std::optional<Rect> safeArea;
    ScreenInsets platformInsets;
    ScreenInsets simulatedInsets;
    bool neverSleep = false;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

} // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }

Rect Screen::safeArea() {
    const ScreenState& s = State();
    // An override is returned as given, neither clamped to the screen nor reduced by insets.
    if (s.safeArea) return *s.safeArea;
    const ScreenInsets& p = s.platformInsets;
    const ScreenInsets& d = s.simulatedInsets;
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const float left = std::clamp(std::max(p.left, d.left), 0.0f, w);
    const float bottom = std::clamp(std::max(p.bottom, d.bottom), 0.0f, h);
    // Left and bottom are settled first and then serve as the lower limit here, which keeps the
    // size from going negative. With a width of 100, a left inset of 80 and a right one of 50,
    // left is 80, right is raised from 50 to 80 and the width is 0.
    const float right = std::clamp(w - std::max(p.right, d.right), left, w);
    const float top = std::clamp(h - std::max(p.top, d.top), bottom, h);
    return {left, bottom, right - left, top - bottom};
}

void Screen::SetSize(int width, int height) {
    State().width = width > 0 ? width : 1;
    State().height = height > 0 ? height : 1;
}

// The test is written so that not-a-number also falls back to 96.
void Screen::SetDpi(float dpi) { State().dpi = dpi > 0.0f ? dpi : 96.0f; }

void Screen::SetSafeAreaOverride(std::optional<Rect> area) { State().safeArea = area; }

namespace {

// Not-a-number and negative distances take nothing from the screen.
ScreenInsets Cleaned(ScreenInsets insets) {
    for (float* side : {&insets.left, &insets.right, &insets.top, &insets.bottom}) {
        if (!std::isfinite(*side) || *side < 0.0f) *side = 0.0f;
    }
    return insets;
}

} // namespace

void Screen::SetPlatformInsets(ScreenInsets insets) { State().platformInsets = Cleaned(insets); }

void Screen::SetSimulatedInsets(ScreenInsets insets) { State().simulatedInsets = Cleaned(insets); }

ScreenInsets Screen::simulatedInsets() { return State().simulatedInsets; }

void Screen::SetNeverSleep(bool neverSleep) {
    State().neverSleep = neverSleep;
    // Without a window SDL has no screen saver to hold; the flag is kept for when it has.
    if (neverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

bool Screen::neverSleep() { return State().neverSleep; }

} // namespace engine
