/*
 * Steps sequences, shakes and UI tweens through time and checks what their targets hold at chosen
 * moments. A test builds its tweens, advances with Frames or Application::Step, then reads the
 * transform, colour or alpha back. The expected numbers rest on a default frame of 0.125 s, which
 * binary floats hold exactly, so sums of frames meet part boundaries without drift. Times inside a
 * sequence count from the sequence's own start.
 */
#include "TweenTestSupport.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using namespace tweentest;

namespace {

class SequenceTest : public TweenTest {};

TEST_F(SequenceTest, AppendedPartsPlayInTurnEachStartingWhereTheLastLeftOff) {
    Transform* t = Object("content", {0, 1280, 0});
    int done = 0;
    auto seq = Sequence::Create();
    seq->Append(Tween::LocalMoveTo(t, {0, -100, 0}, 0.5f)->SetEase(Ease::Linear))
        ->Append(Tween::LocalMoveTo(t, {0, 0, 0}, 0.25f)->SetEase(Ease::Linear))
        ->OnComplete([&] { ++done; });
    EXPECT_FLOAT_EQ(seq->Duration(), 0.75f);
    // Two frames are 0.25 s, half of the first part: 1280 - 1380 / 2 = 590.
    Frames(2);
    EXPECT_FLOAT_EQ(t->localPosition().y, 590.0f);
    Frames(3);
    // One frame crossed from the first part into the second: -100 + 0.125 s of the second.
    EXPECT_FLOAT_EQ(t->localPosition().y, -50.0f);
    Frames(1);
    EXPECT_EQ(t->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(seq->IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(SequenceTest, AJoinEndsWhenBothPartsAreDone) {
    Transform* a = Object("a");
    Transform* b = Object("b");
    bool firstDone = false;
    int done = 0;
    auto seq = Sequence::Create();
    seq->Append(Tween::LocalMoveXTo(a, 4, 0.5f)->SetEase(Ease::Linear)->OnComplete([&] { firstDone = true; }))
        ->Join(Tween::ScaleTo(b, 3.0f, 1.0f)->SetEase(Ease::Linear))
        ->OnComplete([&] { ++done; });
    Frames(4);
    EXPECT_TRUE(firstDone);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(seq->IsActive());
    EXPECT_FLOAT_EQ(b->localScale().x, 2.0f);
    Frames(4);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(a->localPosition().x, 4.0f);
    EXPECT_EQ(b->localScale(), Vector3(3, 3, 3));

    // The other order: the longer part first, the shorter one joined.
    Clean();
    Transform* c = Object("c");
    auto longFirst = Sequence::Create();
    // A joined part shares the start of the part before it, so the length is the longer of the
    // two, 1 s, and not the sum.
    longFirst->Append(Tween::LocalMoveXTo(c, 1, 1.0f))->Join(Tween::ScaleTo(c, 2.0f, 0.25f));
    EXPECT_FLOAT_EQ(longFirst->Duration(), 1.0f);
    Frames(7);
    EXPECT_TRUE(longFirst->IsActive());
    Frames(1);
    EXPECT_TRUE(longFirst->IsComplete());
}

TEST_F(SequenceTest, IntervalsCallbacksAndInsertsFireAtTheirPlaceOnce) {
    std::vector<std::string> log;
    Transform* t = Object();
    auto seq = Sequence::Create();
    seq->AppendCallback([&] { log.push_back("start"); })
        ->Append(Tween::LocalMoveXTo(t, 1, 0.25f)->OnComplete([&] { log.push_back("moved"); }))
        ->AppendCallback([&] { log.push_back("after move"); })
        ->AppendInterval(0.5f)
        ->AppendCallback([&] { log.push_back("after gap"); })
        ->InsertCallback(0.5f, [&] { log.push_back("inserted"); })
        ->Insert(0.625f, Tween::LocalMoveYTo(t, 2, 0.125f));
    // The move ends at 0.25 and the gap at 0.75; the inserted move runs from 0.625 to 0.75, ends
    // with the gap and adds no length.
    EXPECT_FLOAT_EQ(seq->Duration(), 0.75f);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    Frames(1);
    // Both new entries belong to 0.25 s; the part's own completion has to come before the callback
    // appended after it.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "moved", "after move"}));
    Frames(2);
    EXPECT_EQ(log.back(), "inserted");
    EXPECT_EQ(t->localPosition().y, 0.0f);
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "moved", "after move", "inserted", "after gap"}));
    EXPECT_EQ(t->localPosition(), Vector3(1, 2, 0));
}

TEST_F(SequenceTest, AFadeSequenceOnRealTimeWhileTheGameIsPausedAndKilledMidway) {
    GameObject* toast = GameObject::Create("toast");
    auto* group = toast->AddComponent<CanvasGroup>();
    group->SetAlpha(0.0f);
    bool hidden = false;
    auto seq = Sequence::Create();
    seq->Append(Tween::FadeTo(group, 1.0f, 0.25f)->SetEase(Ease::Linear))
        ->AppendInterval(1.25f)
        ->Append(Tween::FadeTo(group, 0.0f, 0.5f)->SetEase(Ease::Linear))
        ->AppendCallback([&] { hidden = true; })
        ->SetIgnoreTimeScale();
    // The flag was set on the sequence alone, so its parts must follow the sequence's clock for
    // the fade to move at scale 0.
    Time::SetTimeScale(0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    // Thirteen frames are 1.625 s; the fade out starts at 0.25 + 1.25 = 1.5, so a quarter of its
    // 0.5 s has passed and alpha is 0.75.
    Frames(12);
    EXPECT_FLOAT_EQ(group->alpha(), 0.75f);
    // Stopped where it stands: the rest and its callback never come.
    seq->Kill();
    Frames(10);
    EXPECT_FLOAT_EQ(group->alpha(), 0.75f);
    EXPECT_FALSE(hidden);
    EXPECT_FALSE(Tween::IsTweening(group));
}

TEST_F(SequenceTest, LoopingSequencesReplayTheirParts) {
    Transform* t = Object();
    int ticks = 0;
    auto seq = Sequence::Create();
    seq->Append(Tween::LocalMoveXTo(t, 4, 0.5f)->SetEase(Ease::Linear))
        ->AppendCallback([&] { ++ticks; })
        ->Append(Tween::LocalMoveXTo(t, 8, 0.5f)->SetEase(Ease::Linear));
    // A loop lasts 1 s. Restart has to put x back to 0 before the first part runs again; from 8
    // the value at 1.25 s would be 6.
    seq->SetLoops(2, LoopType::Restart);
    Frames(10);
    // Second loop, 0.25 s in: the first part again from its start.
    EXPECT_FLOAT_EQ(t->localPosition().x, 2.0f);
    EXPECT_EQ(ticks, 1);
    Frames(6);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(t->localPosition().x, 8.0f);
    EXPECT_TRUE(seq->IsComplete());

    Clean();
    Transform* y = Object("yoyo");
    auto yoyo = Sequence::Create();
    yoyo->Append(Tween::LocalMoveXTo(y, 4, 0.5f)->SetEase(Ease::Linear))
        ->Append(Tween::LocalMoveXTo(y, 8, 0.5f)->SetEase(Ease::Linear));
    yoyo->SetLoops(2, LoopType::Yoyo);
    // At 1.5 s the second loop is half done and runs backwards: the second part has been undone
    // from 8 to 4, and the first follows from 4 to 0.
    Frames(12);
    EXPECT_FLOAT_EQ(y->localPosition().x, 4.0f);
    Frames(3);
    EXPECT_FLOAT_EQ(y->localPosition().x, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(y->localPosition().x, 0.0f);
    EXPECT_TRUE(yoyo->IsComplete());
}

TEST_F(SequenceTest, RefusesPartsThatCannotBelongToIt) {
    Transform* t = Object();
    auto running = Tween::LocalMoveXTo(t, 4, 1.0f);
    Frames(1);
    auto seq = Sequence::Create();
    // The tween has already run on its own for a frame, so the sequence leaves it out and it stays
    // independent.
    seq->Append(running);
    EXPECT_EQ(seq->PartCount(), 0);
    EXPECT_FALSE(running->IsNested());
    auto fresh = Tween::LocalMoveYTo(t, 4, 1.0f);
    seq->Append(fresh);
    auto other = Sequence::Create();
    other->Append(fresh); // already taken
    other->Append(other); // itself
    EXPECT_EQ(other->PartCount(), 0);
    Frames(1);
    seq->Append(Tween::ScaleTo(t, 2.0f, 1.0f)); // started
    EXPECT_EQ(seq->PartCount(), 1);
    auto forever = Tween::ScaleTo(t, 2.0f, 0.25f)->SetLoops(-1);
    auto holder = Sequence::Create();
    holder->Append(forever);
    // An endless part would leave no end to reach, so it counts as a single loop of 0.25 s.
    EXPECT_FLOAT_EQ(holder->Duration(), 0.25f);
}

class ShakeTest : public TweenTest {};

// Seeds the source first, so equal arguments give equal paths, then records the position after
// each of 40 steps of 1/40 s; the last entry is therefore the state at the end of the 1 s shake.
// The cell is destroyed before returning, so calls can follow one another in a test.
std::vector<Vector3> ShakePath(std::uint32_t seed, bool snapping) {
    Tween::SetRandomSeed(seed);
    Transform* t = GameObject::Create("cell")->transform();
    t->SetLocalPosition({100, 200, 0});
    Tween::ShakePosition(t, 1.0f, 20.0f, 20, 50.0f, snapping, true);
    std::vector<Vector3> path;
    for (int i = 0; i < 40; ++i) {
        Application::Step(1.0f / 40);
        path.push_back(t->localPosition());
    }
    Object::DestroyImmediate(t->gameObject());
    return path;
}

TEST_F(ShakeTest, ReturnsExactlyToItsStartAndStaysWithinItsStrength) {
    for (bool snapping : {false, true}) {
        SCOPED_TRACE(snapping);
        auto path = ShakePath(7, snapping);
        EXPECT_EQ(path.back(), Vector3(100, 200, 0));
        float widest = 0.0f;
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            Vector3 off = path[i] - Vector3(100, 200, 0);
            widest = std::fmax(widest, off.magnitude());
            EXPECT_EQ(off.z, 0.0f);
            // The strength is 20; the extra half unit leaves room for rounding when snapping.
            EXPECT_LE(std::fabs(off.x), 20.5f);
            EXPECT_LE(std::fabs(off.y), 20.5f);
            if (snapping) {
                EXPECT_EQ(off.x, std::round(off.x));
                EXPECT_EQ(off.y, std::round(off.y));
            }
        }
        EXPECT_GT(widest, 5.0f) << "it did shake";
        // Fading out: the last quarter moves less than the first.
        auto reach = [&](std::size_t from, std::size_t to) {
            float m = 0;
            for (std::size_t i = from; i < to; ++i) m = std::fmax(m, (path[i] - Vector3(100, 200, 0)).magnitude());
            return m;
        };
        EXPECT_LT(reach(30, 40), reach(0, 10));
    }
}

TEST_F(ShakeTest, ASeededSourceGivesTheSamePathAndAnotherSeedAnotherPath) {
    auto first = ShakePath(42, false);
    auto again = ShakePath(42, false);
    auto other = ShakePath(43, false);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST_F(ShakeTest, NoRandomnessShakesAlongOneLine) {
    Tween::SetRandomSeed(1);
    Transform* t = Object();
    Tween::ShakePosition(t, 1.0f, 10.0f, 10, 0.0f, false, false);
    // Expected to begin as the zero vector: a zero length marks that no direction has been taken
    // yet, and the first usable offset sets it.
    Vector3 axis;
    for (int i = 0; i < 7; ++i) {
        Application::Step(0.13f);
        Vector3 p = t->localPosition();
        // Close to the rest position the direction is mostly rounding noise, so such samples are
        // skipped.
        if (p.magnitude() < 1e-3f) continue;
        if (axis.magnitude() == 0.0f) axis = p.normalized();
        // The shake swings to both sides of the start, so opposite directions count as the same
        // line.
        EXPECT_NEAR(std::fabs(Vector3::Dot(p.normalized(), axis)), 1.0f, 1e-3f);
    }
}

class UiTweenTest : public TweenTest {};

TEST_F(UiTweenTest, GraphicColourAndAlphaStayInRangeAndAFadeKeepsTheColour) {
    GameObject* go = GameObject::Create("image");
    auto* tinted = go->AddComponent<Graphic>();
    tinted->SetColor(Color(0.2f, 0.4f, 0.6f, 0.5f));
    // OutBack runs past its end, so a channel heading for 1 would exceed 1 on the way unless held
    // in range.
    Tween::ColorTo(tinted, Color(1, 1, 1, 1), 1.0f)->SetEase(Ease::OutBack);
    GameObject* other = GameObject::Create("label");
    auto* faded = other->AddComponent<Graphic>();
    faded->SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
    Tween::FadeTo(faded, 0.0f, 0.5f)->SetEase(Ease::Linear);
    Frames(2);
    EXPECT_EQ(faded->color(), Color(0.2f, 0.4f, 0.6f, 0.5f));
    // Two frames have passed; six more of 0.125 s make up the full 1 s, so the tint is finished
    // after the loop.
    for (int i = 0; i < 6; ++i) {
        Application::Step(0.125f);
        Color c = tinted->color();
        for (float ch : {c.r, c.g, c.b, c.a}) {
            EXPECT_GE(ch, 0.0f);
            EXPECT_LE(ch, 1.0f);
        }
    }
    EXPECT_EQ(tinted->color(), Color(1, 1, 1, 1));
    EXPECT_EQ(faded->color(), Color(0.2f, 0.4f, 0.6f, 0.0f));

    auto* group = go->AddComponent<CanvasGroup>();
    Tween::FadeTo(group, 0.25f, 0.25f)->SetEase(Ease::InBack);
    Frames(2);
    EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
    EXPECT_FALSE(Tween::IsTweening(group));
}

} // namespace
