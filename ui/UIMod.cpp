/*
 * Resolves resource paths to templates and passes them to the UIStack and UIPool operations that
 * take templates. Overlay and Cover collect all their templates through LoadAll before the stack
 * is touched, so a bad path leaves the open screens as they were. Spawn goes straight to the pool
 * and puts nothing on a page.
 */
#include "ui/UIMod.h"

#include "engine/core/Log.h"
#include "foundation/localization/LResources.h"

namespace VornUI {

std::shared_ptr<engine::Template> UIMod<void>::GetTemplate(const std::string& name) {
    // Registering first on each call means a caller need not have set up template loading earlier.
    engine::Template::RegisterLoader();
    return VornPlugin::LResources::Load<engine::Template>(name);
}

bool UIMod<void>::LoadAll(const std::vector<std::string>& names, std::vector<std::shared_ptr<engine::Template>>& out,
                          const char* what) {
    out.clear();
    out.reserve(names.size());
    for (const auto& name : names) {
        auto tmpl = GetTemplate(name);
        if (!tmpl) {
            engine::Log::Error(std::string(what) + ": no screen template at " + name + "; nothing opened");
            // Stops at the first failure: with the second of three paths bad, out holds one
            // template, which both callers discard.
            return false;
        }
        out.push_back(std::move(tmpl));
    }
    return true;
}

UIGroupPtr UIMod<void>::Overlay(const std::vector<std::string>& names, const UIArgs& args) {
    std::vector<std::shared_ptr<engine::Template>> templates;
    if (!LoadAll(names, templates, "Overlay")) return nullptr;
    return UIStack::Overlay(templates, args);
}

UIGroupPtr UIMod<void>::Cover(const std::vector<std::string>& names, bool destroyBefore, const UIArgs& args) {
    std::vector<std::shared_ptr<engine::Template>> templates;
    if (!LoadAll(names, templates, "Cover")) return nullptr;
    return UIStack::Cover(templates, destroyBefore, args);
}

engine::GameObject* UIMod<void>::Spawn(const std::string& name) {
    auto tmpl = GetTemplate(name);
    if (!tmpl) {
        engine::Log::Error("Spawn: no template at " + name);
        return nullptr;
    }
    return UIPool::Spawn(tmpl);
}

} // namespace VornUI
