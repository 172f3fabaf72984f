#include "services/ServiceModules.h"

#include "services/AdsModule.h"
#include "services/AnalytcsModule.h"
#include "services/IAPModule.h"
#include "services/LoginModule.h"
#include "services/NativeModule.h"
#include "services/NotificationModule.h"

#include "game/Client.h"
#include "game/DailySignModule.h"
#include "game/EventModule.h"
#include "game/GameModule.h"
#include "game/LevelModule.h"
#include "game/LuckyTurnModule.h"

namespace services {

void RegisterModules(Client& client) {
    client.Add<NativeModule>();
    client.Add<EventModule>();
    client.Add<AdsModule>();
    client.Add<AnalytcsModule>();
    client.Add<LoginModule>();
    client.Add<IAPModule>();
    client.Add<NotificationModule>();
    client.Add<GameModule>();
    client.Add<LevelModule>();
    client.Add<DailySignModule>();
    client.Add<LuckyTurnModule>();
}

} // namespace services
