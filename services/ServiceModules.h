// The game's module list: every module the client starts, in start-up order. Called once on a new
// client before its Init; adding a module is its own file pair plus one line here.
#pragma once

class Client;

namespace services {

void RegisterModules(Client& client);

} // namespace services
