// Stats: what the rules report to the statistics module: named events with parameters, and the
// valid play of a won level.
#pragma once

#include "game/ports/Port.h"

#include "foundation/json/Json.h"

#include <string>
#include <utility>
#include <vector>

namespace ports {

class Stats {
public:
    // Ordered parameters of an event: texts and numbers stay what they are, other values are sent
    // as their text.
    using Params = std::vector<std::pair<std::string, VornPlugin::Data::Json::JTokenPtr>>;

    virtual ~Stats() = default;
    // One event; the label is not used by the game's statistics.
    virtual void Event(const std::string& id, const std::string& label, const Params& params) = 0;
    // Marks a valid play (after every won level).
    virtual void SetValid() = 0;
};

class NoStats : public Stats {
public:
    void Event(const std::string&, const std::string&, const Params&) override { LogMissingOnce("Statistics"); }
    void SetValid() override { LogMissingOnce("Statistics"); }
};

template <>
inline Stats& Fallback<Stats>() {
    static NoStats none;
    return none;
}

} // namespace ports
