/*
 * Tests what GameObject::Instantiate carries from an object to its clone. The component types here
 * declare members in Reflect in different ways, and the tests fill a source object, clone it and
 * compare the two. Declared members must arrive with their values, across all levels of
 * inheritance, while undeclared ones start at their defaults. The clone then goes through its own
 * Awake if it is active.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Script.h"
#include "engine/runtime/Player.h"
#include "engine/scene/JsonRef.h"
#include "fixtures/EngineTest.h"

using namespace engine;

namespace {
class Counter : public Script {
    ENGINE_TYPE(Counter, Script)
public:
    int value = 0;
    // Left out of Reflect, so a clone counts from zero and shows how often it woke itself.
    int awakes = 0;
    Event<void()> changed;
    void Awake() override { ++awakes; }
};
ENGINE_IMPLEMENT_TYPE(Counter)
void Counter::Reflect(TypeBuilder<Counter>& b) { b.Field("value", &Counter::value); }

// Three levels that each declare what a copy keeps: settable fields, a field
// with its own reader, copied state and state copied its own way.
class Level1 : public Script {
    ENGINE_TYPE(Level1, Script)
public:
    int speed = 0;
    std::string label;
    Ref<GameObject> target;
    int notDeclared = 0;
};
ENGINE_IMPLEMENT_TYPE(Level1)
void Level1::Reflect(TypeBuilder<Level1>& b) {
    b.Field("speed", &Level1::speed);
    // The prefix leaves a mark each time the reader runs, so a copy that went through it again
    // would hold "read:read:fast".
    b.Field("label", &Level1::label,
            [](Level1& l, const nlohmann::json& j) { l.label = "read:" + j.get<std::string>(); });
    b.Field("target", &Level1::target);
}

class Level2 : public Level1 {
    ENGINE_TYPE(Level2, Level1)
public:
    std::vector<float> weights;
    int savedState = 0;  // set by code, not from data
};
ENGINE_IMPLEMENT_TYPE(Level2)
void Level2::Reflect(TypeBuilder<Level2>& b) {
    b.Field("weights", &Level2::weights);
    // Carried into a clone, but not offered as a field that data can set by name.
    b.Copy(&Level2::savedState);
}

class Level3 : public Level2 {
    ENGINE_TYPE(Level3, Level2)
public:
    float scale = 1.0f;
    std::unique_ptr<int> owned;  // a member that makes the type uncopyable by assignment
};
ENGINE_IMPLEMENT_TYPE(Level3)
void Level3::Reflect(TypeBuilder<Level3>& b) {
    b.Field("scale", &Level3::scale);
    // A unique_ptr cannot be assigned from a const source, so the value is copied into a new
    // allocation and each component frees its own. An empty source leaves the clone's pointer
    // empty.
    b.CopyWith([](Level3& dst, const Level3& src) {
        if (src.owned) dst.owned = std::make_unique<int>(*src.owned);
    });
}
static_assert(!std::is_copy_constructible_v<Level3>, "components are copied through their declared members");
static_assert(!std::is_copy_constructible_v<Counter>);

class InstantiateTest : public EngineTest {
protected:
};
}  // namespace

TEST_F(InstantiateTest, CloneCopiesHierarchyFieldsAndWakesOnce) {
    auto* root = GameObject::Create("Item");
    root->SetLayer(5);
    auto* c = root->AddComponent<Counter>();
    c->value = 7;
    c->changed.Add([] {});
    auto* child = GameObject::Create("Icon", root->GetTransform());
    child->GetTransform()->SetLocalPosition({1, 2, 3});
    // Switched off before the component is added, so the source's own Counter has not woken
    // either.
    child->SetActive(false);
    child->AddComponent<Counter>()->value = 3;

    auto* parent = GameObject::Create("Grid")->GetTransform();
    parent->SetPosition({100, 0, 0});
    // The local position is kept under the new parent, which is why the icon is expected at x =
    // 100 + 0 + 1 = 101.
    GameObject* copy = GameObject::Instantiate(root, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "Item(Clone)");
    EXPECT_EQ(copy->GetLayer(), 5);
    EXPECT_EQ(copy->GetTransform()->GetParent(), parent);
    auto* cc = copy->GetComponent<Counter>();
    EXPECT_EQ(cc->value, 7);
    EXPECT_EQ(c->awakes, 1);
    EXPECT_EQ(cc->awakes, 1);            // not declared, so not copied: the clone woke once
    EXPECT_EQ(cc->changed.Count(), 0u);  // listeners are not copied
    Transform* icon = copy->GetTransform()->Find("Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->GetGameObject()->ActiveSelf());
    EXPECT_EQ(icon->GetGameObject()->GetComponent<Counter>()->awakes, 0);  // inactive: wakes on activation
    EXPECT_FLOAT_EQ(icon->GetPosition().x, 101.0f);
    icon->GetGameObject()->SetActive(true);
    EXPECT_EQ(icon->GetGameObject()->GetComponent<Counter>()->awakes, 1);
}

TEST_F(InstantiateTest, CopiesDeclaredMembersOfEveryBaseLevel) {
    // Stands outside the cloned object, so the clone's reference must still point to this same
    // object and not to a copy.
    auto* other = GameObject::Create("Other");
    auto* root = GameObject::Create("Runner");
    auto* src = root->AddComponent<Level3>();
    const TypeInfo& type = Level3::StaticType();
    // Set through the field and not directly, so the reader runs once and stores "read:fast".
    type.FindField("label")->set(src, "fast");
    src->speed = 4;
    src->target = other;
    src->notDeclared = 9;
    src->weights = {0.5f, 2.0f};
    src->savedState = 11;
    src->scale = 3.0f;
    src->owned = std::make_unique<int>(42);
    src->SetEnabled(false);

    GameObject* copy = GameObject::Instantiate(root);
    auto* c = copy->GetComponent<Level3>();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c, src);
    EXPECT_EQ(c->speed, 4);
    EXPECT_EQ(c->label, "read:fast");  // copied as stored, not read again
    EXPECT_EQ(c->target.Get(), other);
    EXPECT_EQ(c->weights, (std::vector<float>{0.5f, 2.0f}));
    EXPECT_EQ(c->savedState, 11);
    EXPECT_FLOAT_EQ(c->scale, 3.0f);
    ASSERT_TRUE(c->owned);
    EXPECT_EQ(*c->owned, 42);
    // Equal values at different addresses: a shared pointer would be freed twice.
    EXPECT_NE(c->owned.get(), src->owned.get());
    EXPECT_FALSE(c->IsEnabled());   // the enabled switch is kept
    EXPECT_EQ(c->notDeclared, 0);   // what is not declared starts at its default
    EXPECT_FALSE(c->HasStarted());  // and so does the engine's own state
}
