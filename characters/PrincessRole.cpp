/*
 * Dresses a figure from three sources: materials and textures on its body mesh, separate meshes
 * that are shown or hidden, and prefabs created when worn. SuperAwake collects materials, bones,
 * shadow and anchors, then restores the saved outfit through PutonDress. That method empties the
 * slot with RemoveDress, applies the rules between ride dresses, gloves, bracelets and shoes, and
 * loads the new or default item through LoadDress. Two records result: mCurrentDresses holds the
 * key in use, the progress store the key asked for. A crown's place depends on the hair, so those
 * two slots act on each other.
 */
#include "characters/PrincessRole.h"

#include <array>

#include "characters/DefaultDressupTemplate.h"
#include "characters/DressupTemplate.h"
#include "characters/RoleUtils.h"
#include "characters/characterselection.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "framework/progress/GameProgressData.h"

namespace NORVA {

using engine::GameObject;
using engine::Material;
using engine::Renderer;
using E = PrincessRole::E_DressUpType;

namespace {

constexpr const char* kWho = "PrincessRole";
constexpr const char* kPrefabFolder = "Entities/Character/Prefab/";
constexpr const char* kRideShoesBlank = "Entities/Character/Texture/Clean";
constexpr const char* kShoes01Texture = "Entities/Character/Texture/shoes_01_d";
constexpr const char* kMakeupMaterialFolder = "Entities/Character/Materials/";
constexpr const char* kMakeupTextureFolder = "Entities/Character/Texture/";

// Material indices on the body mesh.
constexpr int kMatBodySkin = 0;
// These indices must match the material order of the model's body mesh, since materials are picked
// by position and not by name.
constexpr int kMatHeadSkin = 1;
constexpr int kMatEyes = 2;
constexpr int kMatBrow = 3;
constexpr int kMatEyelash = 4;
constexpr int kMatFacePaint = 5;
constexpr int kMatGlove = 6;
constexpr int kMatShoes = 7;

// Indexed by the slot's enum value; index 0 is blank because slots start at 1. Dress, for example,
// is index 14.
constexpr std::array<const char*, 20> kSlotNames = {
    "",     "Brow",    "Eyes",  "Eyelash",  "Eyeline", "Eyeshadow", "Blusher",   "Lipstick", "Lipgloss", "Facepaint",
    "Hair", "Earring", "Crown", "Necklace", "Dress",   "Glove",     "Bracelets", "Shoes",    "Skin",     "Makeup"};

// The order matters twice: it gives the name for a MakeupFace value, and it is the order of the
// comma-separated entries in a Makeup item's resource name. Entry 0 is the brow and entry 10 the
// face paint.
constexpr std::array<const char*, 11> kMakeupNames = {"brow",     "eyes",       "eyelash",    "eyelineL",
                                                      "eyelineR", "eyeshadowL", "eyeshadowR", "blusherL",
                                                      "blusherR", "lipstick",   "facepaint"};

// The mesh of each painted makeup part (brow, eyes, eyelash and face paint
// are materials of the body mesh instead).
constexpr std::array<std::pair<const char*, const char*>, 7> kMakeupMeshes = {{{"eyelineL", "eyeline_L"},
                                                                               {"eyelineR", "eyeline_R"},
                                                                               {"eyeshadowL", "eyeshadow_L"},
                                                                               {"eyeshadowR", "eyeshadow_R"},
                                                                               {"blusherL", "blusher_L"},
                                                                               {"blusherR", "blusher_R"},
                                                                               {"lipstick", "lipstick"}}};

// The body-mesh material index each material slot loads into; -1 for the others.
int BodyMaterialIndex(E type) {
    switch (type) {
        case E::Brow: return kMatBrow;
        case E::Eyes: return kMatEyes;
        case E::Eyelash: return kMatEyelash;
        case E::Glove: return kMatGlove;
        case E::Shoes: return kMatShoes;
        default: return -1;
    }
}

}  // namespace

ENGINE_IMPLEMENT_TYPE(PrincessRole)

void PrincessRole::Reflect(engine::TypeBuilder<PrincessRole>& b) {
    // LoadDress schedules and cancels ChangeHair by this same name, so the strings must stay
    // equal.
    b.Method("ChangeHair", &PrincessRole::ChangeHair);
    b.Method("ShowShadow", &PrincessRole::ShowShadow);
    b.Field("ShoesShowed", &PrincessRole::ShoesShowed);
}

// ---- conversions ----------------------------------------------------------

PrincessRole::E_DressUpType PrincessRole::ConversionDressUpToEnum(const std::string& type) {
    // The match is exact and case-sensitive. Starting at 1 keeps an empty text from matching the
    // blank name at index 0.
    for (int i = 1; i < static_cast<int>(E::Count); ++i)
        if (type == kSlotNames[static_cast<size_t>(i)]) return static_cast<E>(i);
    if (type == "Count") return E::Count;
    engine::Debug::LogError("PrincessRole: '" + type + "' is not a dress slot");
    return E::Count;
}

std::string PrincessRole::ConversionDressUpToString(E_DressUpType type) {
    if (type == E::Count) return "Count";
    return IsSlot(type) ? kSlotNames[static_cast<size_t>(type)] : std::string();
}

std::string PrincessRole::ConversionMakeupFaceToString(MakeupFace type) {
    const int i = static_cast<int>(type);
    // The range check makes an unknown value give an empty string instead of reading outside the
    // table.
    return i >= 0 && i < static_cast<int>(kMakeupNames.size()) ? kMakeupNames[static_cast<size_t>(i)] : std::string();
}

// ---- set-up -----------------------------------------------------------------

GameObject* PrincessRole::Find(const std::string& name) const {
    GameObject* found = QDUtils::FindGameObjectByNameInAllChildren(GetGameObject(), name);
    if (!found)
        engine::Debug::LogWarning(std::string(kWho) + ": the model " + GetGameObject()->GetName() + " has no " + name);
    return found;
}

Renderer* PrincessRole::BodyRenderer() const {
    // Brow stands for the body here: SuperAwake stores the same body object under the six slots
    // that are materials of that mesh. Before that step, or without a body mesh, the result is
    // null.
    auto it = mLocationMaterialsObject.find(E::Brow);
    GameObject* body = it == mLocationMaterialsObject.end() ? nullptr : it->second.Get();
    return body ? body->GetComponent<Renderer>() : nullptr;
}

// Switches the whole body mesh, not one material, so the brow, eyes, eyelash, glove and shoes
// disappear and return together.
void PrincessRole::SetBodyShown(bool shown) {
    auto it = mLocationMaterialsObject.find(E::Brow);
    if (it != mLocationMaterialsObject.end())
        if (GameObject* body = it->second.Get()) body->SetActive(shown);
}

// The restore in step 7 has to come last, because wearing an item uses the materials, bones,
// shadow and anchors gathered in the steps before it.
void PrincessRole::SuperAwake() {
    GameObject* self = GetGameObject();
    // 1. every slot empty
    mCurrentDresses.clear();
    for (int i = 1; i < static_cast<int>(E::Count); ++i) mCurrentDresses[static_cast<E>(i)] = "";

    // 2. makeup materials. The body mesh's materials are taken as this
    // role's own copies, so texture changes never reach a shared asset.
    GameObject* body = Find(kBodyMesh);
    Renderer* bodyRenderer = body ? body->GetComponent<Renderer>() : nullptr;
    std::vector<Material*> bodyMaterials;
    if (bodyRenderer) bodyMaterials = bodyRenderer->GetMaterials();
    // A body with fewer materials than expected gives an empty reference for the missing index
    // instead of reading past the list.
    auto bodyMat = [&bodyMaterials](int i) -> engine::AssetRef<Material> {
        return i < static_cast<int>(bodyMaterials.size())
                   ? engine::AssetRef<Material>(bodyMaterials[static_cast<size_t>(i)])
                   : engine::AssetRef<Material>();
    };
    mMakeup.clear();
    mMakeup["brow"] = bodyMat(kMatBrow);
    mMakeup["eyes"] = bodyMat(kMatEyes);
    mMakeup["eyelash"] = bodyMat(kMatEyelash);
    // These parts have meshes of their own, so their materials come from those renderers and not
    // from the body. A missing mesh leaves an empty entry under its name.
    for (const auto& [part, meshName] : kMakeupMeshes) {
        GameObject* mesh = Find(meshName);
        Renderer* r = mesh ? mesh->GetComponent<Renderer>() : nullptr;
        mMakeup[part] = r ? engine::AssetRef<Material>(r->GetMaterial()) : engine::AssetRef<Material>();
    }
    mMakeup["facepaint"] = bodyMat(kMatFacePaint);

    // 3. skeleton
    GameObject* bip = QDUtils::FindGameObjectByName(self, "Bip001");
    if (!bip) engine::Debug::LogWarning(std::string(kWho) + ": the model " + self->GetName() + " has no Bip001");
    BonesRoot = bip;
    // Kept for LoadSkinnedPart, which ties a new dress or necklace to these bones.
    mBonesArray = RoleUtils::CollectBones(bip);

    // 4. shadow, invisible until shown
    mShadow = RoleUtils::MakeShadow(self);

    // 5. anchors
    mBindLocations.clear();
    // The hair hangs directly under its anchor. The crown anchor instead has named places as
    // children, and PlaceCrown picks one by the hair key.
    mBindLocations[E::Hair] = {engine::Ref<GameObject>(Find("location_hair"))};
    mBindLocations[E::Crown] = {engine::Ref<GameObject>(Find("location_crown"))};

    // 6. material holders, bracelets, face paint and skins
    mLocationMaterialsObject.clear();
    for (E t : {E::Brow, E::Eyes, E::Eyelash, E::Facepaint, E::Glove, E::Shoes}) mLocationMaterialsObject[t] = body;
    // The mesh is looked up by exactly this spelling, so it must agree with the model.
    mLocationMaterialsObject[E::Earring] = Find("eraringMesh");
    mBracelets = {engine::Ref<GameObject>(Find("bracelet_L")), engine::Ref<GameObject>(Find("bracelet_R"))};
    // The same material that mMakeup holds as facepaint, so the Facepaint and Makeup slots both
    // write to it and the later one shows.
    mFacePaint = bodyMat(kMatFacePaint);
    // The order is body, then head. A Skin item's resource name lists its textures in the same
    // order.
    mSkins = {bodyMat(kMatBodySkin), bodyMat(kMatHeadSkin)};

    // 7. the saved outfit, slot by slot; saved shoes stay off under a saved ride dress
    const bool savedRideDress =
        RoleUtils::Contains(GameProgressData::Instance()->QueryDress(mRoleKey, "Dress"), "RideDress");
    RoleUtils::RestoreSlots<PrincessRole>(mRoleKey, [&](E slot, const std::string& key) {
        // The last argument is false so that a restored glove or bracelet does not take off the
        // saved ride dress. Saved shoes are left out under such a dress, since putting them on
        // would bring back the texture it blanks.
        if (slot != E::Shoes || !savedRideDress) PutonDress(slot, key, false, false);
    });
}

void PrincessRole::SuperStart() {}

void PrincessRole::SuperDestroy() {}

// ---- wearing ------------------------------------------------------------------

void PrincessRole::PutonDress(E_DressUpType dressType, const std::string& dressKeyIn, bool isParticles,
                              bool needChangeDress) {
    // The order inside is fixed: the old item goes first, then the rules between slots run, then
    // the new item is loaded, and the records are written at the end. The rules call this method
    // again for other slots.
    if (!RoleUtils::CheckPutonSlot<PrincessRole>(dressType, kWho)) return;
    GameProgressData& progress = *GameProgressData::Instance();
    // 1. a registered skin selector decides the skin
    std::string dressKey = dressKeyIn;
    // A selector's colour replaces the key that was passed, and this replaced key is also the one
    // recorded at the end.
    if (dressType == E::Skin)
        if (characterselection* selector = characterselection::instance.Get()) dressKey = selector->skincolor;

    // 2.
    RemoveDress(dressType);

    // 3. ride dresses: glove back to default, bracelets off, plain shoes blanked
    if (RoleUtils::StartsWith(dressKey, "RideDress")) {
        // The nested calls pass false because the store still holds the previous dress. When one
        // ride dress replaces another, true would make step 4 take the old dress off in the middle
        // of this change. None of these keys starts with RideDress, so the nesting stops there.
        PutonDress(E::Glove, "", false, false);
        PutonDress(E::Bracelets, "", false, false);
        PutonDress(E::Shoes, "Shoes_01", false, false);
        // Must follow the Shoes_01 call, which loads the shoe material and would otherwise put its
        // texture over the blank one. The shoes are still saved as Shoes_01, and the branch below
        // looks for that key.
        RoleUtils::SetMainTextureOnOwnCopy(BodyRenderer(), kMatShoes, kRideShoesBlank, kWho);
        ShoesShowed = false;
    } else if (!ShoesShowed && dressType == E::Dress &&
               RoleUtils::Contains(progress.QueryDress(mRoleKey, "Shoes"), "Shoes_01")) {
        // Undoes the blanking when another dress follows. After a ride dress ShoesShowed is false
        // and the saved shoes are Shoes_01, so wearing an ordinary dress gives the shoes their
        // texture again.
        RoleUtils::SetMainTextureOnOwnCopy(BodyRenderer(), kMatShoes, kShoes01Texture, kWho);
    }

    // 4. a glove, bracelet or shoe item takes a ride dress off
    if (needChangeDress && (dressType == E::Glove || dressType == E::Bracelets || dressType == E::Shoes) &&
        RoleUtils::Contains(progress.QueryDress(mRoleKey, "Dress"), "RideDress")) {
        // Runs before the new item is loaded, because taking the dress off can also put back the
        // plain shoe texture; new shoes then go on over it. The nested call is for Dress, which
        // does not meet this condition, so it cannot repeat.
        PutonDress(E::Dress, "", false, true);
    }

    // 5. / 6.
    std::string current;
    // An empty key means the role's default item, and the key recorded as worn is then the
    // default's. If the default dress is D1, a take-off leaves D1 in mCurrentDresses and an empty
    // text in the store, so a later restore picks the default again.
    if (dressKey.empty()) {
        current = LoadDefaultDress(dressType);
    } else {
        LoadNewDress(dressType, dressKey, isParticles);
        current = dressKey;
    }
    mCurrentDresses[dressType] = current;

    // 7. the key as passed: a take-off records the empty string
    progress.SetDress(mRoleKey, ConversionDressUpToString(dressType), dressKey);
}

void PrincessRole::PutonDress(const std::string& dressTypeStr, const std::string& dressKey, bool isParticles) {
    // Passes true, as does TakeoffDress, so a glove, bracelet or shoe change requested by slot
    // name replaces a ride dress.
    RoleUtils::WithSlotNamed<PrincessRole>(dressTypeStr,
                                           [&](E slot) { PutonDress(slot, dressKey, isParticles, true); });
}

void PrincessRole::TakeoffDress(E_DressUpType dressType) { PutonDress(dressType, "", false, true); }

void PrincessRole::TakeoffDress(const std::string& dressTypeStr) {
    RoleUtils::WithSlotNamed<PrincessRole>(dressTypeStr, [this](E slot) { TakeoffDress(slot); });
}

std::string PrincessRole::QueryDress(E_DressUpType dressType) const {
    return RoleUtils::WornKey(mCurrentDresses, dressType);
}

std::string PrincessRole::QueryDress(const std::string& dressTypeStr) const {
    return QueryDress(ConversionDressUpToEnum(dressTypeStr));
}

void PrincessRole::LoadNewDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles) {
    const DressupTemplate* row = DressupTemplate::Tem(dressKey);
    // A key without a table row loads nothing and shows no effect.
    if (!row) return;
    LoadDress(dressType, dressKey, row->ResName, row->LocationAdjust);
    if (isParticles) RoleUtils::ShowChangeEffects(mEffectPoints, GetGameObject(), row->EffectName, row->EffectPoint);
}

