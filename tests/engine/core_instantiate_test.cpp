/*
 * Checks what a clone of an object tree takes over and what it starts afresh. One test builds an
 * item with an inactive child, clones it under a moved parent and then reads names, layers,
 * fields, listeners and wake counts from the copy. The Counter components make the order visible,
 * since the number of Awake calls is itself a field that gets copied.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/Script.h"
#include "engine/runtime/Player.h"

using namespace engine;

namespace {
class Counter : public Script {
    ENGINE_TYPE(Counter, Script)
public:
    int value = 0;
    int awakes = 0;
    Event<void()> changed;
    void Awake() override { ++awakes; }
};
ENGINE_IMPLEMENT_TYPE_EMPTY(Counter)

class InstantiateTest : public ::testing::Test {
protected:
    // Resetting before as well as after keeps each test independent of what ran earlier in the
    // same process.
    void SetUp() override { Player::ResetAll(); }
    void TearDown() override { Player::ResetAll(); }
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
    // The child is switched off before its Counter is added, so that component has not woken and
    // its count of 0 is what the clone copies.
    child->SetActive(false);
    child->AddComponent<Counter>()->value = 3;

    auto* parent = GameObject::Create("Grid")->GetTransform();
    parent->SetPosition({100, 0, 0});
    GameObject* copy = GameObject::Instantiate(root, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "Item(Clone)");
    EXPECT_EQ(copy->GetLayer(), 5);
    EXPECT_EQ(copy->GetTransform()->GetParent(), parent);
    auto* cc = copy->GetComponent<Counter>();
    EXPECT_EQ(cc->value, 7);
    // The original woke once when it was added, so the clone copies 1 and its own Awake makes it
    // 2.
    EXPECT_EQ(cc->awakes, c->awakes + 1);  // field copied, then the clone woke once
    EXPECT_EQ(cc->changed.Count(), 0u);  // listeners are not copied
    Transform* icon = copy->GetTransform()->Find("Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->GetGameObject()->ActiveSelf());
    EXPECT_EQ(icon->GetGameObject()->GetComponent<Counter>()->awakes, 0);  // inactive: wakes on activation
    // The clone keeps its local values under the new parent: 100 from Grid, 0 from the item and 1
    // from the icon.
    EXPECT_FLOAT_EQ(icon->GetPosition().x, 101.0f);
    icon->GetGameObject()->SetActive(true);
    EXPECT_EQ(icon->GetGameObject()->GetComponent<Counter>()->awakes, 1);
}
