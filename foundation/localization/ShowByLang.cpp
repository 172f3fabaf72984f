#include "foundation/localization/ShowByLang.h"

#include "foundation/localization/Localization.h"

#include <algorithm>

namespace VornPlugin {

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
