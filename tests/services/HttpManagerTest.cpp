// The HTTP manager's per-frame watch over stand-in requests: completion, time-out, progress and
// the order of reports, with the frames stepped by the test.
#include "services/FakeWeb.h"

#include "services/http/HttpManager.h"

#include "common/TestSupport.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using VornPlugin::Http::HttpManager;
using VornPlugin::Http::WebCall;

namespace {

// Steps the HTTP manager frame by frame against a fake web and checks what its callbacks write
// into a shared journal. A test starts requests, finds them in web.calls in the order they were
// started, sets their progress or finishes them by hand, then calls Application::Step so that the
// manager looks at them. Take hands over the journal and empties it, so a later look shows new
// entries alone. The engine is restarted for each test and shut down in TearDown, while the
// journal and the fake web that the callbacks use still exist.
class HttpManagerTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::RestartHeadless(); }
    void TearDown() override { engine::Application::Shutdown(); }

    // Starts a GET whose reports go into the journal as "<name>:<error or ok>" and "<name>~<progress>".
    void Start(const std::string& name, float timeOut) {
        // Progress is cut to whole percent, so 0.25 is written as "p~25"; a request without an
        // error is written as "ok".
        HttpManager::Get(
            "https://127.0.0.1/" + name,
            [this, name](const std::optional<std::string>& error, WebCall&) {
                journal.push_back(name + ":" + error.value_or("ok"));
            },
            [this, name](float p) { journal.push_back(name + "~" + std::to_string(static_cast<int>(p * 100))); },
            timeOut);
    }
    // The journal's entries since the last look.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    testsupport::FakeWeb web;
    std::vector<std::string> journal;
};

