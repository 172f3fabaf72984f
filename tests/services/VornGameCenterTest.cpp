// The back-end client against stand-in requests: sessions across restarts, report batches and what
// becomes of them, the heartbeat, the stored configuration and the API's reply handling.
#include "services/BackEndTestSupport.h"
#include "services/FakeWeb.h"

#include "services/ClientConfigRemote.h"

#include "game/ClientConfig.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace VornPlugin::Data::Json;
using testsupport::BackEndRun;
using testsupport::FakeCall;
using testsupport::TestGameConfig;
using VornPlugin::VornGameCenter::VornGameCenter;

namespace {

// The client runs against a fake web that keeps each request until the test answers it. Two clocks
// are in play and are moved separately: Frames() steps the engine's clock, which drives delays and
// intervals, while run.now is the wall-clock second that ends up in session stamps and report
// bodies. A test has to move the one its rule depends on.
class VornGameCenterTest : public ::testing::Test {
protected:
    // Reports go out from the first frame on (the game waits a moment first).
    void Init() {
        // Set ahead of Init() so that the start already sees it. Many tests rely on Init() and a
        // single frame being enough for the first report to show up in web.calls.
        VornGameCenter::Settings().FirstReportDelay = 0.0f;
        VornGameCenter::Init(config);
    }
    // At the default of 0.1 s, ten frames make one engine second. Only the engine is stepped here;
    // a test that needs a later wall-clock second changes run.now itself.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine::Application::Step(dt);
    }
    // The reports sent so far.
    std::vector<std::shared_ptr<FakeCall>> Reports() const {
        // Rebuilt from web.calls on each call, with heartbeats and other actions filtered out. The
        // fake web outlives run.Restart(), so a report sent before a restart keeps its index and
        // the next one after it is number 1.
        std::vector<std::shared_ptr<FakeCall>> reports;
        for (const auto& call : web.calls)
            if (call->Field("A") == "Client.Report") reports.push_back(call);
        return reports;
    }
    // The parameters travel as JSON text inside the form field, so they have to be parsed before
    // keys or values can be compared.
    static JObjectPtr Body(const std::shared_ptr<FakeCall>& call) { return JObject::Parse(call->Field("P")); }
    // The "type" of each record of a report, joined by spaces.
    static std::string Types(const std::shared_ptr<FakeCall>& call) {
        // Keeps the order of the logs array, so comparing with "open valid" checks the order of
        // the events as well as their kinds.
        std::string types;
        const JArrayPtr logs = Body(call)->Item("logs")->AsArray();
        for (const auto& record : *logs) types += (types.empty() ? "" : " ") + record->Item("type")->AsString();
        return types;
    }
    // Answers the request and lets the frame report it.
    void Answer(const std::shared_ptr<FakeCall>& call, const std::string& body, const std::string& error = {}) {
        call->Finish(body, error);
        // This frame also passes 0.1 s of engine time, which tests that count seconds have to
        // include.
        Frames(1);
    }

    BackEndRun run;
    testsupport::FakeWeb web;
    // The client is given this same object, so a test can change a field before Init() and compare
    // requests with it afterwards.
    std::shared_ptr<TestGameConfig> config = std::make_shared<TestGameConfig>();
};

