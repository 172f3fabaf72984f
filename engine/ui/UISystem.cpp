/*
 * Holds one shared state (device, clear colour, listeners) and serves Application's two frame
 * hooks from it. Install stores the device and sets the hooks. The input hook drains SDL's queue
 * into a buffer and passes the events on in order: first the render device, then the listeners,
 * then the current EventSystem. The render hook draws a frame whenever a device is set. Listeners
 * do not depend on Install or Uninstall and stay until removed by their token.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderer.h"

#include <SDL.h>

#include <utility>
#include <vector>

namespace engine {
namespace {

struct State {
    RenderDevice* device = nullptr;
    Color clear = Color::black();
    std::vector<std::pair<std::uint64_t, UISystem::EventListener>> listeners;
    std::uint64_t nextToken = 0;
};

// Built on the first call, so listeners can be added before Install has run.
State& S() {
    static State s;
    return s;
}

Vector2 MousePoint(int x, int y) {
    return RectTransformUtility::PixelToScreenPoint({static_cast<float>(x), static_cast<float>(y)});
}

// SDL gives finger positions as fractions of the window: 0.5 across an 800 pixel wide screen
// becomes pixel 400.
Vector2 TouchPoint(float nx, float ny) {
    return RectTransformUtility::PixelToScreenPoint({nx * Screen::width(), ny * Screen::height()});
}

PointerEventData::InputButton Button(Uint8 b) {
    if (b == SDL_BUTTON_RIGHT) return PointerEventData::InputButton::Right;
    if (b == SDL_BUTTON_MIDDLE) return PointerEventData::InputButton::Middle;
    return PointerEventData::InputButton::Left;
}

} // namespace

void UISystem::Install(RenderDevice* device, Color clearColor) {
    S().device = device;
    S().clear = clearColor;
    Application::SetInputHook([] { PollEvents(); });
    if (device) {
        // Reads the device from the state on each frame instead of capturing it, so a later
        // Install with null leaves this hook in place but drawing nothing.
        Application::SetRenderHook([] {
            if (RenderDevice* d = S().device) RenderFrame(*d, S().clear);
        });
    }
}

void UISystem::Uninstall() {
    S().device = nullptr;
    Application::SetInputHook(nullptr);
    Application::SetRenderHook(nullptr);
}

void UISystem::PollEvents() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    // The whole queue is read before any event is handled, which lets the loop below look one
    // event ahead. The buffer is static to keep its capacity between frames, so a listener must
    // not call PollEvents itself.
    static std::vector<SDL_Event> events;
    events.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) events.push_back(e);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const SDL_Event& ev = events[i];
        // A run of mouse moves needs only its last position: each move costs a raycast.
        bool superseded = i + 1 < events.size() && ev.type == SDL_MOUSEMOTION &&
                          events[i + 1].type == SDL_MOUSEMOTION && ev.motion.which == events[i + 1].motion.which;
        // For moves to x 10, 11, 12 and then a press, listeners see all three moves, while the
        // device and the EventSystem get only 12, then the press. Only neighbouring moves of the
        // same mouse merge, so the position just before a click is kept.
        if (superseded) {
            for (auto& l : std::vector(S().listeners)) l.second(ev);
            continue;
        }
        HandleEvent(ev);
    }
}

void UISystem::HandleEvent(const SDL_Event& e) {
    if (RenderDevice* d = S().device) d->HandleEvent(e);
    // Works on a copy because a listener may add or remove listeners. One removed during this
    // event can still be called for it; one added starts with the next event.
    auto listeners = S().listeners;
    for (auto& l : listeners) l.second(e);
    EventSystem* es = EventSystem::current();
    switch (e.type) {
    case SDL_QUIT: Application::Quit(); return;
    case SDL_MOUSEMOTION:
        // SDL also reports touches as mouse events under SDL_TOUCH_MOUSEID. They are dropped here
        // and below, or each touch would count twice. Pointer id -1 is the mouse.
        if (es && e.motion.which != SDL_TOUCH_MOUSEID) es->PointerMove(-1, MousePoint(e.motion.x, e.motion.y));
        return;
    case SDL_MOUSEBUTTONDOWN:
        if (es && e.button.which != SDL_TOUCH_MOUSEID)
            es->PointerDown(-1, MousePoint(e.button.x, e.button.y), false, Button(e.button.button));
        return;
    case SDL_MOUSEBUTTONUP:
        if (es && e.button.which != SDL_TOUCH_MOUSEID)
            es->PointerUp(-1, MousePoint(e.button.x, e.button.y), false, Button(e.button.button));
        return;
    case SDL_MOUSEWHEEL:
        if (es && e.wheel.which != SDL_TOUCH_MOUSEID) {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            // A flipped wheel reports the opposite sign, and dir undoes that: a preciseY of -1
            // with flipped direction gives -1 * (30 * -1) = 30, the same as an unflipped notch of
            // 1.
            float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            es->Scroll(MousePoint(x, y), Vector2(e.wheel.preciseX, e.wheel.preciseY) * (WHEEL_STEP * dir));
        }
        return;
    case SDL_FINGERDOWN:
        // SDL's finger id has 64 bits. Keeping the low 31 makes it a non-negative int that cannot
        // equal the mouse's -1; down, move and up must use the same mask to name the same pointer.
        if (es)
            es->PointerDown(static_cast<int>(e.tfinger.fingerId & 0x7fffffff), TouchPoint(e.tfinger.x, e.tfinger.y),
                            true);
        return;
    case SDL_FINGERMOTION:
        if (es)
            es->PointerMove(static_cast<int>(e.tfinger.fingerId & 0x7fffffff), TouchPoint(e.tfinger.x, e.tfinger.y));
        return;
    case SDL_FINGERUP:
        if (es)
            es->PointerUp(static_cast<int>(e.tfinger.fingerId & 0x7fffffff), TouchPoint(e.tfinger.x, e.tfinger.y),
                          true);
        return;
    case SDL_TEXTINPUT:
        if (es) es->TextInput(e.text.text);
        return;
    case SDL_KEYDOWN:
        if (!es) return;
        // Held keys repeat, since SDL sends further key-down events and none are filtered out.
        switch (e.key.keysym.sym) {
        case SDLK_BACKSPACE: es->EditKey(ITextInputHandler::EditKey::Backspace); break;
        case SDLK_DELETE: es->EditKey(ITextInputHandler::EditKey::Delete); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: es->EditKey(ITextInputHandler::EditKey::Enter); break;
        case SDLK_ESCAPE: es->EditKey(ITextInputHandler::EditKey::Escape); break;
        default: break;
        }
        return;
    default: return;
    }
}

void UISystem::RenderFrame(RenderDevice& device, Color clearColor) {
    device.BeginFrame(clearColor);
    UIRenderer::Draw(device);
    device.EndFrame();
}

// Tokens start at 1 and are not reused after removal, so 0 never names a listener.
std::uint64_t UISystem::AddEventListener(EventListener listener) {
    S().listeners.push_back({++S().nextToken, std::move(listener)});
    return S().nextToken;
}

void UISystem::RemoveEventListener(std::uint64_t token) {
    auto& l = S().listeners;
    for (auto it = l.begin(); it != l.end(); ++it) {
        if (it->first == token) {
            l.erase(it);
            return;
        }
    }
}

} // namespace engine
