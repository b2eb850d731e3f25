/*
 * Checks how single tweens are ended, paused, delayed, looped and looked up, mostly through the
 * main engine, with the legacy engine as a second, separate one. Tests bind tweens to local
 * floats, advance the player in quarter-second frames and compare the values with hand-worked
 * results. Because a frame is exactly 0.25 s, a one-second linear tween moves a quarter of its
 * range per frame and ends on the fourth. Many checks step on after a tween has ended, to show
 * that no callback or setter fires late.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenEngine.h"
#include "fixtures/EngineTest.h"

using namespace engine;

namespace {
constexpr float kDt = 0.25f;  // exact in binary: frame times add up without rounding

class TweenControlTest : public EngineTest {
protected:
    void SetUp() override { EngineTest::SetUp(); }

    static TweenEngine& E() { return TweenEngine::Main(); }
    // A linear float tween on `v`.
    static Tween FloatTo(TweenEngine& e, float& v, float end, float duration) {
        // Both lambdas hold a reference to the caller's float, so that variable must outlive the
        // tween or be left alone by it.
        return e.To([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(Ease::Linear);
    }
};

// A tween on a member-like value of a game object, through the owner form.
Tween ValueOn(GameObject* go, float& v, float end, float duration, int* sets = nullptr) {
    // The owner form ties the tween to the game object, which is what lets tests kill, pause or
    // query it by that object. The counter is optional: with a null pointer the setter only writes
    // the value.
    return TweenEngine::Main()
        .To(
            go, [&v](GameObject*) { return v; },
            [&v, sets](GameObject*, float x) {
                v = x;
                if (sets) ++*sets;
            },
            end, duration)
        .SetEase(Ease::Linear);
}
}  // namespace

TEST_F(TweenControlTest, KillWithAndWithoutCompleting) {
    // Each row is one way of ending the tween. One flag says whether it must jump to its end value
    // and report completion, the other whether an unrelated tween must keep running.
    struct Case {
        const char* name;
        std::function<int(GameObject*, Tween&)> kill;
        bool completes;
        bool bystanderSurvives;
    };
    const std::vector<Case> cases = {
        {"target", [](GameObject* go, Tween&) { return E().Kill(go); }, false, true},
        {"target+complete", [](GameObject* go, Tween&) { return E().Kill(go, true); }, true, true},
        {"string id", [](GameObject*, Tween&) { return E().Kill("fade"); }, false, true},
        {"int id+complete", [](GameObject*, Tween&) { return E().Kill(7, true); }, true, true},
        {"Complete(id)", [](GameObject*, Tween&) { return E().Complete("fade"); }, true, true},
        {"handle",
         [](GameObject*, Tween& t) {
             t.Kill();
             return 1;
         },
         false, true},
        {"handle complete",
         [](GameObject*, Tween& t) {
             t.Complete();
             return 1;
         },
         true, true},
        {"all", [](GameObject*, Tween&) { return E().KillAll(); }, false, false},
        {"all+complete", [](GameObject*, Tween&) { return E().KillAll(true); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty engine, so the ids and tweens of the previous row cannot
        // be counted again.
        Player::ResetAll();
        GameObject* go = GameObject::Create("a");
        GameObject* other = GameObject::Create("b");
        float v = 0.0f, w = 0.0f;
        int completes = 0, kills = 0;
        // The tween gets a string id and then an int id, and rows of the table find it by either
        // one, so setting the second must not discard the first.
        Tween t = ValueOn(go, v, 10.0f, 1.0f).SetId("fade").SetId(7).OnComplete([&] { ++completes; }).OnKill([&] {
            EXPECT_EQ(completes, c.completes ? 1 : 0);  // completion first, then the kill
            ++kills;
        });
        // Differs from the first tween in both target and id, so only the two KillAll rows may
        // reach it.
        Tween bystander = ValueOn(other, w, 10.0f, 1.0f).SetId("other");
        Player::StepFrames(2, kDt);
        // Two frames are 0.5 s of a one-second tween to 10, hence 5. Rows without completion must
        // leave the value exactly here.
        ASSERT_FLOAT_EQ(v, 5.0f);

        int n = c.kill(go, t);
        // A lower bound, since the KillAll rows also count the bystander while the others end a
        // single tween.
        EXPECT_GE(n, 1);
        EXPECT_EQ(v, c.completes ? 10.0f : 5.0f);
        EXPECT_EQ(completes, c.completes ? 1 : 0);
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(E().IsTweening(go));
        EXPECT_EQ(bystander.IsActive(), c.bystanderSurvives);

        // Four more frames are a full second, long enough for the tween to have reached 10 had it
        // still been alive.
        Player::StepFrames(4, kDt);
        EXPECT_EQ(v, c.completes ? 10.0f : 5.0f);  // a killed tween is never applied again
        EXPECT_EQ(completes, c.completes ? 1 : 0);
        EXPECT_EQ(kills, 1);
        // Calls on the dead handle do nothing.
        t.SetDelay(1).SetLoops(3).Play().Kill(true);
        EXPECT_EQ(completes, c.completes ? 1 : 0);
    }
}

TEST_F(TweenControlTest, CompletionStartingATweenOnTheSameTargetKeepsIt) {
    // However the first tween ends, the tween its completion starts survives and runs.
    const std::vector<std::pair<const char*, std::function<void(Transform*)>>> enders = {
        {"natural end", [](Transform*) { Player::StepFrames(2, kDt); }},
        {"Kill(target, complete)", [](Transform* t) { EXPECT_EQ(E().Kill(t, true), 1); }},
        {"Complete(target)", [](Transform* t) { EXPECT_EQ(E().Complete(t), 1); }},
        {"KillAll(complete)", [](Transform*) { EXPECT_EQ(E().KillAll(true), 1); }},
    };
    // Each ender finishes the first move in its own way, and the completion callback creates the
    // second move while that ending is still in progress. An engine that swept up everything on
    // the target afterwards would wrongly remove the new tween too.
    for (const auto& [name, end] : enders) {
        SCOPED_TRACE(name);
        Player::ResetAll();
        Transform* t = GameObject::Create("mover")->GetTransform();
        Tween second;
        int secondDone = 0;
        E().Move(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
            EXPECT_EQ(t->GetPosition(), Vector3(1, 0, 0));
            // The handle is stored in a variable outside the callback so the checks below can
            // follow the new tween.
            second = E().Move(t, {1, 2, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++secondDone; });
        });
        end(t);
        ASSERT_TRUE(second.IsActive());
        EXPECT_TRUE(E().IsTweening(t));
        // Just the second move is left: the first has been dropped and the second is registered
        // once.
        EXPECT_EQ(E().TotalActive(), 1);
        // The second move covers y from 0 to 2 in 0.5 s, so one frame gives y = 1. In the
        // natural-end case this also shows that the new tween gained no time in the frame that
        // created it; otherwise y would already be 2 here.
        Player::Step(kDt);
        EXPECT_EQ(t->GetPosition(), Vector3(1, 1, 0));
        Player::Step(kDt);
        EXPECT_EQ(t->GetPosition(), Vector3(1, 2, 0));
        EXPECT_EQ(secondDone, 1);
        EXPECT_FALSE(E().IsTweening(t));
    }
}

TEST_F(TweenControlTest, CompletionThatKillsAll) {
    // The callback of a tween that has just finished ends every tween of its engine while that
    // engine is still walking through them, once without completing the others and once with it.
    for (bool completeOthers : {false, true}) {
        SCOPED_TRACE(completeOthers ? "KillAll(true)" : "KillAll()");
        Player::ResetAll();
        float a = 0, b = 0, c = 0, legacy = 0;
        int kills = 0, completes = 0;
        // Creation order matters: b is made before a and c after it, so when a finishes in the
        // first frame, b has already been updated and c has not.
        FloatTo(E(), b, 4.0f, 1.0f).OnKill([&] { ++kills; }).OnComplete([&] { ++completes; });
        FloatTo(E(), a, 1.0f, 0.25f).OnKill([&] { ++kills; }).OnComplete([&] {
            ++completes;
            E().KillAll(completeOthers);
        });
        FloatTo(E(), c, 4.0f, 1.0f).OnKill([&] { ++kills; }).OnComplete([&] { ++completes; });
        // Lives in the other engine, so a KillAll on the main one must leave it running.
        FloatTo(TweenEngine::Legacy(), legacy, 4.0f, 1.0f);

        Player::Step(kDt);
        EXPECT_EQ(a, 1.0f);
        // One kill callback for each of a, b and c. The finishing tween is counted once, even
        // though KillAll is called from inside its own completion.
        EXPECT_EQ(kills, 3);
        EXPECT_EQ(completes, completeOthers ? 3 : 1);
        // b ran before a this frame; c was killed before its update.
        EXPECT_EQ(b, completeOthers ? 4.0f : 1.0f);
        // With completion c jumps to its end value; without it the setter has never run and c
        // keeps its initial 0.
        EXPECT_EQ(c, completeOthers ? 4.0f : 0.0f);
        EXPECT_EQ(E().TotalActive(), 0);
        EXPECT_EQ(TweenEngine::Legacy().TotalActive(), 1);
        Player::StepFrames(4, kDt);
        EXPECT_EQ(kills, 3);
        // Five frames in total are 1.25 s, past the one-second duration.
        EXPECT_EQ(legacy, 4.0f);
    }
}

TEST_F(TweenControlTest, UpdateCallbackKillingAndCompletingItselfMidUpdate) {
    float a = 0, b = 0;
    int completes = 0, updates = 0;
    // Declared before it is assigned because the update callback captures the variable by
    // reference and uses the handle on a later frame.
    Tween ta;
    ta = FloatTo(E(), a, 8.0f, 1.0f)
             .OnUpdate([&] {
                 ++updates;
                 if (a >= 4.0f) ta.Complete();  // re-enters the tween it is called from
             })
             .OnComplete([&] { ++completes; });
    Tween tb = FloatTo(E(), b, 1.0f, 1.0f)
                   .OnUpdate([&] {
                       // Ends the tween by id from inside its own update. The id is set further
                       // down the chain, but before any frame runs, so the look-up finds it.
                       if (b >= 0.5f) E().Kill(std::string("self"));
                   })
                   .SetId("self");
    // After two frames a is 8 * 0.5 = 4, which triggers Complete and moves it to 8. b is 0.5 at
    // the same moment and is killed, so it stays there.
    Player::StepFrames(2, kDt);
    EXPECT_EQ(a, 8.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(b, 0.5f);
    // The count is only compared with itself later: what matters is that no update callback
    // follows once the tween has ended.
    int updatesThen = updates;
    Player::StepFrames(2, kDt);
    EXPECT_EQ(updates, updatesThen);
}

TEST_F(TweenControlTest, TwoEnginesAreKilledApart) {
    float m = 0, l = 0;
    GameObject* shared = GameObject::Create("shared");
    // Target and id are the same in both engines, so only the choice of engine can tell the two
    // tweens apart.
    FloatTo(E(), m, 1.0f, 1.0f).SetTarget(shared).SetId("x");
    FloatTo(TweenEngine::Legacy(), l, 1.0f, 1.0f).SetTarget(shared).SetId("x");
    Player::Step(kDt);
    EXPECT_EQ(TweenEngine::Legacy().KillAll(), 1);
    EXPECT_TRUE(E().IsTweening(shared));
    EXPECT_FALSE(TweenEngine::Legacy().IsTweening("x"));
    // The main tween moves on to 0.5, while the legacy one keeps the 0.25 it had when it was
    // killed.
    Player::Step(kDt);
    EXPECT_FLOAT_EQ(m, 0.5f);
    EXPECT_FLOAT_EQ(l, 0.25f);

    // The reverse direction: id "x" is in use in both engines again, and killing it in the main
    // one must spare the legacy tween, which then runs its full second down to 0.
    FloatTo(TweenEngine::Legacy(), l, 0.0f, 1.0f).SetId("x");
    EXPECT_EQ(E().Kill("x"), 1);
    EXPECT_TRUE(TweenEngine::Legacy().IsTweening("x"));
    Player::StepFrames(4, kDt);
    EXPECT_FLOAT_EQ(m, 0.5f);
    EXPECT_EQ(l, 0.0f);
}

TEST_F(TweenControlTest, DestroyedTargetEndsTheTweenWithoutTouchingIt) {
    GameObject* go = GameObject::Create("fading");
    float v = 0.0f;
    // The setter counters are what prove the point: after the target is gone, no further write may
    // happen, even though the floats themselves are still valid.
    int sets = 0, completes = 0, kills = 0;
    Tween t = ValueOn(go, v, 1.0f, 1.0f, &sets).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    // A transform tween on an object destroyed at the end of a frame.
    GameObject* mover = GameObject::Create("mover");
    Tween m = E().Move(mover->GetTransform(), {5, 0, 0}, 1.0f);
    // A getter/setter tween with a separate look-up target.
    GameObject* marker = GameObject::Create("marker");
    float w = 0.0f;
    int wSets = 0;
    Tween g = E().To([&] { return w; },
                     [&](float x) {
                         w = x;
                         ++wSets;
                     },
                     1.0f, 1.0f)
                  .SetTarget(marker);
    // In a sequence the tween stops; the sequence plays on.
    GameObject* nested = GameObject::Create("nested");
    float n = 0.0f;
    int nSets = 0, seqDone = 0;
    E().NewSequence().Append(ValueOn(nested, n, 1.0f, 1.0f, &nSets)).OnComplete([&] { ++seqDone; });

    // One frame runs every setter once, so each counter stands at 1 before the objects are
    // destroyed.
    Player::Step(kDt);
    EXPECT_EQ(sets, 1);
    Object::DestroyImmediate(go);
    Object::Destroy(mover);
    Object::DestroyImmediate(marker);
    Object::DestroyImmediate(nested);
    // Six frames are 1.5 s, more than any of the tweens had left, so a survivor would show up in
    // the counters.
    Player::StepFrames(6, kDt);
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(wSets, 1);
    EXPECT_EQ(nSets, 1);
    // The sequence still completes although its only item lost its target.
    EXPECT_EQ(seqDone, 1);
    // Losing the target counts as a kill and not as a completion, so just the kill callback fires.
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(m.IsActive());
    EXPECT_FALSE(g.IsActive());
    EXPECT_EQ(E().TotalActive(), 0);

    // A tween made for an object that is already gone never runs.
    EXPECT_FALSE(E().Move(nullptr, {1, 1, 1}, 1.0f).IsActive());
}

TEST_F(TweenControlTest, DelayThenYoyoLoops) {
    float v = 0.0f;
    int starts = 0, steps = 0, completes = 0;
    Tween t = FloatTo(E(), v, 8.0f, 1.0f)
                  .SetDelay(0.5f)
                  .SetLoops(2, LoopType::Yoyo)
                  .OnStart([&] { ++starts; })
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completes; });
    v = -1.0f;  // read when the delay is over, not at creation
    // The delay takes two frames, during which the value stays at -1. The way from -1 to 8 is 9,
    // or 2.25 per frame, giving 1.25, 3.5, 5.75 and 8; the second loop walks the same steps back,
    // and the last entry shows that nothing moves afterwards.
    const float expected[] = {-1, -1, 1.25f, 3.5f, 5.75f, 8, 5.75f, 3.5f, 1.25f, -1, -1};
    for (size_t f = 0; f < std::size(expected); ++f) {
        Player::Step(kDt);
        EXPECT_FLOAT_EQ(v, expected[f]) << "frame " << f + 1;
        // The start callback fires in the frame that uses up the delay, the second one, and not
        // again when the loop turns round.
        EXPECT_EQ(starts, f >= 1 ? 1 : 0) << "frame " << f + 1;
    }
    // One step per loop, there and back, but a single completion for the whole tween.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());

    // Incremental loops continue from the previous end.
    float u = 0.0f;
    FloatTo(E(), u, 1.0f, 0.5f).SetLoops(3, LoopType::Incremental);
    // Five frames are 1.25 s, or two and a half loops of 0.5 s, each adding 1.
    Player::StepFrames(5, kDt);
    EXPECT_FLOAT_EQ(u, 2.5f);
    Player::Step(kDt);
    EXPECT_EQ(u, 3.0f);
}

TEST_F(TweenControlTest, TwoTweensOnOnePropertyBothRun) {
    float x = 0.0f;
    int lastWriter = 0, doneA = 0, doneB = 0;
    // Both getters return a constant, so neither tween's start value depends on what the other has
    // written to x.
    Tween a = E().To([&] { return 0.0f; },
                     [&](float v) {
                         x = v;
                         lastWriter = 1;
                     },
                     10.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { ++doneA; });
    Tween b = E().To([&] { return 0.0f; },
                     [&](float v) {
                         x = v;
                         lastWriter = 2;
                     },
                     -10.0f, 2.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { ++doneB; });
    E().SetAutoOverwrite(true);  // stored only: nothing is overwritten
    EXPECT_TRUE(E().AutoOverwrite());
    for (int f = 1; f <= 8; ++f) {
        Player::Step(kDt);
        EXPECT_EQ(lastWriter, 2);  // the later-updated tween wins each frame
        // The second tween covers -10 in 2 s, so x drops by 1.25 per frame: -1.25, -2.5 and so on
        // to -10 at frame 8.
        EXPECT_FLOAT_EQ(x, -10.0f * f * kDt / 2.0f);
        // The first tween lasts four frames and must finish on time although its writes are
        // overwritten each frame.
        EXPECT_EQ(a.IsActive(), f < 4);
    }
    EXPECT_EQ(doneA, 1);
    EXPECT_EQ(doneB, 1);
}

TEST_F(TweenControlTest, PauseAndPlayByIdAndTargetAndQueries) {
    GameObject* go = GameObject::Create("a");
    float v = 0.0f, w = 0.0f;
    ValueOn(go, v, 1.0f, 1.0f);
    Tween tw = FloatTo(E(), w, 1.0f, 1.0f).SetId(3).SetDelay(0.25f);
    // A tween still waiting out its delay counts as playing.
    EXPECT_EQ(E().TotalPlaying(), 2);
    EXPECT_EQ(E().Pause(go), 1);
    EXPECT_EQ(E().Pause(3), 1);
    EXPECT_EQ(E().TotalPlaying(), 0);
    EXPECT_EQ(E().TotalActive(), 2);
    Player::StepFrames(3, kDt);
    EXPECT_EQ(v, 0.0f);
    // Look-ups cover paused tweens too: pausing takes them out of the playing count but not out of
    // the engine.
    EXPECT_TRUE(E().IsTweening(go));
    EXPECT_TRUE(E().IsTweening(3));
    EXPECT_FALSE(E().IsTweening(4));
    EXPECT_EQ(E().Play(go), 1);
    tw.Play();
    Player::StepFrames(2, kDt);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_FLOAT_EQ(w, 0.25f);  // the delay did not run while paused
    EXPECT_TRUE(tw.IsPlaying());
    // Elapsed time leaves out the delay: of the two frames since Play, one went to the delay and
    // one to the tween.
    EXPECT_FLOAT_EQ(tw.Elapsed(), 0.25f);
    EXPECT_EQ(E().PauseAll(), 2);
    EXPECT_EQ(E().PlayAll(), 2);
    EXPECT_EQ(E().TotalPlaying(), 2);
}

TEST_F(TweenControlTest, TimeIndependentTweensIgnoreTheTimeScale) {
    float scaled = 0.0f, unscaled = 0.0f;
    FloatTo(E(), scaled, 1.0f, 1.0f);
    FloatTo(E(), unscaled, 1.0f, 1.0f).SetTimeIndependent();
    // With a scale of zero the scaled tween stands still while the independent one gets its two
    // full frames.
    Time::SetTimeScale(0.0f);
    Player::StepFrames(2, kDt);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    Time::SetTimeScale(2.0f);
    // At double scale one frame is worth 0.5 s to the scaled tween and still 0.25 s to the other.
    Player::Step(kDt);
    EXPECT_FLOAT_EQ(scaled, 0.5f);
    EXPECT_FLOAT_EQ(unscaled, 0.75f);
}

TEST_F(TweenControlTest, DefaultEaseAndValueKinds) {
    float f = 0.0f;
    // Sets no ease, so it takes the engine's default at this point. The later change to InQuad
    // must not reach it, which the 7.5 below confirms.
    E().To([&] { return f; }, [&](float v) { f = v; }, 10.0f, 1.0f);
    int i = 0;
    E().To([&] { return i; }, [&](int v) { i = v; }, 5, 1.0f).SetEase(Ease::Linear);
    Color c{0.2f, 0.4f, 0.6f, 1.0f};
    E().ToAlpha([&] { return c; }, [&](Color v) { c = v; }, 0.0f, 1.0f).SetEase(Ease::Linear);
    Vector2 p;
    E().To([&] { return p; }, [&](Vector2 v) { p = v; }, Vector2(2, -2), 1.0f).SetEase(Ease::Linear).SetRelative();
    // Applies to tweens made from here on, so g, otherwise the same as f, follows a different
    // curve.
    E().SetDefaultEase(Ease::InQuad);
    float g = 0.0f;
    E().To([&] { return g; }, [&](float v) { g = v; }, 10.0f, 1.0f);

    Player::StepFrames(2, kDt);
    EXPECT_FLOAT_EQ(f, 7.5f);  // OutQuad(0.5) = 0.75
    EXPECT_FLOAT_EQ(g, 2.5f);  // InQuad(0.5) = 0.25
    EXPECT_EQ(i, 2);           // 2.5 rounds to even
    c.r = 0.9f;                // other channels are read back, not frozen
    Player::Step(kDt);
    // Three frames in, alpha has gone from 1 to 0.25, and the red value written from outside in
    // between is still there.
    EXPECT_FLOAT_EQ(c.a, 0.25f);
    EXPECT_FLOAT_EQ(c.r, 0.9f);
    EXPECT_EQ(p, Vector2(1.5f, -1.5f));
}

TEST_F(TweenControlTest, ManagerObjectShowsTheCountAndResetClears) {
    E().Init(true);
    GameObject* mgr = E().ManagerObject();
    ASSERT_NE(mgr, nullptr);
    EXPECT_TRUE(mgr->IsKeptAcrossLoads());
    EXPECT_EQ(mgr->GetName(), "Tweens (0)");
    float a = 0, b = 0;
    // Lasts exactly one frame, so the name shows one remaining tween after the first step and none
    // after the second.
    FloatTo(E(), a, 1.0f, 0.25f);
    FloatTo(E(), b, 1.0f, 0.5f);
    Player::Step(kDt);
    EXPECT_EQ(mgr->GetName(), "Tweens (1)");
    E().Init(true);
    EXPECT_EQ(E().ManagerObject(), mgr);  // created once
    Player::Step(kDt);
    EXPECT_EQ(mgr->GetName(), "Tweens (0)");
    TweenEngine::Legacy().Init(false);
    // Initialised with false, the manager gets a plain name without a count.
    EXPECT_EQ(TweenEngine::Legacy().ManagerObject()->GetName(), "Legacy Tweens");

    FloatTo(E(), a, 0.0f, 1.0f);
    FloatTo(TweenEngine::Legacy(), b, 0.0f, 1.0f);
    // Resets both engines together: running tweens go, the manager object is gone even though it
    // is kept across scene loads, and the default ease is OutQuad.
    Player::ResetAll();
    EXPECT_EQ(E().TotalActive(), 0);
    EXPECT_EQ(TweenEngine::Legacy().TotalActive(), 0);
    EXPECT_EQ(E().ManagerObject(), nullptr);
    EXPECT_EQ(E().DefaultEase(), Ease::OutQuad);
}
