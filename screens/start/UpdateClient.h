// UpdateClient: what the start scene asks of the hot-update client: an update check for a listener,
// and the next step after a found update. The hot-update client installs itself; until then a due
// check is only logged.
#pragma once

#include "game/ports/Port.h"

#include "foundation/json/Json.h"

#include <string>

class ModMenu;

class UpdateClient {
public:
    virtual ~UpdateClient() = default;
    // Starts a check at the address with the caller's members; answers go to the listener.
    virtual void CheckUpdate(const std::string& url, const VornPlugin::Data::Json::JObjectPtr& args,
                             ModMenu* listener) = 0;
    virtual void GoToMainUpdate() = 0;
    virtual void GotoPatchUpdate() = 0;
};

class NoUpdateClient : public UpdateClient {
public:
    void CheckUpdate(const std::string&, const VornPlugin::Data::Json::JObjectPtr&, ModMenu*) override {
        ports::LogMissingOnce("The update check");
    }
    void GoToMainUpdate() override { ports::LogMissingOnce("The update check"); }
    void GotoPatchUpdate() override { ports::LogMissingOnce("The update check"); }
};

template <>
inline UpdateClient& ports::Fallback<UpdateClient>() {
    static NoUpdateClient none;
    return none;
}
