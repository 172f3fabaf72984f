/*
 * Keeps a process-wide set of logged texts, so a port fallback called repeatedly writes one line.
 */
#include "game/ports/Port.h"

#include "engine/core/Log.h"

#include <set>

namespace ports {

void LogMissingOnce(const std::string& what) {
    static std::set<std::string> said;
    if (said.insert(what).second) engine::Log::Info(what + " is not available in this build");
}

} // namespace ports
