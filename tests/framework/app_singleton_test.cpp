/*
 * Exercises four kinds of singleton and pins how each gets its instance. The plain one is an
 * ordinary object that outlives a player reset, the mono one is a component added to the
 * application's object on demand, the prefab one has to be placed by somebody else, and the custom
 * one builds an object for itself. The component tests destroy the instance, step one frame so the
 * destruction is carried out, then ask again to see whether it is remade or reported missing.
 */
#include <gtest/gtest.h>

#include "AppTestTypes.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "framework/Singleton.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;

namespace apptest {

struct PlainThing : NORVA::Singleton<PlainThing> {
    static inline int s_constructed = 0;
    // Counts constructions across the process, so a second hidden instance would show even if
    // Instance() still returned a stable pointer.
    PlainThing() { ++s_constructed; }
    int value = 0;
};

class MonoThing : public NORVA::MonoSingleton<MonoThing> {
    ENGINE_TYPE(MonoThing, NORVA::MonoSingleton<MonoThing>)
};
ENGINE_IMPLEMENT_TYPE_EMPTY(MonoThing)

class PrefabThing : public NORVA::PrefabSingleton<PrefabThing> {
    ENGINE_TYPE(PrefabThing, NORVA::PrefabSingleton<PrefabThing>)
};
ENGINE_IMPLEMENT_TYPE_EMPTY(PrefabThing)

class CustomThing : public NORVA::CustomSingleton<CustomThing> {
    ENGINE_TYPE(CustomThing, NORVA::CustomSingleton<CustomThing>)
};
ENGINE_IMPLEMENT_TYPE_EMPTY(CustomThing)

}  // namespace apptest

namespace {

using namespace apptest;
constexpr float kDt = 1.0f / 60.0f;

class AppSingletonTest : public EngineTest {
protected:
    void SetUp() override { EngineTest::SetUp(); }
    // Counts logged errors rather than testing for one, which lets a test prove that a successful
    // lookup adds none.
    static int NoInstanceErrors() { return engine::Debug::CountContaining(engine::LogLevel::Error, "No Instance"); }
};

TEST_F(AppSingletonTest, PlainSingletonIsMadeOnceAndKept) {
    PlainThing* a = PlainThing::Instance();
    a->value = 7;
    engine::Player::ResetAll();  // plain singletons live for the process
    PlainThing* b = PlainThing::Instance();
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->value, 7);
    EXPECT_EQ(PlainThing::s_constructed, 1);
}

TEST_F(AppSingletonTest, MonoSingletonLivesOnTheApplicationObjectAndIsReAdded) {
    // Without an application object there is nothing to attach to, so the result is null and no
    // object is made for it.
    EXPECT_EQ(MonoThing::Instance(), nullptr);  // no application object yet
    CountingApp* app = MakeApp();

    MonoThing* first = MonoThing::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject(), app->GetGameObject());
    EXPECT_EQ(MonoThing::Instance(), first);

    engine::Object::Destroy(first);
    engine::Player::Step(kDt);
    MonoThing* again = MonoThing::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetGameObject(), app->GetGameObject());
    // Asking again must replace the destroyed component, not add beside it, hence exactly one.
    EXPECT_EQ(app->GetGameObject()->GetComponents<MonoThing>().size(), 1u);
}

TEST_F(AppSingletonTest, PrefabSingletonLogsNoInstanceUntilOneExists) {
    EXPECT_EQ(PrefabThing::Instance(), nullptr);
    EXPECT_EQ(PrefabThing::Instance(), nullptr);
    // Each failed lookup logs its own error: two misses give 2, the two hits below leave it at 2,
    // and the miss after destruction makes 3.
    EXPECT_EQ(NoInstanceErrors(), 2);

    GameObject* go = GameObject::Create("Utils");
    auto* placed = go->AddComponent<PrefabThing>();
    EXPECT_EQ(PrefabThing::Instance(), placed);
    EXPECT_EQ(PrefabThing::Instance(), placed);
    EXPECT_EQ(NoInstanceErrors(), 2);

    engine::Object::Destroy(go);
    engine::Player::Step(kDt);
    EXPECT_EQ(PrefabThing::Instance(), nullptr);
    EXPECT_EQ(NoInstanceErrors(), 3);
}

TEST_F(AppSingletonTest, PrefabSingletonIgnoresInactiveObjects) {
    GameObject* go = GameObject::Create("Utils");
    go->AddComponent<PrefabThing>();
    go->SetActive(false);
    EXPECT_EQ(PrefabThing::Instance(), nullptr);
}

TEST_F(AppSingletonTest, CustomSingletonMakesItsOwnObjectAndRemakesIt) {
    CustomThing* first = CustomThing::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CustomThing::Instance(), first);
    EXPECT_EQ(first->GetTransform()->GetParent(), nullptr);
    // The two components are the transform and CustomThing itself.
    EXPECT_EQ(first->GetGameObject()->GetAllComponents().size(), 2u);

    // The Ref outlives the object it names, so it can report the destruction and later be compared
    // with the new object. A raw pointer could not tell them apart if the address were reused.
    engine::Ref<GameObject> oldObject(first->GetGameObject());
    engine::Object::Destroy(first->GetGameObject());
    engine::Player::Step(kDt);
    ASSERT_TRUE(oldObject.IsNull());
    CustomThing* again = CustomThing::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(engine::Ref<GameObject>(again->GetGameObject()) != oldObject);
}

}  // namespace
