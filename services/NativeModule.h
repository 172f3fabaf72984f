// NativeModule: the client's bridge to the platform host layer. Start-up waits for the host's answer
// to "init", which carries the native configuration and the login data.
#pragma once

#include "services/NativeDelegate.h"

#include "game/BaseModule.h"

#include <memory>

class NativeModule : public BaseModule {
public:
    void Init(const std::shared_ptr<JsonLiteDB>& db, const JObjectPtr& json, std::function<void()> cb) override;
    void Ready() override {}
    void Destroy() override;
    std::string ToJsonKey() override { return {}; }
    JObjectPtr ToJsonValue() override { return nullptr; }

    // Shared with the host's callback sink, which holds it weakly: answers that arrive after the
    // module is gone are dropped.
    std::shared_ptr<NativeDelegate> nativeDelegate;

private:
    static void OnInitAnswer(const JObjectPtr& answer, const std::function<void()>& cb);
};
