/*
 * Puts localized text into an object's text component and lets tools restore or clear it. Target
 * looks the component up anew on each call; Awake, Restore and Clean work through the ITextTarget
 * it returns and do nothing when it is null. The UI's Text is reached through an adapter that the
 * TextHelper owns.
 */
#include "foundation/localization/TextHelper.h"

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "foundation/localization/LocalizedUtil.h"

namespace VornPlugin {

namespace {

// The static is built on first use, so an access can be installed even during the static
// initialisation of another source file.
TextHelper::TextAccess& Access() {
    static TextHelper::TextAccess access;
    return access;
}

void RegisterMembers(engine::TypeBuilder<TextHelper>& r) {
    r.Base<engine::Behaviour>();
    r.Field("Key", &TextHelper::Key);
    r.Field("OriginStringValue", &TextHelper::OriginStringValue);
    r.Method("Restore", &TextHelper::Restore);
    r.Method("Clean", &TextHelper::Clean);
}

// The UI's Text seen through ITextTarget; reads as empty once the Text is gone.
class UiTextTarget final : public ITextTarget {
public:
    explicit UiTextTarget(engine::Text* text) : text_(text) {}
    engine::Text* Get() const { return text_.Get(); }
    std::string GetText() const override { return text_ ? text_->text() : std::string(); }
    void SetText(const std::string& text) override {
        if (text_) text_->SetText(text);
    }
    void ClearTextAndFont() override {
        if (!text_) return;
        text_->SetText("");
        text_->SetFont(nullptr);
    }

private:
    engine::Ref<engine::Text> text_;
};

} // namespace

const bool TextHelper::REGISTERED = engine::TypeRegistry::Register<TextHelper>("TextHelper", &RegisterMembers);

void TextHelper::SetTextAccess(TextAccess access) { Access() = std::move(access); }

ITextTarget* TextHelper::Target() {
    engine::GameObject* object = gameObject();
    if (object == nullptr) return nullptr;
    if (ITextTarget* own = object->GetComponent<ITextTarget>()) return own;
    if (engine::Text* text = object->GetComponent<engine::Text>()) {
        // The cast holds because uiText_ is filled only below, with a UiTextTarget.
        auto* current = static_cast<UiTextTarget*>(uiText_.get());
        // The adapter is reused while the object keeps the same Text. Replacing it destroys the
        // old one, so a pointer from an earlier Target call must not be kept.
        if (current == nullptr || current->Get() != text) uiText_ = std::make_unique<UiTextTarget>(text);
        return uiText_.get();
    }
    return Access().Find ? Access().Find(*object) : nullptr;
}

void TextHelper::Awake() {
    // Without a Key the text from the template stays.
    if (Key.empty()) return;
    if (ITextTarget* target = Target()) target->SetText(LocalizedUtil::ToLocalized(Key));
}

void TextHelper::Restore() {
    ITextTarget* target = Target();
    if (target != nullptr && target->GetText().empty()) target->SetText(OriginStringValue);
}

void TextHelper::Clean() {
    if (ITextTarget* target = Target()) target->ClearTextAndFont();
}

} // namespace VornPlugin
