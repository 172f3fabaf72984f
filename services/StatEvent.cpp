/*
 * Defines the named statistics events and sends them, with optional key and value pairs, through
 * the current analytics module.
 */
#include "services/StatEvent.h"

#include "services/AnalytcsModule.h"

#include "engine/core/Log.h"

using namespace VornPlugin::Data::Json;

const StatEvent StatEvent::玩家关卡进度{"玩家关卡进度"};
const StatEvent StatEvent::观看视频广告{"观看视频广告"};
const StatEvent StatEvent::壁纸使用情况{"壁纸解锁情况"};

void StatEvent::Trigger(const JObjectPtr& param) const {
    // Without a current analytics module the event is dropped silently, not queued.
    if (AnalytcsModule::Current) AnalytcsModule::Current->Event(_id, std::string(), param);
}

JObjectPtr StatEvent::Param(const std::vector<JTokenPtr>& p) {
    if (p.size() % 2 != 0) engine::Log::Error("Param should be pair!");
    auto map = std::make_shared<JObject>();
    // An odd count is logged but not fatal: five tokens give two pairs and the fifth is ignored.
    for (std::size_t i = 0; i + 1 < p.size(); i += 2) {
        const std::string key = p[i] ? p[i]->ToString() : std::string("null");
        map->Add(key, p[i + 1]);
    }
    return map;
}
