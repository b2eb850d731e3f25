/*
 * Checks how tweens, intervals and callbacks play on one shared timeline, and how time left over
 * at a boundary passes to whatever comes next. Tests build a sequence from linear float tweens,
 * step the player and compare values, callback order and callback times. Building must be finished
 * before the first step, because a sequence that has started takes no more items. Some step sizes
 * deliberately miss the boundaries, while others land on them exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenEngine.h"
#include "fixtures/EngineTest.h"

using namespace engine;

namespace {
class TweenSequenceTest : public EngineTest {
protected:
    void SetUp() override { EngineTest::SetUp(); }

    static TweenEngine& E() { return TweenEngine::Main(); }
    static Tween FloatTo(float& v, float end, float duration) {
        // Captures the float by reference, so the variable must live as long as the tween may
        // still write to it.
        return E().To([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(Ease::Linear);
    }
};
}  // namespace

TEST_F(TweenSequenceTest, StepCrossingTheBoundaryBetweenTweensLandsExactly) {
    float x = 0.0f, seenAtFirstEnd = -1.0f;
    int firstDone = 0, seqDone = 0;
    Sequence s = E().NewSequence();
    s.Append(FloatTo(x, 1.0f, 0.5f).OnComplete([&] {
        // Reads x inside the callback to show that the first tween has written its exact end value
        // before the second one touches x.
        seenAtFirstEnd = x;
        ++firstDone;
    }));
    s.Append(FloatTo(x, 5.0f, 0.5f));  // starts from where the first one ended
    s.OnComplete([&] { ++seqDone; });

    Player::Step(0.3f);
    EXPECT_FLOAT_EQ(x, 0.6f);
    Player::Step(0.3f);  // 0.6: the first ends at 0.5, the second gets 0.1
    EXPECT_EQ(seenAtFirstEnd, 1.0f);
    EXPECT_EQ(firstDone, 1);
    EXPECT_NEAR(x, 1.0f + 4.0f * 0.2f, 1e-5f);
    // At 0.9 s the second tween is 0.4 s into its 0.5 s, which is 0.8 of the way from 1 to 5.
    Player::Step(0.3f);
    EXPECT_NEAR(x, 1.0f + 4.0f * 0.8f, 1e-5f);
    EXPECT_EQ(seqDone, 0);
    // 1.2 s overshoots the 1 s total, yet the value must be exactly 5 and not run past it.
    Player::Step(0.3f);
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(seqDone, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, LoopBoundaryCarriesTheRemainderAndFramesAddUpExactly) {
    float x = 0.0f, seenAtLoopEnd = -1.0f;
    FloatTo(x, 1.0f, 0.5f).SetLoops(2).OnStepComplete([&] {
        // The negative start value marks "not recorded yet", so only the end of the first loop is
        // kept.
        if (seenAtLoopEnd < 0.0f) seenAtLoopEnd = x;
    });
    // 0.6 s is one loop of 0.5 s plus 0.1 s, and 0.1 / 0.5 gives the 0.2 below.
    Player::StepFrames(2, 0.3f);
    EXPECT_EQ(seenAtLoopEnd, 1.0f);
    EXPECT_NEAR(x, 0.2f, 1e-5f);

    // Sixty steps of 1/60 s finish a one-second tween on the sixtieth.
    float y = 0.0f;
    int done = 0, frame = 0, doneFrame = 0;
    FloatTo(y, 1.0f, 1.0f).OnComplete([&] {
        ++done;
        doneFrame = frame;
    });
    // Uses the outer variable, which the callback reads by reference to learn the current frame.
    // 1/60 is not exact in binary, so a naive sum of steps could finish a frame off.
    for (frame = 1; frame <= 61; ++frame) Player::Step(1.0f / 60.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(doneFrame, 60);
    EXPECT_EQ(y, 1.0f);
}

TEST_F(TweenSequenceTest, TimelineOfTweensIntervalsAndCallbacks) {
    using Log = std::vector<std::pair<std::string, float>>;
    Log log;
    // Makes a callback that logs its label with the engine time at which it ran, so order and
    // moment are checked together.
    auto note = [&log](std::string what) { return [&log, what] { log.emplace_back(what, Time::GetTime()); }; };
    float a = 0.0f, b = 0.0f;
    // Returns a fresh, unstarted timeline and clears the log and both values, so it can be played
    // twice. The times beside the items are those before the quarter second is prepended.
    auto build = [&] {
        log.clear();
        a = b = 0.0f;
        Sequence s = E().NewSequence().SetId("timeline");
        s.AppendCallback(note("begin"));                         // 0
        s.Append(FloatTo(a, 1.0f, 1.0f).OnComplete(note("a")));  // 0 .. 1
        s.Join(FloatTo(b, 1.0f, 0.5f).OnComplete(note("b")));    // 0 .. 0.5
        s.AppendInterval(0.5f);                                  // 1 .. 1.5
        s.AppendCallback(note("after interval"));                // 1.5
        s.InsertCallback(0.75f, note("inserted"));               // 0.75
        s.PrependInterval(0.25f);                                // everything 0.25 later
        s.OnComplete(note("done"));
        return s;
    };

    Sequence s = build();
    // 1 s of tweens, 0.5 s of interval and the prepended 0.25 s; the joined tween and the inserted
    // callback fit inside and add nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 1.75f);
    Player::StepFrames(8, 0.25f);
    // Each time is the item's own position plus 0.25, such as 0.75 + 0.25 = 1 for the inserted
    // callback. At 1.75 the last item's callback comes before the sequence's completion.
    const Log expected = {{"begin", 0.25f},          {"b", 0.75f},   {"inserted", 1.0f}, {"a", 1.25f},
                          {"after interval", 1.75f}, {"done", 1.75f}};
    EXPECT_EQ(log, expected);

    // Killing with completion runs everything left at once, the sequence's completion last.
    s = build();
    // One step gets through the prepended interval and fires "begin", so the kill has everything
    // else left to run.
    Player::Step(0.25f);
    EXPECT_EQ(E().Kill("timeline", true), 1);
    std::vector<std::string> names;
    for (auto& [what, when] : log) names.push_back(what);
    ASSERT_EQ(names.size(), expected.size());
    EXPECT_EQ(names.front(), "begin");
    EXPECT_EQ(names.back(), "done");
    // Sorting checks that each callback ran exactly once without fixing the order of those in the
    // middle.
    std::sort(names.begin(), names.end());
    std::vector<std::string> all;
    for (auto& [what, when] : expected) all.push_back(what);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(names, all);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
}

TEST_F(TweenSequenceTest, NestedTweensBelongToTheSequence) {
    GameObject* go = GameObject::Create("n");
    float x = 0.0f, y = 0.0f;
    Tween child = FloatTo(x, 1.0f, 1.0f).SetTarget(go);
    Sequence s = E().NewSequence().Append(child);
    EXPECT_TRUE(child.IsNested());
    // The child has moved into the sequence and no longer counts by itself.
    EXPECT_EQ(E().TotalActive(), 1);
    EXPECT_FALSE(E().IsTweening(go));  // look-ups see the sequence only
    EXPECT_EQ(E().Kill(go), 0);
    child.Kill();  // ignored for a nested tween
    Player::Step(0.25f);
    EXPECT_FLOAT_EQ(x, 0.25f);

    // Once started, a sequence takes no more items; a started tween is not taken.
    Tween late = FloatTo(y, 1.0f, 1.0f);
    // The sequence has already run a frame, so the tween is refused and goes on by itself; the
    // duration stays at 1.
    s.Append(late);
    EXPECT_FALSE(late.IsNested());
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Sequence other = E().NewSequence();
    // This step starts the free tween, which is why the new sequence must refuse it as well. Its
    // value of 0.25 shows that it kept playing alone.
    Player::Step(0.25f);
    other.Append(late);
    EXPECT_FALSE(late.IsNested());
    EXPECT_FLOAT_EQ(y, 0.25f);

    // A sequence nested in a sequence plays in its slot.
    float z = 0.0f;
    Sequence inner = E().NewSequence().Append(FloatTo(z, 2.0f, 0.5f)).Append(FloatTo(z, 0.0f, 0.5f));
    Sequence outer = E().NewSequence().AppendInterval(0.5f).Append(inner);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
    // One second is the 0.5 s interval plus the first half of the inner sequence, where z peaks at
    // 2. Two more frames bring it back to 0.
    Player::StepFrames(4, 0.25f);
    EXPECT_FLOAT_EQ(z, 2.0f);
    Player::StepFrames(2, 0.25f);
    EXPECT_EQ(z, 0.0f);
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenSequenceTest, SequenceLoopsAndEase) {
    // One row per loop type, with the value expected after each quarter-second frame. On the
    // fourth frame Restart is already back at 0, while Yoyo shows the end value 4 and then
    // returns.
    struct Case {
        LoopType type;
        std::vector<float> values;
        int endCallbacks;
    };
    const std::vector<Case> cases = {
        {LoopType::Restart, {1, 2, 3, 0, 1, 2, 3, 4}, 2},
        {LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Player::ResetAll();
        float x = 0.0f;
        int endCallbacks = 0, steps = 0;
        Sequence s = E().NewSequence()
                         .Append(FloatTo(x, 4.0f, 1.0f))
                         .AppendCallback([&] { ++endCallbacks; })
                         .SetLoops(2, c.type)
                         .OnStepComplete([&] { ++steps; });
        for (size_t f = 0; f < c.values.size(); ++f) {
            Player::Step(0.25f);
            EXPECT_FLOAT_EQ(x, c.values[f]) << "frame " << f + 1;
        }
        // The callback sits at the end of the timeline: Restart passes it forwards twice, while
        // Yoyo's backward loop does not fire it again.
        EXPECT_EQ(endCallbacks, c.endCallbacks);
        EXPECT_EQ(steps, 2);
        EXPECT_FALSE(s.IsActive());
    }

    // The sequence's ease maps its whole timeline.
    float x = 0.0f;
    E().NewSequence().Append(FloatTo(x, 1.0f, 0.5f)).Append(FloatTo(x, 2.0f, 0.5f)).SetEase(Ease::InQuad);
    Player::StepFrames(2, 0.25f);
    EXPECT_FLOAT_EQ(x, 0.5f);  // InQuad(0.5) = 0.25 of the timeline: half of the first tween
    // InQuad(0.75) = 0.5625 s of the timeline, which is 0.0625 s into the second tween, or 0.125
    // of its way from 1 to 2.
    Player::Step(0.25f);
    EXPECT_FLOAT_EQ(x, 1.125f);  // 0.5625 of the timeline
}
