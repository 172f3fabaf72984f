#include "foundation/localization/TextHelper.h"

#include "engine/core/TypeRegistry.h"
#include "foundation/localization/LocalizedUtil.h"

namespace VornPlugin {

namespace {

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

} // namespace

const bool TextHelper::REGISTERED = engine::TypeRegistry::Register<TextHelper>("TextHelper", &RegisterMembers);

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
