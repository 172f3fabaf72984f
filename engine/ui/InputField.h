// InputField: a one-line (or multi-line) text entry. A tap focuses it and starts the system's
// text input; typed text arrives through the event system (SDL text input events), Backspace
// deletes, Enter (single line) or losing the focus ends the edit. Shows its text in textComponent
// (dots in password mode), the placeholder while the text is empty, and a caret while focused.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <string>

namespace engine {

class Graphic;
class Text;

class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
public:
    enum class ContentType {
        Standard = 0,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        EmailAddress = 6,
        Password = 7,
        Pin = 8
    };
    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text (cut to characterLimit) and raises onValueChanged when it changed.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);

    Text* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* t);
    Graphic* placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* g);

    // Characters allowed (UTF-16 units, as the game counts text); 0 = no limit.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    // Shown in place of each character in password mode.
    std::string asteriskChar = "\xE2\x80\xA2"; // a bullet dot
    bool readOnly = false;
    float caretBlinkRate = 0.85f;

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    void OnTextInput(const std::string& utf8) override;
    void OnEditKey(EditKey key) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    std::vector<PersistentCall> onValueChangedCalls() const { return onValueChanged.persistentCalls; }
    void SetOnValueChangedCalls(std::vector<PersistentCall> calls) {
        onValueChanged.persistentCalls = std::move(calls);
    }
    std::vector<PersistentCall> onEndEditCalls() const { return onEndEdit.persistentCalls; }
    void SetOnEndEditCalls(std::vector<PersistentCall> calls) { onEndEdit.persistentCalls = std::move(calls); }

    // What the text component shows (password dots, caret).
    std::string DisplayText() const;

private:
    bool Accepts(char32_t c) const;
    std::string Limit(const std::string& value) const;
    void Refresh();

    std::string text_;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    int characterLimit_ = 0;
    bool focused_ = false;
    bool caretOn_ = false;
    float focusTime_ = 0;
};

} // namespace engine
