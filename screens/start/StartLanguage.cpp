/*
 * Settles the start language by testing the stored choice, or without a usable one the system
 * language, against the shipped set.
 */
#include "screens/start/StartLanguage.h"

using VornPlugin::LanguageEnum;

namespace StartLanguage {

bool IsShipped(LanguageEnum lang) {
    return lang == LanguageEnum::zh || lang == LanguageEnum::zht || lang == LanguageEnum::en;
}

LanguageEnum Choose(const std::optional<std::string>& stored, LanguageEnum system) {
    LanguageEnum parsed = LanguageEnum::unkonwn;
    if (stored) {
        if (auto lang = VornPlugin::ParseLanguage(*stored)) parsed = *lang;
    }
    // A stored language that parses but is not shipped gives English at once; the system language
    // is not consulted.
    if (parsed != LanguageEnum::unkonwn) return IsShipped(parsed) ? parsed : LanguageEnum::en;
    return IsShipped(system) ? system : LanguageEnum::en;
}

} // namespace StartLanguage
