#include "foundation/localization/TextHelper.h"

#include "foundation/localization/LocalizedUtil.h"

namespace VornPlugin {

namespace {

TextHelper::TextAccess& Access() {
    static TextHelper::TextAccess access;
    return access;
}

} // namespace

void TextHelper::SetTextAccess(TextAccess access) { Access() = std::move(access); }

ITextTarget* TextHelper::Target() const {
    engine::GameObject* object = gameObject();
    if (object == nullptr) return nullptr;
    if (ITextTarget* own = object->GetComponent<ITextTarget>()) return own;
    return Access().Find ? Access().Find(*object) : nullptr;
}

void TextHelper::Awake() {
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
