// BackEnd: what the game's configuration needs of the back-end client: the addresses of the update
// check and the feedback page. Installed by the back-end client when it starts.
#pragma once

#include "game/ports/Port.h"

#include <optional>
#include <string>

namespace ports {

class BackEnd {
public:
    virtual ~BackEnd() = default;
    virtual std::optional<std::string> CheckUpdateURL() = 0;
    virtual std::optional<std::string> FeedBackURL() = 0;
};

// Before the back-end client is there, neither address is known.
class NoBackEnd : public BackEnd {
public:
    std::optional<std::string> CheckUpdateURL() override { return std::nullopt; }
    std::optional<std::string> FeedBackURL() override { return std::nullopt; }
};

template <>
inline BackEnd& Fallback<BackEnd>() {
    static NoBackEnd none;
    return none;
}

} // namespace ports
