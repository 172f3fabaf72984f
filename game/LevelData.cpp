/*
 * Turns one level's star count into a small JSON object and back.
 */
#include "game/LevelData.h"

using namespace VornPlugin::Data::Json;

JObjectPtr LevelInfo::ToJson() const {
    auto json = std::make_shared<JObject>();
    json->Add("Stars", StarsCount);
    return json;
}

void LevelInfo::InitInfo(const JObjectPtr& json) {
    // Zero also unlocks the level, so a null record opens it with no stars.
    StarsCount = 0;
    if (!json) return;
    if (JToken* stars = json->Find("Stars"); stars != nullptr && stars->IsValid()) StarsCount = stars->OptInt(0);
}