// Runs one request per case through a minute of frames and notes at which time its completion was
// reported.
TEST_F(HttpManagerTest, TimeOutsAndCompletions) {
    struct Case {
        const char* why;
        float timeOut;
        float finishAt;     // seconds after the start; < 0: never
        std::string error;  // of the finished request
        std::string report; // what the completion callback heard
        float reportedAt;
    };
    // In the two cases where the finish and the time-out both fall at 2.0 s, the outcome of the
    // request must be reported and not "TimeOut". A time-out of 0 or below sets no limit, which
    // the finish at 50 s shows.
    const Case cases[] = {
        {"success", 5.0f, 1.0f, "", "ok", 1.0f},
        {"transport error", 5.0f, 1.0f, "HTTP 500", "HTTP 500", 1.0f},
        {"time-out", 2.0f, -1.0f, "", "TimeOut", 2.0f},
        {"a completion in the time-out's frame wins", 2.0f, 2.0f, "", "ok", 2.0f},
        {"an error in the time-out's frame wins", 2.0f, 2.0f, "HTTP 404", "HTTP 404", 2.0f},
        {"time-out 0 waits for ever", 0.0f, 50.0f, "", "ok", 50.0f},
        {"time-out -1 waits for ever", -1.0f, 50.0f, "", "ok", 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Restarting and clearing the calls gives each case a fresh manager and makes web.calls[0]
        // its own request.
        testsupport::RestartHeadless();
        web.calls.clear();
        Start("r", c.timeOut);
        ASSERT_EQ(web.calls.size(), 1u);
        auto call = web.calls[0];
        std::vector<std::pair<float, std::string>> reports;
        // 120 frames of 0.5 s reach 60 s, past the latest finish at 50 s. The loop does not stop
        // at the first report, so a second one would be counted.
        for (int frame = 1; frame <= 120; ++frame) {
            // Multiples of 0.5 are exact in binary, which is why t can be compared with finishAt
            // by ==. For finishAt 2.0 the match is frame 4, and the request is finished before
            // that frame is stepped.
            const float t = frame * 0.5f;
            if (c.finishAt >= 0 && t == c.finishAt) call->Finish("body", c.error);
            engine::Application::Step(0.5f);
            for (const auto& line : Take())
                if (line.rfind("r:", 0) == 0) reports.emplace_back(t, line.substr(2));
        }
        ASSERT_EQ(reports.size(), 1u) << "reported once, also when the request finishes after its time-out";
        EXPECT_EQ(reports[0].second, c.report);
        EXPECT_FLOAT_EQ(reports[0].first, c.reportedAt);
        // Checked in both directions: a request that finished by itself must not be marked as
        // aborted.
        EXPECT_EQ(call->aborted, c.report == "TimeOut") << "a timed-out request is ended";
        EXPECT_EQ(HttpManager::PendingCount(), 0);
    }
}

TEST_F(HttpManagerTest, RequestsFinishingInOneFrameAreReportedInTheOrderAdded) {
    Start("a", 0);
    Start("b", 0);
    Start("c", 0);
    engine::Application::Step(0.1f);
    Take();
    // The third request finishes before the first, yet the reports must follow the order a, b, c.
    // The one still running adds just its progress, "b~0", between them.
    web.calls[2]->Finish("");
    web.calls[0]->Finish("");
    engine::Application::Step(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:ok", "a~100", "b~0", "c:ok", "c~100"}));
    web.calls[1]->Finish("");
    engine::Application::Step(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b:ok", "b~100"}));
    // One more frame with nothing left to watch shows that a reported request is not reported
    // again.
    engine::Application::Step(0.1f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(HttpManagerTest, ProgressEveryFrameWhileRunningAndOnceMoreWhenReported) {
    Start("p", 1.0f);
    web.calls[0]->SetProgress(0.25f);
    engine::Application::Step(0.4f);
    web.calls[0]->SetProgress(0.5f);
    engine::Application::Step(0.4f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p~25", "p~50"}));
    // The frames end at 0.4, 0.8 and 1.2 s, so the 1.0 s limit passes in the third. The 75 set
    // here never shows, because the ended request reads as 100.
    web.calls[0]->SetProgress(0.75f);
    engine::Application::Step(0.4f); // 1.2 s: timed out, then its last progress
    EXPECT_EQ(Take(), (std::vector<std::string>{"p:TimeOut", "p~100"})) << "the ended request reads as finished";
}

TEST_F(HttpManagerTest, ARequestAddedByACallbackIsWatchedInTheSameFrame) {
    // SimpleGet is given no progress callback, so "first" stands in the journal without a progress
    // entry. The callback finishes the new request at once, and a single step must report both.
    HttpManager::SimpleGet("https://127.0.0.1/first", [this](const std::optional<std::string>&, WebCall&) {
        journal.push_back("first");
        Start("second", 0);
        web.calls.back()->Finish("");
    });
    web.calls[0]->Finish("");
    engine::Application::Step(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"first", "second:ok", "second~100"}));
}

TEST_F(HttpManagerTest, AThrowingCallbackDoesNotStopTheOthers) {
    testsupport::LogCapture log;
    // The throwing request is added first, so its exception comes before the good request's turn
    // in the same frame.
    HttpManager::SimpleGet("https://127.0.0.1/bad",
                           [](const std::optional<std::string>&, WebCall&) { throw std::runtime_error("boom"); });
    Start("good", 0);
    web.calls[0]->Finish("");
    web.calls[1]->Finish("");
    engine::Application::Step(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"good:ok", "good~100"}));
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(HttpManagerTest, TheInstanceIsMadeOnFirstUseAndItsRequestsGoWithIt) {
    HttpManager* first = HttpManager::ins();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name, "HttpManager(Auto)");
    EXPECT_EQ(HttpManager::ins(), first);
    // Started before the manager's object is destroyed, so the request is still pending when its
    // owner goes.
    Start("dropped", 0);
    engine::Object::Destroy(first->gameObject());
    engine::Application::Step(0.1f);
    EXPECT_TRUE(web.calls[0]->aborted) << "the dropped request is ended";
    EXPECT_EQ(HttpManager::PendingCount(), 0);

    Start("next", 0);
    EXPECT_NE(HttpManager::ins(), nullptr);
    // Finishing the dropped request now must leave no entry; its callback went with the old
    // manager.
    web.calls[0]->Finish("");
    web.calls[1]->Finish("");
    engine::Application::Step(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"next:ok", "next~100"})) << "nothing of the dropped request";
}

} // namespace
