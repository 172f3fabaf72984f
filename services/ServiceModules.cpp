/*
 * Supplies the client with one creator function for each service module and leaves running them to
 * Client::AddModules.
 */
#include "services/ServiceModules.h"

#include "services/AdsModule.h"
#include "services/AnalytcsModule.h"
#include "services/IAPModule.h"
#include "services/LoginModule.h"
#include "services/NativeModule.h"
#include "services/NotificationModule.h"

#include "game/Client.h"

namespace services {

void RegisterModules(Client& client) {
    Client::ServiceModules services;
    // Filling the table creates no module, and the order of these assignments has no effect; a new
    // service needs its own member in Client::ServiceModules.
    services.Native = [](Client& c) { c.Add<NativeModule>(); };
    services.Ads = [](Client& c) { c.Add<AdsModule>(); };
    services.Analytcs = [](Client& c) { c.Add<AnalytcsModule>(); };
    services.Login = [](Client& c) { c.Add<LoginModule>(); };
    services.IAP = [](Client& c) { c.Add<IAPModule>(); };
    services.Notification = [](Client& c) { c.Add<NotificationModule>(); };
    client.AddModules(services);
}

} // namespace services
