/*
 * Checks a state machine whose states are registered by name with enter, update and exit handlers.
 * SetNextState normally records a request and the next Update carries it out: the old state exits
 * and the new one enters, without an update handler running in that same call. Most cases run on a
 * small recorder that logs each notification, so the expected logs fix both the order of handlers
 * and the number of calls. Other tests cover duplicate names, clearing the machine from a handler,
 * and the typed parameter tables.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/runtime/Debug.h"
#include "fixtures/EngineTest.h"
#include "framework/fsm/FSM.h"

using NORVA::FSM;
using NORVA::State;

namespace {

// A machine with states A and B whose notifications are written to a log as
// "enter A", "update A", "exit A".
struct Recorded {
    // The handlers capture the address of the surrounding object, so a Recorded must stay where it
    // was built; cases receive it by reference.
    FSM fsm;
    std::vector<std::string> log;
    std::function<void(State*)> onEnterA;

    Recorded() {
        for (const char* n : {"A", "B"}) {
            // Each handler keeps its own copy of the name, since it runs long after this loop has
            // ended.
            std::string name = n;
            fsm.Add(
                name,
                [this, name](State* s) {
                    log.push_back("enter " + name);
                    // Looked up when the handler runs, so a case can set the hook after
                    // construction.
                    if (name == "A" && onEnterA) onEnterA(s);
                },
                [this, name](State*) { log.push_back("update " + name); },
                [this, name](State*) { log.push_back("exit " + name); });
        }
    }
    void EnterA() {
        fsm.SetNextState("A");
        fsm.Update(0.02f);
        // Drops the "enter A" entry, so that a case's expected log starts with what it does
        // itself.
        log.clear();
    }
};

class FSMTest : public EngineTest {};

struct EdgeCase {
    const char* name;
    std::function<void(Recorded&)> run;
    std::vector<std::string> expectedLog;
    const char* expectedCur;  // "" for none
};

TEST_F(FSMTest, EdgeCases) {
    const std::vector<EdgeCase> cases = {
        {"new machine does nothing", [](Recorded& r) { r.fsm.Update(0.02f); }, {}, ""},
        {"enter without update, then update",
         [](Recorded& r) {
             r.fsm.SetNextState("A");
             r.fsm.Update(0.02f);
             State* a = r.fsm.CurState();
             EXPECT_EQ(a->LastState, "None");
             // The update that enters a state does not count towards its time or loops: both are
             // zero after the first call and become 0.02 and 1 after the second.
             EXPECT_FLOAT_EQ(a->TickTime, 0.0f);
             EXPECT_EQ(a->LoopTimes, 0);
             r.fsm.Update(0.02f);
             EXPECT_FLOAT_EQ(a->TickTime, 0.02f);
             EXPECT_EQ(a->LoopTimes, 1);
         },
         {"enter A", "update A"},
         "A"},
        {"asking for the current state cancels a pending one",
         [](Recorded& r) {
             r.EnterA();
             r.fsm.SetNextState("B");
             r.fsm.SetNextState("A");
             // Asking for the state that is already current leaves nothing pending, so no exit and
             // re-entry of A follows.
             EXPECT_EQ(r.fsm.NextState(), "None");
             r.fsm.Update(0.02f);
         },
         {"update A"},
         "A"},
        {"None leaves at once",
         [](Recorded& r) {
             r.EnterA();
             r.fsm.SetNextState("None");
             // Unlike a named state, "None" takes effect inside SetNextState. The exit handler has
             // run before the Update below, which then has nothing to do.
             EXPECT_EQ(r.fsm.CurState(), nullptr);
             r.fsm.Update(0.02f);
         },
         {"exit A"},
         ""},
        {"the lock refuses requests",
         [](Recorded& r) {
             r.EnterA();
             // Locked before the request, so B is refused. The next case has the order reversed
             // and B is still entered, which shows that the lock guards SetNextState and not the
             // switch itself.
             r.fsm.SetStateLocked(true);
             r.fsm.SetNextState("B");
             r.fsm.Update(0.02f);
         },
         {"update A"},
         "A"},
        {"the lock keeps a pending request",
         [](Recorded& r) {
             r.EnterA();
             r.fsm.SetNextState("B");
             r.fsm.SetStateLocked(true);
             r.fsm.Update(0.02f);
             EXPECT_EQ(r.fsm.CurState()->LastState, "A");
         },
         {"exit A", "enter B"},
         "B"},
        {"a request from an enter handler waits for the next update",
         [](Recorded& r) {
             // The request is made while Update is still entering A. It stays pending, so the log
             // shows A left on the second call without having had an update.
             r.onEnterA = [&r](State*) { r.fsm.SetNextState("B"); };
             r.fsm.SetNextState("A");
             r.fsm.Update(0.02f);
             EXPECT_EQ(r.fsm.CurState()->Name, "A");
             r.fsm.Update(0.02f);
         },
         {"enter A", "exit A", "enter B"},
         "B"},
        {"an unknown pending name is logged and dropped",
         [](Recorded& r) {
             r.EnterA();
             r.fsm.SetNextState("Nowhere");
             // The call that finds the unknown name spends itself on logging and dropping it. Two
             // updates therefore give a single "update A".
             r.fsm.Update(0.02f);
             EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, "no state named 'Nowhere'"), 1);
             EXPECT_EQ(r.fsm.NextState(), "None");
             r.fsm.Update(0.02f);
         },
         {"update A"},
         "A"},
        {"a pending name kept by Clear is dropped",
         [](Recorded& r) {
             r.fsm.SetNextState("A");
             // Clear removes the states but not the request, so the following Update meets a name
             // that no longer exists.
             r.fsm.Clear();
             r.fsm.Update(0.02f);
             EXPECT_EQ(r.fsm.NextState(), "None");
         },
         {},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps messages from one case out of the counts of the next.
        engine::Debug::ClearCapture();
        Recorded r;
        c.run(r);
        EXPECT_EQ(r.log, c.expectedLog);
        State* cur = r.fsm.CurState();
        EXPECT_EQ(cur ? cur->Name : std::string(), c.expectedCur);
    }
}

TEST_F(FSMTest, DuplicateAddIsRefusedAndKeepsTheFirst) {
    FSM fsm;
    auto first = fsm.Add("A", std::make_shared<State>());
    // Add links the state to its machine, so the caller need not set Performer.
    EXPECT_EQ(first->Performer, &fsm);
    EXPECT_EQ(fsm.Add("A", std::make_shared<State>()), nullptr);
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, "already registered"), 1);
    fsm.SetNextState("A");
    fsm.Update(0.02f);
    // The refused state must not have replaced the first one under the shared name.
    EXPECT_EQ(fsm.CurState(), first.get());
}

TEST_F(FSMTest, StateSurvivesClearFromItsOwnListener) {
    FSM fsm;
    int updates = 0;
    fsm.Add(
        "A", nullptr,
        [&](State* s) {
            // Clears the machine from within the running state's update handler. The machine has
            // to hold on to the state until the handler returns, because LoopTimes is read from it
            // afterwards.
            fsm.Clear();
            ++updates;
            EXPECT_EQ(s->LoopTimes, 1);  // the state is still alive here
        },
        [&](State*) { fsm.Clear(); });
    fsm.SetNextState("A");
    fsm.Update(0.02f);
    fsm.Update(0.02f);
    // The first Update only enters A; the second runs the handler once.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(fsm.CurState(), nullptr);
}

TEST_F(FSMTest, ParameterTables) {
    FSM fsm;
    // Setters return the value they stored, and getters return the given default for an unknown
    // key without reporting an error.
    EXPECT_EQ(fsm.SetIntParam("n", 5), 5);
    EXPECT_EQ(fsm.GetIntParam("n", 0), 5);
    EXPECT_EQ(fsm.GetIntParam("missing", 7), 7);
    // Needs more than 32 bits, so storing it as an int would lose the value.
    EXPECT_EQ(fsm.SetLongParam("l", int64_t{1} << 40), int64_t{1} << 40);
    EXPECT_FLOAT_EQ(fsm.GetFloatParam("f", 1.5f), 1.5f);
    EXPECT_TRUE(fsm.GetBoolParam("b", true));
    EXPECT_EQ(fsm.SetStringParam("s", "x"), "x");
    EXPECT_EQ(fsm.GetStringParam("s", ""), "x");
    EXPECT_EQ(fsm.GetVec3Param("v"), engine::Vector3{});
    EXPECT_EQ(fsm.GetGameObjParam("g"), nullptr);
    engine::GameObject* go = engine::GameObject::Create("Param");
    fsm.SetGameObjParam("g", go);
    EXPECT_EQ(fsm.GetGameObjParam("g"), go);
    engine::Object::DestroyImmediate(go);
    EXPECT_EQ(fsm.GetGameObjParam("g"), nullptr);  // a destroyed object reads as none
}

}  // namespace
