#include "foundation/localization/ShowByLang.h"

#include "engine/core/TypeRegistry.h"
#include "foundation/localization/Localization.h"

#include <algorithm>

namespace VornPlugin {

namespace {

void RegisterMembers(engine::TypeBuilder<ShowByLang>& r) {
    r.Base<engine::Behaviour>();
    r.Field("langs", &ShowByLang::langs);
    r.Field("show", &ShowByLang::show);
    r.Field("Targets", &ShowByLang::Targets);
}

bool Register() {
    // Templates may write a language by name ("zht") as well as by code (1001).
    std::vector<std::pair<std::string, int>> names;
    for (LanguageEnum lang : AllLanguages()) names.emplace_back(LanguageName(lang), static_cast<int>(lang));
    engine::TypeRegistry::RegisterEnum<LanguageEnum>(std::move(names));
    return engine::TypeRegistry::Register<ShowByLang>("ShowByLang", &RegisterMembers);
}

} // namespace

const bool ShowByLang::REGISTERED = Register();

void ShowByLang::Awake() {
    const bool match = std::find(langs.begin(), langs.end(), Localization::Language()) != langs.end();
    const bool state = show ? match : !match;
    if (Targets.empty()) {
        if (gameObject() != nullptr) gameObject()->SetActive(state);
        return;
    }
    for (const auto& target : Targets) {
        // A target destroyed before this ran has nothing left to show.
        if (engine::GameObject* object = target.Get()) object->SetActive(state);
    }
}

} // namespace VornPlugin
