// The statistics module and events: what reaches the host's analytics, and the desktop host's
// record of it.
#include "services/BackEndTestSupport.h"
#include "services/FakeWeb.h"
#include "services/RecordingHost.h"

#include "services/AnalytcsModule.h"
#include "services/StatEvent.h"

#include "engine/host/DesktopHost.h"
#include "engine/host/NativeHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace VornPlugin::Data::Json;
using VornPlugin::VornGameCenter::VornGameCenter;

namespace {

using testsupport::RecordingHost;

// The host call of an event, its parameters written as the game's JSON writer writes them.
std::string EventCall(const std::string& id, const std::string& json) {
    // Parsing and rewriting the literal gives it the writer's own spacing and escapes, so expected
    // texts can be typed freely and still match what the module sends.
    return "analyticsEvent(" + id + "|" + JObject::Parse(json)->ToString() + ")";
}

// A new fixture is built for each test. Members are created in the order declared and destroyed in
// reverse, so the fresh run and the fake web exist before the module and outlive it.
class AnalytcsModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorder becomes the current host before Init, so whatever Init sends lands there
        // and not on another host.
        engine::NativeHost::SetCurrent(host);
        module.Init(nullptr, nullptr, [this] { inited = true; });
        // Drops what Init sent, so each test compares only the calls it makes itself.
        host->calls.clear();
    }
    void TearDown() override {
        // The module is destroyed while the recorder is still the current host; only then is the
        // host taken away, so that it does not carry over into the next test.
        module.Destroy();
        engine::NativeHost::SetCurrent(nullptr);
    }

    testsupport::BackEndRun run;
    testsupport::FakeWeb web;
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    AnalytcsModule module;
    bool inited = false;
};

TEST_F(AnalytcsModuleTest, InitStartsTheBackEndClientAndTheSessionAtOnce) {
    EXPECT_TRUE(inited);
    EXPECT_TRUE(module.SessionRunning);
    EXPECT_EQ(AnalytcsModule::Current, &module);
    // Init alone has stored both events, in this order, with no frame stepped.
    EXPECT_EQ(testsupport::BackEndRun::StoredTypes(), "open login");
    ASSERT_TRUE(VornGameCenter::AppConfig());
    EXPECT_EQ(VornGameCenter::AppConfig()->AppID().size(), 32u);
    EXPECT_EQ(VornGameCenter::AppConfig()->PkgVersion(), "0.0");
    // With no current user the left side is "-", so a missing id shows up as a plain mismatch with
    // the device id.
    EXPECT_EQ(VornGameCenter::CurUid().value_or("-"), VornGameCenter::AppConfig()->UDID());

    // The session already runs after Init, so it is ended before it is started again.
    module.OnEnd();
    module.OnStart();
    module.SetAccount("u9", "Bo");
    module.SetValid();
    // Four calls were made but three are expected: SetValid sends nothing to the host and shows
    // only in the stored list below.
    EXPECT_EQ(host->calls,
              (std::vector<std::string>{"analyticsEnd()", "analyticsStart(|)", "analyticsAccount(u9|Bo)"}));
    // SetAccount adds the second login and SetValid adds valid. Ending and starting the session
    // store no event.
    EXPECT_EQ(testsupport::BackEndRun::StoredTypes(), "open login login valid");
}

