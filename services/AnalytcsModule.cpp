#include "services/AnalytcsModule.h"

#include "game/ports/Port.h"

void AnalytcsModule::Event(const std::string&, const std::string&, const Params&) {
    ports::LogMissingOnce("Statistics events");
}

void AnalytcsModule::SetValid() { ports::LogMissingOnce("Statistics events"); }
