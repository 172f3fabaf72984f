// Local notifications: the moment a notification stands for, the daily list, and what reaches the
// host on start, pause and resume.
#include "services/RecordingHost.h"

#include "services/NativeModule.h"
#include "services/NotificationModule.h"

#include "game/Client.h"
#include "game/SUtility.h"

#include "common/TestSupport.h"

#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the module against a recording host with the clock standing still, so the expected times
// can be written as exact numbers.
class Notifications : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::RestartHeadless();
        // The host is in place before the modules are added, and the native module is added before
        // the notification module.
        engine::NativeHost::SetCurrent(host);
        client = Client::Create();
        client->Add<NativeModule>();
        module = &client->Add<NotificationModule>();
        // The clock reads `now` through the fixture, so TearDown has to remove it before the
        // fixture goes.
        SUtility::Clock = [this] { return now; };
    }
    void TearDown() override {
        SUtility::Clock = nullptr;
        Client::Ins = nullptr;
        engine::NativeHost::SetCurrent(nullptr);
        engine::Application::Shutdown();
    }
    // The host receives milliseconds, while the stamps count seconds.
    static std::string Millis(const std::tm& local) {
        return std::to_string(SUtility::Stamp_TimeToStamp(local) * 1000);
    }

    // 21:15:30 on the last day of the year: the hours 8 and 20 used below are already past, and
    // moving them to the next day would change the year.
    std::int64_t now = SUtility::Stamp_TimeToStamp(testsupport::LocalTime(2026, 12, 31, 21, 15, 30));
    std::shared_ptr<testsupport::RecordingHost> host = std::make_shared<testsupport::RecordingHost>();
    Client* client = nullptr;
    NotificationModule* module = nullptr;
};

TEST_F(Notifications, ATimeOfDayIsTodayEvenWhenPastAndSecondsFromNowWinOverIt) {
    NotificationTime evening;
    evening.Hour = 20;
    // 20:00 was over an hour ago, yet the result stays on the same day.
    EXPECT_EQ(evening.ToTimeMillis(), SUtility::Stamp_TimeToStamp(testsupport::LocalTime(2026, 12, 31, 20)) * 1000);
    // Checked after the conversion, which leaves the minute and second that were not set at 0 in
    // the object itself.
    EXPECT_EQ(evening.Minute, 0);
    EXPECT_EQ(evening.Second, 0);

    NotificationTime unset;
    const std::tm at = unset.ToDateTime();
    // ToDateTime writes the hour it filled in back into the object; minute 15 of the clock is not
    // taken over, so the time is 21:00.
    EXPECT_EQ(unset.Hour, 21) << "an unset hour is the current one";
    EXPECT_EQ(at.tm_min, 0);
    EXPECT_EQ(at.tm_mday, 31);

    NotificationTime later;
    later.Hour = 3;
    later.Minute = 4;
    later.AddSecond = 3600;
    // Hour 3 and minute 4 play no part; the result is 22:15:30.
    EXPECT_EQ(later.ToTimeMillis(), (now + 3600) * 1000);
}

TEST_F(Notifications, StartAndResumeClearTheHostAndPauseHandsOverTheDailyList) {
    bool done = false;
    module->Init(nullptr, nullptr, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(host->calls, (std::vector<std::string>{"cleanNotification()"}));

    auto morning = std::make_shared<NotificationInfo>();
    morning->Title = "Morning";
    morning->Message = "Come back";
    morning->Time.Hour = 8;
    // A copy with its own address, so it counts as another notification even where the fields
    // agree.
    auto twin = std::make_shared<NotificationInfo>(*morning);
    twin->Title = "Twin";
    module->AddRepeat(morning);
    module->AddRepeat(morning);
    module->AddRepeat(twin);
    // Three calls leave two entries, as `morning` is recognised the second time by its pointer.
    EXPECT_EQ(module->RepeatDayMessage.size(), 2u) << "the same object once, an equal copy again";

    host->calls.clear();
    module->OnApplicationPause(true);
    // 8:00 has passed at 21:15:30, but the host is still given today's 8:00. The closing 1 in the
    // call marks the daily list; Send below ends with 0.
    const std::string at8 = Millis(testsupport::LocalTime(2026, 12, 31, 8));
    EXPECT_EQ(host->calls, (std::vector<std::string>{"localNotification(Morning|Come back|" + at8 + "|1)",
                                                     "localNotification(Twin|Come back|" + at8 + "|1)"}));

    host->calls.clear();
    // Resuming clears the host first, so the notification sent next is not removed with the old
    // ones.
    module->OnApplicationPause(false);
    NotificationInfo once{"Once", "Now", {}};
    once.Time.AddSecond = 60;
    module->Send(once);
    EXPECT_EQ(host->calls,
              (std::vector<std::string>{"cleanNotification()",
                                        "localNotification(Once|Now|" + std::to_string((now + 60) * 1000) + "|0)"}));
}

} // namespace
