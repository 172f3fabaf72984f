/*
 * Carries a module's save member through a session: the object Init finds under the key is the
 * same one ToJsonValue hands back.
 */
#include "game/BaseModule.h"

using namespace VornPlugin::Data::Json;

void KeptStateModule::Init(const std::shared_ptr<JsonLiteDB>&, const JObjectPtr& json, std::function<void()> cb) {
    state_ = nullptr;
    if (!key_.empty() && json) {
        // A member that is not an object counts as absent.
        if (auto member = json->Item(key_); member && member->IsObject()) state_ = member->AsObject();
    }
    if (!state_) state_ = std::make_shared<JObject>();
    if (cb) cb();
}

JObjectPtr KeptStateModule::ToJsonValue() {
    if (key_.empty()) return nullptr;
    return state_ ? state_ : std::make_shared<JObject>();
}
