// StatEvent: one of the game's statistics events. Rules and dialogs trigger it with key/value pairs,
// which become the event's parameters.
#pragma once

#include "foundation/json/Json.h"

#include <string>
#include <type_traits>
#include <vector>

class StatEvent {
public:
    using JObjectPtr = VornPlugin::Data::Json::JObjectPtr;
    using JTokenPtr = VornPlugin::Data::Json::JTokenPtr;

    explicit StatEvent(std::string id) : _id(std::move(id)) {}

    // Key, value, key, value...
    template <class... V>
    requires(!(sizeof...(V) == 1 && (std::is_convertible_v<V, JObjectPtr> && ...))) void Trigger(V&&... p) const {
        Trigger(Param(std::vector<JTokenPtr>{VornPlugin::Data::Json::JToken::Create(std::forward<V>(p))...}));
    }
    void Trigger(const JObjectPtr& param) const;

    // The pairs as a parameter map, keys as the text of the first value of each pair. An odd count
    // logs "Param should be pair!" and drops the last value; a key given twice keeps its last value.
    static JObjectPtr Param(const std::vector<JTokenPtr>& p);

    const std::string& Id() const { return _id; }

    static const StatEvent 玩家关卡进度;
    static const StatEvent 观看视频广告;
    static const StatEvent 壁纸使用情况;

private:
    std::string _id;
};
