/*
 * Runs small coroutines on behaviours and steps frames by hand, so waits are measured in exact
 * frames instead of real time. Runner supplies most of the coroutines; its steps counter and the
 * journal show how far they got. A guard object in Runner's coroutine bodies counts the frames
 * that are alive, and the fixture checks after each test that none is left and the scheduler is
 * empty.
 */
#include "CoreTestSupport.h"

#include "engine/core/Coroutine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

#include <cmath>
#include <memory>
#include <stdexcept>

using namespace engine;
using namespace coretest;
using Lines = std::vector<std::string>;

namespace {

// Counts live coroutine frames so a test can see that every frame was freed.
int& LiveFrames() {
    static int n = 0;
    return n;
}
// As a local in a coroutine, it counts from the first step until the body ends or the suspended
// frame is destroyed. A coroutine that never began is not counted.
struct FrameGuard {
    FrameGuard() { ++LiveFrames(); }
    ~FrameGuard() { --LiveFrames(); }
};

class Runner : public Behaviour {
public:
    int steps = 0;
    bool flag = false;

    Coroutine Scaled(float seconds) {
        FrameGuard g;
        co_await WaitForSeconds(seconds);
        ++steps;
    }
    Coroutine Realtime(float seconds) {
        FrameGuard g;
        co_await WaitForSecondsRealtime(seconds);
        ++steps;
    }
    // Counts before it waits, so the first step, taken inside StartCoroutine, already adds 1.
    Coroutine Forever() {
        FrameGuard g;
        for (;;) {
            ++steps;
            co_await NextFrame();
        }
    }
    Coroutine Inner() {
        FrameGuard g;
        Journal().push_back("inner start");
        co_await NextFrame();
        Journal().push_back("inner end");
    }
    Coroutine Outer() {
        FrameGuard g;
        Journal().push_back("outer start");
        co_await Inner();
        Journal().push_back("outer after inner");
        co_await Forever();
    }
    Coroutine Until() {
        FrameGuard g;
        co_await WaitUntil([this] { return flag; });
        ++steps;
    }
    Coroutine Throws() {
        FrameGuard g;
        co_await NextFrame();
        throw std::runtime_error("bad step");
    }
    Coroutine OuterOfThrow() {
        FrameGuard g;
        co_await Throws();
        ++steps; // never reached
    }
    Coroutine StopsItself(CoroutineHandle* self) {
        FrameGuard g;
        co_await NextFrame();
        // The handle comes by pointer because it is assigned only after StartCoroutine returns,
        // and the first step runs inside that call. Waiting a frame first makes sure it is filled
        // in here.
        StopCoroutine(*self);
        ++steps; // runs to the next wait, then no further
        co_await NextFrame();
        ++steps;
    }
};

class CoroutineTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Reset after the base class has shut down, since freeing old frames there would still
        // lower the count.
        LiveFrames() = 0;
        obj = GameObject::Create("runner");
        r = obj->AddComponent<Runner>();
    }
    void TearDown() override {
        // Shutdown comes first, so coroutines that a test left suspended are part of the check.
        CoreTest::TearDown();
        EXPECT_EQ(LiveFrames(), 0) << "every coroutine frame is freed";
        EXPECT_EQ(CoroutineScheduler::Count(), 0);
    }
    GameObject* obj = nullptr;
    Runner* r = nullptr;
};

TEST_F(CoroutineTest, ScaledWaitStandsStillAtTimeScaleZeroWhileRealtimeWaitGoesOn) {
    GameObject* other = GameObject::Create("other");
    auto* real = other->AddComponent<Runner>();
    r->StartCoroutine(r->Scaled(0.5f));
    real->StartCoroutine(real->Realtime(0.5f));
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(r->steps, 0);
    EXPECT_EQ(real->steps, 1);
    Time::SetTimeScale(1);
    // 29 frames of 1/60 s are about 0.483 s, short of 0.5; two more reach 0.517. Frame 30 would
    // fall right on the limit, where float rounding decides.
    Frames(29);
    EXPECT_EQ(r->steps, 0);
    Frames(2);
    EXPECT_EQ(r->steps, 1);
}

