/*
 * Feeds key and controller events to Input, steps the application frame by frame and compares the
 * state of a key after each frame as a short string. Most tests hand events straight to
 * HandleEvent and let a hook call NextFrame inside Application::Step. Two tests install Input
 * instead, so that events come through SDL's own queue, one of them from a virtual controller.
 * Input and Application keep static state, so every test begins and ends with a reset of both.
 */
#include "engine/core/Application.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Starts from a zeroed event and fills in the type, state, repeat flag and key. With the default
// scancode the key code alone has to identify the key.
SDL_Event KeyEvent(bool down, SDL_Keycode key, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scancode;
    return e;
}

// pad is the joystick id carried by the event; presses with different ids count as different
// devices.
SDL_Event ButtonEvent(bool down, SDL_GameControllerButton button, SDL_JoystickID pad = 0) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// One letter per frame: D (down edge), H (held), U (up edge), '-' (nothing).
std::string Read(KeyCode k) {
    // The letters are appended in a fixed order, so a new press reads "DH", and a press and
    // release within one frame reads "DU".
    std::string s;
    if (Input::GetKeyDown(k)) s += 'D';
    if (Input::GetKey(k)) s += 'H';
    if (Input::GetKeyUp(k)) s += 'U';
    return s.empty() ? "-" : s;
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::Shutdown();
        Input::Reset();
        // Step runs this hook, and NextFrame turns the events gathered since the last frame into
        // that frame's edges. Without it, Play would read the same state after every step.
        Application::SetInputHook([] { Input::NextFrame(); });
    }
    void TearDown() override {
        // The hook goes first, so nothing calls into Input while it and the application are being
        // reset.
        Application::SetInputHook(nullptr);
        Input::Reset();
        Application::Shutdown();
    }
    // Feeds the events before each frame and reads the key after it.
    static std::vector<std::string> Play(KeyCode k, const std::vector<std::vector<SDL_Event>>& frames) {
        std::vector<std::string> out;
        for (const auto& events : frames) {
            // Events are handled before the step, so a press listed for a frame already shows in
            // that frame's reading.
            for (const auto& e : events) Input::HandleEvent(e);
            Application::Step(1.0f / 60);
            out.push_back(Read(k));
        }
        return out;
    }
};

TEST_F(InputTest, AControllerButtonAndTheMatchingKeyGiveTheSameEdges) {
    struct Case {
        SDL_GameControllerButton button;
        SDL_Keycode key;
        KeyCode code;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, SDLK_UP, KeyCode::UpArrow},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDLK_DOWN, KeyCode::DownArrow},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDLK_LEFT, KeyCode::LeftArrow},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDLK_RIGHT, KeyCode::RightArrow},
        {SDL_CONTROLLER_BUTTON_START, SDLK_MENU, KeyCode::Menu},
        {SDL_CONTROLLER_BUTTON_GUIDE, SDLK_HOME, KeyCode::Home},
    };
    // Frame by frame: pressed, held, held, released, idle. Each edge lasts exactly one frame.
    const std::vector<std::string> expected = {"DH", "H", "H", "U", "-"};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        // The release and the idle frame at the end leave nothing held or pending, so the keyboard
        // run that follows starts from the same state.
        auto pad = Play(c.code, {{ButtonEvent(true, c.button)}, {}, {}, {ButtonEvent(false, c.button)}, {}});
        // The second frame carries an auto-repeat event. It must not produce another D, so the
        // result equals the pad's, which gets no event in that frame.
        auto keys = Play(c.code, {{KeyEvent(true, c.key)},
                                  {KeyEvent(true, c.key, SDL_SCANCODE_UNKNOWN, true)},
                                  {},
                                  {KeyEvent(false, c.key)},
                                  {}});
        EXPECT_EQ(pad, expected);
        EXPECT_EQ(keys, expected);
    }
}

