/*
 * Reads the back key from this frame's input and remembers the last frame in which somebody
 * answered it. Take must therefore run before ReleasedUnanswered within a frame; the mark lapses
 * by itself once the frame serial moves on.
 */
#include "engine/ui/BackKey.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

#include <cstdint>

namespace engine {

namespace {

std::uint64_t& TakenInFrame() {
    // Starts at the largest 64-bit value, so an ordinary frame serial does not look taken before
    // the first Take.
    static std::uint64_t frame = ~std::uint64_t{0};
    return frame;
}

// Backspace deletes text while a field has the keyboard.
bool TypingInField() {
    EventSystem* es = EventSystem::current();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    return selected && !selected->GetComponents<ITextInputHandler>().empty();
}

} // namespace

bool BackKey::Released() {
    if (Input::GetKeyUp(KeyCode::Escape)) return true;
    return Input::GetKeyUp(KeyCode::Backspace) && !TypingInField();
}

bool BackKey::BackspacePressed() { return Input::GetKeyDown(KeyCode::Backspace) && !TypingInField(); }

void BackKey::Take() { TakenInFrame() = Input::FrameSerial(); }

bool BackKey::ReleasedUnanswered() { return TakenInFrame() != Input::FrameSerial() && Released(); }

} // namespace engine