std::string PrincessRole::LoadDefaultDress(E_DressUpType dressType) {
    // The lookup key joins role and slot: a role key of 1001 and the slot Dress give 1001:Dress.
    // Without a row nothing is loaded and the slot is recorded as empty.
    const DefaultDressupTemplate* row =
        DefaultDressupTemplate::Tem(mRoleKey + ":" + ConversionDressUpToString(dressType));
    if (!row) return "";
    LoadDress(dressType, row->DressKey, row->ResName, row->LocationAdjust);
    return row->DressKey;
}

// Changes just what is seen and leaves mCurrentDresses alone. LoadDress relies on that when new
// hair has to put the worn crown back.
void PrincessRole::RemoveDress(E_DressUpType dressType) {
    switch (dressType) {
        case E::Brow:
        case E::Eyes:
        case E::Eyelash:
        case E::Glove:
        case E::Shoes: SetBodyShown(false); break;
        case E::Facepaint: RoleUtils::SetMainTexture(mFacePaint.Get(), RoleUtils::kCleanTexture); break;
        case E::Hair:
            // The crown sits at a place chosen by the hair, so it is removed with it. Its key
            // stays in mCurrentDresses, and loading the new hair places it again.
            RemoveDress(E::Crown);
            for (const auto& anchor : mBindLocations[E::Hair])
                if (GameObject* a = anchor.Get())
                    RoleUtils::DestroyObject(RoleUtils::FirstLiveChild(a->GetTransform()));
            break;
        case E::Earring:
            if (GameObject* mesh = mLocationMaterialsObject[E::Earring].Get()) mesh->SetActive(false);
            break;
        case E::Crown:
            for (const auto& anchor : mBindLocations[E::Crown]) {
                GameObject* a = anchor.Get();
                if (!a) continue;
                // Goes one level deeper than for hair: the anchor's children are the places, and
                // the crown is a child of a place. The places themselves must survive for the next
                // crown.
                for (engine::Transform* child : a->GetTransform()->Children())
                    RoleUtils::DestroyObject(RoleUtils::FirstLiveChild(child));
            }
            break;
        case E::Necklace:
            RoleUtils::DestroyObject(mNecklaceObj.Get());
            mNecklaceObj = nullptr;
            break;
        case E::Dress:
            RoleUtils::DestroyObject(mClothObj.Get());
            mClothObj = nullptr;
            break;
        case E::Bracelets:
            for (const auto& b : mBracelets)
                if (GameObject* go = b.Get()) go->SetActive(false);
            break;
        case E::Skin:
            for (const auto& m : mSkins) RoleUtils::SetMainTexture(m.Get(), RoleUtils::kCleanTexture);
            break;
        case E::Makeup:
            // Covers the brow, eyes, eyelash and face paint materials as well as the separate
            // meshes, so this also clears what those single slots show.
            for (const auto& [name, m] : mMakeup) RoleUtils::SetMainTexture(m.Get(), RoleUtils::kCleanTexture);
            break;
        default: break;  // painted slots change nothing here
    }
}

