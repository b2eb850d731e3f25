// Scene loading: next-frame loads, single and additive modes, the kept set,
// awaiting an operation, unknown scenes, unloading and the build list.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/test_util.h"

using namespace engine;
using scenetest::Journal;
using scenetest::JournalIndex;
using scenetest::JournalOf;
using scenetest::SceneProbe;
using scenetest::ScopedListener;

namespace scenetest {

// Starts a scene load from a routine and waits for it.
class SceneAwaiter : public Script {
    ENGINE_TYPE(SceneAwaiter, Script)
public:
    // Kept as a field so that the test can go on looking at the operation while the routine is
    // suspended.
    AsyncOperationPtr op;
    float progressAtCall = -1;
    // Starts as true so that the false expected by the test can come only from the call.
    bool doneAtCall = true;
    uint64_t resumedFrame = 0;
    // The name is taken by value: a coroutine keeps its own copy of such a parameter, while a
    // reference to a temporary would dangle after the first suspension.
    Routine LoadAndWait(std::string name, LoadSceneMode mode) {
        op = SceneManager::LoadSceneAsync(name, mode);
        // Progress and state are read before the wait, to show that a load is not finished by the
        // call that asks for it.
        progressAtCall = op->Progress();
        doneAtCall = op->IsDone();
        // Suspends the routine until the operation is done. The lines below run in a later frame.
        co_await op;
        resumedFrame = Time::FrameCount();
        Journal().push_back("Resumed:" + GetName());
    }
};
ENGINE_IMPLEMENT_TYPE_EMPTY(SceneAwaiter)

}  // namespace scenetest

namespace {
using scenetest::SceneAwaiter;

// The scenes A, B and C are built by code and need no files. A load is a request that the next
// Step carries out, so most tests ask, step, and then look at the objects, the journal and the
// scene list.
class SceneManagerTest : public scenetest::SceneFixture {
protected:
    void SetUp() override {
        // The base goes first, since scenes registered in code are forgotten by a reset.
        SceneFixture::SetUp();
        // Each scene holds one probe object named after the scene in lower case, plus "1".
        for (const char* name : {"A", "B", "C"}) {
            // 'A' + ('a' - 'A') is 'a', so scene "A" holds "a1".
            std::string objName = std::string(1, static_cast<char>(name[0] + ('a' - 'A'))) + "1";
            // The name is captured by value because the builder runs at a later load, when this
            // loop variable is gone.
            SceneManager::RegisterScene(name, [objName] { MakeProbe(objName); });
        }
    }
    // Loads and steps one frame.
    static void LoadNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single) {
        SceneManager::LoadScene(name, mode);
        Step();
    }
};

TEST_F(SceneManagerTest, LoadHappensAtTheStartOfTheNextFrame) {
    std::vector<std::string> loaded;
    ScopedListener<void(Scene, LoadSceneMode)> l(SceneManager::SceneLoaded(), [&](Scene s, LoadSceneMode m) {
        loaded.push_back(s.name + (m == LoadSceneMode::Single ? "/single" : "/additive"));
        // Written to the journal as well, so that the moment of the event can be compared with the
        // life-cycle calls.
        Journal().push_back("Loaded:" + s.name);
    });
    SceneManager::LoadScene("A");
    // The request alone builds nothing. It is just listed as pending.
    EXPECT_EQ(GameObject::Find("a1"), nullptr);
    EXPECT_TRUE(SceneManager::HasPendingOperations());
    Step();
    ASSERT_NE(GameObject::Find("a1"), nullptr);
    // The event comes after the objects woke but before their Start, all within the one frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake:a1", "OnEnable:a1", "Loaded:A", "Start:a1", "Update:a1"}));
    EXPECT_EQ(loaded, (std::vector<std::string>{"A/single"}));
    Scene active = SceneManager::GetActiveScene();
    EXPECT_EQ(active.name, "A");
    EXPECT_TRUE(active.IsLoaded());
    EXPECT_EQ(SceneManager::GetSceneOf(GameObject::Find("a1")), active);
    EXPECT_EQ(active.RootCount(), 1);
}

