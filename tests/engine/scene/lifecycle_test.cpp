// Life-cycle order of the core: wake-up, start, update, destruction, handles,
// scheduled calls and routines, at a fixed frame step.
#include <gtest/gtest.h>

#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "tests/engine/scene/test_util.h"

using namespace engine;
using scenetest::Journal;
using scenetest::JournalOf;
using scenetest::SceneProbe;

namespace scenetest {

// Creates a probe object in its first Update.
class SceneSpawner : public Script {
    ENGINE_TYPE(SceneSpawner, Script)
public:
    // Doubles as the marker that the work is done: while it reads alive, Update creates nothing
    // more.
    Ref<SceneProbe> spawned;

protected:
    void Update() override {
        // Runs in the middle of a frame's updates, so the new probe wakes inside this call but has
        // to wait for the next frame to start.
        if (!spawned) spawned = GameObject::Create("Spawned")->AddComponent<SceneProbe>();
    }
};
// The _EMPTY form is used for the types here that list no members. A type that does list some
// defines Reflect and uses ENGINE_IMPLEMENT_TYPE.
ENGINE_IMPLEMENT_TYPE_EMPTY(SceneSpawner)

// Destroys its target in Update, and notes whether the target still reads
// alive in LateUpdate of the same frame.
class SceneKiller : public Script {
    ENGINE_TYPE(SceneKiller, Script)
public:
    // A Ref and not a raw pointer, so that it can be tested after the object is gone.
    Ref<GameObject> victim;
    bool aliveInLateUpdate = false;

protected:
    void Update() override {
        // The check stops further requests once the handle reads null.
        if (victim) Object::Destroy(victim.Get());
    }
    // Overwritten in each frame. The value is true after the frame of the request and would turn
    // false one frame later, so a test must read it after exactly one step.
    void LateUpdate() override { aliveInLateUpdate = static_cast<bool>(victim); }
};
ENGINE_IMPLEMENT_TYPE_EMPTY(SceneKiller)

// Calls by name: the base lists "Hit" (non-virtual) and "Say" (virtual).
class SceneCallBase : public Script {
    ENGINE_TYPE(SceneCallBase, Script)
public:
    // Not virtual: a call through a pointer to this method runs the base body whatever the
    // object's type. A derived class must register its own to be reached by name.
    void Hit() { Journal().push_back("Hit:base"); }
    virtual void Say() { Journal().push_back("Say:base"); }
};
void SceneCallBase::Reflect(TypeBuilder<SceneCallBase>& b) {
    b.Method("Hit", &SceneCallBase::Hit);
    // A pointer to a virtual method still dispatches on the object's real type, so this one entry
    // also serves classes that override Say.
    b.Method("Say", &SceneCallBase::Say);
}
ENGINE_IMPLEMENT_TYPE(SceneCallBase)

// Registers its own "Hit", which must replace the base's; overrides "Say" without listing it.
class SceneCallDerived : public SceneCallBase {
    ENGINE_TYPE(SceneCallDerived, SceneCallBase)
public:
    // Hides the base method instead of overriding it. The registration below is what makes a call
    // by name arrive here.
    void Hit() { Journal().push_back("Hit:derived"); }
    void Say() override { Journal().push_back("Say:derived"); }
};
void SceneCallDerived::Reflect(TypeBuilder<SceneCallDerived>& b) { b.Method("Hit", &SceneCallDerived::Hit); }
ENGINE_IMPLEMENT_TYPE(SceneCallDerived)

// Routines: a timed wait and an endless per-frame counter.
class SceneWaiter : public Script {
    ENGINE_TYPE(SceneWaiter, Script)
public:
    // -1 means "not reached yet". Times in the engine start from zero, so the two cannot be
    // confused.
    double startedAt = -1, resumedAt = -1;
    int ticks = 0;
    // Runs up to its first co_await inside StartCoroutine, so startedAt is the time of that call.
    Routine WaitThenMark(float seconds) {
        startedAt = Time::TimeAsDouble();
        co_await WaitForSeconds{seconds};
        resumedAt = Time::TimeAsDouble();
    }
    // Has no end of its own and stops when the engine drops it, which is what the last test relies
    // on.
    Routine CountFrames() {
        for (;;) {
            // Waiting before counting means that ticks is still 0 right after the start and then
            // equals the number of frames run.
            co_await NextFrame{};
            ++ticks;
        }
    }
};
ENGINE_IMPLEMENT_TYPE_EMPTY(SceneWaiter)

}  // namespace scenetest

