/*
 * Checks how a dirty-marked component and a countdown timer behave when driven frame by frame. A
 * test creates a component, marks or starts it, steps the player in fixed 0.1 s frames, and then
 * reads counters and flags. Marks and starts take effect during those steps, so the number of
 * frames between two expectations is part of what is being tested. Several tests also change or
 * destroy the component from inside its own callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "framework/DirtyObject.h"
#include "framework/P004Timer.h"
#include "fixtures/EngineTest.h"

using NORVA::DirtyObject;
using NORVA::P004Timer;

namespace dirtytest {

class CountingCell : public DirtyObject {
    ENGINE_TYPE(CountingCell, DirtyObject)
public:
    void OnDoRefresh() override {
        ++refreshes;
        // Marks the object while its refresh is still running, the case where a naive loop would
        // refresh on every frame.
        if (dirtyAgainInRefresh) Dirty();
        // Stays last in the method, because the component's own fields are gone once its object is
        // destroyed.
        if (destroyInRefresh) engine::Object::DestroyImmediate(GetGameObject());
    }
    int refreshes = 0;
    bool dirtyAgainInRefresh = false;
    bool destroyInRefresh = false;
};
ENGINE_IMPLEMENT_TYPE_EMPTY(CountingCell)

}  // namespace dirtytest

namespace {

using dirtytest::CountingCell;
// Coarse enough to count delays in whole frames: 0.25 s is still short after two frames (0.2) and
// is passed on the third (0.3).
constexpr float kDt = 0.1f;

class DirtyTimerTest : public EngineTest {
protected:
    void SetUp() override { EngineTest::SetUp(); }
    static void Step(int frames = 1) { engine::Player::StepFrames(frames, kDt); }
    static P004Timer* NewTimer() { return engine::GameObject::Create("Timer")->AddComponent<P004Timer>(); }
};

TEST_F(DirtyTimerTest, RefreshesOnceFirstThenOncePerBatchOfMarks) {
    auto* cell = engine::GameObject::Create("Cell")->AddComponent<CountingCell>();
    EXPECT_TRUE(cell->IsDirty());
    // The component starts dirty, so the first frame refreshes it without any call to Dirty; the
    // other two frames must add nothing.
    Step(3);
    EXPECT_EQ(cell->refreshes, 1);
    EXPECT_FALSE(cell->IsDirty());

    for (int i = 0; i < 10; ++i) cell->Dirty();
    Step(2);
    EXPECT_EQ(cell->refreshes, 2);

    // Clearing the flag before the next frame withdraws the request, so the count stays at 2.
    cell->SetIsDirty(true);
    cell->SetIsDirty(false);
    Step();
    EXPECT_EQ(cell->refreshes, 2);

    cell->Dirty();
    cell->GetGameObject()->SetActive(false);  // inactive objects do not refresh
    Step();
    EXPECT_EQ(cell->refreshes, 2);
}

TEST_F(DirtyTimerTest, DirtyFromInsideTheRefreshIsDropped) {
    auto* cell = engine::GameObject::Create("Cell")->AddComponent<CountingCell>();
    cell->dirtyAgainInRefresh = true;
    // Three frames would give three refreshes if the mark made inside the refresh survived it.
    Step(3);
    EXPECT_EQ(cell->refreshes, 1);
    EXPECT_FALSE(cell->IsDirty());
}

TEST_F(DirtyTimerTest, RefreshMayDestroyItsObject) {
    auto* cell = engine::GameObject::Create("Cell")->AddComponent<CountingCell>();
    cell->destroyInRefresh = true;
    Step(2);  // no use after free (checked under the sanitizers)
    EXPECT_EQ(engine::GameObject::Find("Cell"), nullptr);
}

TEST_F(DirtyTimerTest, TimerFiresOnceAfterItsDelay) {
    struct Case {
        float delay;
        int framesBeforeCall;  // frames stepped with no call yet
    };
    // With 0.1 s frames, 0.35 s is not reached at 0.3 after three frames but is at 0.4 on the
    // fourth. A zero delay still waits for the first frame instead of calling from StartToTick.
    const Case cases[] = {{0.0f, 0}, {0.25f, 2}, {0.35f, 3}};
    for (const Case& c : cases) {
        P004Timer* timer = NewTimer();
        int calls = 0;
        P004Timer::StartToTick(
            timer, [&] { ++calls; }, c.delay);
        Step(c.framesBeforeCall);
        EXPECT_EQ(calls, 0) << c.delay;
        Step();
        EXPECT_EQ(calls, 1) << c.delay;
        EXPECT_FALSE(timer->IsStart);
        Step(5);
        EXPECT_EQ(calls, 1) << c.delay;
    }
}

TEST_F(DirtyTimerTest, RestartReplacesTheCallback) {
    P004Timer* timer = NewTimer();
    std::vector<std::string> calls;
    P004Timer::StartToTick(
        timer, [&] { calls.push_back("first"); }, 0.2f);
    Step();
    P004Timer::StartToTick(
        timer, [&] { calls.push_back("second"); }, 0.45f);
    // A restart also resets the elapsed time: four frames give 0.4, short of 0.45. Had the 0.1
    // from before the restart been kept, the total of 0.5 would have fired here.
    Step(4);
    EXPECT_TRUE(calls.empty());
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    Step(10);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(DirtyTimerTest, RestartFromInsideTheCallbackIsUndone) {
    P004Timer* timer = NewTimer();
    int calls = 0;
    // Held in a named std::function so that the lambda can pass itself on by reference; the
    // variable has to outlive the steps below.
    std::function<void()> again = [&] {
        ++calls;
        P004Timer::StartToTick(timer, again, 0.0f);
    };
    P004Timer::StartToTick(timer, again, 0.0f);
    Step(5);
    // The timer is stopped even though the callback has just started it, so a repeating timer
    // can't be built by restarting from the callback.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(timer->IsStart);
}

TEST_F(DirtyTimerTest, NoCallbackKeepsRunningAndNullTimerIsIgnored) {
    P004Timer* timer = NewTimer();
    P004Timer::StartToTick(timer, nullptr, 0.1f);
    // Passing the 0.1 s delay without a callback does not stop the timer: after three frames it is
    // still started and has accumulated 0.3 s.
    Step(3);
    EXPECT_TRUE(timer->IsStart);
    EXPECT_NEAR(timer->durationTime, 0.3f, 1e-5f);

    P004Timer::StartToTick(
        nullptr, [] { FAIL(); }, 0.0f);
    // The reference is taken before the object is destroyed, so StartToTick receives a timer that
    // existed once, not a plain null.
    engine::Ref<P004Timer> gone(NewTimer());
    engine::Object::DestroyImmediate(gone->GetGameObject());
    P004Timer::StartToTick(
        gone, [] { FAIL(); }, 0.0f);
    Step();
}

TEST_F(DirtyTimerTest, TimerStandsStillWithoutTimeAndMayDestroyItself) {
    P004Timer* timer = NewTimer();
    int calls = 0;
    P004Timer::StartToTick(
        timer, [&] { ++calls; }, 0.05f);
    engine::Time::SetTimeScale(0.0f);
    // At normal speed one frame would already exceed 0.05 s, so the missing call shows that the
    // timer runs on scaled time.
    Step(5);
    EXPECT_EQ(calls, 0);
    engine::Time::SetTimeScale(1.0f);

    P004Timer::StartToTick(
        timer,
        [&] {
            ++calls;
            engine::Object::DestroyImmediate(timer->GetGameObject());
        },
        0.0f);
    // The second frame would expose a further call or an access to the timer after it destroyed
    // itself.
    Step(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(DirtyTimerTest, TimerFieldsComeFromDataAndCopiesDropTheCallback) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find("P004Timer");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->FindField("delayTime"), nullptr);
    P004Timer* timer = NewTimer();
    int calls = 0;
    P004Timer::StartToTick(
        timer, [&] { ++calls; }, 1.0f);
    engine::GameObject* copy = engine::GameObject::Instantiate(timer->GetGameObject(), nullptr);
    P004Timer* copied = copy->GetComponent<P004Timer>();
    // The copy is made while the timer runs, so the started flag carries over but the callback
    // does not.
    EXPECT_TRUE(copied->IsStart);
    EXPECT_FALSE(static_cast<bool>(copied->OnTimeUp));
}

}  // namespace