// Each row stores a session and an alive stamp, starts the client at c.now, and checks the records
// logged, the session ID and the stored session. The limit counts from the stamp and includes its
// end: with stamp 1020 the session goes on at 1050, a gap of 30, and is over at 1051.
TEST_F(VornGameCenterTest, AStoredSessionContinuesWithinThirtySecondsOfItsAliveStamp) {
    struct Case {
        const char* why;
        const char* stored; // "VORN_SESSION_NOW"; null: none
        const char* alive;  // "VORN_ALIVE"; null: none
        std::int64_t now;
        const char* types; // records logged by the start
        bool kept;         // the stored session goes on
    };
    // A close record is expected only where session and stamp are both readable and in order but
    // the gap is too long. The rows with a missing, unreadable or out-of-order value expect open
    // alone.
    const Case cases[] = {
        {"20 s after the stamp", "abc,1000", "1020", 1040, "", true},
        {"30 s after the stamp", "abc,1000", "1020", 1050, "", true},
        {"31 s after the stamp", "abc,1000", "1020", 1051, "close open", false},
        {"stamp before the session start", "abc,1000", "990", 1000, "open", false},
        {"stamp later than now", "abc,1000", "1100", 1040, "open", false},
        {"no stamp", "abc,1000", nullptr, 1040, "open", false},
        {"stamp not a number", "abc,1000", "soon", 1040, "open", false},
        {"no session", nullptr, "1020", 1040, "open", false},
        {"session unreadable", "abc", "1020", 1040, "open", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Restart first, wipe second: whatever the previous row's client left in the preferences,
        // even while going down, is gone before this row's values are written.
        run.Restart();
        engine::PlayerPrefs::DeleteAll();
        // A null entry leaves the key absent, which is a separate case from a key that holds
        // unreadable text.
        if (c.stored) engine::PlayerPrefs::SetString(VornGameCenter::PREF_SE_NOW, c.stored);
        if (c.alive) engine::PlayerPrefs::SetString(VornGameCenter::PREF_SE_ALIVE, c.alive);
        run.now = c.now;
        Init();
        EXPECT_EQ(BackEndRun::StoredTypes(), c.types);
        EXPECT_EQ(VornGameCenter::SessionID() == "abc", c.kept);
        // A new ID is 32 lowercase hex digits and is stored together with its start time, so the
        // 31 s row ends with the new ID followed by ",1051".
        if (!c.kept) {
            EXPECT_EQ(VornGameCenter::SessionID().size(), 32u);
            EXPECT_EQ(VornGameCenter::SessionID().find_first_not_of("0123456789abcdef"), std::string::npos);
            EXPECT_EQ(engine::PlayerPrefs::GetString(VornGameCenter::PREF_SE_NOW),
                      VornGameCenter::SessionID() + "," + std::to_string(c.now));
        }
        // The old session is closed at its last alive stamp, 1020, and not at 1051 when the client
        // starts again, so the time away does not count as part of it.
        if (std::string(c.types) == "close open") {
            auto close = JArray::Parse(BackEndRun::StoredLog())->Item(0);
            EXPECT_EQ(close->ToString(), R"({"type":"close","sid":"abc","time":1020})");
        }
    }
}

// The first batch holds the open record and so carries appId, package, udid and info; the second
// holds only valid and shrinks to logs and time. The key lists are compared in order.
TEST_F(VornGameCenterTest, ABatchWithAnOpenRecordCarriesTheIdentityAndOthersDoNot) {
    Init();
    Frames(1);
    ASSERT_EQ(Reports().size(), 1u);
    auto first = Reports()[0];
    EXPECT_EQ(first->url(), VornGameCenter::BASE_URL() + "/api");
    auto body = Body(first);
    EXPECT_EQ(body->Keys(),
              (std::vector<std::string>{"logs", "time", "appId", "pkgType", "pkgVersion", "udid", "info"}));
    EXPECT_EQ(body->Item("appId")->AsString(), config->appId);
    EXPECT_EQ(body->Item("info")->ToString(), R"({"model":"desk"})");
    EXPECT_EQ(body->Item("time")->AsLong(), run.now);
    // An empty result is still a success and settles the first batch. Without it the valid event
    // would wait behind the batch in flight and no second report would appear.
    Answer(first, R"({"P": {}})");

    VornGameCenter::SetTodayValid();
    Frames(1);
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_EQ(Body(Reports()[1])->Keys(), (std::vector<std::string>{"logs", "time"}));
    EXPECT_EQ(Types(Reports()[1]), "valid");
}

// Three events meet one failure: open is in the failed batch, login is logged while that batch is
// out, and valid during the wait before the retry. The retry has to carry all three in the order
// they were logged, and its success empties the store.
TEST_F(VornGameCenterTest, EventsDuringAFailedBatchGoOutBehindItOnce) {
    testsupport::LogCapture log(engine::LogLevel::Warning);
    Init();
    Frames(1);
    VornGameCenter::SetAccount("u1", "Ann");
    EXPECT_EQ(BackEndRun::StoredTypes(), "open login") << "logged while a batch is in flight: stored behind it";
    Frames(3);
    EXPECT_EQ(Reports().size(), 1u) << "one batch in flight at a time";

    Answer(Reports()[0], "", "Could not resolve host");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[VornGameCenter] Report failed: Could not resolve host"), 1);
    EXPECT_EQ(log.Total(), 1) << "one line for the failed request";
    VornGameCenter::SetTodayValid();
    // Five frames are half a second, which must stay below ReportRetryDelay for this check to
    // hold.
    Frames(5);
    EXPECT_EQ(Reports().size(), 1u) << "a failed report waits before it tries again";
    // One long frame uses up the retry delay and a second one follows, so the test does not depend
    // on whether the retry leaves in the very frame in which the delay ends.
    Frames(1, VornGameCenter::Settings().ReportRetryDelay);
    Frames(1);
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_EQ(Types(Reports()[1]), "open login valid");
    // Sending does not take events out of the store. They stay until the answer is in, so a
    // restart at this point would still find them.
    EXPECT_EQ(BackEndRun::StoredTypes(), "open login valid");
    Answer(Reports()[1], R"({"P": {"hbTime": 0}})");
    EXPECT_EQ(BackEndRun::StoredLog(), "[]");
    Frames(3);
    EXPECT_EQ(Reports().size(), 2u);
}

// A reply with an error text is an answer, unlike a lost connection: the batch is dropped and the
// store goes back to [], where a transport failure would have kept it for a retry.
TEST_F(VornGameCenterTest, ABackEndErrorDropsTheBatch) {
    testsupport::LogCapture log;
    Init();
    Frames(1);
    Answer(Reports()[0], R"({"E": "bad app"})");
    EXPECT_TRUE(log.Contains("[VornGameCenter] Report error: bad app"));
    EXPECT_EQ(BackEndRun::StoredLog(), "[]");
    Frames(3);
    EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(VornGameCenterTest, WithoutAnAppIdNothingIsReportedAndTheEventsStayStored) {
    testsupport::LogCapture log;
    // Five frames but one error line: the missing ID must not be logged anew in each frame. The
    // open record stays in the store.
    config->appId.clear();
    Init();
    Frames(5);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[VornGameCenter] Report failed: AppID is null"), 1);
    EXPECT_EQ(BackEndRun::StoredTypes(), "open");
}

TEST_F(VornGameCenterTest, BatchesSurviveARestartAndGoOutFirst) {
    Init();
    VornGameCenter::SetTodayValid();
    Frames(1);
    Answer(Reports()[0], "", "HTTP 500");
    EXPECT_EQ(BackEndRun::StoredTypes(), "open valid");

    run.Restart();
    // 100 s is past the 30 s a session survives, so the new start logs a close for the old session
    // and an open for its own, both behind the two events kept from the failed batch.
    run.now += 100; // the old session is over
    Init();
    EXPECT_EQ(BackEndRun::StoredTypes(), "open valid close open");
    Frames(1);
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_EQ(Types(Reports()[1]), "open valid close open");
}

// The interval comes with the answer to a report. Frames of a whole second tie the beat to a
// frame: none after 59 s, the first at 60 s.
TEST_F(VornGameCenterTest, TheHeartbeatFollowsTheIntervalTheBackEndSends) {
    // Counts over the whole list, so the numbers compared below are totals since the test began.
    auto alives = [this] {
        int n = 0;
        for (const auto& call : web.calls) n += call->Field("A") == "Client.Alive" ? 1 : 0;
        return n;
    };
    Init();
    Frames(1);
    Answer(Reports()[0], R"({"P": {"hbTime": 60}})");
    EXPECT_EQ(VornGameCenter::HeartbeatInterval(), 60);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(VornGameCenter::PREF_HB_INTERVAL), 60);
    Frames(59, 1.0f);
    EXPECT_EQ(alives(), 0);
    Frames(1, 1.0f);
    EXPECT_EQ(alives(), 1);
    EXPECT_EQ(JObject::Parse(web.calls.back()->Field("P"))->ToString(),
              R"({"sessionId":")" + VornGameCenter::SessionID() + R"("})");

    // 120 s offline are two intervals, yet no beat is sent or saved up: 60 connected seconds later
    // the total is 2, not 4.
    engine::WebRequest::Settings().reachability = 0;
    Frames(120, 1.0f);
    EXPECT_EQ(alives(), 1) << "only network-connected time counts";
    engine::WebRequest::Settings().reachability = 1;
    Frames(60, 1.0f);
    EXPECT_EQ(alives(), 2);

    // An event is logged just to get another report out, since its answer is what changes the
    // interval.
    VornGameCenter::SetTodayValid();
    Frames(1);
    Answer(Reports().back(), R"({"P": {}})");
    EXPECT_EQ(VornGameCenter::HeartbeatInterval(), 0) << "an answer without hbTime switches it off";
    // At the old interval of 60 these 200 s would have brought three more beats.
    Frames(200, 1.0f);
    EXPECT_EQ(alives(), 2);
}

// The engine's clock decides when the stamp is written, run.now what it says. It is due after ten
// seconds and also at once when the application is paused.
TEST_F(VornGameCenterTest, TheAliveStampIsAtMostTenSecondsOld) {
    Init();
    Frames(1);
    Answer(Reports()[0], R"({"P": {}})");
    // Offline on purpose: unlike the heartbeat, the stamp does not depend on the network.
    engine::WebRequest::Settings().reachability = 0;
    run.now += 5;
    Frames(9, 1.0f); // 9.2 s since the start
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(VornGameCenter::PREF_SE_ALIVE));
    // The frame after Init() and the one inside Answer() add 0.1 s each to the nine seconds above,
    // so this step goes from 9.2 s to 10.2 s and crosses the ten-second mark.
    Frames(1, 1.0f);
    EXPECT_EQ(engine::PlayerPrefs::GetString(VornGameCenter::PREF_SE_ALIVE), std::to_string(run.now));
    run.now += 3;
    engine::Application::SetPaused(true);
    EXPECT_EQ(engine::PlayerPrefs::GetString(VornGameCenter::PREF_SE_ALIVE), std::to_string(run.now));
    // The stamp was renewed at the pause, so the gap on resuming is 40 s and over the limit of 30.
    // The first open record was reported and cleared, which leaves the close and the new open in
    // the store.
    run.now += 40;
    engine::Application::SetPaused(false);
    EXPECT_EQ(BackEndRun::StoredTypes(), "close open") << "a long pause ends the session";
}

