#include "game/DailySignModule.h"

#include "game/ports/Port.h"

bool DailySignModule::IsCanSign() const {
    ports::LogMissingOnce("Daily sign-in rules");
    return false;
}
