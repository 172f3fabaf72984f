#include "engine/render/Screen.h"

#include <SDL.h>

namespace engine {
namespace {

struct ScreenState {
    int width = 720;
    int height = 1280;
    float dpi = 96.0f;
    std::optional<Rect> safeArea;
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
    if (s.safeArea) return *s.safeArea;
    return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Screen::SetSize(int width, int height) {
    State().width = width > 0 ? width : 1;
    State().height = height > 0 ? height : 1;
}

void Screen::SetDpi(float dpi) { State().dpi = dpi > 0.0f ? dpi : 96.0f; }

void Screen::SetSafeAreaOverride(std::optional<Rect> area) { State().safeArea = area; }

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