TEST_F(SceneManagerTest, CodeBuiltScenesWakeAfterTheBuilderReturns) {
    // Outside a scene load, AddComponent wakes the object at once. Inside a builder the waking is
    // held back, which is what lets code set fields first.
    SceneManager::RegisterScene("Fields", [] {
        SceneProbe* p = MakeProbe("f1");
        p->value = 9;  // set after AddComponent, still before Awake
        MakeProbe("f2", p->GetTransform());
    });
    int valueAtAwake = -1;
    bool childThereAtAwake = false;
    SceneProbe::s_awakeHook = [&](SceneProbe& p) {
        if (p.GetName() != "f1") return;
        valueAtAwake = p.value;
        // The child is added after the parent, so seeing it shows that Awake waited for the
        // builder's end and not just for the next statement.
        childThereAtAwake = p.GetTransform()->GetChildCount() == 1;
    };
    LoadNow("Fields");
    EXPECT_EQ(valueAtAwake, 9);
    EXPECT_TRUE(childThereAtAwake);
    EXPECT_EQ(SceneManager::GetSceneOf(GameObject::Find("f1")).name, "Fields");
}

TEST_F(SceneManagerTest, AdditiveThenSingleKeepsOnlyTheKeptSet) {
    LoadNow("A");
    SceneProbe* kept = MakeProbe("Kept");
    // Moves the probe out of scene A, where it was made, so that the single load below does not
    // destroy it.
    Object::DontDestroyOnLoad(kept->GetGameObject());
    LoadNow("B", LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    // An additive load leaves the active scene as it was.
    EXPECT_EQ(SceneManager::GetActiveScene().name, "A");
    EXPECT_EQ(SceneManager::GetSceneOf(GameObject::Find("b1")).name, "B");
    // Taken while both are loaded. The values stay usable after the unload and then report that
    // they are not loaded.
    Scene a = SceneManager::GetSceneByName("A"), b = SceneManager::GetSceneByName("B");

    std::vector<std::string> unloaded;
    ScopedListener<void(Scene)> l(SceneManager::SceneUnloaded(), [&](Scene s) { unloaded.push_back(s.name); });
    // Leaves just the entries of the single load to be compared.
    Journal().clear();
    LoadNow("C");
    // Every old object is gone before the first new one wakes.
    for (const char* e : {"OnDisable:a1", "OnDestroy:a1", "OnDisable:b1", "OnDestroy:b1"}) {
        // An entry that is missing has index -1, which would pass the comparison below, so its
        // presence is checked first.
        ASSERT_GE(JournalIndex(e), 0) << e;
        EXPECT_LT(JournalIndex(e), JournalIndex("Awake:c1")) << e;
    }
    // Its one entry is the normal update of this frame: it was neither disabled nor woken again by
    // the load.
    EXPECT_TRUE(JournalOf("Kept") == std::vector<std::string>{"Update:Kept"});
    EXPECT_EQ(unloaded, (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(a.IsLoaded());
    EXPECT_FALSE(b.IsLoaded());
    // The scene that holds the kept objects is not part of the count.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "C");
    EXPECT_EQ(SceneManager::GetSceneOf(kept->GetGameObject()).name, "DontDestroyOnLoad");
    // Objects made in code go to the active scene.
    EXPECT_EQ(SceneManager::GetSceneOf(GameObject::Create("Fresh")).name, "C");
}

TEST_F(SceneManagerTest, AwaitingRoutineResumesAfterTheNewSceneWokeAndUpdated) {
    LoadNow("A");
    auto* w = GameObject::Create("Awaiter")->AddComponent<SceneAwaiter>();
    // Without this, the single load would destroy the awaiter, and its routine would stop before
    // it could resume.
    Object::DontDestroyOnLoad(w->GetGameObject());
    Step();
    Journal().clear();
    // The routine runs up to its co_await inside this call, so its fields can be checked before
    // the next step.
    w->StartCoroutine(w->LoadAndWait("B", LoadSceneMode::Single));
    EXPECT_FALSE(w->doneAtCall);
    EXPECT_LT(w->progressAtCall, 1.0f);
    EXPECT_FALSE(w->op->IsDone());
    const uint64_t callFrame = Time::FrameCount();
    Step();
    EXPECT_TRUE(w->op->IsDone());
    EXPECT_FLOAT_EQ(w->op->Progress(), 1.0f);
    // It resumes in the same frame that carried out the load, not one frame later.
    EXPECT_EQ(w->resumedFrame, callFrame + 1);
    EXPECT_LT(JournalIndex("OnDestroy:a1"), JournalIndex("Awake:b1"));
    EXPECT_LT(JournalIndex("Awake:b1"), JournalIndex("Resumed:Awaiter"));
    // The routine comes last: the old scene is destroyed, the new one wakes and updates, and then
    // the routine goes on. Code after the wait can therefore use objects that have had their first
    // Update.
    EXPECT_LT(JournalIndex("Update:b1"), JournalIndex("Resumed:Awaiter"));
}

TEST_F(SceneManagerTest, HeldActivationKeepsTheLoadPendingAtNinetyPercent) {
    LoadNow("A");
    AsyncOperationPtr op = SceneManager::LoadSceneAsync("B");
    // Set before the first step, which would otherwise complete the load.
    op->SetAllowSceneActivation(false);
    Step(3);
    EXPECT_FALSE(op->IsDone());
    // 0.9 is where a held load stops: the remaining part is the activation, which waits for
    // permission.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    // The old scene stays in place for as long as the new one is held back.
    EXPECT_NE(GameObject::Find("a1"), nullptr);
    op->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(GameObject::Find("a1"), nullptr);
    EXPECT_NE(GameObject::Find("b1"), nullptr);
}

TEST_F(SceneManagerTest, UnknownSceneLogsCompletesAndDestroysNothing) {
    scenetest::TempData data;
    // "Missing" is in the build list but has no file, so it fails when its data is read and not at
    // the lookup of the name.
    data.Write("build.json", R"({"scenes": ["A", "Missing"]})");
    ASSERT_TRUE(SceneManager::Initialize(data.Path()));
    LoadNow("A");
    struct Case {
        std::function<AsyncOperationPtr()> load;
        const char* logged;
    };
    // The build list has the indices 0 and 1, so 7 lies past its end and -1 before its start.
    const Case cases[] = {
        {[] { return SceneManager::LoadSceneAsync("Nope"); }, "Scene 'Nope' couldn't be loaded"},
        {[] { return SceneManager::LoadSceneAsync(7); }, "build index 7"},
        {[] { return SceneManager::LoadSceneAsync(-1); }, "build index -1"},
        {[] { return SceneManager::LoadSceneAsync("Missing"); }, "data could not be read"},  // listed, no file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        Debug::ClearCapture();
        Journal().clear();
        AsyncOperationPtr op = c.load();
        // A failed request still returns an operation, so that a caller can wait on it without a
        // check for null.
        ASSERT_TRUE(op);
        Step(2);
        // The operation completes in spite of the failure, since a routine waiting on it would
        // otherwise hang.
        EXPECT_TRUE(op->IsDone());
        EXPECT_EQ(Debug::CountContaining(LogLevel::Error, c.logged), 1);
        // -1 means that there is no such entry: the single load failed before it touched the old
        // scene.
        EXPECT_EQ(JournalIndex("OnDestroy:a1"), -1);
        EXPECT_NE(GameObject::Find("a1"), nullptr);
        EXPECT_EQ(SceneManager::GetActiveScene().name, "A");
    }
}

TEST_F(SceneManagerTest, ScenesComeFromTheBuildListFiles) {
    scenetest::TempData data;
    data.Write("build.json", R"({"scenes": ["First", "Sub/Second"]})");
    data.Write("scenes/First.json", R"({"objects": [{"name": "first1", "components": [{"type": "SceneProbe"}]}]})");
    data.Write("scenes/Sub/Second.json", R"({"objects": [{"name": "second1"}, {"name": "second2"}]})");
    ASSERT_TRUE(SceneManager::Initialize(data.Path()));
    EXPECT_EQ(SceneManager::SceneCountInBuildSettings(), 2);
    // The name is the last part of the listed path, "Sub/Second", while the file is found by the
    // whole path.
    EXPECT_EQ(SceneManager::GetBuildSceneName(1), "Second");
    EXPECT_EQ(SceneManager::GetBuildIndex("Second"), 1);
    // An index past the end gives an empty name.
    EXPECT_EQ(SceneManager::GetBuildSceneName(2), "");

    SceneManager::LoadScene(0);
    Step();
    EXPECT_EQ(JournalOf("first1"),
              (std::vector<std::string>{"Awake:first1", "OnEnable:first1", "Start:first1", "Update:first1"}));
    SceneManager::LoadScene("Second", LoadSceneMode::Additive);
    Step();
    Scene second = SceneManager::GetSceneByBuildIndex(1);
    EXPECT_EQ(second.name, "Second");
    EXPECT_EQ(second.buildIndex, 1);
    // Both top-level objects of the file count as roots.
    EXPECT_EQ(second.RootCount(), 2);
    // This index counts loaded scenes, not the build list. Both are 1 here because the scenes were
    // loaded in the order of the list.
    EXPECT_EQ(SceneManager::GetSceneAt(1), second);
    // An index past the loaded scenes gives an invalid Scene instead of failing.
    EXPECT_FALSE(SceneManager::GetSceneAt(2).IsValid());
}

TEST_F(SceneManagerTest, ASceneFileIsReadAgainAtEachLoadAndAChangeIsSeen) {
    scenetest::TempData data;
    data.Write("build.json", R"({"scenes": ["First", "Other"]})");
    data.Write("scenes/First.json", R"({"objects": [{"name": "aaa"}]})");
    data.Write("scenes/Other.json", R"({"objects": []})");
    ASSERT_TRUE(SceneManager::Initialize(data.Path()));
    // Each load builds what the file holds then: the same text again, other
    // text of the same length, a broken file, and the first text back.
    const struct {
        const char* text;
        const char* object;  // expected after the load, null for none
        const char* error;   // expected in the log, null for none
    } steps[] = {
        {R"({"objects": [{"name": "aaa"}]})", "aaa", nullptr},
        {R"({"objects": [{"name": "bbb"}]})", "bbb", nullptr},
        {R"({"objects": [{"name": "bbb"}]]})", nullptr, "data could not be read"},
        {R"({"objects": [{"name": "aaa"}]})", "aaa", nullptr},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        // Loading the empty scene first removes the object of the round before, so what is found
        // below was built in this round.
        LoadNow("Other");
        Debug::ClearCapture();
        // Written after the other load and just before the load under test, so the scene has to
        // read the file anew to pass.
        data.Write("scenes/First.json", step.text);
        LoadNow("First");
        for (const char* name : {"aaa", "bbb"})
            EXPECT_EQ(GameObject::Find(name) != nullptr, step.object && std::string(step.object) == name) << name;
        // With no error expected, the general text is searched for instead and must occur 0 times.
        EXPECT_EQ(Debug::CountContaining(LogLevel::Error, step.error ? step.error : "couldn't be loaded"),
                  step.error ? 1 : 0);
    }
}

TEST_F(SceneManagerTest, UnloadDestroysTheSceneAndMovesTheActiveScene) {
    LoadNow("A");
    LoadNow("B", LoadSceneMode::Additive);
    Scene a = SceneManager::GetSceneByName("A"), b = SceneManager::GetSceneByName("B");
    std::vector<std::string> changes;
    ScopedListener<void(Scene, Scene)> l(SceneManager::ActiveSceneChanged(),
                                         [&](Scene from, Scene to) { changes.push_back(from.name + ">" + to.name); });
    ASSERT_TRUE(SceneManager::SetActiveScene(b));
    // New objects go to the active scene, now B, although A was loaded first.
    EXPECT_EQ(SceneManager::GetSceneOf(GameObject::Create("madeInB")), b);

    AsyncOperationPtr op = SceneManager::UnloadSceneAsync(b);
    // An unload is put off to the next frame, just like a load.
    EXPECT_FALSE(op->IsDone());
    Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(GameObject::Find("b1"), nullptr);
    // Objects made by code go with the scene they were placed in, along with those its builder
    // made.
    EXPECT_EQ(GameObject::Find("madeInB"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene(), a);
    // The first change comes from SetActiveScene. The second is the fallback to the remaining
    // scene when the active one is unloaded.
    EXPECT_EQ(changes, (std::vector<std::string>{"A>B", "B>A"}));

    // The last scene stays.
    op = SceneManager::UnloadSceneAsync(a);
    Step();
    // The refused operation still completes, so waiting on it ends.
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "last loaded scene"), 1);
    EXPECT_NE(GameObject::Find("a1"), nullptr);
    EXPECT_TRUE(SceneManager::UnloadSceneAsync(b)->IsDone());  // not loaded: done at once, with an error
}

TEST_F(SceneManagerTest, MoveGameObjectToSceneTakesRootsOnly) {
    LoadNow("A");
    LoadNow("B", LoadSceneMode::Additive);
    Scene b = SceneManager::GetSceneByName("B");
    GameObject* a1 = GameObject::Find("a1");
    GameObject* child = GameObject::Create("child", a1->GetTransform());
    // A child belongs to the scene of its root, so it cannot be moved on its own.
    EXPECT_FALSE(SceneManager::MoveGameObjectToScene(child, b));
    ASSERT_TRUE(SceneManager::MoveGameObjectToScene(a1, b));
    // The child follows its parent into the new scene without a call of its own.
    EXPECT_EQ(SceneManager::GetSceneOf(child), b);
    SceneManager::UnloadSceneAsync(b);
    Step();
    // Unloading B destroys a1 although it was built by scene A: what counts is where the object is
    // now.
    EXPECT_EQ(GameObject::Find("a1"), nullptr);
}

TEST_F(SceneManagerTest, ResetForgetsLoadsAndScenesRegisteredInCode) {
    LoadNow("A");
    // Left pending on purpose, with no step before the reset.
    SceneManager::LoadScene("B");
    Player::ResetAll();
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    // One empty scene remains after the reset, and handles count from 1 again.
    EXPECT_EQ(SceneManager::GetActiveScene().handle, 1);
    EXPECT_FALSE(SceneManager::HasPendingOperations());
    Step();
    // The step would have carried out the load of B if the reset had kept it.
    EXPECT_EQ(GameObject::Find("b1"), nullptr);
    SceneManager::LoadScene("A");
    // A was registered in SetUp and is unknown after the reset. The error is logged by the call
    // itself, before any step.
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "Scene 'A' couldn't be loaded"), 1);
}

TEST_F(SceneManagerTest, LoadRequestedDuringALoadWaitsForTheNextFrame) {
    SceneManager::RegisterScene("Chain", [] {
        MakeProbe("chain1");
        // Called from inside a builder, so the request arrives while another load is being carried
        // out.
        SceneManager::LoadScene("A", LoadSceneMode::Additive);
    });
    LoadNow("Chain");
    // The frame that loads Chain does not take up the new request, so a scene that asks for
    // another one cannot nest one load inside the other.
    EXPECT_EQ(GameObject::Find("a1"), nullptr);
    Step();
    EXPECT_NE(GameObject::Find("a1"), nullptr);
    // The second load is additive, so the object of the first scene is still there beside the new
    // one.
    EXPECT_NE(GameObject::Find("chain1"), nullptr);
}

}  // namespace
