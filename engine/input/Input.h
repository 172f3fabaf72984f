// Input: which keys went down, are held and came up in the current frame, for the keyboard and
// for game controllers, whose buttons and D-pad read as key codes (D-pad as the arrows, A as
// joystick button 0, B as 1, Back as 11, Start as Menu, Guide as Home). The Android back key
// reads as Escape. Each device holds keys on its own: a key is held while any device holds it.
//
// Events that arrive between two frames show as edges in the next frame. Whoever reads SDL's
// events hands each one to HandleEvent and calls NextFrame at the start of every frame (or lets
// Install() set up the frame loop's input step to do both). Tests and host bridges can feed
// events or keys directly. Main thread only.
#pragma once

#include "engine/input/KeyCode.h"

#include <SDL.h>

#include <cstdint>
#include <functional>

namespace engine {

class Input {
public:
    // Went down in this frame (by any device, from nothing held).
    static bool GetKeyDown(KeyCode key);
    // Held now.
    static bool GetKey(KeyCode key);
    // Came up in this frame (the last device holding it let go).
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // ---- feeding ----
    // Opens SDL's event and controller subsystems (a failure is logged once; the keyboard still
    // works) and sets the frame loop's input step to read every pending event, then NextFrame().
    // SDL_QUIT asks the application to quit.
    static void Install();
    // Takes the input step away again and closes the controllers.
    static void Uninstall();
    // Opens SDL's controller subsystem and the controllers already plugged in; later ones open
    // as their device-added events arrive. The first NextFrame does this by itself; one try only.
    static void OpenControllers();
    static void CloseControllers();
    static int ControllerCount();
    // Reads every pending SDL event: HandleEvent, then the event listeners.
    static void PumpEvents();
    // The edges gathered since the last call become the current frame's.
    static void NextFrame();
    // One SDL event. Keys and controller buttons (and controllers coming and going, and the
    // window losing focus, which lets go of the keyboard's keys) change the key states; key
    // repeats are ignored. True when the event was one of those.
    static bool HandleEvent(const SDL_Event& event);
    // Presses or releases a key from code; `source` tells devices apart (any number below 0).
    static void SetKey(KeyCode key, bool down, int source = -1);

    // Other engine parts (pointer input, the window) hear every event PumpEvents reads.
    using EventListener = std::function<void(const SDL_Event&)>;
    static std::uint64_t AddEventListener(EventListener listener);
    static void RemoveEventListener(std::uint64_t token);

    // Changes with every NextFrame and Reset: tells one frame's edges from the next.
    static std::uint64_t FrameSerial();
    // Forgets every key and edge (tests).
    static void Reset();

    // The key code of a keyboard key; None for keys the engine has no code for.
    static KeyCode FromKeyboard(SDL_Keycode key, SDL_Scancode scancode);
    // The key code of a controller button (SDL_GameControllerButton); None for unknown ones.
    static KeyCode FromControllerButton(int button);
};

} // namespace engine
