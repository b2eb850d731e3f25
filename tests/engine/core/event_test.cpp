/*
 * Tests the order, results and lifetime rules of Event, above all when listeners change or destroy
 * the event that is calling them. Listeners are added as an object with a method or as a lambda,
 * and taken out by the same pair or by the token Add returned. The plain Listener writes to a log
 * that the test owns, while Receiver and Owner are components, so that destroying their object can
 * be tested as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Script.h"
#include "engine/runtime/Player.h"
#include "fixtures/EngineTest.h"

using namespace engine;

namespace {
struct Listener {
    // Owned by the test and shared between listeners, so one log shows the calls of all of them in
    // order.
    std::vector<std::string>* log;
    bool answer = false;
    bool OnTouch(int id) {
        log->push_back("L" + std::to_string(id));
        return answer;
    }
};

class Receiver : public Script {
    ENGINE_TYPE(Receiver, Script)
public:
    int hits = 0;
    void OnPing() { ++hits; }
};
ENGINE_IMPLEMENT_TYPE_EMPTY(Receiver)

class EventTest : public EngineTest {
protected:
};
}  // namespace

TEST_F(EventTest, BoolResultIsLastListenersAnswerAndFalseWithNone) {
    std::vector<std::string> log;
    Event<bool(int)> ev;
    EXPECT_FALSE(ev.Invoke(1));
    Listener yes{&log, true}, no{&log, false};
    ev.Add(&yes, &Listener::OnTouch);
    ev.Add(&no, &Listener::OnTouch);
    // Both listeners run and log the same id, but the second one's false replaces the first one's
    // true.
    EXPECT_FALSE(ev.Invoke(2));
    ev.Remove(&no, &Listener::OnTouch);
    EXPECT_TRUE(ev.Invoke(3));
    EXPECT_EQ(log, (std::vector<std::string>{"L2", "L2", "L3"}));
}

TEST_F(EventTest, RemoveTakesOutTheLastEqualEntryOnly) {
    std::vector<std::string> log;
    Event<void(int)> ev;
    Listener a{&log};
    int lambdaCalls = 0;
    ev.Add(&a, &Listener::OnTouch);
    auto token = ev.Add([&](int) { ++lambdaCalls; });
    ev.Add(&a, &Listener::OnTouch);
    // The pair was added twice and one call takes out one entry, so three become two.
    ev.Remove(&a, &Listener::OnTouch);
    EXPECT_EQ(ev.Count(), 2u);
    ev.Remove(token);
    ev.Invoke(7);
    EXPECT_EQ(log, (std::vector<std::string>{"L7"}));
    EXPECT_EQ(lambdaCalls, 0);
}

TEST_F(EventTest, ListenersChangingTheEventWhileItRunsAreSafe) {
    Event<void()> ev;
    int first = 0, added = 0;
    // Declared before the lambda, which captures it by reference, because the token is not known
    // until Add returns.
    Event<void()>::Token self = 0;
    self = ev.Add([&] {
        ++first;
        // The lambda uses its captures again after this, so the event has to keep a removed
        // listener alive until its call has returned.
        ev.Remove(self);
        ev.Add([&] { ++added; });
    });
    ev.Invoke();
    ev.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(added, 1);  // added during the first run, ran in the second
}

// Many listeners added while the event runs (the list would have to grow
// under the running one), one of them taken out again before it ever ran.
TEST_F(EventTest, ListenersAddedWhileRunningWaitAndCanBeRemovedBeforeTheyRun) {
    std::vector<std::string> log;
    Event<void(int)> ev;
    // Filled to its full size up front, since the event is given pointers to the elements and
    // growth would move them.
    std::vector<Listener> later(100, Listener{&log});
    Event<void(int)>::Token self = 0;
    self = ev.Add([&](int) {
        ev.Remove(self);
        for (Listener& l : later) ev.Add(&l, &Listener::OnTouch);
        ev.Remove(&later[99], &Listener::OnTouch);
        // Count takes in listeners that are still waiting for their first run and leaves out
        // removed ones: 100 added, one taken back, and the running one gone.
        EXPECT_EQ(ev.Count(), 99u);
    });
    ev.Invoke(1);
    EXPECT_TRUE(log.empty());
    ev.Invoke(2);
    EXPECT_EQ(log.size(), 99u);
    ev.Clear();
    ev.Invoke(3);
    EXPECT_EQ(log.size(), 99u);
}

TEST_F(EventTest, DestroyedTargetIsSkipped) {
    Event<void()> ev;
    auto* go = GameObject::Create("r");
    auto* r = go->AddComponent<Receiver>();
    ev.Add(r, &Receiver::OnPing);
    ev.Invoke();
    EXPECT_EQ(r->hits, 1);
    Object::DestroyImmediate(go);
    // The entry drops out with its component; nobody called Remove.
    EXPECT_EQ(ev.Count(), 0u);
    ev.Invoke();  // must not touch the freed component
}

namespace {
class Owner : public Script {
    ENGINE_TYPE(Owner, Script)
public:
    Event<bool()> touched;
};
ENGINE_IMPLEMENT_TYPE_EMPTY(Owner)
}  // namespace

TEST_F(EventTest, ListenerDestroyingTheEventsOwnerEndsTheInvocation) {
    auto* go = GameObject::Create("owner");
    auto* owner = go->AddComponent<Owner>();
    int later = 0;
    owner->touched.Add([go] {
        Object::DestroyImmediate(go);  // frees the event that is running
        return true;
    });
    owner->touched.Add([&later] {
        ++later;
        return false;
    });
    // The first listener's true stands. Had the second one run, its false would have replaced it.
    EXPECT_TRUE(owner->touched.Invoke());  // the answer so far; the sanitizers see no freed memory touched
    EXPECT_EQ(later, 0);
}
