/*
 * Keeps the text of an entry field and pushes it to a text component and a placeholder. Typed
 * characters are filtered by Accepts and appended at the end; like Backspace, they pass through
 * SetText, which applies the limit, redraws and raises onValueChanged. Typing and edit keys count
 * only between ActivateInputField and DeactivateInputField. Enter, Escape, losing the selection
 * and being disabled all end the edit through the latter, which raises onEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/json/Utf.h"

#include <SDL.h>

#include <cmath>

namespace engine {
namespace {
namespace Utf = VornPlugin::Data::Json::Utf;

// Removes the last code point of UTF-8 text.
void PopCodePoint(std::string& s) {
    if (s.empty()) return;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, so no half character is
    // left: for the bytes 61 C3 A9, i goes from 2 to 1 and "a" remains.
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
}

} // namespace

void InputField::SetText(const std::string& value) {
    std::string limited = Limit(value);
    // Compared after the cut, so typing into a full field neither redraws nor raises
    // onValueChanged.
    if (limited == text_) return;
    text_ = limited;
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text_ = Limit(value);
    Refresh();
}

void InputField::SetTextComponent(Text* t) {
    textComponent_ = t;
    Refresh();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    Refresh();
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // Runs the present text through the new limit; listeners hear of it only if something was cut
    // off.
    SetText(text_);
}

std::string InputField::Limit(const std::string& value) const {
    if (characterLimit_ <= 0 || Utf::Utf16Length(value) <= static_cast<std::size_t>(characterLimit_)) return value;
    std::string out;
    std::size_t units = 0, pos = 0;
    while (pos < value.size()) {
        std::size_t start = pos;
        char32_t cp = Utf::DecodeNext(value, pos);
        std::size_t n = cp > 0xFFFF ? 2 : 1;
        // A code point above 0xFFFF takes two units and is never split: with a limit of 3, "ab"
        // plus an emoji would need 4, so the result is "ab".
        if (units + n > static_cast<std::size_t>(characterLimit_)) break;
        units += n;
        out.append(value, start, pos - start);
    }
    return out;
}

// Filters typed input only; SetText takes any characters. Control characters are dropped, except a
// newline in the multi-line types.
bool InputField::Accepts(char32_t c) const {
    switch (contentType) {
    case ContentType::IntegerNumber:
    case ContentType::Pin: return (c >= '0' && c <= '9') || (contentType == ContentType::IntegerNumber && c == '-');
    case ContentType::DecimalNumber: return (c >= '0' && c <= '9') || c == '.' || c == '-';
    case ContentType::Alphanumeric: return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    default: return c >= 0x20 || (c == '\n' && lineType != LineType::SingleLine);
    }
}

std::string InputField::DisplayText() const {
    std::string shown;
    if (contentType == ContentType::Password || contentType == ContentType::Pin) {
        std::size_t pos = 0;
        while (pos < text_.size()) {
            Utf::DecodeNext(text_, pos);
            shown += asteriskChar;
        }
    } else {
        shown = text_;
    }
    // The caret is part of the shown string, never of text_, and stands at the end because that is
    // where edits happen.
    if (focused_ && caretOn_) shown += "|";
    return shown;
}

void InputField::Refresh() {
    if (Text* t = textComponent_.Get()) {
        // The field's text is shown as typed, never read as rich text.
        t->SetSupportRichText(false);
        t->SetText(DisplayText());
    }
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsActive() || !IsInteractable() || readOnly || focused_) return;
    focused_ = true;
    caretOn_ = true;
    focusTime_ = Time::unscaledTime();
    // Typed text and edit keys go to the selected object: a field activated without a tap on it
    // (by the remote's OK, or from code) takes the selection so that the keyboard reaches it.
    EventSystem* es = EventSystem::current();
    // focused_ is already true here, so an activation set off by the selection change returns at
    // the guard above.
    if (es && es->currentSelectedGameObject() != gameObject()) es->SetSelectedGameObject(gameObject());
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before anything else, so that a nested call returns at once and onEndEdit is raised
    // once per edit.
    focused_ = false;
    caretOn_ = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(PointerEventData& e) { Selectable::OnPointerDown(e); }

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnSelect(BaseEventData& e) { Selectable::OnSelect(e); }

void InputField::OnDeselect(BaseEventData& e) {
    DeactivateInputField();
    Selectable::OnDeselect(e);
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!focused_ || readOnly) return;
    std::string add;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t start = pos;
        char32_t cp = Utf::DecodeNext(utf8, pos);
        if (Accepts(cp)) add.append(utf8, start, pos - start);
    }
    if (!add.empty()) SetText(text_ + add);
}

void InputField::OnEditKey(EditKey key) {
    if (!focused_) return;
    switch (key) {
    case EditKey::Backspace: {
        if (text_.empty() || readOnly) return;
        std::string shorter = text_;
        PopCodePoint(shorter);
        SetText(shorter);
        break;
    }
    case EditKey::Enter:
        if (lineType == LineType::MultiLineNewline) {
            // Takes the same path as typed text, so the content type and the character limit apply
            // to the newline too.
            OnTextInput("\n");
        } else {
            DeactivateInputField();
        }
        break;
    case EditKey::Escape: DeactivateInputField(); break;
    default: break;
    }
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Refresh();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    // The caret shows for the first half of each period, counted from the moment of focus: at a
    // rate of 0.85 a period lasts about 1.18 s, 0.59 s of it visible. A rate of 0 or less keeps
    // the caret on and skips the division.
    bool on = caretBlinkRate <= 0 ||
              std::fmod(Time::unscaledTime() - focusTime_, 1.0f / caretBlinkRate) < 0.5f / caretBlinkRate;
    if (on != caretOn_) {
        caretOn_ = on;
        Refresh();
    }
}

} // namespace engine