TEST_F(AnalytcsModuleTest, TriggerTurnsPairsIntoParameters) {
    struct Case {
        const char* why;
        std::vector<JTokenPtr> values;
        std::string sent;
        const char* logged; // a line the call writes, if any
    };
    // Param reads a flat list as key, value, key, value. For example a, 1, b gives {"a":1}, since
    // b has no partner. The 1 << 40 case is 1099511627776, beyond 32 bits, and must arrive with
    // every digit.
    const Case cases[] = {
        {"one pair", {JToken::Create("第4关通关"), JToken::Create(1)}, R"({"第4关通关":1})", nullptr},
        {"an odd count drops the last value",
         {JToken::Create("a"), JToken::Create(1), JToken::Create("b")},
         R"({"a":1})",
         "Param should be pair!"},
        {"numbers stay numbers",
         {JToken::Create("big"), JToken::Create(std::int64_t{1} << 40), JToken::Create("f"), JToken::Create(0.5)},
         R"({"big":1099511627776,"f":0.5})",
         nullptr},
        {"flags and objects go as text",
         {JToken::Create("flag"), JToken::Create(true), JToken::Create("obj"), JObject::Parse(R"({"x":1})")},
         R"({"flag":"True","obj":"{\"x\":1}"})",
         nullptr},
        {"a key given twice keeps its last value",
         {JToken::Create("k"), JToken::Create(1), JToken::Create("k"), JToken::Create(2)},
         R"({"k":2})",
         nullptr},
        {"a null value is left out",
         {JToken::Create("gone"), JToken::Create(nullptr), JToken::Create("kept"), JToken::Create("x")},
         R"({"kept":"x"})",
         "has no value"},
        {"keys are the text of their value", {JToken::Create(7), JToken::Create(1)}, R"({"7":1})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        host->calls.clear();
        // A capture for each case keeps the counts apart. It starts before Param is built, so
        // warnings from the pairing and from the trigger are both seen.
        testsupport::LogCapture log(engine::LogLevel::Warning);
        StatEvent::观看视频广告.Trigger(StatEvent::Param(c.values));
        // Exactly one event goes out in each case, even when a pair was dropped.
        EXPECT_EQ(host->calls, std::vector<std::string>{EventCall("观看视频广告", c.sent)});
        // A case without an expected line must be silent at warning level, not merely lack a
        // certain text.
        if (c.logged)
            EXPECT_TRUE(log.Contains(c.logged));
        else
            EXPECT_EQ(log.Total(), 0);
    }
}

TEST_F(AnalytcsModuleTest, TheThreeEventsAndTheirIds) {
    StatEvent::玩家关卡进度.Trigger("第4关通关", 1);
    // This event goes out under the id 壁纸解锁情况, which differs from its name in the code. The
    // expected list pins the id that is sent.
    StatEvent::壁纸使用情况.Trigger("更换2号壁纸", 1);
    module.Event("观看视频广告", "", std::map<std::string, int>{{"幸运转盘-点击", 1}});
    // A null map still sends the event, with an empty object as its parameters.
    module.Event("观看视频广告", "", nullptr);
    EXPECT_EQ(host->calls, (std::vector<std::string>{EventCall("玩家关卡进度", R"({"第4关通关":1})"),
                                                     EventCall("壁纸解锁情况", R"({"更换2号壁纸":1})"),
                                                     EventCall("观看视频广告", R"({"幸运转盘-点击":1})"),
                                                     EventCall("观看视频广告", "{}")}));
}

TEST(DesktopAnalytics, EachCallIsOneLineOfTheDataFolder) {
    testsupport::TempDir data("analytics");
    // The desktop host writes under this folder, so the path is set before the first call and
    // reset before the folder is removed at the end of the test.
    engine::Paths::SetPersistentDataPath(data.Path());
    auto host = std::make_shared<engine::DesktopHost>();
    host->Call("analyticsStart", {std::string("td"), std::string("desk")});
    host->Call("analyticsEvent", {std::string("观看视频广告"), std::string(R"({"a":1})")});
    host->Call("analyticsEnd", {});
    engine::Paths::SetPersistentDataPath({});
    // The event's second argument is JSON text and is stored as a nested object, while plain words
    // such as td stay strings. Each call ends with a line break, and the lines keep the order of
    // the calls.
    EXPECT_EQ(testsupport::ReadFile(data / engine::DesktopHost::ANALYTICS_FILE),
              "{\"method\":\"analyticsStart\",\"args\":[\"td\",\"desk\"]}\n" +
                  JObject::Parse(R"({"method":"analyticsEvent","args":["观看视频广告",{"a":1}]})")->ToString() +
                  "\n{\"method\":\"analyticsEnd\",\"args\":[]}\n");
}

} // namespace