namespace {
using scenetest::SceneCallDerived;
using scenetest::SceneKiller;
using scenetest::SceneSpawner;
using scenetest::SceneWaiter;

// Some tests loop over cases and call SetUp() again in the loop, so that a case does not begin
// with the objects and the journal of the one before.
class LifecycleTest : public scenetest::SceneFixture {};

TEST_F(LifecycleTest, ParentAndChildAddedInOneFrameWakeStartAndUpdateInOrder) {
    SceneProbe* p = MakeProbe("P");
    MakeProbe("C", p->GetTransform());
    // Awake and OnEnable run as each component is added, outside of any frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake:P", "OnEnable:P", "Awake:C", "OnEnable:C"}));
    // Cleared so that the next check sees just what the frame itself added.
    Journal().clear();
    Step();
    // Both Start calls come before the first Update of either object, so an Update can rely on
    // what another object set up in its Start.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Start:P", "Start:C", "Update:P", "Update:C"}));
    Journal().clear();
    Step();
    // Start is not repeated in the second frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Update:P", "Update:C"}));
}

TEST_F(LifecycleTest, ObjectCreatedInsideUpdateStartsBeforeItsFirstUpdateNextFrame) {
    auto* spawner = GameObject::Create("Spawner")->AddComponent<SceneSpawner>();
    Step();  // frame 1: the spawner creates the probe in its Update
    SceneProbe* s = spawner->spawned.Get();
    ASSERT_NE(s, nullptr);
    // Awake ran inside frame 1, in the spawner's AddComponent call.
    EXPECT_EQ(s->awakeFrame, 1u);
    // Neither Start nor Update has run yet, although frame 1 is complete.
    EXPECT_EQ(JournalOf("Spawned"), (std::vector<std::string>{"Awake:Spawned", "OnEnable:Spawned"}));
    Step();
    EXPECT_EQ(s->startFrame, 2u);
    EXPECT_EQ(s->firstUpdateFrame, 2u);
    EXPECT_EQ(JournalOf("Spawned"),
              (std::vector<std::string>{"Awake:Spawned", "OnEnable:Spawned", "Start:Spawned", "Update:Spawned"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrame) {
    SceneProbe* victim = MakeProbe("Victim");
    MakeProbe("VictimChild", victim->GetTransform());
    // Must be created after the victim, because updates run in the order of creation: the victim
    // still gets its Update before the killer asks for its end.
    auto* killer = GameObject::Create("Killer")->AddComponent<SceneKiller>();
    killer->victim = victim->GetGameObject();
    // Taken before the step, because the victim's transform cannot be asked for its child
    // afterwards.
    Ref<GameObject> child = victim->GetTransform()->GetChild(0)->GetGameObject();
    Step();  // Start; the victim's Update runs (it was first), then the killer asks for destruction
    // Destroy only marks the object, so handles still read alive in LateUpdate of the same frame.
    EXPECT_TRUE(killer->aliveInLateUpdate);
    EXPECT_FALSE(killer->victim);
    EXPECT_FALSE(child);
    // Disable moments of the whole subtree before its destroy moments.
    const std::vector<std::string> tail{"OnDisable:Victim", "OnDisable:VictimChild", "OnDestroy:Victim",
                                        "OnDestroy:VictimChild"};
    // Guards the end() - 4 below, which would point before the start of a shorter journal.
    ASSERT_GE(Journal().size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(Journal().end() - 4, Journal().end()), tail);
}

TEST_F(LifecycleTest, DestroyImmediateRunsTheWayOutAtOnce) {
    SceneProbe* p = MakeProbe("Gone");
    Ref<GameObject> go = p->GetGameObject();
    Ref<SceneProbe> comp = p;
    Step();
    Journal().clear();
    // Runs the disable and destroy moments inside the call, with no frame end needed. From here on
    // p is a dangling pointer, and just the handles may be asked.
    Object::DestroyImmediate(go.Get());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"OnDisable:Gone", "OnDestroy:Gone"}));
    EXPECT_FALSE(go);
    EXPECT_FALSE(comp);
    Step();  // nothing left to run
    // Still the two entries from above: the step added none.
    EXPECT_EQ(Journal().size(), 2u);
}

TEST_F(LifecycleTest, DelayedDestroyHappensAtTheFirstFrameEndPastTheDelay) {
    SceneProbe* p = MakeProbe("Later");
    Ref<GameObject> go = p->GetGameObject();
    Object::Destroy(go.Get(), 0.5f);
    double goneAt = -1;
    // 60 frames are one second, twice the delay. The limit ends the loop if the object is not
    // destroyed, and goneAt then stays -1 and fails the first check below.
    for (int i = 0; i < 60 && goneAt < 0; ++i) {
        Step();
        if (!go) goneAt = Time::TimeAsDouble();
    }
    // The two bounds pin the frame: its time has reached 0.5, and the time one frame earlier had
    // not. The small tolerance allows for rounding in the summed time.
    EXPECT_GE(goneAt, 0.5 - 1e-6);
    EXPECT_LT(goneAt - kDt, 0.5);
}

TEST_F(LifecycleTest, RefReadsNullAfterDestructionEvenWhenTheSlotIsReused) {
    SceneProbe* p = MakeProbe("Old");
    Ref<GameObject> go = p->GetGameObject();
    Ref<SceneProbe> comp = p;
    Ref<SceneProbe> copy = comp;
    Object::Destroy(go.Get());
    EXPECT_TRUE(go);  // readable until the end of the frame
    EXPECT_TRUE(go->IsDestroyRequested());
    Step();
    // A handle that looked at its slot alone would now show one of these new probes instead of
    // null.
    for (int i = 0; i < 20; ++i) MakeProbe("New" + std::to_string(i));  // reuses freed slots
    EXPECT_FALSE(go);
    EXPECT_FALSE(comp);
    EXPECT_TRUE(comp == nullptr);
    EXPECT_TRUE(comp == copy);  // two dead handles compare equal, like two nulls

    // Destroying only a component leaves the object.
    SceneProbe* q = MakeProbe("Keeps");
    Ref<SceneProbe> qc = q;
    Ref<GameObject> qo = q->GetGameObject();
    // Given the component and not its object, so just the probe goes and qo stays alive.
    Object::Destroy(q);
    Step();
    EXPECT_FALSE(qc);
    ASSERT_TRUE(qo);
    EXPECT_EQ(qo->GetComponent<SceneProbe>(), nullptr);
}

TEST_F(LifecycleTest, InvokeFiresInTheFrameWhereTimeFirstReachesTheDelay) {
    for (float delay : {0.0f, 0.05f, 0.1f, 0.25f}) {
        SCOPED_TRACE(delay);
        // Starts each delay anew, so that the timers of one case cannot fire in the next.
        SetUp();
        Step(3);  // not at time zero
        SceneProbe* p = MakeProbe("Timer");
        const double due = Time::TimeAsDouble() + delay;
        // The first frame after the call whose time reaches the due time.
        uint64_t expectedFrame = Time::FrameCount();
        // The work is done in the condition: count a frame, advance the time, then test it. It
        // runs at least once, so a delay of 0 expects the next frame. With a delay of 0.05 it runs
        // three times, 3/60 after the start. The 1e-9 absorbs rounding in the sum.
        for (double t = Time::TimeAsDouble(); ++expectedFrame, t += static_cast<double>(kDt), t + 1e-9 < due;) {
        }
        p->Invoke("Ping", delay);
        EXPECT_TRUE(p->IsInvoking("Ping"));
        // 0 means "not fired", as frames that have run count from 1.
        uint64_t firedFrame = 0;
        // 30 frames are half a second, twice the longest delay, so that a second, wrong call would
        // be seen too.
        for (int i = 0; i < 30; ++i) {
            Step();
            if (!p->pingTimes.empty() && firedFrame == 0) firedFrame = Time::FrameCount();
        }
        ASSERT_EQ(p->pingTimes.size(), 1u);
        EXPECT_EQ(firedFrame, expectedFrame);
        EXPECT_FALSE(p->IsInvoking("Ping"));
    }
}

TEST_F(LifecycleTest, InvokeRepeatingKeepsItsRateFromTheFirstDelay) {
    SceneProbe* p = MakeProbe("Repeater");
    p->InvokeRepeating("Ping", 0.5f, 0.25f);
    // Ends between the fifth call at 1.5 and the sixth, which would be due at 1.75.
    Player::StepSeconds(1.6f, kDt);
    ASSERT_EQ(p->pingTimes.size(), 5u);  // 0.5, 0.75, 1.0, 1.25, 1.5
    for (size_t i = 0; i < p->pingTimes.size(); ++i) {
        // Each due time is counted from the first delay and not from the call before. If a call's
        // lateness of up to a frame were carried into the next interval, the upper bound would
        // break after some calls.
        const double due = 0.5 + 0.25 * static_cast<double>(i);
        EXPECT_GE(p->pingTimes[i], due - 1e-6) << i;
        EXPECT_LT(p->pingTimes[i] - kDt, due) << i;
    }
    p->CancelInvoke("Ping");
    Player::StepSeconds(1.0f, kDt);
    // One more second would have held about four more calls without the cancel.
    EXPECT_EQ(p->pingTimes.size(), 5u);
}

TEST_F(LifecycleTest, InvokeOfAnUnknownMethodOrOnADestroyedScriptDoesNothing) {
    SceneProbe* p = MakeProbe("Quiet");
    p->Invoke("NoSuchMethod", 0.0f);
    // The error is logged by Invoke itself, before any frame runs.
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "NoSuchMethod"), 1);
    p->Invoke("Ping", 0.1f);
    // Ping is due after 0.1 seconds, about 6 frames, but the object is gone at the end of the
    // first one.
    Object::Destroy(p->GetGameObject());
    Step(20);
    // Reads the journal because p is dangling by now. The 20 frames run well past the due time,
    // and nothing was written after the destroy entry.
    EXPECT_EQ(JournalOf("Quiet").back(), "OnDestroy:Quiet");
}

