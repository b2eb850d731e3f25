/*
 * Tests PrincessRole's outfit: defaults, saving and restoring, the rules that tie one slot to
 * another, make-up, effects, hair springs, the shadow, and creating or replacing a figure. A test
 * changes a slot and then compares the scene under the root with the key QueryDress reports and
 * the key stored for role 1001. Replaced models disappear with the next frame, so many tests step
 * once between a change and its checks. A ride dress, the hair and a live characterselection all
 * affect more than one item, and much of the testing is about their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoleTestData.h"
#include "characters/PrincessRole.h"
#include "characters/RoleUtils.h"
#include "engine/runtime/Player.h"
#include "characters/characterselection.h"
#include "components/spring/SpringSkeleton.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/runtime/Debug.h"
#include "framework/progress/GameProgressData.h"

using engine::GameObject;
using engine::PlayerPrefs;
using NORVA::GameProgressData;
using NORVA::PrincessRole;
using Slot = PrincessRole::E_DressUpType;
using namespace roletest;

namespace {

// In enum order from slot 1, so kSlots[i] is slot i + 1: "Dress" at index 13 is slot 14.
const char* kSlots[] = {"Brow",     "Eyes",      "Eyelash", "Eyeline", "Eyeshadow", "Blusher",  "Lipstick",
                        "Lipgloss", "Facepaint", "Hair",    "Earring", "Crown",     "Necklace", "Dress",
                        "Glove",    "Bracelets", "Shoes",   "Skin",    "Makeup"};

// Returns "<unset>" for a key that was never written, so that refused names can be told from slots
// stored as empty.
std::string Saved(const std::string& slot) {
    return PlayerPrefs::GetString(GameProgressData::ConnectDressKey("1001", slot), "<unset>");
}

class PrincessRoleTest : public RoleTest {
protected:
    // Created without a parent. A failure is only recorded here, as gtest's ASSERT does not work
    // in a function with a return value, so callers may receive null.
    PrincessRole* Make() {
        PrincessRole* role = PrincessRole::Create(nullptr);
        EXPECT_NE(role, nullptr);
        return role;
    }
    GameObject* Root(PrincessRole* r) { return r->GetGameObject(); }
    // The body mesh carries eight of the looks as materials: 0 body, 1 head, 2 eyes, 3 brow, 4
    // eyelash, 5 face paint, 6 glove, 7 shoes.
    std::string Body(PrincessRole* r, int index) { return MaterialName(Root(r), "princess_01", index); }
    std::string BodyTexture(PrincessRole* r, int index) { return MainTextureAt(Root(r), "princess_01", index); }
    // The places have short names such as "_05", so the search starts below location_crown.
    GameObject* CrownPlace(PrincessRole* r, const std::string& name) {
        return Child(Child(Root(r), "location_crown"), name);
    }
};

TEST_F(PrincessRoleTest, EmptyStoreGivesTheDefaultOutfit) {
    PrincessRole* role = Make();
    ASSERT_NE(role, nullptr);
    GameObject* root = Root(role);
    EXPECT_EQ(root->GetName(), "1001");
    Steps(1);

    EXPECT_EQ(Body(role, 2), "eyes_01");
    EXPECT_EQ(Body(role, 3), "brow_01");
    EXPECT_EQ(Body(role, 4), "eyelash_01");
    EXPECT_EQ(Body(role, 6), "glove_00");
    EXPECT_EQ(Body(role, 7), "shoes_01");
    EXPECT_EQ(BodyTexture(role, 0), "princess_01_body_d");
    EXPECT_EQ(BodyTexture(role, 1), "princess_01_head_d");
    EXPECT_EQ(BodyTexture(role, 5), "clean");  // face paint blanked by the Makeup slot
    // The paint meshes are present from the start and carry the texture "clean" until make-up is
    // put on.
    for (const char* mesh :
         {"eyeline_L", "eyeline_R", "eyeshadow_L", "eyeshadow_R", "blusher_L", "blusher_R", "lipstick"})
        EXPECT_EQ(MainTextureAt(root, mesh, 0), "clean") << mesh;
    EXPECT_TRUE(Child(root, "princess_01")->ActiveSelf());
    EXPECT_FALSE(Child(root, "eraringMesh")->ActiveSelf());
    EXPECT_FALSE(Child(root, "bracelet_L")->ActiveSelf());
    EXPECT_FALSE(Child(root, "bracelet_R")->ActiveSelf());
    EXPECT_EQ(LiveChildNames(Child(root, "location_hair")), std::vector<std::string>{"hair_01(Clone)"});
    EXPECT_NE(Child(root, "dress_01"), nullptr);
    EXPECT_EQ(Child(root, "necklace_01"), nullptr);
    // No crown is worn by default, so each of the places has to be empty.
    for (engine::Transform* place : Child(root, "location_crown")->GetTransform()->Children())
        EXPECT_EQ(place->GetChildCount(), 0);

    const engine::Vector3 scale = role->GetShadow()->GetTransform()->GetLocalScale();
    EXPECT_FLOAT_EQ(scale.x, 1.3f);
    EXPECT_FLOAT_EQ(scale.z, 1.3f);
    EXPECT_FLOAT_EQ(NORVA::RoleUtils::ShadowMaterial(role->GetShadow())->GetColor().a, 0.0f);

    // A bare slot reports an empty key, while a slot with a default item reports that item. In the
    // store both are empty, as the last loop shows.
    EXPECT_EQ(role->QueryDress(Slot::Glove), "");
    EXPECT_EQ(role->QueryDress(Slot::Dress), "Dress_01");
    EXPECT_EQ(role->QueryDress("Hair"), "Hair_01");
    EXPECT_EQ(role->QueryDress(Slot::Makeup), "");
    for (const char* s : kSlots) EXPECT_EQ(Saved(s), "") << s;
}

TEST_F(PrincessRoleTest, SavedOutfitComesBackAfterTheStoreIsReopened) {
    {
        PrincessRole* role = Make();
        role->PutonDress(Slot::Hair, "Hair_05", true, true);
        role->PutonDress(Slot::Crown, "Crown_04", true, true);
        role->PutonDress(Slot::Dress, "Dress_07", true, true);
        role->PutonDress(Slot::Earring, "Earring_02", true, true);
        role->PutonDress("Brow", "Brow_09", true);
        role->PutonDress(Slot::Facepaint, "Facepaint_03", true, true);
        // The first figure is destroyed and a frame stepped, so that nothing of it is left when
        // the store is reopened.
        GameObject::Destroy(Root(role));
        Steps(1);
    }
    ReopenPrefs();
    EXPECT_EQ(Saved("Hair"), "Hair_05");
    // A slot that was not dressed is stored as empty, which the restore takes as the default.
    EXPECT_EQ(Saved("Glove"), "");

    PrincessRole* role = Make();
    Steps(1);
    GameObject* root = Root(role);
    EXPECT_EQ(role->QueryDress(Slot::Hair), "Hair_05");
    EXPECT_EQ(role->QueryDress(Slot::Crown), "Crown_04");
    EXPECT_EQ(role->QueryDress(Slot::Shoes), "Shoes_01");  // never saved: the default
    EXPECT_EQ(LiveChildNames(Child(root, "location_hair")), std::vector<std::string>{"hair_05(Clone)"});
    // The place is chosen by the hair and not by the crown: Hair_05 leads to "_05", although the
    // crown is number 04.
    EXPECT_EQ(LiveChildNames(CrownPlace(role, "_05")), std::vector<std::string>{"crown_04(Clone)"});
    EXPECT_NE(Child(root, "dress_07"), nullptr);
    // The default dress must not be left beside the restored one.
    EXPECT_EQ(Child(root, "dress_01"), nullptr);
    EXPECT_TRUE(Child(root, "eraringMesh")->ActiveSelf());
    EXPECT_EQ(MaterialName(root, "eraringMesh", 0), "eraring_02");
    EXPECT_EQ(Body(role, 3), "brow_09");
    // Makeup (slot 19) is restored after Facepaint (slot 9) and blanks the face paint.
    EXPECT_EQ(role->QueryDress(Slot::Facepaint), "Facepaint_03");
    EXPECT_EQ(BodyTexture(role, 5), "clean");
    // The restore plays no effects.
    EXPECT_EQ(Child(root, "change004(Clone)"), nullptr);
    EXPECT_EQ(Child(root, "changedress(Clone)"), nullptr);
}

TEST_F(PrincessRoleTest, SavedRideDressSkipsTheSavedShoes) {
    // Written before the figure exists, so that the restore meets both keys at once. The ride
    // dress has to win over the shoes.
    PlayerPrefs::SetString(GameProgressData::ConnectDressKey("1001", "Dress"), "RideDress_02");
    PlayerPrefs::SetString(GameProgressData::ConnectDressKey("1001", "Shoes"), "Shoes_05");
    PrincessRole* role = Make();
    EXPECT_NE(Body(role, 7), "shoes_05");
    EXPECT_EQ(role->QueryDress(Slot::Dress), "RideDress_02");
    // The number in the key is not the model's number: RideDress_02 shows dress_30, as
    // RideDress_01 shows dress_29.
    EXPECT_NE(Child(Root(role), "dress_30"), nullptr);
}

TEST_F(PrincessRoleTest, TakeoffDressPutsTheDefaultOnAndRecordsTheEmptyKey) {
    PrincessRole* role = Make();
    role->PutonDress(Slot::Dress, "Dress_07", true, true);
    Steps(1);
    ASSERT_NE(Child(Root(role), "dress_07"), nullptr);
    EXPECT_EQ(Saved("Dress"), "Dress_07");

    role->TakeoffDress(Slot::Dress);
    // The old dress goes with the frame; without this step it could still be found.
    Steps(1);
    EXPECT_EQ(Child(Root(role), "dress_07"), nullptr);
    EXPECT_NE(Child(Root(role), "dress_01"), nullptr);
    EXPECT_EQ(Saved("Dress"), "");
    // The empty key is what gets stored, and the default is worked out from it when asked.
    EXPECT_EQ(role->QueryDress(Slot::Dress), "Dress_01");
    // A take-off plays no effects; the put-on played one at its point.
    EXPECT_EQ(LiveChildNames(Child(Root(role), "Epos3")), std::vector<std::string>{"changedress(Clone)"});
}

TEST_F(PrincessRoleTest, RideDressRules) {
    PrincessRole* role = Make();
    // Set by hand, so that finding it false later proves that the ride dress cleared it.
    role->ShoesShowed = true;
    // Bracelets and gloves go on first, to give the ride dress something to take off.
    role->PutonDress(Slot::Bracelets, "Bracelets_03", false, true);
    role->PutonDress(Slot::Glove, "Glove_05", false, true);
    role->PutonDress(Slot::Dress, "RideDress_01", true, true);
    Steps(1);

    // The ride dress empties the glove and bracelet slots in the store as well as on the figure.
    // Shoes are treated differently: the plain Shoes_01 is stored, while the shoe material only
    // gets a blank texture.
    EXPECT_EQ(Saved("Glove"), "");
    EXPECT_EQ(Saved("Bracelets"), "");
    EXPECT_EQ(Saved("Shoes"), "Shoes_01");
    EXPECT_EQ(Saved("Dress"), "RideDress_01");
    EXPECT_FALSE(Child(Root(role), "bracelet_L")->ActiveSelf());
    EXPECT_FALSE(Child(Root(role), "bracelet_R")->ActiveSelf());
    EXPECT_EQ(Body(role, 6), "glove_00");
    EXPECT_EQ(BodyTexture(role, 7), "Clean");
    EXPECT_FALSE(role->ShoesShowed);
    EXPECT_NE(Child(Root(role), "dress_29"), nullptr);
    // The blank went onto the role's own copy, never onto the shared shoe material.
    EXPECT_EQ(TextureName(engine::Material::Load("Entities/Character/Materials/shoes_01").get()), "<none>");

    // A glove item takes the ride dress off first; the saved plain shoes show again.
    role->PutonDress(Slot::Glove, "Glove_03", true, true);
    Steps(1);
    // Taking the ride dress off is recorded as an empty key, which gives Dress_01 again.
    EXPECT_EQ(Saved("Dress"), "");
    EXPECT_EQ(Saved("Glove"), "Glove_03");
    EXPECT_EQ(role->QueryDress(Slot::Dress), "Dress_01");
    EXPECT_EQ(Child(Root(role), "dress_29"), nullptr);
    EXPECT_NE(Child(Root(role), "dress_01"), nullptr);
    EXPECT_EQ(Body(role, 6), "glove_03");
    // The blank texture from before has to be gone, or the feet would stay invisible under an
    // ordinary dress.
    EXPECT_EQ(BodyTexture(role, 7), "shoes_01_d");

    // Without needChangeDress a shoe item leaves an ordinary dress alone, and a
    // ride dress stays on under the flag-less restore form.
    role->PutonDress(Slot::Dress, "RideDress_02", false, true);
    role->PutonDress(Slot::Shoes, "Shoes_04", false, false);
    EXPECT_EQ(Saved("Dress"), "RideDress_02");
    // The shoes change although the ride dress stays on and stays saved.
    EXPECT_EQ(Body(role, 7), "shoes_04");
}

TEST_F(PrincessRoleTest, CrownFollowsTheHairAnchor) {
    PrincessRole* role = Make();
    role->PutonDress(Slot::Crown, "Crown_04", true, true);
    Steps(1);
    // The default Hair_01 puts the crown at "_01".
    EXPECT_EQ(LiveChildNames(CrownPlace(role, "_01")), std::vector<std::string>{"crown_04(Clone)"});

    role->PutonDress(Slot::Hair, "Hair_12", true, true);
    Steps(1);
    // Key and model numbers differ here: Hair_12 shows the model hair_16, yet the crown goes to
    // "_12". The place follows the key, not the model.
    EXPECT_EQ(LiveChildNames(Child(Root(role), "location_hair")), std::vector<std::string>{"hair_16(Clone)"});
    EXPECT_TRUE(LiveChildNames(CrownPlace(role, "_01")).empty());
    EXPECT_EQ(LiveChildNames(CrownPlace(role, "_12")), std::vector<std::string>{"crown_04(Clone)"});
    // Counted over the whole figure, so a crown left behind at another place would be found as
    // well.
    EXPECT_EQ(CountNamed(Root(role), "crown_04(Clone)"), 1);

    // Two hair changes within one frame still leave one hair and one crown.
    role->PutonDress(Slot::Hair, "Hair_02", false, true);
    role->PutonDress(Slot::Hair, "Hair_03", false, true);
    Steps(1);
    EXPECT_EQ(LiveChildNames(Child(Root(role), "location_hair")), std::vector<std::string>{"hair_03(Clone)"});
    EXPECT_EQ(CountNamed(Root(role), "crown_04(Clone)"), 1);
    // The crown follows the last of the two hairs.
    EXPECT_EQ(LiveChildNames(CrownPlace(role, "_03")), std::vector<std::string>{"crown_04(Clone)"});

    role->TakeoffDress(Slot::Crown);
    Steps(1);
    EXPECT_EQ(CountNamed(Root(role), "crown_04(Clone)"), 0);
    EXPECT_EQ(Saved("Crown"), "");
}

TEST_F(PrincessRoleTest, HairSpringsStayOffForEightTenthsOfASecond) {
    PrincessRole* role = Make();
    Steps(60);  // the restored hair's springs are back on
    // Looks the hair up anew on each call, because putting hair on builds a new object and a kept
    // pointer would refer to the old one. Returns null when that hair is not there.
    auto springsOf = [&]() -> NORVA::SpringSkeleton* {
        GameObject* hair = Child(Child(Root(role), "location_hair"), "hair_05(Clone)");
        return hair ? hair->GetComponent<NORVA::SpringSkeleton>() : nullptr;
    };
    role->PutonDress(Slot::Hair, "Hair_05", true, true);
    NORVA::SpringSkeleton* springs = springsOf();
    ASSERT_NE(springs, nullptr);
    ASSERT_EQ(springs->SpringBones().size(), 1u);
    // The springs are off at once, without waiting for a frame.
    EXPECT_FALSE(springs->SpringBones()[0].IsEnable);
    StepSeconds(0.75f);
    EXPECT_FALSE(springs->SpringBones()[0].IsEnable);
    // This makes 0.85 seconds in all, just past the 0.8 second delay; the check before it was at
    // 0.75.
    StepSeconds(0.1f);
    EXPECT_TRUE(springs->SpringBones()[0].IsEnable);

    // A new hair cancels the pending switch and re-arms it from its own start:
    // the call armed by Hair_06 would otherwise turn Hair_07's springs on early.
    role->PutonDress(Slot::Hair, "Hair_06", true, true);
    // Hair_06 would switch its springs on after 0.8 seconds, which is only 0.3 seconds after
    // Hair_07 goes on. The next half second therefore runs past that moment.
    StepSeconds(0.5f);
    role->PutonDress(Slot::Hair, "Hair_07", true, true);
    GameObject* hair7 = Child(Child(Root(role), "location_hair"), "hair_07(Clone)");
    ASSERT_NE(hair7, nullptr);
    // Held in a Ref across the steps and checked for null again before it is used.
    engine::Ref<NORVA::SpringSkeleton> springs7(hair7->GetComponent<NORVA::SpringSkeleton>());
    StepSeconds(0.5f);  // 1.0 s after Hair_06, 0.5 s after Hair_07
    ASSERT_NE(springs7.Get(), nullptr);
    EXPECT_FALSE(springs7->SpringBones()[0].IsEnable);
    // Now 0.85 seconds have passed since Hair_07 went on, so its own delay has run out.
    StepSeconds(0.35f);
    EXPECT_TRUE(springs7->SpringBones()[0].IsEnable);
}

TEST_F(PrincessRoleTest, SkinSelectorDecidesTheSkin) {
    struct Case {
        bool selector;
        bool takeOff;
        const char* body;
        const char* saved;
    };
    // With a selector present its skincolor wins, over the key passed in and even over taking the
    // skin off. Without one, the key passed in counts, and taking off gives the default. Skin_03
    // uses the texture princess_04_body_d, so key and texture numbers differ here too.
    const Case cases[] = {{true, false, "princess_02_body_d", "Skin_02"},
                          {false, false, "princess_04_body_d", "Skin_03"},
                          {true, true, "princess_02_body_d", "Skin_02"},
                          {false, true, "princess_01_body_d", ""}};
    for (const Case& c : cases) {
        // Both the running world and the store are emptied, so neither a selector nor a saved skin
        // from one case reaches the next.
        engine::Player::ResetAll();
        PlayerPrefs::DeleteAll();
        if (c.selector) {
            GameObject* go = GameObject::Create("Selector");
            go->AddComponent<NORVA::characterselection>()->skincolor = "Skin_02";
            Steps(1);
        }
        // Confirms that the case is really set up as meant before the skin is judged.
        ASSERT_EQ(NORVA::characterselection::instance.Get() != nullptr, c.selector);
        PrincessRole* role = Make();
        if (c.takeOff) role->TakeoffDress(Slot::Skin);
        else role->PutonDress(Slot::Skin, "Skin_03", true, true);
        EXPECT_EQ(BodyTexture(role, 0), c.body) << c.selector << c.takeOff;
        EXPECT_EQ(Saved("Skin"), c.saved) << c.selector << c.takeOff;
    }
}

TEST_F(PrincessRoleTest, SelectorSetValueLogsAndChangesTheSkinKey) {
    GameObject* go = GameObject::Create("Selector");
    auto* sel = go->AddComponent<NORVA::characterselection>();
    engine::Debug::ClearCapture();
    engine::Debug::SetCapture(true);
    // The method is reached by its name, with the new key as its argument, so renaming setvalue
    // would break such callers without a compile error.
    go->SendMessage("setvalue", std::string("Skin_04"));
    EXPECT_EQ(sel->skincolor, "Skin_04");
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, "click"), 1);
    engine::Debug::SetCapture(false);
}

TEST_F(PrincessRoleTest, BraceletsAndTheirEffects) {
    PrincessRole* role = Make();
    role->PutonDress(Slot::Bracelets, "Bracelets_20", true, true);
    GameObject* root = Root(role);
    // One key dresses both wrists with different materials: Bracelets_20 puts bracelet_19 on the
    // left and bracelet_20 on the right.
    EXPECT_EQ(MaterialName(root, "bracelet_L", 0), "bracelet_19");
    EXPECT_EQ(MaterialName(root, "bracelet_R", 0), "bracelet_20");
    EXPECT_TRUE(Child(root, "bracelet_L")->ActiveSelf());
    // Each wrist has its own effect point, and both effects have removed themselves after 5.2
    // seconds.
    EXPECT_EQ(LiveChildNames(Child(root, "Epos5_L")), std::vector<std::string>{"change005(Clone)"});
    EXPECT_EQ(LiveChildNames(Child(root, "Epos5_R")), std::vector<std::string>{"change005(Clone)"});
    StepSeconds(5.2f);
    EXPECT_TRUE(LiveChildNames(Child(root, "Epos5_L")).empty());
    EXPECT_TRUE(LiveChildNames(Child(root, "Epos5_R")).empty());
}

TEST_F(PrincessRoleTest, MakeupPresetBlanksThenSetsElevenParts) {
    PrincessRole* role = Make();
    GameObject* root = Root(role);
    // A face paint with another number is put on first, so the 05 found afterwards must come from
    // the preset.
    role->PutonDress(Slot::Facepaint, "Facepaint_07", false, true);
    EXPECT_EQ(BodyTexture(role, 5), "facepaint_07_d");
    role->PutonDress(Slot::Makeup, "Makeup_05", true, true);
    EXPECT_EQ(Body(role, 2), "eyes_05");
    EXPECT_EQ(BodyTexture(role, 5), "facepaint_05_d");
    EXPECT_EQ(MainTextureAt(root, "eyeline_L", 0), "eyeline_05_d");
    EXPECT_EQ(MainTextureAt(root, "eyeshadow_R", 0), "eyeshadow_05_d");
    EXPECT_EQ(MainTextureAt(root, "blusher_L", 0), "blusher_05_d");
    // There is one lip mesh for two slots, and the preset leaves the gloss texture on it.
    EXPECT_EQ(MainTextureAt(root, "lipstick", 0), "lipgloss_05_d");
    // Taking the preset off blanks the painted parts again, and the slot has no default key to
    // report.
    role->TakeoffDress(Slot::Makeup);
    EXPECT_EQ(MainTextureAt(root, "eyeline_L", 0), "clean");
    EXPECT_EQ(BodyTexture(role, 5), "clean");
    EXPECT_EQ(role->QueryDress(Slot::Makeup), "");
}

TEST_F(PrincessRoleTest, UnknownItemKeyEmptiesTheSlotButIsRecorded) {
    PrincessRole* role = Make();
    role->PutonDress(Slot::Brow, "Brow_99", true, true);
    // The brow is one material of the body mesh, and an unknown brow hides that whole mesh. The
    // next known item on it, Eyes_03, brings it back.
    EXPECT_FALSE(Child(Root(role), "princess_01")->ActiveSelf());
    EXPECT_EQ(role->QueryDress(Slot::Brow), "Brow_99");
    EXPECT_EQ(Saved("Brow"), "Brow_99");
    role->PutonDress(Slot::Eyes, "Eyes_03", false, true);
    EXPECT_TRUE(Child(Root(role), "princess_01")->ActiveSelf());

    // A hair key without "_" names no crown place: the crown is not shown.
    role->PutonDress(Slot::Hair, "Bogus", false, true);
    role->PutonDress(Slot::Crown, "Crown_02", false, true);
    Steps(1);
    EXPECT_EQ(CountNamed(Root(role), "crown_02(Clone)"), 0);
    // The unknown hair key leaves the hair slot empty as well; the crown is still recorded
    // although it has no place to show.
    EXPECT_TRUE(LiveChildNames(Child(Root(role), "location_hair")).empty());
    EXPECT_EQ(role->QueryDress(Slot::Crown), "Crown_02");
}

TEST_F(PrincessRoleTest, BadSlotNamesAreRefused) {
    PrincessRole* role = Make();
    engine::Debug::ClearCapture();
    engine::Debug::SetCapture(true);
    // Three ways to miss a slot: wrong case, a name that does not exist, and the end marker of the
    // enum.
    role->PutonDress("hair", "Hair_03", true);
    role->TakeoffDress("Wings");
    role->PutonDress(Slot::Count, "Hair_03", true, true);
    EXPECT_EQ(role->QueryDress(Slot::Hair), "Hair_01");
    // A refused name must not create a stored key, so the answer is "<unset>" and not an empty
    // text.
    EXPECT_EQ(Saved("hair"), "<unset>");
    EXPECT_EQ(Saved("Count"), "<unset>");
    // A lower bound, because one refused call may log more than once.
    EXPECT_GE(engine::Debug::CountContaining(engine::LogLevel::Error, "is not a dress slot"), 3);
    engine::Debug::SetCapture(false);
}

TEST_F(PrincessRoleTest, CreateAndReplace) {
    EXPECT_EQ(PrincessRole::Create<PrincessRole>("1005", nullptr), nullptr);

    GameObject* parent = GameObject::Create("Stage");
    // The parent gets a layer of its own, so that the check below can show that the new role does
    // not take it over.
    parent->SetLayer(3);
    GameObject* placeholder = GameObject::Create("Placeholder", parent->GetTransform());
    // Position and scale are unlike the usual zero and one, so copied values can be told from
    // defaults.
    placeholder->GetTransform()->SetLocalPosition(engine::Vector3(1, 2, 3));
    placeholder->GetTransform()->SetLocalScale(engine::Vector3(2, 2, 2));
    // A failed replacement has to leave the placeholder alone, or the scene would lose it and gain
    // nothing.
    EXPECT_EQ(PrincessRole::Replace<PrincessRole>("1005", placeholder), nullptr);
    EXPECT_FALSE(placeholder->IsDestroyRequested());

    PrincessRole* role = PrincessRole::Replace(placeholder);
    ASSERT_NE(role, nullptr);
    // The new role takes over the placeholder's parent, local position and local scale, and so
    // stands where the placeholder stood.
    EXPECT_EQ(role->GetTransform()->GetParent(), parent->GetTransform());
    EXPECT_NE(role->GetGameObject()->GetLayer(), 3);
    EXPECT_FLOAT_EQ(role->GetTransform()->GetLocalPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(role->GetTransform()->GetLocalScale().x, 2.0f);
    EXPECT_TRUE(placeholder->IsDestroyRequested());
    EXPECT_EQ(role->RoleKey(), "1001");
}

TEST_F(PrincessRoleTest, ShadowFadesInThenOutAndHides) {
    PrincessRole* role = Make();
    engine::Material* m = NORVA::RoleUtils::ShadowMaterial(role->GetShadow());
    ASSERT_NE(m, nullptr);
    role->ShowShadow();
    // Nine frames end inside the fade-in: the alpha has left zero but not reached its full value
    // of 0.2.
    Steps(9);
    const float mid = m->GetColor().a;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 0.2f);
    role->HideShadow(0.5f);
    Steps(2);
    EXPECT_LE(m->GetColor().a, mid);  // the fade-in stopped where it was
    StepSeconds(0.55f);
    EXPECT_FLOAT_EQ(m->GetColor().a, 0.0f);
    // Once faded out the object is switched off too, so showing it again has to activate it before
    // fading in.
    EXPECT_FALSE(role->GetShadow()->ActiveSelf());
    role->ShowShadow();
    StepSeconds(0.4f);
    EXPECT_TRUE(role->GetShadow()->ActiveSelf());
    // The second fade-in starts from zero and has reached its full alpha within 0.4 seconds.
    EXPECT_NEAR(m->GetColor().a, 0.2f, 1e-4f);
}

}  // namespace