// Creates the prefab under the figure and ties its skinned mesh to the figure's own skeleton, so
// that it moves with the body. The returned object is what RemoveDress later destroys; null means
// that the prefab could not be created.
GameObject* PrincessRole::LoadSkinnedPart(const std::string& resName) {
    GameObject* part = QDUtils::InstantiatePrefab(kPrefabFolder + resName, GetGameObject(), true);
    if (!part) return nullptr;
    engine::SkinnedMeshRenderer* r = QDUtils::Skin2Skeleton(part, RoleUtils::LiveBones(mBonesArray));
    // Without a skinned mesh the template object itself is kept as the part,
    // so that the next take-off removes it.
    return r ? r->GetGameObject() : part;
}

// The hair key decides where the crown goes: its last part names a place below the crown anchor. A
// key without such a part, as when no hair is worn, places nothing and logs a warning.
void PrincessRole::PlaceCrown(const std::string& hairKey, const std::string& crownResName) {
    const std::string suffix = RoleUtils::SuffixFromLastUnderscore(hairKey);
    if (suffix.empty()) {
        engine::Debug::LogWarning(std::string(kWho) + ": the hair key '" + hairKey + "' names no crown place");
        return;
    }
    for (const auto& anchor : mBindLocations[E::Crown]) {
        GameObject* a = anchor.Get();
        if (!a) continue;
        GameObject* place = QDUtils::FindGameObjectByName(a, suffix);
        if (!place) {
            engine::Debug::LogWarning(std::string(kWho) + ": the crown anchor has no place " + suffix);
            // Skips just this anchor; another one may still have the place.
            continue;
        }
        QDUtils::InstantiatePrefab(crownResName, place, true);
    }
}