TEST_F(LifecycleTest, CallsByNameReachTheMostDerivedMethod) {
    auto* d = GameObject::Create("Caller")->AddComponent<SceneCallDerived>();
    d->SendMessage("Hit");
    d->SendMessage("Say");
    // A delayed call looks the method up by name as well, so it must also find the derived Hit.
    d->Invoke("Hit", 0.0f);
    Step();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Hit:derived", "Say:derived", "Hit:derived"}));
}

TEST_F(LifecycleTest, RoutineWaitsSecondsOfScaledTime) {
    auto* w = GameObject::Create("Waiter")->AddComponent<SceneWaiter>();
    // Moves the clock off zero, so that a wait measured from time zero would show up as a resume
    // that is too early.
    Step(2);
    w->StartCoroutine(w->WaitThenMark(0.3f));
    Player::StepSeconds(1.0f, kDt);
    // Fails here if the routine did not resume, as resumedAt would still be -1.
    ASSERT_GE(w->resumedAt, 0.0);
    EXPECT_GE(w->resumedAt, w->startedAt + 0.3 - 1e-6);
    // Together with the line above: the wait ends in the first frame at or after 0.3 seconds, not
    // a frame later.
    EXPECT_LT(w->resumedAt - kDt, w->startedAt + 0.3);
}

