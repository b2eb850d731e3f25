/*
 * Tests HorseRole on its prefab, the slot name conversions of all three roles, and how the roles
 * behave on objects without the parts they dress. A horse test builds a figure with Make, changes
 * slots through PutonDress and TakeoffDress, and compares up to three views: the objects and
 * materials under the root, the key QueryDress reports, and the key in PlayerPrefs. The last two
 * can differ, because a slot that was taken off stores an empty key while QueryDress gives the
 * default. Restoring is checked by reopening the store and making a second horse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoleTestData.h"
#include "characters/DressupTemplate.h"
#include "characters/HorseRole.h"
#include "characters/PrinceRole.h"
#include "characters/PrincessRole.h"
#include "characters/RoleUtils.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "framework/progress/GameProgressData.h"
#include "framework/QDUtils.h"

using engine::GameObject;
using engine::PlayerPrefs;
using NORVA::GameProgressData;
using NORVA::HorseRole;
using Slot = HorseRole::E_DressUpType;
using namespace roletest;

namespace {

// In enum order, where the enum starts at 1: kSlots[i] is slot i + 1, so "Mane" at index 1 is slot
// 2.
const char* kSlots[] = {"HorseSkin", "Mane", "HorseCoat", "Tattoo", "HorseEyes", "Head", "Leg", "Horsetail"};

// The fallback "<unset>" separates a key that was never written from one stored as an empty
// string, which is what a slot at its default holds.
std::string Saved(const std::string& slot) {
    return PlayerPrefs::GetString(GameProgressData::ConnectDressKey("horse", slot), "<unset>");
}

class HorseRoleTest : public RoleTest {
protected:
    // The outfit is already restored when this returns, as the tests read it without stepping a
    // frame. A gtest ASSERT cannot be used in a function that returns a value, so a missing prefab
    // is recorded as a failure and null is passed on.
    HorseRole* Make() {
        GameObject* model = NORVA::QDUtils::InstantiatePrefab("Test/horse");
        EXPECT_NE(model, nullptr);
        return model ? model->AddComponent<HorseRole>() : nullptr;
    }
    // Part objects of that name directly under `parent`, and how many are active.
    static std::pair<int, int> Parts(GameObject* parent, const std::string& name) {
        // The pair tells a hidden part from a missing one: {1, 0} is a part kept for reuse, {0, 0}
        // was never made, and {2, 1} would be a duplicate.
        int all = 0, active = 0;
        for (engine::Transform* c : parent->GetTransform()->Children())
            if (c->GetGameObject()->GetName() == name) {
                ++all;
                active += c->GetGameObject()->ActiveSelf() ? 1 : 0;
            }
        return {all, active};
    }
};

TEST_F(HorseRoleTest, EmptyStoreGivesTheDefaults) {
    HorseRole* horse = Make();
    ASSERT_NE(horse, nullptr);
    GameObject* root = horse->GetGameObject();
    // The Horse mesh carries several materials: index 0 is the hoof, 1 the skin and 2 the eyes.
    EXPECT_EQ(MainTextureAt(root, "Horse", 1), "Horse_d_01");
    EXPECT_EQ(MaterialName(root, "Horse", 2), "eyes_01");
    EXPECT_EQ(MaterialName(root, "Horse", 0), "horse_hoof (Instance)");
    // The mane is a direct child of the root, while tail and head parts hang under anchors of
    // their own. The tail's anchor and its default part share the name Horsetail.
    EXPECT_EQ(Parts(root, "Mane"), std::make_pair(1, 1));
    EXPECT_EQ(LiveChildNames(Child(root, "Horsetail")), std::vector<std::string>{"Horsetail"});
    EXPECT_TRUE(LiveChildNames(Child(root, "Horsehead")).empty());
    // An empty tattoo is shown by the texture "clean" on both tattoo meshes.
    EXPECT_EQ(MainTextureAt(root, "horsetattoo_back", 0), "clean");
    EXPECT_EQ(MainTextureAt(root, "horsetattoo_front", 0), "clean");

    // Four slots have a default key, equal to the slot's own name, and the other four have none.
    // The store stays empty for all eight, so a default is never mistaken for a choice.
    const char* expected[] = {"HorseSkin", "Mane", "", "", "HorseEyes", "", "", "Horsetail"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(horse->QueryDress(static_cast<Slot>(i + 1)), expected[i]) << kSlots[i];
        EXPECT_EQ(Saved(kSlots[i]), "") << kSlots[i];
    }
    // A restored outfit shows no particles.
    EXPECT_EQ(CountNamed(root, "mane(Clone)"), 0);
    EXPECT_NE(horse->GetShadow(), nullptr);
    // The shadow exists from the start but is fully transparent until it is asked for.
    EXPECT_FLOAT_EQ(NORVA::RoleUtils::ShadowMaterial(horse->GetShadow())->GetColor().a, 0.0f);
}

TEST_F(HorseRoleTest, PartsAreMadeOncePerKeyAndReused) {
    HorseRole* horse = Make();
    GameObject* root = horse->GetGameObject();
    // The third call repeats the first key. A count of one for Horsemane_03 therefore shows that
    // the part was found again and not built twice.
    for (const char* key : {"Horsemane_03", "Horsemane_05", "Horsemane_03"}) horse->PutonDress(Slot::Mane, key, false);
    // Destruction requested with Destroy takes effect with the frame, so one step makes the counts
    // below final.
    Steps(1);
    EXPECT_EQ(Parts(root, "Mane"), std::make_pair(1, 0));
    EXPECT_EQ(Parts(root, "Horsemane_05"), std::make_pair(1, 0));
    EXPECT_EQ(Parts(root, "Horsemane_03"), std::make_pair(1, 1));
    EXPECT_EQ(Saved("Mane"), "Horsemane_03");

    // Taking the mane off brings the default object back; nothing is destroyed.
    horse->TakeoffDress(Slot::Mane);
    EXPECT_EQ(Parts(root, "Mane"), std::make_pair(1, 1));
    EXPECT_EQ(Parts(root, "Horsemane_03"), std::make_pair(1, 0));
    // Reported and stored keys part here: the figure names its default mane, while the store holds
    // the empty key.
    EXPECT_EQ(horse->QueryDress(Slot::Mane), "Mane");
    EXPECT_EQ(Saved("Mane"), "");

    // Head parts live under their anchor and are reused the same way.
    horse->PutonDress("Head", "Horsehead_02", false);
    horse->PutonDress("Head", "Horsehead_04", false);
    horse->PutonDress("Head", "Horsehead_02", false);
    // Three calls leave two parts, in the order in which they were first made.
    EXPECT_EQ(LiveChildNames(Child(root, "Horsehead")), (std::vector<std::string>{"Horsehead_02", "Horsehead_04"}));
    EXPECT_TRUE(Child(Child(root, "Horsehead"), "Horsehead_02")->ActiveSelf());
    EXPECT_FALSE(Child(Child(root, "Horsehead"), "Horsehead_04")->ActiveSelf());
}

// One slot drives two meshes. Since it holds a single key, putting a front tattoo on has to blank
// the back one, and taking the tattoo off has to blank both.
TEST_F(HorseRoleTest, OneTattooShowsAtATime) {
    HorseRole* horse = Make();
    GameObject* root = horse->GetGameObject();
    horse->PutonDress(Slot::Tattoo, "Horsetattoo_back_d_02", false);
    EXPECT_EQ(MainTextureAt(root, "horsetattoo_back", 0), "horsetattoo_back_d_02");
    EXPECT_EQ(MainTextureAt(root, "horsetattoo_front", 0), "clean");
    horse->PutonDress(Slot::Tattoo, "Horsetattoo_front_d_05", false);
    EXPECT_EQ(MainTextureAt(root, "horsetattoo_back", 0), "clean");
    EXPECT_EQ(MainTextureAt(root, "horsetattoo_front", 0), "horsetattoo_front_d_05");
    horse->TakeoffDress(Slot::Tattoo);
    EXPECT_EQ(MainTextureAt(root, "horsetattoo_back", 0), "clean");
    EXPECT_EQ(MainTextureAt(root, "horsetattoo_front", 0), "clean");
    // Unlike the mane, a tattoo has no default to fall back on, so the reported key is empty.
    EXPECT_EQ(horse->QueryDress(Slot::Tattoo), "");
}

TEST_F(HorseRoleTest, CoatOffSavesTheEmptyKeyAndSkinAndEyesChange) {
    HorseRole* horse = Make();
    GameObject* root = horse->GetGameObject();
    horse->PutonDress(Slot::HorseCoat, "Horsecoat_04", true);
    EXPECT_EQ(Parts(root, "Horsecoat_04"), std::make_pair(1, 1));
    EXPECT_EQ(Saved("HorseCoat"), "Horsecoat_04");
    horse->TakeoffDress("HorseCoat");
    // The coat is hidden and kept, like the other parts.
    EXPECT_EQ(Parts(root, "Horsecoat_04"), std::make_pair(1, 0));
    // The key is written out by hand to pin the form of the stored name. If ConnectDressKey built
    // it differently, outfits saved under this name would no longer be found.
    EXPECT_EQ(PlayerPrefs::GetString("[Rolehorse_DressHorseCoat]", "<unset>"), "");
    EXPECT_EQ(horse->QueryDress(Slot::HorseCoat), "");

    horse->PutonDress(Slot::HorseSkin, "Horseskin_07", false);
    horse->PutonDress(Slot::HorseEyes, "Horseeyes_09", false);
    EXPECT_EQ(MainTextureAt(root, "Horse", 1), "Horse_d_07");
    EXPECT_EQ(MaterialName(root, "Horse", 2), "eyes_09");
    // Skin and eyes change indexes 1 and 2 of the same mesh; the hoof at index 0 must come through
    // both changes untouched.
    EXPECT_EQ(MaterialName(root, "Horse", 0), "horse_hoof (Instance)");

    // An unknown key empties the slot and is still recorded.
    horse->PutonDress(Slot::HorseSkin, "Horseskin_99", false);
    EXPECT_EQ(MainTextureAt(root, "Horse", 1), "clean");
    EXPECT_EQ(Saved("HorseSkin"), "Horseskin_99");
}

TEST_F(HorseRoleTest, LegEffectsPlayAtFourPointsAndGo) {
    HorseRole* horse = Make();
    GameObject* root = horse->GetGameObject();
    // One item starts an effect at each of four points, one for each leg.
    horse->PutonDress(Slot::Leg, "Horseleg_03", true);
    for (const char* point : {"Horseleg_L02", "Horseleg_R02", "Horseleg_L01", "Horseleg_R01"})
        EXPECT_EQ(LiveChildNames(Child(root, point)), std::vector<std::string>{"legs(Clone)"}) << point;
    // The effects remove themselves, and 5.2 seconds is past their lifetime.
    StepSeconds(5.2f);
    EXPECT_EQ(CountNamed(root, "legs(Clone)"), 0);
}

TEST_F(HorseRoleTest, SavedOutfitComesBackAfterTheStoreIsReopened) {
    {
        // The inner block ends the life of this pointer together with the horse it points to, so
        // the second half cannot use it by mistake.
        HorseRole* horse = Make();
        horse->PutonDress(Slot::Horsetail, "Horsetail_06", true);
        horse->PutonDress(Slot::Head, "Horsehead_03", true);
        GameObject::Destroy(horse->GetGameObject());
        // The step lets the requested destruction happen before the store is reopened.
        Steps(1);
    }
    // From here on, the new horse can learn the outfit only from what was saved.
    ReopenPrefs();
    HorseRole* horse = Make();
    GameObject* root = horse->GetGameObject();
    EXPECT_EQ(LiveChildNames(Child(root, "Horsetail")), std::vector<std::string>{"Horsetail_06"});
    EXPECT_EQ(LiveChildNames(Child(root, "Horsehead")), std::vector<std::string>{"Horsehead_03"});
    EXPECT_EQ(horse->QueryDress(Slot::Mane), "Mane");
    // Restoring an outfit plays no effects. The two counts cannot be negative, so a sum of zero
    // means both are zero.
    EXPECT_EQ(CountNamed(root, "mane(Clone)") + CountNamed(root, "head(Clone)"), 0);

    horse->ClearDressSave("horse");
    EXPECT_FALSE(PlayerPrefs::HasKey("[Rolehorse_DressHorsetail]"));
    // Clearing removes the stored keys but does not undress the living horse.
    EXPECT_EQ(horse->QueryDress(Slot::Horsetail), "Horsetail_06");
}

TEST_F(HorseRoleTest, ShadowShowThenHide) {
    HorseRole* horse = Make();
    engine::Material* m = NORVA::RoleUtils::ShadowMaterial(horse->GetShadow());
    ASSERT_NE(m, nullptr);
    horse->ShowShadow();
    // Six frames leave the fade-in under way, so hiding starts from a partly visible shadow.
    Steps(6);
    const float mid = m->GetColor().a;
    horse->HideShadow(0.5f);
    Steps(1);
    // Hiding has to stop the running fade-in first. If both kept driving the same material, the
    // alpha could still climb above the value read here.
    EXPECT_LE(m->GetColor().a, mid);
    // The object stays active while it fades and is switched off only once the fade has ended.
    EXPECT_TRUE(horse->GetShadow()->ActiveSelf());
    // Together with the frame above, this runs just past the 0.5 seconds asked for.
    StepSeconds(0.55f);
    EXPECT_FLOAT_EQ(m->GetColor().a, 0.0f);
    EXPECT_FALSE(horse->GetShadow()->ActiveSelf());
}

TEST(RoleConversions, SlotNamesRoundTrip) {
    // In the three number fields, 0 means that the name is not a slot of that role. The value is
    // free for this because slots are numbered from 1.
    struct Case {
        std::string name;
        int princess;  // 0: not a princess slot
        int horse;
        int prince;
    };
    // The last three rows, with wrong case, empty text and a trailing blank, show that a name has
    // to match exactly.
    const Case cases[] = {
        {"Brow", 1, 0, 0},       {"Facepaint", 9, 0, 0}, {"Hair", 10, 0, 0},     {"Crown", 12, 0, 0},
        {"Dress", 14, 0, 0},     {"Shoes", 17, 0, 0},    {"Makeup", 19, 0, 0},   {"HorseSkin", 0, 1, 0},
        {"Mane", 0, 2, 0},       {"Tattoo", 0, 4, 0},    {"Horsetail", 0, 8, 0}, {"Hair_M", 0, 0, 1},
        {"Chest", 0, 0, 3},      {"Skin_M", 0, 0, 7},    {"hair", 0, 0, 0},      {"", 0, 0, 0},
        {"Horsetail ", 0, 0, 0},
    };
    // This test runs without a fixture, so it switches log capture on by itself and off again once
    // the count is taken.
    engine::Debug::ClearCapture();
    engine::Debug::SetCapture(true);
    int refused = 0;
    for (const Case& c : cases) {
        using PS = NORVA::PrincessRole;
        using PR = NORVA::PrinceRole;
        const int p = static_cast<int>(PS::ConversionDressUpToEnum(c.name));
        const int h = static_cast<int>(HorseRole::ConversionDressUpToEnum(c.name));
        const int m = static_cast<int>(PR::ConversionDressUpToEnum(c.name));
        // An unknown name gives the number after the last slot: 20 for the princess's 19 slots, 9
        // for the horse's 8 and 8 for the prince's 7.
        EXPECT_EQ(p, c.princess ? c.princess : 20) << c.name;
        EXPECT_EQ(h, c.horse ? c.horse : 9) << c.name;
        EXPECT_EQ(m, c.prince ? c.prince : 8) << c.name;
        // Each failed conversion logs one error. "Brow" adds 2 because only the princess knows it,
        // and "hair" adds 3. Over the table, 14 valid names give 28 and three bad ones give 9, so
        // 37 errors are expected.
        refused += (c.princess ? 0 : 1) + (c.horse ? 0 : 1) + (c.prince ? 0 : 1);
        if (c.princess) {
            EXPECT_EQ(PS::ConversionDressUpToString(static_cast<PS::E_DressUpType>(c.princess)), c.name);
        }
        if (c.horse) {
            EXPECT_EQ(HorseRole::ConversionDressUpToString(static_cast<Slot>(c.horse)), c.name);
        }
        if (c.prince) {
            EXPECT_EQ(PR::ConversionDressUpToString(static_cast<PR::E_DressUpType>(c.prince)), c.name);
        }
    }
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, "is not a dress slot"), refused);
    engine::Debug::SetCapture(false);
    // In the other direction, a number that is no slot gives an empty text, whether it lies below
    // the range or far above it.
    EXPECT_EQ(NORVA::PrincessRole::ConversionDressUpToString(static_cast<NORVA::PrincessRole::E_DressUpType>(0)), "");
    EXPECT_EQ(HorseRole::ConversionDressUpToString(static_cast<Slot>(42)), "");

    using MF = NORVA::PrincessRole::MakeupFace;
    const std::pair<MF, const char*> faces[] = {{MF::brow, "brow"},         {MF::eyes, "eyes"},
                                                {MF::eyelineR, "eyelineR"}, {MF::blusherL, "blusherL"},
                                                {MF::lipstick, "lipstick"}, {MF::facepaint, "facepaint"}};
    for (const auto& [face, name] : faces) EXPECT_EQ(NORVA::PrincessRole::ConversionMakeupFaceToString(face), name);
    EXPECT_EQ(NORVA::PrincessRole::ConversionMakeupFaceToString(static_cast<MF>(11)), "");
}

}  // namespace

namespace {

// Roles added to an object that lacks every expected part log and skip.
class BareRoleTest : public RoleTest {};

TEST_F(BareRoleTest, RolesOnABareObjectDoNotFail) {
    GameObject* a = GameObject::Create("BarePrincess");
    auto* princess = a->AddComponent<NORVA::PrincessRole>();
    for (const char* key : {"Hair_05", "Crown_03", "Dress_04", "Necklace_02", "Bracelets_20", "Makeup_20", "Skin_02",
                            "RideDress_01", "Glove_03", "Earring_01", "Facepaint_02"}) {
        // The slot comes from the item's own table row, so the list needs only item keys. The row
        // is asserted because its Type is read next.
        const auto* row = NORVA::DressupTemplate::Tem(key);
        ASSERT_NE(row, nullptr);
        princess->PutonDress(row->Type, key, true);
    }
    princess->TakeoffDress("Hair");
    princess->ShowShadow();
    princess->HideShadow(0.2f);

    GameObject* b = GameObject::Create("BareHorse");
    auto* horse = b->AddComponent<HorseRole>();
    for (const char* key : {"Horsemane_02", "Horsecoat_03", "Horseleg_04", "Horsehead_05", "Horsetail_06",
                            "Horsetattoo_front_d_02", "Horseskin_03", "Horseeyes_04"}) {
        const auto* row = NORVA::DressupTemplate::Tem(key);
        ASSERT_NE(row, nullptr);
        horse->PutonDress(row->Type, key, true);
    }
    horse->TakeoffDress(Slot::Mane);

    GameObject* c = GameObject::Create("BarePrince");
    auto* prince = c->AddComponent<NORVA::PrinceRole>();
    prince->PutonDress("Shirt", "Shirt01", true);
    prince->TakeoffDress("Hair_M");
    // Long enough for delayed calls, shadow fades and effects to run their course on the bare
    // objects; the leg effects above are gone after 5.2 seconds.
    StepSeconds(6.0f);

    // The record of what is worn works without any mesh: the glove is remembered, and the slots
    // taken off report their defaults.
    EXPECT_EQ(princess->QueryDress("Glove"), "Glove_03");
    EXPECT_EQ(horse->QueryDress("Mane"), "Mane");
    EXPECT_EQ(prince->QueryDress("Hair_M"), "Hair_M01");
}

}  // namespace