// Both listeners are attached ahead of Init(), because the start itself already announces a
// configuration.
TEST_F(VornGameCenterTest, TheConfigurationIsStoredAnnouncedAndReachesTheClientConfiguration) {
    ClientConfig clientConfig;
    ClientConfigRemote::Attach(clientConfig);
    std::vector<std::string> heard;
    const auto token = VornGameCenter::OnConfigInited.Add([&](const JObjectPtr& c) { heard.push_back(c->ToString()); });
    Init();
    EXPECT_EQ(heard, (std::vector<std::string>{"{}"})) << "the start announces the configuration known so far";
    Frames(1);
    Answer(Reports()[0], R"({"P": {"hbTime": 5, "config": {"SupportIAP": true, "AdHideTime": [1, 2]}}})");
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], R"({"SupportIAP":true,"AdHideTime":[1,2]})");
    EXPECT_EQ(engine::PlayerPrefs::GetString(VornGameCenter::PREF_CONFIG), heard[1]);
    EXPECT_TRUE(clientConfig.SupportIAP);
    ASSERT_TRUE(clientConfig.AdHideTime);
    // Neither address is part of the answer above, so they have to come from the client's own
    // settings.
    EXPECT_EQ(clientConfig.CheckUpdateURL.value_or(""), VornGameCenter::BASE_URL() + "/api/update/check");
    EXPECT_EQ(clientConfig.FeedbackURL.value_or(""), VornGameCenter::FeedBackURL());

    // A report without a configuration announces the one already known.
    VornGameCenter::SetTodayValid();
    Frames(1);
    Answer(Reports()[1], R"({"P": {"hbTime": 5}})");
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2], heard[1]);

    // clientConfig is a local object and is detached while it exists. The other listener stays
    // registered across the restart to hear the next start.
    ClientConfigRemote::Detach(clientConfig);
    run.Restart();
    Init();
    EXPECT_EQ(heard.back(), heard[1]) << "the stored configuration is announced at the next start";
    EXPECT_EQ(VornGameCenter::Config()->ToString(), heard[1]);
    VornGameCenter::OnConfigInited.Remove(token);
}