TEST_F(LifecycleTest, RoutinesStopWithTheirObject) {
    enum class Action { Destroy, Deactivate, DisableScript };
    struct Case {
        Action action;
        bool keepsRunning;
    };
    // Destroying or deactivating the object ends its routines. Disabling just the script leaves
    // them running.
    for (Case c : {Case{Action::Destroy, false}, Case{Action::Deactivate, false}, Case{Action::DisableScript, true}}) {
        SCOPED_TRACE(static_cast<int>(c.action));
        SetUp();
        auto* w = GameObject::Create("Counter")->AddComponent<SceneWaiter>();
        Ref<SceneWaiter> ref = w;
        w->StartCoroutine(w->CountFrames());
        Step(3);
        EXPECT_EQ(w->ticks, 3);
        if (c.action == Action::Destroy) Object::Destroy(w->GetGameObject());
        if (c.action == Action::Deactivate) w->GetGameObject()->SetActive(false);
        if (c.action == Action::DisableScript) w->SetEnabled(false);
        Step(3);
        if (c.action == Action::Destroy) {
            EXPECT_FALSE(ref);
            // w is dangling after the destruction, so the checks below must be skipped.
            continue;
        }
        // Switching the object back on does not bring a stopped routine back.
        w->GetGameObject()->SetActive(true);
        Step(2);
        // A routine that kept running counts 3 + 3 + 2 = 8 frames. One that was stopped stays at
        // 3.
        EXPECT_EQ(w->ticks, c.keepsRunning ? 8 : 3);
    }
}

}  // namespace