// Adds an item but removes nothing, so the callers run RemoveDress first. The painted slots do
// nothing here, because their look comes from the paint canvases.
void PrincessRole::LoadDress(E_DressUpType dressType, const std::string& dressKey, const std::string& resName,
                             const std::string& locationAdjust) {
    switch (dressType) {
        case E::Brow:
        case E::Eyes:
        case E::Eyelash:
        case E::Glove:
        case E::Shoes:
            if (resName.empty()) return;
            // The material is changed while the body is still hidden by RemoveDress, and the mesh
            // is shown afterwards.
            RoleUtils::LoadMaterialAt(BodyRenderer(), BodyMaterialIndex(dressType), resName, kWho);
            SetBodyShown(true);
            break;
        case E::Facepaint:
            if (!resName.empty()) RoleUtils::SetMainTexture(mFacePaint.Get(), resName);
            break;
        case E::Hair: {
            if (resName.empty()) return;
            GameObject* newHair = nullptr;
            for (const auto& anchor : mBindLocations[E::Hair])
                if (GameObject* a = anchor.Get())
                    if (GameObject* h = QDUtils::InstantiatePrefab(resName, a, true)) newHair = h;
            // A call still waiting from the previous hair would switch on the new springs too
            // early, as ChangeHair acts on whatever mHairSpringSkeleton holds. Two hair changes
            // within the delay therefore restart the wait.
            CancelInvoke("ChangeHair");
            if (SpringSkeleton* springs = newHair ? newHair->GetComponentInChildren<SpringSkeleton>(true) : nullptr) {
                mHairSpringSkeleton = springs;
                // The springs stay off until ChangeHair runs after kHairSpringDelay.
                springs->SetEnable(false);
                Invoke("ChangeHair", kHairSpringDelay);
            }
            // Puts the worn crown back after RemoveDress took it off with the old hair. The place
            // comes from dressKey and not from mCurrentDresses, which still holds the old hair
            // until PutonDress finishes.
            const std::string& crownKey = mCurrentDresses[E::Crown];
            if (!crownKey.empty())
                if (const DressupTemplate* crown = DressupTemplate::Tem(crownKey); crown && !crown->ResName.empty())
                    PlaceCrown(dressKey, crown->ResName);
            break;
        }
        case E::Earring: {
            if (resName.empty()) return;
            GameObject* mesh = mLocationMaterialsObject[E::Earring].Get();
            if (!mesh) return;
            if (Renderer* r = mesh->GetComponent<Renderer>())
                if (auto m = Material::Load(resName)) r->SetSharedMaterial(engine::AssetRef<Material>(m));
            mesh->SetActive(true);
            break;
        }
        case E::Crown:
            // Here the hair is not changing, so the worn key is the right one for finding the
            // place.
            if (!resName.empty()) PlaceCrown(mCurrentDresses[E::Hair], resName);
            break;
        case E::Necklace:
            if (!dressKey.empty()) mNecklaceObj = LoadSkinnedPart(resName);
            break;
        case E::Dress:
            if (dressKey.empty()) return;
            mClothObj = LoadSkinnedPart(resName);
            // For a dress this text is a scale for the shadow, not a position. When it is empty,
            // the shadow keeps the scale of the dress before.
            if (!locationAdjust.empty())
                if (GameObject* shadow = mShadow.Get())
                    shadow->GetTransform()->SetLocalScale(QDUtils::ParseVector3String(locationAdjust));
            break;
        case E::Bracelets: {
            if (resName.empty()) return;
            const std::vector<std::string> parts = RoleUtils::Split(resName, ',');
            // The first entry goes to bracelet_L and the second to bracelet_R. Further entries are
            // ignored, and with a single entry the right bracelet stays hidden.
            for (size_t i = 0; i < parts.size() && i < mBracelets.size(); ++i) {
                GameObject* b = mBracelets[i].Get();
                if (!b) continue;
                b->SetActive(true);
                if (Renderer* r = b->GetComponent<Renderer>())
                    if (auto m = Material::Load(parts[i])) r->SetSharedMaterial(engine::AssetRef<Material>(m));
            }
            break;
        }
        case E::Skin: {
            if (resName.empty()) return;
            const std::vector<std::string> parts = RoleUtils::Split(resName, ',');
            // With two entries the first texture goes to the body and the second to the head. A
            // single entry leaves the head with the texture set by RemoveDress.
            for (size_t i = 0; i < parts.size() && i < mSkins.size(); ++i)
                RoleUtils::SetMainTexture(mSkins[i].Get(), parts[i]);
            break;
        }
        case E::Makeup: {
            if (resName.empty()) return;
            const std::vector<std::string> parts = RoleUtils::Split(resName, ',');
            // Entries are matched to kMakeupNames by position: the one at index 3 goes to
            // eyelineL. In a shorter list the remaining parts keep the clean texture from
            // RemoveDress.
            for (size_t i = 0; i < parts.size() && i < kMakeupNames.size(); ++i) {
                if (i == static_cast<size_t>(MakeupFace::eyes)) {
                    // The eyes take a whole material from the material folder, while the other
                    // parts keep their material and get a new main texture.
                    RoleUtils::LoadMaterialAt(BodyRenderer(), kMatEyes, kMakeupMaterialFolder + parts[i], kWho);
                } else {
                    auto it = mMakeup.find(kMakeupNames[i]);
                    if (it != mMakeup.end())
                        RoleUtils::SetMainTexture(it->second.Get(), kMakeupTextureFolder + parts[i]);
                }
            }
            break;
        }
        default: break;  // painted slots
    }
}

void PrincessRole::ChangeHair() {
    // Runs later than the hair change that scheduled it, so the reference is tested again before
    // use.
    if (SpringSkeleton* springs = mHairSpringSkeleton.Get()) springs->SetEnable(true);
}

// ---- shadow -------------------------------------------------------------------

void PrincessRole::ShowShadow() { RoleUtils::ShowShadow(mShadow.Get()); }

void PrincessRole::HideShadow(float duration) { RoleUtils::HideShadow(mShadow.Get(), duration); }

}  // namespace NORVA
