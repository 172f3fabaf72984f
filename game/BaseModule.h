// BaseModule: the contract of every module the client starts, in order, at start-up and saves into
// the one save document.
#pragma once

#include "foundation/db/JsonLiteDB.h"
#include "foundation/json/Json.h"

#include <functional>
#include <memory>
#include <string>

class BaseModule {
public:
    using JsonLiteDB = VornPlugin::Data::JsonLiteDB::JsonLiteDB;
    using JObjectPtr = VornPlugin::Data::Json::JObjectPtr;

    virtual ~BaseModule() = default;

    // Reads what the module needs from the static tables and from the whole save document (its own
    // member by its key), then calls cb exactly once, at once or on a later frame. A null cb is fine.
    virtual void Init(const std::shared_ptr<JsonLiteDB>& db, const JObjectPtr& json, std::function<void()> cb) = 0;
    // After every module has finished Init, in list order.
    virtual void Ready() = 0;
    // When the client goes, in list order.
    virtual void Destroy() = 0;
    // The module's member in the save document; empty when the module saves nothing.
    virtual std::string ToJsonKey() = 0;
    // The module's saved state; null writes nothing for it.
    virtual JObjectPtr ToJsonValue() = 0;

    // Why the module could not work from these static tables; empty when it can. Downloaded tables
    // are checked with this before they replace the built-in ones.
    virtual std::string CheckTables(const JsonLiteDB& db) const {
        (void)db;
        return {};
    }

    // Every frame once start-up has finished (driven by Utility, so it follows the game clock).
    virtual void Update() {}
    // The application was paused (true) or resumed (false), after start-up.
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
};

// A module whose rules are not built yet: it answers Init at once and, when it has a save key,
// keeps its member of the save document as it was read so that nothing saved is lost meanwhile.
class KeptStateModule : public BaseModule {
public:
    explicit KeptStateModule(std::string key = {}) : key_(std::move(key)) {}

    void Init(const std::shared_ptr<JsonLiteDB>& db, const JObjectPtr& json, std::function<void()> cb) override;
    void Ready() override {}
    void Destroy() override {}
    std::string ToJsonKey() override { return key_; }
    JObjectPtr ToJsonValue() override;

protected:
    // The member read at Init (an empty object when the document had none).
    JObjectPtr state_;

private:
    std::string key_;
};