TEST_F(CoroutineTest, ZeroWaitStillTakesAFrameAndStartRunsTheFirstStepAtOnce) {
    r->StartCoroutine(r->Forever());
    EXPECT_EQ(r->steps, 1);
    Frames(3);
    EXPECT_EQ(r->steps, 4);
    r->StartCoroutine(r->Scaled(0));
    EXPECT_EQ(r->steps, 4);
    Frames(1);
    // Both move in this frame: one adds the fifth step, the other the sixth.
    EXPECT_EQ(r->steps, 6);
    r->StopAllCoroutines();
}

TEST_F(CoroutineTest, NestedCoroutineReturnsToItsCallerWhenItEnds) {
    r->StartCoroutine(r->Outer());
    EXPECT_EQ(Take(), (Lines{"outer start", "inner start"}));
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"inner end", "outer after inner"}));
    EXPECT_EQ(r->steps, 1);
    EXPECT_EQ(LiveFrames(), 2) << "the inner frame is gone, the outer and Forever remain";
    r->StopAllCoroutines();
    EXPECT_EQ(LiveFrames(), 0);
}

// How a coroutine's owner can lose it: each ends the coroutine for good.
struct EndCase {
    const char* what;
    void (*end)(GameObject*, Runner*);
    // False where the behaviour itself is gone, so the test must not touch it again.
    bool restartable;
};

