#include "screens/common/ShowEffects.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "screens/common/Black.h"

namespace {

bool HasMethodTaking(const engine::Component* c, const char* method, std::vector<engine::ValueKind> params) {
    const engine::TypeInfo* info = engine::TypeRegistry::Of(c);
    if (!info) return false;
    for (const engine::MethodInfo* m : engine::TypeRegistry::FindMethods(info, method)) {
        if (m->params == params) return true;
    }
    return false;
}

constexpr float FADE_SECONDS = 0.5f;

} // namespace

void TweenOnUIShow::OnUIShow(const VornUI::UIArgs& args) {
    VornUI::UIBehaviour::OnUIShow(args);
    for (engine::Component* c : gameObject()->GetAllComponents()) {
        if (c == this || !c->IsAlive()) continue;
        if (!HasMethodTaking(c, "ResetToBeginning", {})) continue;
        if (!HasMethodTaking(c, "Play", {engine::ValueKind::Bool})) continue;
        engine::TypeRegistry::Invoke(c, "ResetToBeginning", {});
        engine::TypeRegistry::Invoke(c, "Play", {engine::Value(true)});
    }
}

void UIFadeIn::OnUIShow(const VornUI::UIArgs& args) {
    VornUI::UIBehaviour::OnUIShow(args);
    if (onlyOnResume) return;
    if (Black* black = Black::Ins) black->FadeIn(FADE_SECONDS, nullptr);
}

void UIFadeIn::OnUIResume(bool fromCover) {
    VornUI::UIBehaviour::OnUIResume(fromCover);
    // A dialog closing over the screen gives no fade.
    if (!fromCover) return;
    if (Black* black = Black::Ins) black->FadeIn(FADE_SECONDS, nullptr);
}
