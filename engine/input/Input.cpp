#include "engine/input/Input.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>
#include <vector>

namespace engine {
namespace {

constexpr int KEYBOARD = 0;
// Controllers hold keys as source 1 + their instance id.
constexpr int CONTROLLER_BASE = 1;

struct InputState {
    // Which devices hold each key.
    std::map<int, std::set<int>> holders;
    // Edges since the last NextFrame, and the current frame's.
    std::unordered_set<int> pendingDown, pendingUp, down, up;
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    std::vector<std::pair<std::uint64_t, Input::EventListener>> listeners;
    std::uint64_t nextToken = 1;
    std::uint64_t frameSerial = 0;
    bool installed = false;
    bool controllersTried = false;
    bool controllerSubsystem = false;
};

InputState& State() {
    static InputState s;
    return s;
}

int Code(KeyCode k) { return static_cast<int>(k); }

void Press(int code, int source) {
    auto& s = State();
    auto& h = s.holders[code];
    bool wasHeld = !h.empty();
    if (!h.insert(source).second) return;
    if (!wasHeld) s.pendingDown.insert(code);
}

void Release(int code, int source) {
    auto& s = State();
    auto it = s.holders.find(code);
    if (it == s.holders.end() || it->second.erase(source) == 0) return;
    if (it->second.empty()) {
        s.holders.erase(it);
        s.pendingUp.insert(code);
    }
}

void ReleaseSource(int source) {
    std::vector<int> held;
    for (auto& [code, sources] : State().holders) {
        if (sources.count(source)) held.push_back(code);
    }
    for (int code : held) Release(code, source);
}

void OpenController(int deviceIndex) {
    auto& s = State();
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning(std::string("Input: could not open game controller: ") + SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    auto it = s.controllers.find(id);
    if (it != s.controllers.end()) {
        SDL_GameControllerClose(pad); // already open: the open call took a second reference
        return;
    }
    s.controllers[id] = pad;
    Log::Info(std::string("Input: game controller ") +
              (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
}

void CloseController(SDL_JoystickID id) {
    auto& s = State();
    ReleaseSource(CONTROLLER_BASE + id);
    auto it = s.controllers.find(id);
    if (it == s.controllers.end()) return;
    SDL_GameControllerClose(it->second);
    s.controllers.erase(it);
}

} // namespace

bool Input::GetKeyDown(KeyCode key) { return State().down.count(Code(key)) > 0; }

bool Input::GetKey(KeyCode key) { return State().holders.count(Code(key)) > 0; }

bool Input::GetKeyUp(KeyCode key) { return State().up.count(Code(key)) > 0; }

bool Input::anyKey() { return !State().holders.empty(); }

bool Input::anyKeyDown() { return !State().down.empty(); }

void Input::NextFrame() {
    auto& s = State();
    if (!s.controllersTried) OpenControllers();
    ++s.frameSerial;
    s.down = std::move(s.pendingDown);
    s.up = std::move(s.pendingUp);
    s.pendingDown.clear();
    s.pendingUp.clear();
}

void Input::SetKey(KeyCode key, bool down, int source) {
    if (key == KeyCode::None) return;
    if (source >= 0) source = -1; // the devices' own numbers are not for code
    if (down) {
        Press(Code(key), source);
    } else {
        Release(Code(key), source);
    }
}

bool Input::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) return true;
        KeyCode k = FromKeyboard(e.key.keysym.sym, e.key.keysym.scancode);
        if (k == KeyCode::None) return true;
        if (e.type == SDL_KEYDOWN) {
            Press(Code(k), KEYBOARD);
        } else {
            Release(Code(k), KEYBOARD);
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        KeyCode k = FromControllerButton(e.cbutton.button);
        if (k == KeyCode::None) return true;
        int source = CONTROLLER_BASE + e.cbutton.which;
        if (e.type == SDL_CONTROLLERBUTTONDOWN) {
            Press(Code(k), source);
        } else {
            Release(Code(k), source);
        }
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (State().controllerSubsystem) OpenController(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); return true;
    case SDL_WINDOWEVENT:
        // Keys let go while another window has the focus would never come up here.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            ReleaseSource(KEYBOARD);
            return true;
        }
        return false;
    default: return false;
    }
}

void Input::PumpEvents() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        HandleEvent(e);
        if (e.type == SDL_QUIT) Application::Quit();
        // Copy: a listener may add or remove listeners.
        auto listeners = State().listeners;
        for (auto& [token, listener] : listeners) {
            if (listener) listener(e);
        }
    }
}