TEST_F(CoroutineTest, CoroutineEndsWithItsBehaviour) {
    const EndCase cases[] = {
        {"behaviour disabled", [](GameObject*, Runner* r) { r->SetEnabled(false); }, true},
        {"object deactivated", [](GameObject* g, Runner*) { g->SetActive(false); }, true},
        {"object destroyed", [](GameObject* g, Runner*) { Object::Destroy(g); }, false},
        {"behaviour destroyed", [](GameObject*, Runner* r) { Object::Destroy(r); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* g = GameObject::Create("g");
        // Tells the clean-up below whether the case already destroyed the object, so that it is
        // not destroyed twice.
        Ref<GameObject> keep(g);
        auto* run = g->AddComponent<Runner>();
        auto handle = run->StartCoroutine(run->Outer());
        Frames(2);
        // 2 at this point: Outer enters Forever in the first frame, which is resumed in the
        // second.
        int before = run->steps;
        c.end(g, run);
        EXPECT_FALSE(CoroutineScheduler::IsRunning(handle));
        EXPECT_EQ(LiveFrames(), 0) << "frames freed at once";
        Frames(3);
        if (c.restartable) {
            EXPECT_EQ(run->steps, before);
            run->SetEnabled(true);
            g->SetActive(true);
            EXPECT_EQ(CoroutineScheduler::Count(), 0) << "no coming back when enabled again";
        }
        if (keep) Object::Destroy(keep.Get());
        Frames(1);
        Take();
    }
}

TEST_F(CoroutineTest, StartIsRefusedOnAnInactiveBehaviour) {
    r->SetEnabled(false);
    auto handle = r->StartCoroutine(r->Forever());
    EXPECT_FALSE(handle);
    EXPECT_EQ(r->steps, 0);
}

TEST_F(CoroutineTest, StopByHandleLeavesOthersRunning) {
    auto a = r->StartCoroutine(r->Forever());
    auto b = r->StartCoroutine(r->Scaled(10));
    r->StopCoroutine(a);
    EXPECT_FALSE(CoroutineScheduler::IsRunning(a));
    EXPECT_TRUE(CoroutineScheduler::IsRunning(b));
    Frames(2);
    // The 1 is from the first step; left running, the stopped coroutine would have brought it to
    // 3.
    EXPECT_EQ(r->steps, 1);
    r->StopCoroutine(b);
    r->StopCoroutine(b); // twice is harmless
}

TEST_F(CoroutineTest, CoroutineStoppingItselfRunsToItsNextWaitOnly) {
    CoroutineHandle self;
    self = r->StartCoroutine(r->StopsItself(&self));
    Frames(3);
    EXPECT_EQ(r->steps, 1);
}

TEST_F(CoroutineTest, EndOfFrameWaitResumesAfterDrawingInTheSameFrame) {
    struct Ender : Behaviour {
        void Update() override {
            Journal().push_back("Update");
            if (!started) {
                started = true;
                StartCoroutine(Run());
            }
        }
        Coroutine Run() {
            // The second wait begins after drawing in frame one and must last until the end of
            // frame two.
            for (int i = 0; i < 2; ++i) {
                co_await WaitForEndOfFrame();
                Journal().push_back("EndOfFrame");
            }
        }
        bool started = false;
    };
    GameObject::Create("e")->AddComponent<Ender>();
    Application::SetRenderHook([] { Journal().push_back("Render"); });
    Frames(2);
    Application::SetRenderHook(nullptr);
    EXPECT_EQ(Take(), (Lines{"Update", "Render", "EndOfFrame", "Update", "Render", "EndOfFrame"}));
}

TEST_F(CoroutineTest, WaitUntilChecksEachFrame) {
    r->StartCoroutine(r->Until());
    Frames(5);
    EXPECT_EQ(r->steps, 0);
    r->flag = true;
    Frames(1);
    EXPECT_EQ(r->steps, 1);
}

TEST_F(CoroutineTest, ThrowInsideANestedCoroutineEndsTheWholeSequenceAndIsLogged) {
    int exceptions = 0;
    auto token =
        Log::AddListener([&](LogLevel level, const std::string&) { exceptions += level == LogLevel::Exception; });
    r->StartCoroutine(r->OuterOfThrow());
    Frames(3);
    Log::RemoveListener(token);
    // One line, not one per nesting level.
    EXPECT_EQ(exceptions, 1);
    EXPECT_EQ(r->steps, 0);
    EXPECT_EQ(CoroutineScheduler::Count(), 0);
}

TEST_F(CoroutineTest, LambdaCapturesLiveAsLongAsTheirCoroutine) {
    auto shared = std::make_shared<int>(0);
    std::weak_ptr<int> watch = shared;
    // The lambda is handed over uncalled: its captures live in the closure object, not in the
    // coroutine frame, so the closure has to be kept until the coroutine ends. Calling it here
    // would leave the frame referring to a dead temporary.
    r->StartCoroutine([shared, this]() -> Coroutine {
        FrameGuard g;
        for (int i = 0; i < 3; ++i) {
            co_await WaitForSeconds(0.1f);
            ++*shared; // the capture is still there after the caller's lambda went away
            ++r->steps;
        }
    });
    // Drops the test's own reference, so watch now follows the kept capture alone.
    shared.reset();
    EXPECT_FALSE(watch.expired());
    Frames(30);
    EXPECT_EQ(r->steps, 3);
    EXPECT_TRUE(watch.expired()) << "released when the coroutine ended";
}

TEST_F(CoroutineTest, BadWaitLengthsCountAsNone) {
    for (float bad : {-1.0f, NAN}) {
        r->StartCoroutine(r->Scaled(bad));
        r->StartCoroutine(r->Realtime(bad));
    }
    Frames(1);
    // Two bad values times two kinds of wait, all over after one frame. NAN is a case of its own
    // because ordered comparisons with it are false.
    EXPECT_EQ(r->steps, 4);
}

TEST_F(CoroutineTest, ShutdownFreesSuspendedFrames) {
    r->StartCoroutine(r->Outer());
    r->StartCoroutine(r->Scaled(100));
    // Three frames are live: Outer, the Inner it waits for, and Scaled.
    EXPECT_GT(LiveFrames(), 0);
    Application::Shutdown();
    EXPECT_EQ(LiveFrames(), 0);
}

} // namespace
