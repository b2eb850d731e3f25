/*
 * Runs small home-screen components against an in-memory preference store and checks what they
 * read from it, write to it or switch on in the scene. One component counts completions into
 * stored progress, and another compares such stored progress with a button's own number to set its
 * collider. The other cases cover child colliders opened by day, a day counter driven by the hour,
 * and a texture picked by number. Preferences and clock are global state, so the fixture sets them
 * up and resets them around the tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Player.h"
#include "framework/progress/PrefManager.h"
#include "home/BackgroundChange.h"
#include "home/CheckParentStatus.h"
#include "home/DailyChallenge.h"
#include "home/GetChildProperties.h"
#include "home/levelmanager.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;
using engine::PlayerPrefs;
using namespace NORVA;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ProgressUnlockTest : public EngineTest {
protected:
    // The store lives in memory, so counters start without values saved by an earlier run.
    void SetUp() override {
        EngineTest::SetUp();
        PlayerPrefs::OpenInMemory();
    }
    // The clock must be reset because the daily test pins it. The preferences stay open until the
    // base teardown has finished.
    void TearDown() override {
        engine::Clock::Reset();
        EngineTest::TearDown();
        PlayerPrefs::Close();
    }
    // Runs n frames of 1/60 s, so 60 steps are about one second of game time.
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) engine::Player::Step(kFrame);
    }
};

TEST_F(ProgressUnlockTest, LevelManagerCountsOneStepPerTwoCompletions) {
    EXPECT_EQ(levelmanager::GetInstance(), nullptr);
    GameObject* go = GameObject::Create("LevelManager");
    auto* lm = go->AddComponent<levelmanager>();
    Steps(1);
    ASSERT_EQ(levelmanager::GetInstance(), lm);
    // Progress is half the completions, rounded down: 1 gives 0, 2 and 3 give 1, 4 gives 2.
    const int expectedProgress[] = {0, 1, 1, 2};
    for (int i = 0; i < 4; ++i) {
        lm->progress();
        EXPECT_EQ(PlayerPrefs::GetInt("countvalue"), i + 1);
        EXPECT_EQ(PlayerPrefs::GetInt("progresscount"), expectedProgress[i]);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("progresschek"), 2);
    // The step after Destroy lets the removal take effect before the instance is read as null.
    GameObject::Destroy(go);
    Steps(1);
    EXPECT_EQ(levelmanager::GetInstance(), nullptr);
}

TEST_F(ProgressUnlockTest, ButtonColliderFollowsProgressCount) {
    struct Case {
        int progresscount;  // -1: never stored
        int statusId;
        bool enabled;
    };
    // A button is on once the stored count reaches its statusId: 1 against 2 is off, 2 and 3
    // against 2 are on. With nothing stored, status 1 is already on and status 2 is off.
    const Case cases[] = {{-1, 1, true}, {-1, 2, false}, {1, 2, false}, {2, 2, true}, {3, 2, true}};
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        if (c.progresscount >= 0) PlayerPrefs::SetInt("progresscount", c.progresscount);
        GameObject* button = GameObject::Create("Button");
        auto* collider = button->AddComponent<engine::BoxCollider>();
        // The object is switched off while the fields are filled in, so the check that runs on
        // activation sees the final statusId and collider.
        button->SetActive(false);
        auto* check = button->AddComponent<CheckParentStatus>();
        check->statusId = c.statusId;
        check->btnCollider = engine::Ref<engine::BoxCollider>(collider);
        button->SetActive(true);
        EXPECT_EQ(collider->IsEnabled(), c.enabled) << c.progresscount << " / " << c.statusId;
        GameObject::DestroyImmediate(button);
    }
}

// A row of children, some named "Clone", each with four children of which
// the fourth carries a box collider.
std::vector<engine::BoxCollider*> MakeChildren(GameObject* parent, int count) {
    std::vector<engine::BoxCollider*> colliders;
    for (int i = 0; i < count; ++i) {
        GameObject* child = GameObject::Create("Item(Clone)", parent->GetTransform());
        for (int k = 0; k < 4; ++k) {
            GameObject* sub = GameObject::Create("Part" + std::to_string(k), child->GetTransform());
            if (k == 3) colliders.push_back(sub->AddComponent<engine::BoxCollider>());
        }
    }
    return colliders;
}

TEST_F(ProgressUnlockTest, ChildCollidersEnabledByDayShare) {
    struct Case {
        int children;
        int dayTime;
        int enabled;
    };
    // The results fit two children per day: day 1 opens 2, day 3 opens 6 of 10. Day 7 and day 0
    // both open all 12, while a list of only 4 on day 3 gets none.
    const Case cases[] = {{12, 1, 2}, {12, 7, 12}, {12, 0, 12}, {4, 3, 0}, {10, 3, 6}};
    for (const Case& c : cases) {
        GameObject* parent = GameObject::Create("List");
        auto colliders = MakeChildren(parent, c.children);
        auto* props = parent->AddComponent<GetChildProperties>();
        props->dayTime = c.dayTime;
        // Two frames are too early for the check; the 60 after them give it a further second to
        // run.
        Steps(2);
        for (auto* col : colliders) EXPECT_TRUE(col->IsEnabled());  // not yet checked
        Steps(60);
        int enabled = 0;
        for (auto* col : colliders) enabled += col->IsEnabled() ? 1 : 0;
        EXPECT_EQ(props->mychildcount, c.children);
        EXPECT_EQ(enabled, c.enabled) << c.children << " children, day " << c.dayTime;
        GameObject::DestroyImmediate(parent);
    }
}

TEST_F(ProgressUnlockTest, ChildWithoutFourthChildIsSkipped) {
    GameObject* parent = GameObject::Create("List");
    GameObject::Create("Short(Clone)", parent->GetTransform());
    auto colliders = MakeChildren(parent, 5);
    auto* props = parent->AddComponent<GetChildProperties>();
    // The short child has no collider to switch but still counts, which makes 6 with the five full
    // ones.
    props->dayTime = 9;
    Steps(70);
    EXPECT_EQ(props->mychildcount, 6);
    // The first six children by index: the short one and five full ones.
    for (auto* col : colliders) EXPECT_TRUE(col->IsEnabled());
}

TEST_F(ProgressUnlockTest, DailyChallengeCountsDayWhenHourFallsBelowStored) {
    // Each call builds a new object, so only the stored preferences carry over from one activation
    // to the next.
    auto activateAt = [](int hour) {
        engine::Clock::SetFixed({2026, 12, 26, hour, 0, 0});
        GameObject* go = GameObject::Create("Daily");
        go->AddComponent<DailyChallenge>();
        GameObject::DestroyImmediate(go);
    };
    // The date is the same in all three calls, so the hour alone decides. Hour 9 on an empty store
    // only writes 22; 23 is not below 22 and counts nothing; 10 is below it, and the first counted
    // day is stored as 2.
    activateAt(9);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefManager::timePassed), 22);
    EXPECT_FALSE(PlayerPrefs::HasKey(PrefManager::dayProgress));
    activateAt(23);
    EXPECT_FALSE(PlayerPrefs::HasKey(PrefManager::dayProgress));
    activateAt(10);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefManager::dayProgress), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefManager::timePassed), 22);
}

TEST_F(ProgressUnlockTest, BackgroundChangeIgnoresValuesOutsideOneToFour) {
    GameObject* go = GameObject::Create("Background");
    auto* change = go->AddComponent<BackgroundChange>();
    change->background = std::make_shared<engine::Material>();
    auto textures = std::vector<std::shared_ptr<engine::Texture2D>>{
        std::make_shared<engine::Texture2D>(), std::make_shared<engine::Texture2D>(),
        std::make_shared<engine::Texture2D>(), std::make_shared<engine::Texture2D>()};
    change->bg = textures[0];
    change->bg1 = textures[1];
    change->bg2 = textures[2];
    change->bg3 = textures[3];
    // Numbers start at one, so 3 picks bg2, the third texture. 0 and 5 lie just outside the range
    // and must leave it in place.
    change->Change(3);
    EXPECT_EQ(change->background->GetMainTexture(), textures[2].get());
    change->Change(0);
    change->Change(5);
    EXPECT_EQ(change->background->GetMainTexture(), textures[2].get());
    change->background.reset();
    change->Change(1);  // no material: logs, no crash
}

}  // namespace