void Input::Install() {
    auto& s = State();
    if (s.installed) return;
    s.installed = true;
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        Log::Warning(std::string("Input: no event system: ") + SDL_GetError());
    }
    OpenControllers();
    Application::SetInputHook([] {
        PumpEvents();
        NextFrame();
    });
}

void Input::Uninstall() {
    auto& s = State();
    if (!s.installed) return;
    Application::SetInputHook(nullptr);
    CloseControllers();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    s.installed = false;
}

void Input::OpenControllers() {
    auto& s = State();
    if (s.controllersTried) return;
    s.controllersTried = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("Input: no game controller support: ") + SDL_GetError());
        return;
    }
    s.controllerSubsystem = true;
    // Controllers plugged in before start arrive as device-added events as well; opening them
    // here too makes them usable from the first frame (a second open is dropped).
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
}

void Input::CloseControllers() {
    auto& s = State();
    std::vector<SDL_JoystickID> ids;
    for (auto& [id, pad] : s.controllers) ids.push_back(id);
    for (auto id : ids) CloseController(id);
    if (s.controllerSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    s.controllerSubsystem = false;
    s.controllersTried = false;
}

int Input::ControllerCount() { return static_cast<int>(State().controllers.size()); }

std::uint64_t Input::AddEventListener(EventListener listener) {
    auto& s = State();
    std::uint64_t token = s.nextToken++;
    s.listeners.emplace_back(token, std::move(listener));
    return token;
}

void Input::RemoveEventListener(std::uint64_t token) {
    auto& l = State().listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [token](const auto& p) { return p.first == token; }), l.end());
}

std::uint64_t Input::FrameSerial() { return State().frameSerial; }

void Input::Reset() {
    auto& s = State();
    ++s.frameSerial;
    s.holders.clear();
    s.pendingDown.clear();
    s.pendingUp.clear();
    s.down.clear();
    s.up.clear();
}

KeyCode Input::FromKeyboard(SDL_Keycode key, SDL_Scancode scancode) {
    // The Android back key is the game's Escape.
    if (scancode == SDL_SCANCODE_AC_BACK || key == SDLK_AC_BACK) return KeyCode::Escape;
    // Printable keys share their character's number.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(Code(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(Code(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(Code(KeyCode::F1) + (key - SDLK_F1));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<KeyCode>(Code(KeyCode::Keypad1) + (key - SDLK_KP_1));
    switch (key) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_SELECT: return KeyCode::Select;
    case SDLK_CLEAR: return KeyCode::Clear;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_RETURN2: return KeyCode::Return;
    case SDLK_PAUSE: return KeyCode::Pause;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_QUOTE: return KeyCode::Quote;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    case SDLK_SEMICOLON: return KeyCode::Semicolon;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDLK_BACKSLASH: return KeyCode::Backslash;
    case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_KP_EQUALS: return KeyCode::KeypadEquals;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_AC_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_NUMLOCKCLEAR: return KeyCode::Numlock;
    case SDLK_CAPSLOCK: return KeyCode::CapsLock;
    case SDLK_SCROLLLOCK: return KeyCode::ScrollLock;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_LGUI: return KeyCode::LeftWindows;
    case SDLK_RGUI: return KeyCode::RightWindows;
    case SDLK_MENU: return KeyCode::Menu;
    case SDLK_APPLICATION: return KeyCode::Menu;
    default: return KeyCode::None;
    }
}

KeyCode Input::FromControllerButton(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::UpArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::DownArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::LeftArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::RightArrow;
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::JoystickButton0;
    case SDL_CONTROLLER_BUTTON_B: return KeyCode::JoystickButton1;
    case SDL_CONTROLLER_BUTTON_X: return KeyCode::JoystickButton2;
    case SDL_CONTROLLER_BUTTON_Y: return KeyCode::JoystickButton3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::JoystickButton4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::JoystickButton5;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return KeyCode::JoystickButton8;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return KeyCode::JoystickButton9;
    case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::JoystickButton11;
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::Menu;
    case SDL_CONTROLLER_BUTTON_GUIDE: return KeyCode::Home;
    default: return KeyCode::None;
    }
}

} // namespace engine
