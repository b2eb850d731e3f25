/*
 * Tests PrinceRole's outfit: the defaults, dressing and undressing, restoring after the store is
 * reopened, and replacing a placeholder. Changes are checked on the parts under the root, in the
 * key QueryDress reports and in the key stored for role 1002. An empty stored key stands for the
 * default, and QueryDress turns it into the default item's key.
 */
#include <gtest/gtest.h>

#include <string>

#include "RoleTestData.h"
#include "characters/PrinceRole.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/progress/GameProgressData.h"

using engine::GameObject;
using engine::PlayerPrefs;
using NORVA::GameProgressData;
using NORVA::PrinceRole;
using Slot = PrinceRole::E_DressUpType;
using namespace roletest;

namespace {

// A key that was never written reads as "<unset>", so the tests can tell it from a stored empty
// one.
std::string Saved(const std::string& slot) {
    return PlayerPrefs::GetString(GameProgressData::ConnectDressKey("1002", slot), "<unset>");
}

class PrinceRoleTest : public RoleTest {};

TEST_F(PrinceRoleTest, EmptyStoreGivesTheDefaults) {
    PrinceRole* prince = PrinceRole::Create(nullptr);
    ASSERT_NE(prince, nullptr);
    GameObject* root = prince->GetGameObject();
    EXPECT_EQ(root->GetName(), "1002");
    for (const char* part : {"hair_01", "coat_01", "pants_01", "shoes_01", "shirt"})
        EXPECT_TRUE(Child(root, part)->ActiveSelf()) << part;
    // The chest part starts hidden, although the slot reports Chest01 further down. The reported
    // key alone does not tell whether the part shows.
    EXPECT_FALSE(Child(root, "neck")->ActiveSelf());
    EXPECT_EQ(MaterialName(root, "shirt", 0), "shirt_01");
    EXPECT_EQ(MainTextureAt(root, "prince", 0), "prince_01_d_01");
    const char* slots[] = {"Hair_M", "Shirt", "Chest", "Coat", "Trousers", "Shoes_M", "Skin_M"};
    const char* keys[] = {"Hair_M01", "Shirt01", "Chest01", "Coat01", "Trousers01", "Shoes_M01", "Skin_M01"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(prince->QueryDress(slots[i]), keys[i]);
        EXPECT_EQ(Saved(slots[i]), "") << slots[i];
    }
}

TEST_F(PrinceRoleTest, ChestAndCoatShowAndHide) {
    PrinceRole* prince = PrinceRole::Create(nullptr);
    GameObject* root = prince->GetGameObject();
    prince->PutonDress(Slot::Chest, "Chest01", true);
    EXPECT_TRUE(Child(root, "neck")->ActiveSelf());
    EXPECT_EQ(MaterialName(root, "neck", 0), "pants_01");
    EXPECT_EQ(Saved("Chest"), "Chest01");
    prince->TakeoffDress(Slot::Chest);
    EXPECT_FALSE(Child(root, "neck")->ActiveSelf());
    EXPECT_EQ(Saved("Chest"), "");

    // A key of another slot shows nothing in this one, but is recorded.
    prince->PutonDress("Coat", "Trousers01", false);
    EXPECT_FALSE(Child(root, "coat_01")->ActiveSelf());
    // The trousers keep showing, since only the slot that was named is changed.
    EXPECT_TRUE(Child(root, "pants_01")->ActiveSelf());
    EXPECT_EQ(prince->QueryDress(Slot::Coat), "Trousers01");
    prince->TakeoffDress("Coat");
    EXPECT_TRUE(Child(root, "coat_01")->ActiveSelf());
    EXPECT_EQ(prince->QueryDress(Slot::Coat), "Coat01");

    // Restored after the store is reopened.
    prince->PutonDress(Slot::Chest, "Chest01", false);
    ReopenPrefs();
    // The second figure is dressed from the reopened store while the first is still alive and in
    // use below.
    PrinceRole* again = PrinceRole::Create(nullptr);
    EXPECT_TRUE(Child(again->GetGameObject(), "neck")->ActiveSelf());
    EXPECT_EQ(again->QueryDress(Slot::Chest), "Chest01");

    prince->ClearDressSave("1002");
    EXPECT_FALSE(PlayerPrefs::HasKey(GameProgressData::ConnectDressKey("1002", "Chest")));
    EXPECT_EQ(prince->QueryDress(Slot::Chest), "Chest01");
}

TEST_F(PrinceRoleTest, ReplaceKeepsThePlaceholderWithoutARow) {
    GameObject* holder = GameObject::Create("Holder");
    // No table row exists for 1009, so nothing is created and the placeholder must survive.
    EXPECT_EQ(PrinceRole::Replace<PrinceRole>("1009", holder), nullptr);
    EXPECT_FALSE(holder->IsDestroyRequested());
    // The form without a key uses the prince's own, 1002.
    PrinceRole* prince = PrinceRole::Replace(holder);
    ASSERT_NE(prince, nullptr);
    // Destruction is only requested at this point, so the holder can still be read.
    EXPECT_TRUE(holder->IsDestroyRequested());
    EXPECT_EQ(prince->RoleKey(), "1002");
}

}  // namespace