// A list where an object belongs and a text cut off in the middle both count as nothing stored,
// and the start goes on to log its open record.
TEST_F(VornGameCenterTest, StoredValuesOfTheWrongKindReadAsEmpty) {
    engine::PlayerPrefs::SetString(VornGameCenter::PREF_CONFIG, "[1]");
    engine::PlayerPrefs::SetString(VornGameCenter::PREF_SE_LOG, "{\"type\":");
    Init();
    EXPECT_EQ(VornGameCenter::Config()->ToString(), "{}");
    EXPECT_EQ(BackEndRun::StoredTypes(), "open");
}

// The entries 1 and "x" give one warning each, hence the 2. The object between them is kept and
// goes ahead of the new open record, so a damaged entry does not cost the whole log.
TEST_F(VornGameCenterTest, AStoredEventThatIsNoObjectIsDroppedAndTheOthersGoOut) {
    testsupport::LogCapture log(engine::LogLevel::Warning);
    engine::PlayerPrefs::SetString(VornGameCenter::PREF_SE_LOG, R"([1,{"type":"valid","time":5},"x"])");
    Init();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "not an object is dropped"), 2);
    EXPECT_EQ(BackEndRun::StoredTypes(), "valid open");
    Frames(1);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Types(Reports()[0]), "valid open");
}

