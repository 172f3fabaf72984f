/*
 * Turns notification records into host calls. Send and Register both go through Schedule, which
 * works out the stored time at that moment and passes it on as Unix milliseconds. Nothing
 * scheduled is tracked here, so Clean is one host call that takes no list.
 */
#include "services/NotificationModule.h"

#include "services/NativeModule.h"

#include "game/Client.h"
#include "game/SUtility.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace {
NativeModule* Native() { return Client::Ins ? Client::Ins->Get<NativeModule>() : nullptr; }
} // namespace

std::tm NotificationTime::ToDateTime() {
    const std::int64_t now = SUtility::Stamp_NowDateTime();
    // A relative time wins over any Hour, Minute or Second and leaves those fields as they were.
    if (AddSecond != 0) return SUtility::Stamp_StampToTime(now + AddSecond);
    std::tm local = SUtility::Stamp_StampToTime(now);
    if (Hour == -1) Hour = local.tm_hour;
    // At 14:37:20 with only Hour set to 20 the result is 20:00:00 today; with nothing set it is
    // 14:00:00. As the fields are written back, a second call on the same object reuses that first
    // hour.
    if (Minute == -1) Minute = 0;
    if (Second == -1) Second = 0;
    local.tm_hour = Hour;
    local.tm_min = Minute;
    local.tm_sec = Second;
    local.tm_isdst = -1;
    return local;
}

std::int64_t NotificationTime::ToTimeMillis() { return SUtility::Stamp_TimeToStamp(ToDateTime()) * 1000; }

void NotificationModule::Init(const std::shared_ptr<JsonLiteDB>&, const JObjectPtr&, std::function<void()> cb) {
    Clean();
    if (cb) cb();
}

void NotificationModule::Clean() {
    if (NativeModule* native = Native()) native->CleanNotification();
}

void NotificationModule::Send(NotificationInfo& info) { Schedule(info.Title, info.Message, info.Time, false); }

void NotificationModule::Schedule(const std::string& title, const std::string& message, NotificationTime& time,
                                  bool isRepeatDay) {
    NativeModule* native = Native();
    if (native == nullptr) {
        engine::Log::Warning("NotificationModule: no host bridge; \"" + title + "\" is not scheduled");
        return;
    }
    native->LocalNotification(title, message, time.ToTimeMillis(), isRepeatDay);
}

void NotificationModule::AddRepeat(const std::shared_ptr<NotificationInfo>& info) {
    // Register dereferences the entries without a check, so null must not enter the list.
    if (!info) return;
    if (std::find(RepeatDayMessage.begin(), RepeatDayMessage.end(), info) == RepeatDayMessage.end())
        RepeatDayMessage.push_back(info);
}

void NotificationModule::Register() {
    for (const auto& info : RepeatDayMessage) Schedule(info->Title, info->Message, info->Time, true);
}
