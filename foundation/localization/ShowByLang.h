// ShowByLang: placed on objects of screen templates, it shows or hides its targets (or its own
// object when it has none) by the language current when it is created.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/localization/LanguageEnum.h"

#include <vector>

namespace VornPlugin {

class ShowByLang : public engine::Behaviour {
public:
    std::vector<LanguageEnum> langs;
    // true: shown in the listed languages and hidden in the others; false: the reverse.
    bool show = true;
    std::vector<engine::Ref<engine::GameObject>> Targets;

    // True once the type (and LanguageEnum's names) are known to templates.
    static const bool REGISTERED;

    // Decides once; a later change of language does not run it again.
    void Awake() override;
};

} // namespace VornPlugin