TEST_F(VornGameCenterTest, RequestAPIGivesExactlyOneOutcome) {
    struct Case {
        const char* why;
        std::string body;
        std::string error;
        std::string outcome;
    };
    // The rows fix the precedence: a text in E wins over P, an E of another kind is ignored so
    // that P comes through, and a reply with neither is a success with a null result.
    const Case cases[] = {
        {"result", R"({"P": {"orderId": 7}})", "", R"(ret {"orderId":7})"},
        {"result of another kind", R"({"P": [true]})", "", "ret [true]"},
        {"no result", R"({})", "", "ret none"},
        {"back-end error", R"({"E": "no such item", "P": 1})", "", "err no such item"},
        {"an error that is no text is no error", R"({"E": 3, "P": 1})", "", "ret 1"},
        {"not JSON", "<html>", "", "err Response format error!"},
        {"JSON but no object", "[1]", "", "err Response format error!"},
        {"empty reply", "", "", "err Response format error!"},
        {"transport error", "", "HTTP 500", "net HTTP 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::string> outcomes;
        VornGameCenter::RequestAPI(
            "Order.GetList", JObject::Parse(R"({"uid": "u"})"),
            [&](const std::optional<std::string>& netErr, const std::optional<std::string>& err, const JTokenPtr& ret) {
                // Counts the errors that are set. Two at once would give 2 and fail.
                EXPECT_EQ(int(netErr.has_value()) + int(err.has_value()), err || netErr ? 1 : 0);
                if (netErr)
                    outcomes.push_back("net " + *netErr);
                else if (err)
                    outcomes.push_back("err " + *err);
                else
                    outcomes.push_back("ret " + (ret ? ret->ToString() : std::string("none")));
            });
        auto call = web.calls.back();
        EXPECT_EQ(call->Field("A"), "Order.GetList");
        EXPECT_EQ(call->Field("P"), R"({"uid":"u"})");
        Answer(call, c.body, c.error);
        // The extra frames let a second call of the callback show itself; comparing the whole list
        // then rejects two outcomes as well as none.
        Frames(2);
        EXPECT_EQ(outcomes, std::vector<std::string>{c.outcome});
    }
}

TEST_F(VornGameCenterTest, TheFeedbackRedPointIsAFlagAndFalseOnAnyFailure) {
    Init();
    VornGameCenter::SetAccount("u5", "n");
    struct Case {
        std::string body;
        std::string error;
        bool flag;
    };
    // Only a real true sets the flag. The number 1, a missing result, a back-end error and a
    // transport error all come out as false.
    const Case cases[] = {
        {R"({"P": true})", "", true}, {R"({"P": false})", "", false}, {R"({"P": 1})", "", false},
        {R"({})", "", false},         {R"({"E": "no"})", "", false},  {"", "HTTP 502", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body + c.error);
        std::vector<bool> flags;
        // The uid passed here does not reach the request: the expected parameters carry u5 from
        // SetAccount().
        VornGameCenter::CheckFeedbackRedPoint("ignored", [&](bool flag) { flags.push_back(flag); });
        auto call = web.calls.back();
        EXPECT_EQ(call->Field("A"), "Feedback.RedPoint");
        EXPECT_EQ(call->Field("P"), R"({"appId":")" + config->appId + R"(","udid":"dev-1","uid":"u5"})");
        Answer(call, c.body, c.error);
        EXPECT_EQ(flags, std::vector<bool>{c.flag});
    }
}

// Nothing finishes this request, so the time-out is its only way out. At 0.1 s a frame, 19 frames
// are 1.9 s and under the limit; two more make 2.1 s, so the result does not hang on a float sum
// hitting 2.0 exactly.
TEST_F(VornGameCenterTest, ARequestThatIsNeverAnsweredTimesOut) {
    VornGameCenter::Settings().RequestTimeout = 2.0f;
    std::vector<std::string> outcomes;
    VornGameCenter::RequestAPI("Client.Alive", nullptr,
                               [&](const std::optional<std::string>& netErr, const std::optional<std::string>&,
                                   const JTokenPtr&) { outcomes.push_back(netErr.value_or("-")); });
    Frames(19);
    EXPECT_TRUE(outcomes.empty());
    Frames(2);
    EXPECT_EQ(outcomes, std::vector<std::string>{"TimeOut"});
    EXPECT_TRUE(web.calls.back()->aborted);
}

// The callback throws within the frame that delivers the answer. Were the exception not caught
// there, it would leave Step() and end the test.
TEST_F(VornGameCenterTest, AThrowingCallbackIsLoggedAndGoesNoFurther) {
    testsupport::LogCapture log;
    VornGameCenter::RequestAPI("Client.Alive", nullptr,
                               [](const std::optional<std::string>&, const std::optional<std::string>&,
                                  const JTokenPtr&) { throw std::runtime_error("handler broke"); });
    Answer(web.calls.back(), R"({"P": 1})");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "handler broke"), 1);
}

TEST_F(VornGameCenterTest, FeedbackAndUpdateAddresses) {
    Init();
    const std::string base = VornGameCenter::BASE_URL();
    EXPECT_EQ(base.rfind("https://", 0), 0u);
    EXPECT_EQ(VornGameCenter::CheckUpdateURL(), base + "/api/update/check");
    EXPECT_EQ(VornGameCenter::FeedBackURL(), base + "/feedback?appId=" + config->appId + "&udid=dev-1&uid=");
    VornGameCenter::SetAccount("42", "n");
    EXPECT_EQ(VornGameCenter::FeedBackURL(), base + "/feedback?appId=" + config->appId + "&udid=dev-1&uid=42");
    // In the address & becomes %26 and = becomes %3D, so the text stays one uid value instead of
    // starting a parameter x.
    VornGameCenter::SetAccount("4&x=1", "n");
    EXPECT_EQ(VornGameCenter::FeedBackURL().substr(base.size()),
              "/feedback?appId=" + config->appId + "&udid=dev-1&uid=4%26x%3D1")
        << "an id cannot add parameters";
}

} // namespace
