/*
 * Checks the transform hierarchy: how world and local poses are derived from each other, how
 * reparenting treats them, and how objects are looked up by name and path. Each test builds a
 * small tree of objects, changes it through one transform and reads the outcome through another or
 * in the other space. Parents are moved, turned or scaled first, so that an error in the order of
 * composition changes the numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/runtime/Player.h"
#include "fixtures/EngineTest.h"

using namespace engine;

namespace {
class TransformTest : public EngineTest {
protected:
};

// Compares per axis with a tolerance, since rotations and inverse scales leave small rounding
// errors.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST_F(TransformTest, WorldPoseComposesParentTranslationRotationAndScale) {
    auto* parent = GameObject::Create("p")->GetTransform();
    auto* child = GameObject::Create("c", parent)->GetTransform();
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 90, 0));  // +z turns to +x
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({0, 0, 1});
    // The local point (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and then moved by 10
    // along x, which gives 12.
    ExpectNear(child->GetPosition(), {12, 0, 0});
    ExpectNear(child->Forward(), {1, 0, 0});
    ExpectNear(parent->InverseTransformPoint(child->GetPosition()), {0, 0, 1});
    child->SetPosition({10, 4, 0});
    // Setting a world position runs the chain backwards: the offset from the parent is (0, 4, 0),
    // the turn about y leaves it alone, and the scale of 2 halves it.
    ExpectNear(child->GetLocalPosition(), {0, 2, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    auto* parent = GameObject::Create("p")->GetTransform();
    parent->SetPosition({5, 5, 5});
    parent->SetLocalScale({2, 2, 2});
    auto* a = GameObject::Create("a")->GetTransform();
    a->SetPosition({1, 2, 3});
    a->SetParent(parent, true);
    ExpectNear(a->GetPosition(), {1, 2, 3});
    // Keeping the world pose under a parent of scale 2 means the local scale has to shrink to a
    // half, so that the product stays 1.
    ExpectNear(a->GetLossyScale(), {1, 1, 1});

    auto* b = GameObject::Create("b")->GetTransform();
    b->SetLocalPosition({1, 0, 0});
    b->SetParent(parent, false);
    ExpectNear(b->GetLocalPosition(), {1, 0, 0});
    // With false the local values stay and the world pose changes: 5 + 2 * 1 = 7 on x.
    ExpectNear(b->GetPosition(), {7, 5, 5});
}

TEST_F(TransformTest, FindByNameAndPathAndSiblingOrder) {
    auto* root = GameObject::Create("UI Root")->GetTransform();
    auto* panel = GameObject::Create("Panel", root)->GetTransform();
    auto* btn = GameObject::Create("Btn", panel)->GetTransform();
    auto* other = GameObject::Create("Other", root)->GetTransform();
    EXPECT_EQ(root->Find("Panel/Btn"), btn);
    EXPECT_EQ(root->Find("Btn"), nullptr);  // direct children only
    EXPECT_EQ(root->Find("Panel/Nope"), nullptr);
    EXPECT_EQ(GameObject::Find("UI Root/Panel/Btn"), btn->GetGameObject());
    // Siblings are numbered from 0 in order of creation, so Other follows Panel.
    EXPECT_EQ(other->GetSiblingIndex(), 1);
    other->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), other);
    EXPECT_EQ(root->GetChild(5), nullptr);
    panel->GetGameObject()->SetActive(false);
    // Btn was never switched off itself; its inactive parent is enough to hide it from the search.
    EXPECT_EQ(GameObject::Find("Btn"), nullptr);  // inactive objects are not found
}

TEST_F(TransformTest, ReparentingUnderOwnDescendantIsRefused) {
    auto* a = GameObject::Create("a")->GetTransform();
    auto* b = GameObject::Create("b", a)->GetTransform();
    a->SetParent(b);
    // Accepting the call would make a and b each other's parent, a loop without a root. The
    // refused call leaves both links as they were.
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(b->GetParent(), a);
}

TEST_F(TransformTest, LookAtFacesTargetAndZeroRotationIsIdentity) {
    auto* t = GameObject::Create("t")->GetTransform();
    t->LookAt(Vector3{0, 0, -5});
    ExpectNear(t->Forward(), {0, 0, -1});
    // A quaternion of four zeros has no length to normalise by and describes no rotation; it has
    // to act as identity and not spread NaN into the pose.
    t->SetLocalRotation(Quaternion(0, 0, 0, 0));
    ExpectNear(t->Forward(), {0, 0, 1});
}

// Position and rotation set together land where setting them one after the
// other does, under a moved, turned and scaled parent, and the change reaches
// the children (their stamps move, their world pose follows).
TEST_F(TransformTest, PositionAndRotationTogetherMatchSettingThemInTurn) {
    auto* parent = GameObject::Create("p")->GetTransform();
    parent->SetPosition({3, -1, 2});
    parent->SetRotation(Quaternion::Euler(10, 70, -20));
    parent->SetLocalScale({2, 1, 3});
    auto* together = GameObject::Create("a", parent)->GetTransform();
    auto* inTurn = GameObject::Create("b", parent)->GetTransform();
    auto* grandchild = GameObject::Create("g", together)->GetTransform();
    grandchild->SetLocalPosition({0, 0, 1});
    // The stamp is read after the grandchild's own move, so a later difference can only come from
    // the change to its parent.
    const uint64_t stamp = grandchild->ChangeStamp();
    const Vector3 p(5, 4, -3);
    const Quaternion q = Quaternion::Euler(-30, 15, 80);
    together->SetPositionAndRotation(p, q);
    // Rotation goes first here and position second. Both are world values and turning an object
    // about its own origin does not move it, so the result can be compared with the combined call.
    inTurn->SetRotation(q);
    inTurn->SetPosition(p);
    ExpectNear(together->GetPosition(), inTurn->GetPosition());
    ExpectNear(together->Forward(), inTurn->Forward());
    ExpectNear(together->Up(), inTurn->Up());
    EXPECT_NE(grandchild->ChangeStamp(), stamp);
    ExpectNear(grandchild->GetPosition(), together->TransformPoint({0, 0, 1}));
}
