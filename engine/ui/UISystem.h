// UISystem: connects the UI to the frame loop. Reads SDL's events at the start of each frame
// (mouse, touch, wheel, text input and editing keys go to the current EventSystem; window events
// to the render device; every event to the listeners, so keyboard and controller code can share
// the one event queue) and draws every canvas at the end of the frame.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <functional>

union SDL_Event;

namespace engine {

class RenderDevice;

class UISystem {
public:
    using EventListener = std::function<void(const SDL_Event&)>;

    // Installs the frame loop's input and render hooks for this device (null: input only).
    static void Install(RenderDevice* device, Color clearColor = Color::black());
    static void Uninstall();

    // Reads every pending SDL event.
    static void PollEvents();
    // One event: pointer events to the event system; a quit request ends the loop.
    static void HandleEvent(const SDL_Event& event);
    // Draws one frame of UI on the device (BeginFrame, every canvas, EndFrame).
    static void RenderFrame(RenderDevice& device, Color clearColor = Color::black());

    static std::uint64_t AddEventListener(EventListener listener);
    static void RemoveEventListener(std::uint64_t token);

    // Screen points per wheel notch for scroll views.
    static constexpr float WHEEL_STEP = 30.0f;
};

} // namespace engine
