// NotificationModule: the client's module for local notifications, scheduled while the game is
// paused and cleared when it resumes.
#pragma once

#include "game/BaseModule.h"

class NotificationModule : public KeptStateModule {
public:
    NotificationModule() = default;

    // Schedules the daily notifications.
    void Register() { Scheduled = true; }
    // Removes every scheduled notification.
    void Clean() { Scheduled = false; }

    void OnApplicationPause(bool paused) override { paused ? Register() : Clean(); }

    bool Scheduled = false;
};
