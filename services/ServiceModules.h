// The game's module list: every module the client starts, in start-up order (Client::AddModules
// fixes the order; this hands it the service modules). Called once on a new client before its Init.
#pragma once

class Client;

namespace services {

void RegisterModules(Client& client);

} // namespace services
