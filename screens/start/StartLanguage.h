// The language the game starts in: the player's stored choice when it names one of the three
// languages the game ships, else the system's when it is one of them, else English.
#pragma once

#include "foundation/localization/LanguageEnum.h"

#include <optional>
#include <string>

namespace StartLanguage {

// `stored` is the saved preference as text (nullopt when unset); `system` what the build or the
// device asks for.
VornPlugin::LanguageEnum Choose(const std::optional<std::string>& stored, VornPlugin::LanguageEnum system);

// One of zh, zht, en.
bool IsShipped(VornPlugin::LanguageEnum lang);

} // namespace StartLanguage
