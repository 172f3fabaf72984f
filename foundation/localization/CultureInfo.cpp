#include "foundation/localization/CultureInfo.h"

#include <vector>

namespace VornPlugin {

namespace {

// Separators as the common locale data writes them (the group space of fr-FR is a narrow no-break
// space, of ru-RU and pt-PT a no-break space).
const std::vector<CultureInfo>& Cultures() {
    static const std::vector<CultureInfo> all = {
        {"en-US", ".", ",", "-"},      {"zh-CN", ".", ",", "-"}, {"zh-TW", ".", ",", "-"},
        {"fr-FR", ",", "\u202F", "-"}, {"vi-VN", ",", ".", "-"}, {"ja-JP", ".", ",", "-"},
        {"ko-KR", ".", ",", "-"},      {"de-DE", ",", ".", "-"}, {"ru-RU", ",", "\u00A0", "-"},
        {"pt-PT", ",", "\u00A0", "-"}, {"es-ES", ",", ".", "-"}, {"it-IT", ",", ".", "-"},
        {"nl-NL", ",", ".", "-"},
    };
    return all;
}

} // namespace

const CultureInfo& CultureInfo::Default() { return Cultures().front(); }

const CultureInfo& CultureInfo::Get(const std::string& name) {
    for (const auto& c : Cultures()) {
        if (c.Name == name) return c;
    }
    return Default();
}

} // namespace VornPlugin