TEST_F(InputTest, TheKeysTheFocusNavigationReads) {
    struct Case {
        SDL_Event down, up;
        KeyCode code;
        // The numeric value of code, written out so that renumbering the enum fails the test.
        int number;
    };
    // Several sources may share one code: the Back key and Escape both give 27.
    const Case cases[] = {
        {KeyEvent(true, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK), KeyEvent(false, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK),
         KeyCode::Escape, 27},
        {KeyEvent(true, SDLK_ESCAPE), KeyEvent(false, SDLK_ESCAPE), KeyCode::Escape, 27},
        {KeyEvent(true, SDLK_RETURN), KeyEvent(false, SDLK_RETURN), KeyCode::Return, 13},
        {KeyEvent(true, SDLK_SELECT), KeyEvent(false, SDLK_SELECT), KeyCode::Select, 10},
        {KeyEvent(true, SDLK_PAUSE), KeyEvent(false, SDLK_PAUSE), KeyCode::Pause, 19},
        {KeyEvent(true, SDLK_RCTRL), KeyEvent(false, SDLK_RCTRL), KeyCode::RightControl, 305},
        {ButtonEvent(true, SDL_CONTROLLER_BUTTON_A), ButtonEvent(false, SDL_CONTROLLER_BUTTON_A),
         KeyCode::JoystickButton0, 330},
        {ButtonEvent(true, SDL_CONTROLLER_BUTTON_B), ButtonEvent(false, SDL_CONTROLLER_BUTTON_B),
         KeyCode::JoystickButton1, 331},
        {ButtonEvent(true, SDL_CONTROLLER_BUTTON_BACK), ButtonEvent(false, SDL_CONTROLLER_BUTTON_BACK),
         KeyCode::JoystickButton11, 341},
        {ButtonEvent(true, SDL_CONTROLLER_BUTTON_START), ButtonEvent(false, SDL_CONTROLLER_BUTTON_START), KeyCode::Menu,
         319},
        {ButtonEvent(true, SDL_CONTROLLER_BUTTON_GUIDE), ButtonEvent(false, SDL_CONTROLLER_BUTTON_GUIDE), KeyCode::Home,
         278},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(static_cast<int>(c.code), c.number);
        // Plays with the number and not the enumerator, so code that refers to keys by number is
        // covered too. Press and release in neighbouring frames read "DH" and then "U", with no
        // idle frame between.
        auto seen = Play(static_cast<KeyCode>(c.number), {{c.down}, {c.up}});
        EXPECT_EQ(seen, (std::vector<std::string>{"DH", "U"}));
    }
    // Right comes before left in the numbering, so the arrows can't be assumed to follow any other
    // order.
    EXPECT_EQ(static_cast<int>(KeyCode::UpArrow), 273);
    EXPECT_EQ(static_cast<int>(KeyCode::DownArrow), 274);
    EXPECT_EQ(static_cast<int>(KeyCode::RightArrow), 275);
    EXPECT_EQ(static_cast<int>(KeyCode::LeftArrow), 276);
    // Asks the mapping directly, without events or frames.
    EXPECT_EQ(Input::FromKeyboard(SDLK_q, SDL_SCANCODE_Q), KeyCode::Q);
    EXPECT_EQ(Input::FromKeyboard(SDLK_7, SDL_SCANCODE_7), KeyCode::Alpha7);
    EXPECT_EQ(Input::FromKeyboard(SDLK_F12, SDL_SCANCODE_F12), KeyCode::F12);
    EXPECT_EQ(Input::FromKeyboard(SDLK_KP_3, SDL_SCANCODE_KP_3), KeyCode::Keypad3);
    // A key with no counterpart in KeyCode maps to None and not to some neighbouring code.
    EXPECT_EQ(Input::FromKeyboard(SDLK_MUTE, SDL_SCANCODE_MUTE), KeyCode::None);
}

