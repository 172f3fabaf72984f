// NotificationModule: the client's module for local notifications. It keeps the notifications to
// repeat every day, hands them to the host when the game goes to the background, and clears every
// scheduled notification when the game starts or comes back.
#pragma once

#include "game/BaseModule.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

// The moment of a notification: a time of day (-1 = unset), or a number of seconds from now.
struct NotificationTime {
    int Hour = -1;
    int Minute = -1;
    int Second = -1;
    // Seconds from now; 0 = not used.
    int AddSecond = 0;

    // The local date and time it stands for: now plus AddSecond when that is set; otherwise today at
    // Hour:Minute:Second, where an unset hour becomes the current one and an unset minute or second
    // becomes 0 (written back). A moment that has passed today is not moved to tomorrow.
    std::tm ToDateTime();
    // That moment as Unix milliseconds.
    std::int64_t ToTimeMillis();
};

struct NotificationInfo {
    std::string Title;
    std::string Message;
    NotificationTime Time;
};

class NotificationModule : public BaseModule {
public:
    void Init(const std::shared_ptr<JsonLiteDB>& db, const JObjectPtr& json, std::function<void()> cb) override;
    void Ready() override {}
    void Destroy() override {}
    std::string ToJsonKey() override { return {}; }
    JObjectPtr ToJsonValue() override { return nullptr; }

    // Removes every scheduled notification.
    void Clean();
    // Schedules info once.
    void Send(NotificationInfo& info);
    void Schedule(const std::string& title, const std::string& message, NotificationTime& time, bool isRepeatDay);
    // Adds info to the daily list unless that same object is in it already.
    void AddRepeat(const std::shared_ptr<NotificationInfo>& info);
    // Schedules every daily notification, in list order.
    void Register();

    // Paused: the daily notifications are handed over; resumed: everything scheduled is cleared.
    void OnApplicationPause(bool paused) override { paused ? Register() : Clean(); }

    // The notifications repeated every day; for this run only.
    std::vector<std::shared_ptr<NotificationInfo>> RepeatDayMessage;
};
