// SavedFields: forgiving reads of a module's member in the save document. A missing member, a null
// or a value of the wrong kind gives the default, so a damaged save never stops start-up.
#pragma once

#include "foundation/json/Json.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace SavedFields {

using VornPlugin::Data::Json::JObject;
using VornPlugin::Data::Json::JObjectPtr;
using VornPlugin::Data::Json::JToken;

// The member object named key; an empty object when there is none.
inline JObjectPtr Member(const JObjectPtr& document, std::string_view key) {
    if (document) {
        if (auto member = document->Item(key); member && member->IsObject()) return member->AsObject();
    }
    return std::make_shared<JObject>();
}

inline int32_t Int(const JObjectPtr& json, std::string_view key, int32_t def) {
    const JToken* token = json ? json->Find(key) : nullptr;
    return token != nullptr && token->IsValid() ? token->OptInt(def) : def;
}

inline int64_t Long(const JObjectPtr& json, std::string_view key, int64_t def) {
    const JToken* token = json ? json->Find(key) : nullptr;
    return token != nullptr && token->IsValid() ? token->OptLong(def) : def;
}

inline float Float(const JObjectPtr& json, std::string_view key, float def) {
    const JToken* token = json ? json->Find(key) : nullptr;
    return token != nullptr && token->IsValid() ? token->OptFloat(def) : def;
}

} // namespace SavedFields