TEST_F(InputTest, DevicesHoldKeysOnTheirOwn) {
    // The keyboard and a pad both press Up: one down edge, and Up is held until both let go.
    auto seen = Play(KeyCode::UpArrow, {
                                           {KeyEvent(true, SDLK_UP)},
                                           {ButtonEvent(true, SDL_CONTROLLER_BUTTON_DPAD_UP, 4)},
                                           {KeyEvent(false, SDLK_UP)},
                                           {ButtonEvent(false, SDL_CONTROLLER_BUTTON_DPAD_UP, 4)},
                                       });
    // Frame two brings no second D because the key is already held, and in frame three pad 4 still
    // holds it after the keyboard lets go. Only the last release gives U.
    EXPECT_EQ(seen, (std::vector<std::string>{"DH", "H", "H", "U"}));

    // A tap between two frames still shows both edges in the next frame.
    seen = Play(KeyCode::Return, {{KeyEvent(true, SDLK_RETURN), KeyEvent(false, SDLK_RETURN)}, {}});
    EXPECT_EQ(seen, (std::vector<std::string>{"DU", "-"}));

    // A pad that goes away lets go of its buttons; so does the keyboard when the window loses focus.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // The same id as in the press below, so the removal concerns the pad that holds the button.
    removed.cdevice.which = 2;
    SDL_Event unfocused{};
    unfocused.type = SDL_WINDOWEVENT;
    unfocused.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No release event is sent: the U comes from the removal alone, and the idle third frame shows
    // that the edge does not repeat.
    seen = Play(KeyCode::JoystickButton0, {{ButtonEvent(true, SDL_CONTROLLER_BUTTON_A, 2)}, {removed}, {}});
    EXPECT_EQ(seen, (std::vector<std::string>{"DH", "U", "-"}));
    seen = Play(KeyCode::Space, {{KeyEvent(true, SDLK_SPACE)}, {unfocused}});
    EXPECT_EQ(seen, (std::vector<std::string>{"DH", "U"}));

    // Keys pressed from code are a device of their own.
    seen = Play(KeyCode::Escape, {{}, {}});
    // The key is set from code, then the keyboard presses and releases it before the next frame.
    // The reading "DH", "H" shows that the keyboard's release does not lift the hold made by
    // SetKey.
    Input::SetKey(KeyCode::Escape, true);
    Input::HandleEvent(KeyEvent(true, SDLK_ESCAPE));
    Input::HandleEvent(KeyEvent(false, SDLK_ESCAPE));
    seen = Play(KeyCode::Escape, {{}, {}});
    EXPECT_EQ(seen, (std::vector<std::string>{"DH", "H"}));
    Input::SetKey(KeyCode::Escape, false);
    seen = Play(KeyCode::Escape, {{}});
    EXPECT_EQ(seen, (std::vector<std::string>{"U"}));
    // After all the releases above, no device may still hold a key.
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, InstalledInputReadsSdlEventsAndPassesThemOn) {
    // From here Step reads SDL's event queue itself, so the test pushes events there and never
    // calls HandleEvent.
    Input::Install();
    std::vector<Uint32> heard;
    // The listener captures heard by reference, so it has to be removed before the test returns.
    auto token = Input::AddEventListener([&](const SDL_Event& e) { heard.push_back(e.type); });
    SDL_Event down = KeyEvent(true, SDLK_LEFT);
    ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
    Application::Step(1.0f / 60);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
    // Searches the list and does not compare it whole, since SDL may have queued other events as
    // well.
    EXPECT_NE(std::find(heard.begin(), heard.end(), static_cast<Uint32>(SDL_KEYDOWN)), heard.end());
    SDL_Event up = KeyEvent(false, SDLK_LEFT);
    SDL_PushEvent(&up);
    Application::Step(1.0f / 60);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
    Input::RemoveEventListener(token);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Application::Step(1.0f / 60);
    EXPECT_TRUE(Application::IsQuitting());
    // Undoes Install before TearDown resets the input and the application.
    Input::Uninstall();
}

} // namespace

namespace {

// Uses no fixture, so it does the resets at both ends itself.
TEST(InputDeviceTest, APluggedInControllerPressesTheSameKeysAsTheKeyboard) {
    Application::Shutdown();
    Input::Reset();
    Input::Install();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    // press hands SDL_GameControllerButton values to SDL as button indices, so the virtual pad
    // needs a slot for each of them.
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // This handle belongs to the test and is only for setting buttons; Input opens the pad on its
    // own when it hears of the device.
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    Application::Step(1.0f / 60); // the device-added event opens it
    EXPECT_EQ(Input::ControllerCount(), 1);

    std::vector<std::string> seen;
    auto press = [&](SDL_GameControllerButton b, bool down) {
        // SDL only stores the value here; SDL_JoystickUpdate applies it and queues the button
        // event, which the next Step reads.
        SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0);
        SDL_JoystickUpdate();
    };
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Application::Step(1.0f / 60);
    seen.push_back(Read(KeyCode::LeftArrow));
    Application::Step(1.0f / 60);
    seen.push_back(Read(KeyCode::LeftArrow));
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    Application::Step(1.0f / 60);
    seen.push_back(Read(KeyCode::LeftArrow));
    EXPECT_EQ(seen, (std::vector<std::string>{"DH", "H", "U"}));

    // Unplugged while a button is held: the button comes up.
    press(SDL_CONTROLLER_BUTTON_A, true);
    Application::Step(1.0f / 60);
    EXPECT_TRUE(Input::GetKey(KeyCode::JoystickButton0));
    // The test lets go of its own handle before detaching. The next Step then handles the removal,
    // which lifts button A and drops the count to 0.
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    Application::Step(1.0f / 60);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::JoystickButton0));
    EXPECT_EQ(Input::ControllerCount(), 0);

    Input::Uninstall();
    Input::Reset();
    Application::Shutdown();
}

} // namespace
