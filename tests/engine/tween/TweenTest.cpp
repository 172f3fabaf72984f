/*
 * Plays tweens on transforms and plain variables frame by frame and checks their values, their
 * callbacks and whether they are still active. A tween is set up by chained calls before its first
 * frame; it reads its start when it begins, writes to its target as time advances and ends by
 * completing, by being killed or by losing its target. The default frame is 0.125 s, so eight
 * frames make exactly one second. Running tweens are shared state, which is why a test that loops
 * over cases calls Clean() before each.
 */
#include "TweenTestSupport.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using namespace tweentest;

namespace {

class MoveTest : public TweenTest {};

TEST_F(MoveTest, ReachesTheEndExactlyAtItsDurationUnderTheDefaultAndTheLinearEase) {
    struct Case {
        const char* name;
        bool linear;
        float atThreeQuarters; // fraction of the way after 0.75 s
    };
    // Out-quad at 0.75 is 1 - 0.25^2 = 0.9375 of the way.
    const Case cases[] = {{"default (out-quad)", false, 0.9375f}, {"linear", true, 0.75f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clean();
        Transform* t = Object("mover", {0, 0, 0});
        int completed = 0;
        auto tw = Tween::LocalMoveTo(t, {8, -16, 4}, 1.0f)->OnComplete([&] { ++completed; });
        if (c.linear) tw->SetEase(Ease::Linear);
        EXPECT_EQ(tw->ease(), c.linear ? Ease::Linear : Ease::OutQuad);
        Frames(6);
        ExpectNear(t->localPosition(), Vector3{8, -16, 4} * c.atThreeQuarters);
        EXPECT_TRUE(tw->IsActive());
        EXPECT_EQ(completed, 0);
        Frames(2);
        EXPECT_EQ(t->localPosition(), Vector3(8, -16, 4));
        EXPECT_TRUE(tw->IsComplete());
        EXPECT_FALSE(tw->IsActive());
        EXPECT_EQ(completed, 1);
        // Frames after the end must neither repeat the completion nor leave the tween in the
        // active count.
        Frames(3);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(Tween::ActiveCount(), 0);
    }
}

TEST_F(MoveTest, FramesOfATenthAddUpToTheDuration) {
    Transform* t = Object();
    auto tw = Tween::LocalMoveTo(t, {10, 0, 0}, 1.0f)->SetEase(Ease::Linear);
    // 0.1 has no exact binary form, so ten frames may sum to a little off 1 s. The tween must
    // still finish on the tenth and not need an eleventh.
    Frames(9, 0.1f);
    EXPECT_FALSE(tw->IsComplete());
    EXPECT_NEAR(t->localPosition().x, 9.0f, 1e-4f);
    Frames(1, 0.1f);
    EXPECT_TRUE(tw->IsComplete());
    EXPECT_EQ(t->localPosition().x, 10.0f);
}

TEST_F(MoveTest, ZeroNegativeOrNonFiniteDurationsShowTheEndAtTheFirstUpdate) {
    // Each of these counts as no duration at all, infinity included, so such a value cannot leave
    // a tween running without end or write NaN to its target.
    for (float d : {0.0f, -1.0f, std::nanf(""), INFINITY}) {
        SCOPED_TRACE(d);
        Clean();
        Transform* t = Object();
        int completed = 0;
        auto tw = Tween::LocalMoveXTo(t, 5, d)->OnComplete([&] { ++completed; });
        EXPECT_EQ(t->localPosition().x, 0.0f);
        Frames(1);
        EXPECT_EQ(t->localPosition().x, 5.0f);
        EXPECT_EQ(completed, 1);
        Frames(1);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(MoveTest, KindsOfMoveScaleAndRotation) {
    Transform* parent = Object("parent", {100, 0, 0});
    Transform* child = Object("child", {5, 5, 0});
    child->SetParent(parent, false);

    Tween::MoveTo(child, {0, 50, 0}, 1.0f); // world
    Transform* a = Object("a", {1, 2, 3});
    Tween::LocalMoveBy(a, {10, 0, -3}, 1.0f); // offset from where it stands when it starts
    Transform* b = Object("b", {1, 2, 3});
    Tween::LocalMoveXTo(b, -4, 1.0f); // y and z untouched
    Transform* c = Object("c");
    Tween::ScaleTo(c, 3.0f, 1.0f);
    Transform* d = Object("d");
    d->SetLocalScale({2, 2, 2});
    // Starts at 0.5 and runs to the scale held at this moment, 2, which is where it must end.
    Tween::ScaleFrom(d, 0.5f, 1.0f);
    EXPECT_EQ(d->localScale(), Vector3(0.5f, 0.5f, 0.5f)) << "the from value shows at once";
    Transform* fast = Object("fast");
    Tween::LocalRotateTo(fast, {0, 0, 350}, 1.0f)->SetEase(Ease::Linear);
    Transform* full = Object("full");
    // The short way from 0 to 360 is no turn at all, so a full turn needs the mode that keeps the
    // angle as given.
    Tween::LocalRotateTo(full, {0, 0, 360}, 1.0f, RotateMode::FastBeyond360)->SetEase(Ease::Linear);

    Frames(4);
    // Halfway (linear): the short way round is -5 degrees, the full turn is at 180.
    EXPECT_NEAR(Mathf::DeltaAngle(0, fast->localEulerAngles().z), -5.0f, 1e-3f);
    EXPECT_NEAR(full->localEulerAngles().z, 180.0f, 1e-3f);
    Frames(4);
    ExpectNear(child->position(), {0, 50, 0});
    ExpectNear(child->localPosition(), {-100, 50, 0});
    EXPECT_EQ(a->localPosition(), Vector3(11, 2, 0));
    EXPECT_EQ(b->localPosition(), Vector3(-4, 2, 3));
    EXPECT_EQ(c->localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(d->localScale(), Vector3(2, 2, 2));
    // 350 and -10 degrees are the same rotation; DeltaAngle makes the check independent of which
    // one is reported.
    EXPECT_NEAR(Mathf::DeltaAngle(0, fast->localEulerAngles().z), -10.0f, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(0, full->localEulerAngles().z), 0.0f, 1e-3f);
}

TEST_F(MoveTest, AnchoredPositionsAndWorldOffsets) {
    GameObject* panel = GameObject::Create("panel", std::make_unique<RectTransform>());
    auto* rect = static_cast<RectTransform*>(panel->transform());
    rect->SetAnchoredPosition({10, 20});
    Tween::AnchorPosTo(rect, {-30, 60}, 0.5f)->SetEase(Ease::Linear);
    Transform* parent = Object("parent", {0, 0, 0});
    parent->SetLocalScale({2, 2, 2});
    Transform* child = Object("child");
    child->SetParent(parent, false);
    child->SetLocalPosition({1, 1, 0});
    Tween::MoveBy(child, {10, 0, 0}, 0.5f); // world units: half as much locally
    Frames(2);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(-10, 40));
    Frames(2);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(-30, 60));
    // The child starts at world (2, 2, 0) under the doubled parent; 10 world units take it to 12,
    // which is 5 more locally.
    ExpectNear(child->position(), {12, 2, 0});
    ExpectNear(child->localPosition(), {6, 1, 0});
}

TEST_F(MoveTest, GenericTweenWithFromAndRelative) {
    float value = 3.0f;
    // Getter and setter hold value by reference, so it must outlive the tweens that use them.
    auto tw = Tween::To<float>([&] { return value; }, [&](float v) { value = v; }, 10.0f, 0.5f)->SetEase(Ease::Linear);
    Frames(4);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_TRUE(tw->IsComplete());

    value = 0.0f;
    auto from = Tween::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f);
    // From replaces the start and writes it at once, with no frame needed; halfway to 1 the value
    // is then 0.
    from->From(-1.0f);
    EXPECT_FLOAT_EQ(value, -1.0f);
    from->SetEase(Ease::Linear);
    Frames(2);
    EXPECT_FLOAT_EQ(value, 0.0f);

    Color color = Color::black();
    auto rel = Tween::To<Color>([&] { return color; }, [&](Color c) { color = c; }, Color(0.5f, 0, 0, 0), 0.25f);
    // The given colour becomes an offset: red ends at 0.25 + 0.5 = 0.75, and alpha stays 1 because
    // its offset is 0.
    rel->SetRelative();
    color = Color(0.25f, 0, 0, 1); // changed before the tween starts: the offset counts from here
    Frames(2);
    EXPECT_EQ(color, Color(0.75f, 0, 0, 1));
}

class ClockTest : public TweenTest {};

TEST_F(ClockTest, AScaledTweenStandsStillAtTimeScaleZeroWhileAnUnscaledOneGoesOn) {
    Transform* scaled = Object("scaled");
    Transform* unscaled = Object("unscaled");
    bool called = false;
    Tween::LocalMoveTo(scaled, {10, 0, 0}, 1.0f)->SetEase(Ease::Linear);
    Tween::LocalMoveTo(unscaled, {10, 0, 0}, 1.0f)->SetEase(Ease::Linear)->SetIgnoreTimeScale();
    Tween::DelayedCall(0.25f, [&] { called = true; });
    Frames(1);
    Time::SetTimeScale(0.0f);
    // Five frames in all count for the unscaled tween, 0.625 s, and one for the scaled one, 0.125
    // s; the delayed call waits on the scaled clock too.
    Frames(4);
    EXPECT_FLOAT_EQ(scaled->localPosition().x, 1.25f);
    EXPECT_FLOAT_EQ(unscaled->localPosition().x, 6.25f);
    EXPECT_FALSE(called);
    Time::SetTimeScale(1.0f);
    Frames(1);
    EXPECT_TRUE(called);
    EXPECT_FLOAT_EQ(scaled->localPosition().x, 2.5f);
    Time::SetTimeScale(0.5f);
    Frames(2);
    EXPECT_FLOAT_EQ(scaled->localPosition().x, 3.75f);
}

TEST_F(ClockTest, DelayWaitsAndTheStartIsReadWhenTheTweenBegins) {
    Transform* t = Object();
    bool started = false;
    auto tw = Tween::LocalMoveTo(t, {10, 0, 0}, 0.5f)->SetEase(Ease::Linear)->SetDelay(0.5f)->OnStart([&] {
        started = true;
    });
    Frames(2);
    t->SetLocalPosition({6, 0, 0}); // moved during the delay
    Frames(2);
    EXPECT_TRUE(started);
    EXPECT_FLOAT_EQ(t->localPosition().x, 6.0f);
    // The move runs from 6 to 10, so halfway is 8; a start read at creation would give 5.
    Frames(2);
    EXPECT_FLOAT_EQ(t->localPosition().x, 8.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(t->localPosition().x, 10.0f);
    EXPECT_TRUE(tw->IsComplete());

    // A delay that ends inside a frame hands the rest of that frame to the tween.
    Transform* u = Object("u");
    Tween::LocalMoveTo(u, {1, 0, 0}, 1.0f)->SetEase(Ease::Linear)->SetDelay(0.1f);
    // The delay takes 0.1 s of the frame and the other 0.25 s goes into the move.
    Frames(1, 0.35f);
    EXPECT_NEAR(u->localPosition().x, 0.25f, 1e-6f);
}

TEST_F(ClockTest, LoopsRestartOrGoBackAndForth) {
    struct Case {
        LoopType type;
        int loops;
        float atOneAndAQuarter; // linear, 1 s per loop, 0 -> 8
        float atEnd;
    };
    // At 1.25 s the second loop is a quarter done: 2 when restarted, 8 - 2 = 6 when going back. An
    // even number of yoyo loops ends at the start, an odd one at the target.
    const Case cases[] = {
        {LoopType::Restart, 2, 2.0f, 8.0f},
        {LoopType::Yoyo, 2, 6.0f, 0.0f},
        {LoopType::Yoyo, 3, 6.0f, 8.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loops);
        Clean();
        Transform* t = Object();
        int steps = 0, completed = 0;
        auto tw = Tween::LocalMoveXTo(t, 8, 1.0f)->SetEase(Ease::Linear)->SetLoops(c.loops, c.type);
        tw->OnStepComplete([&] { ++steps; })->OnComplete([&] { ++completed; });
        Frames(10);
        EXPECT_FLOAT_EQ(t->localPosition().x, c.atOneAndAQuarter);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(tw->CompletedLoops(), 1);
        Frames(8 * c.loops);
        EXPECT_FLOAT_EQ(t->localPosition().x, c.atEnd);
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completed, 1);
        EXPECT_FLOAT_EQ(tw->Duration(), static_cast<float>(c.loops));
    }

    Transform* t = Object("forever");
    auto forever = Tween::LocalMoveXTo(t, 8, 0.5f)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo);
    // 41 frames are 5.125 s: ten loops of 0.5 s are over and the eleventh, going forward, is a
    // quarter done, so x is 2.
    Frames(41);
    EXPECT_TRUE(forever->IsActive());
    EXPECT_FLOAT_EQ(t->localPosition().x, 2.0f);
    EXPECT_TRUE(std::isinf(forever->Duration()));
    // There is no last loop to jump to, so completing is expected to show the target value 8.
    forever->Kill(true);
    EXPECT_FLOAT_EQ(t->localPosition().x, 8.0f);
}

TEST_F(ClockTest, PauseHoldsATweenWhereItStands) {
    Transform* t = Object();
    auto tw = Tween::LocalMoveXTo(t, 8, 1.0f)->SetEase(Ease::Linear);
    Frames(2);
    tw->Pause();
    Frames(4);
    EXPECT_FLOAT_EQ(t->localPosition().x, 2.0f);
    EXPECT_TRUE(Tween::IsTweening(t));
    // The second argument set to false leaves paused tweens out; by default they count as
    // tweening.
    EXPECT_FALSE(Tween::IsTweening(t, false));
    tw->Play();
    Frames(2);
    EXPECT_FLOAT_EQ(t->localPosition().x, 4.0f);
}

class KillTest : public TweenTest {};

TEST_F(KillTest, KillWithoutCompletingLeavesTheValueAndRunsNoCompletion) {
    Transform* t = Object();
    bool completed = false, stepped = false;
    auto tw = Tween::LocalMoveXTo(t, 8, 1.0f)->SetEase(Ease::Linear);
    tw->OnComplete([&] { completed = true; })->OnStepComplete([&] { stepped = true; });
    Frames(3);
    tw->Kill();
    EXPECT_FLOAT_EQ(t->localPosition().x, 3.0f);
    Frames(10);
    EXPECT_FLOAT_EQ(t->localPosition().x, 3.0f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(stepped);
    EXPECT_FALSE(tw->IsActive());
    EXPECT_FALSE(tw->IsComplete());
    tw->Kill(true); // a second kill changes nothing
    EXPECT_FLOAT_EQ(t->localPosition().x, 3.0f);
    EXPECT_FALSE(completed);
}

TEST_F(KillTest, KillCompletingJumpsToTheEndAndRunsTheCompletionOnce) {
    Transform* t = Object();
    int completed = 0;
    auto tw = Tween::LocalMoveXTo(t, 8, 1.0f)->SetDelay(5.0f)->OnComplete([&] { ++completed; });
    Frames(1);
    // The tween is still in its delay, so the move has not begun; completing has to work from
    // there and run the callback before Kill returns.
    tw->Kill(true);
    EXPECT_FLOAT_EQ(t->localPosition().x, 8.0f);
    EXPECT_EQ(completed, 1);
    Frames(2);
    EXPECT_EQ(completed, 1);
}

TEST_F(KillTest, KillEverythingOfOneTargetAndAskWhetherItIsTweening) {
    Transform* a = Object("a");
    Transform* b = Object("b");
    Tween::LocalMoveXTo(a, 8, 1.0f);
    Tween::ScaleTo(a, 2.0f, 1.0f);
    auto seq = Sequence::Create();
    seq->Append(Tween::LocalMoveYTo(a, 3, 1.0f))->Join(Tween::LocalMoveYTo(b, 5, 1.0f));
    auto onB = Tween::LocalMoveXTo(b, 8, 1.0f);
    Frames(1);
    EXPECT_TRUE(Tween::IsTweening(a));
    EXPECT_TRUE(Tween::IsTweening(b));
    EXPECT_FALSE(Tween::IsTweening(nullptr));
    // The three are the move, the scale and the part inside the sequence; the joined part on b is
    // not among them.
    EXPECT_EQ(Tween::KillTweensOf(a), 3);
    EXPECT_FALSE(Tween::IsTweening(a));
    Vector3 held = a->localPosition();
    Frames(10);
    EXPECT_EQ(a->localPosition(), held);
    // The other target's tweens, the one inside the sequence too, went on.
    EXPECT_EQ(b->localPosition(), Vector3(8, 5, 0));
    EXPECT_TRUE(seq->IsComplete());
    EXPECT_TRUE(onB->IsComplete());
    EXPECT_FALSE(Tween::IsTweening(b));
}

TEST_F(KillTest, ATweenWhoseTargetIsDestroyedEndsQuietly) {
    Transform* t = Object("doomed");
    Transform* other = Object("other");
    bool completed = false, stepped = false;
    auto tw =
        Tween::LocalMoveXTo(t, 8, 1.0f)->OnComplete([&] { completed = true; })->OnStepComplete([&] { stepped = true; });
    auto shake = Tween::ShakePosition(t, 1.0f, 5.0f);
    auto seq = Sequence::Create();
    seq->Append(Tween::ScaleTo(t, 2.0f, 0.5f))->Append(Tween::ScaleTo(other, 2.0f, 0.5f));
    int seqDone = 0;
    seq->OnComplete([&] { ++seqDone; });
    Frames(2);
    Object::Destroy(t->gameObject());
    // Checked before another frame runs: the tween must end with the Destroy call itself.
    EXPECT_FALSE(tw->IsActive());
    EXPECT_FALSE(Tween::IsTweening(t));
    Frames(10);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(stepped);
    EXPECT_FALSE(shake->IsActive());
    // The sequence goes on with its other parts.
    EXPECT_EQ(seqDone, 1);
    EXPECT_EQ(other->localScale(), Vector3(2, 2, 2));

    // A generic tween bound to an object by hand ends with it as well.
    GameObject* holder = GameObject::Create("holder");
    float* value = new float(0.0f);
    auto generic = Tween::To<float>([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, 1.0f);
    // The lambdas name no object, so this is what ties the tween to the life of holder.
    generic->SetTarget(holder);
    Frames(1);
    Object::DestroyImmediate(holder);
    Frames(10);
    EXPECT_LT(*value, 1.0f);
    // Frames run again below, so the tween must be over by now: its setter writes through this
    // pointer.
    delete value;
    EXPECT_EQ(Tween::ActiveCount(), 0);

    // Tweens asked of a missing transform do no harm.
    auto none = Tween::LocalMoveTo(nullptr, {1, 1, 1}, 0.25f);
    Frames(3);
    EXPECT_TRUE(none->IsComplete());
}

TEST_F(KillTest, AnEndedTweenLetsGoOfItsCallbacks) {
    // Callbacks holding their own tween (or sequence) must not keep it alive once it is over.
    std::weak_ptr<Tween> single, seqWeak, delayed;
    {
        Transform* t = Object();
        auto tw = Tween::LocalMoveXTo(t, 1, 0.25f);
        // The copy of tw inside its own callback forms a cycle of shared pointers, which breaks
        // when the ended tween drops its callbacks; until then single could not expire.
        tw->OnComplete([tw] {});
        single = tw;
        auto seq = Sequence::Create();
        seq->Append(Tween::ScaleTo(t, 2.0f, 0.25f))->AppendCallback([seq] {});
        seqWeak = seq;
        auto call = Tween::DelayedCall(5.0f, [] {});
        call->OnComplete([call] {});
        delayed = call;
    }
    Frames(1);
    // The 5 s call would not finish within this test, so it is killed while still pending; the
    // other two complete, and both ways of ending are covered.
    delayed.lock()->Kill();
    Frames(2);
    EXPECT_TRUE(single.expired());
    EXPECT_TRUE(seqWeak.expired());
    EXPECT_TRUE(delayed.expired());
}

TEST_F(KillTest, CallbacksMayKillMakeOrFailWithoutStoppingTheOthers) {
    Transform* a = Object("a");
    Transform* b = Object("b");
    Transform* c = Object("c");
    // Declared ahead of the callback that uses them by reference; second is filled in before the
    // first frame runs.
    TweenPtr second;
    TweenPtr made;
    std::vector<std::string> errors;
    auto token = Log::AddListener([&](LogLevel level, const std::string& message) {
        if (level != LogLevel::Info) errors.push_back(message);
    });
    Tween::LocalMoveXTo(a, 1, 0.25f)->OnComplete([&] {
        second->Kill();
        made = Tween::LocalMoveXTo(c, 4, 0.25f)->SetEase(Ease::Linear);
    });
    // The exception must be caught and logged so that the other tweens of the frame still run.
    Tween::DelayedCall(0.25f, [] { throw std::runtime_error("boom"); });
    second = Tween::LocalMoveXTo(b, 1, 1.0f);
    Frames(2);
    EXPECT_FALSE(second->IsActive());
    ASSERT_TRUE(made);
    EXPECT_EQ(c->localPosition().x, 0.0f) << "made during the update: moves from the next frame";
    Frames(1);
    EXPECT_FLOAT_EQ(c->localPosition().x, 2.0f);
    // The listener writes to errors by reference and has to go before that vector does.
    Log::RemoveListener(token);
    // Just the thrown error may be logged; killing and creating tweens in a callback must raise no
    // warning.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

} // namespace
