/*
 * Dresses a horse model by swapping textures and materials on its mesh and by adding part objects
 * to it. Set-up collects the materials, bones and anchors first and puts the recorded outfit on
 * last, because wearing needs all of them. Each change enters through PutonDress and goes to the
 * shared step in RoleUtils, for which this class supplies the removing and loading methods. Both
 * item rows and default rows end in LoadDress, which picks the technique by slot. Part objects are
 * hidden rather than destroyed and are found again by their name, which is the dress key.
 */
#include "characters/HorseRole.h"

#include <array>

#include "characters/DefaultDressupTemplate.h"
#include "characters/DressupTemplate.h"
#include "characters/RoleUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Debug.h"
#include "framework/Common.h"
#include "framework/progress/GameProgressData.h"
#include "framework/QDUtils.h"

namespace NORVA {

using engine::GameObject;
using engine::Material;
using engine::Renderer;
using E = HorseRole::E_DressUpType;

namespace {
constexpr const char* kWho = "HorseRole";
constexpr int kMatBody = 1;
constexpr int kMatEyes = 2;
// Indexed by the enum value, so the order must follow E_DressUpType; entry 0 is blank because the
// slots start at 1. The texts also form the second half of the default table's keys, as in
// horse:Mane, so their spelling and case must match there.
constexpr std::array<const char*, 9> kSlotNames = {"",          "HorseSkin", "Mane", "HorseCoat", "Tattoo",
                                                   "HorseEyes", "Head",      "Leg",  "Horsetail"};

bool IsAnchoredPart(E t) { return t == E::Head || t == E::Horsetail; }
// Together with IsAnchoredPart this decides which slots RemoveDress treats as objects to hide. The
// groups must match the cases in LoadDress, or a part made there would stay visible after removal.
bool IsSkinnedPart(E t) { return t == E::Mane || t == E::HorseCoat || t == E::Leg; }
}  // namespace

ENGINE_IMPLEMENT_TYPE(HorseRole)

void HorseRole::Reflect(engine::TypeBuilder<HorseRole>& b) {
    // The registered text is separate from the C++ name, so renaming the method alone leaves the
    // old text registered.
    b.Method("ShowShadow", &HorseRole::ShowShadow);
    b.Method("StopLastVoiceSound", &HorseRole::StopLastVoiceSound);
}

HorseRole::E_DressUpType HorseRole::ConversionDressUpToEnum(const std::string& type) {
    // Starting at 1 keeps an empty text from matching the blank entry 0; it falls through to the
    // error instead.
    for (int i = 1; i < static_cast<int>(E::Count); ++i)
        if (type == kSlotNames[static_cast<size_t>(i)]) return static_cast<E>(i);
    if (type == "Count") return E::Count;
    engine::Debug::LogError("HorseRole: '" + type + "' is not a dress slot");
    return E::Count;
}

std::string HorseRole::ConversionDressUpToString(E_DressUpType type) {
    if (type == E::Count) return "Count";
    return IsSlot(type) ? kSlotNames[static_cast<size_t>(type)] : std::string();
}

// ---- set-up -----------------------------------------------------------------

void HorseRole::SuperAwake() {
    // Every slot gets an entry with an empty key and no parts before anything is worn.
    mCurrentDresses.clear();
    mDressUpDic.clear();
    for (int i = 1; i < static_cast<int>(E::Count); ++i) {
        mCurrentDresses[static_cast<E>(i)] = "";
        mDressUpDic[static_cast<E>(i)] = {};
    }
    InitMaterials();
    InitBones();
    InitShadow();
    InitBindLocations();
    // Must stay last: it wears items at once, using the materials, bones and anchors gathered
    // above.
    InitDresses();
}

Renderer* HorseRole::HorseRenderer() const {
    GameObject* horse = mHorseMesh.Get();
    return horse ? horse->GetComponent<Renderer>() : nullptr;
}

void HorseRole::InitMaterials() {
    GameObject* self = GetGameObject();
    mHorseMesh = QDUtils::FindGameObjectByName(self, "Horse");
    mMaterials.clear();
    // The material list is read once, as this horse's own copies.
    if (Renderer* r = HorseRenderer()) {
        std::vector<Material*> mats = r->GetMaterials();
        // Index 1 exists only when the mesh has at least two materials; with fewer, the skin slot
        // has no material and changing the skin has no effect.
        if (static_cast<int>(mats.size()) > kMatBody) mMaterials[E::HorseSkin].emplace_back(mats[kMatBody]);
        else engine::Debug::LogWarning(std::string(kWho) + ": the Horse mesh has no body material");
    } else {
        engine::Debug::LogWarning(std::string(kWho) + ": the model " + self->GetName() + " has no Horse mesh");
    }
    for (const char* name : {"horsetattoo_back", "horsetattoo_front"}) {
        GameObject* go = QDUtils::FindGameObjectByNameInAllChildren(self, name);
        Renderer* r = go ? go->GetComponent<Renderer>() : nullptr;
        if (!r) engine::Debug::LogWarning(std::string(kWho) + ": the model has no tattoo mesh " + name);
        // A missing mesh still adds a null entry, so position 0 stays the back and position 1 the
        // front, as the Tattoo case in LoadDress expects.
        mMaterials[E::Tattoo].emplace_back(r ? r->GetMaterial() : nullptr);
    }
}

void HorseRole::InitBones() {
    GameObject* bip = QDUtils::FindGameObjectByName(GetGameObject(), "Bip001");
    if (!bip) engine::Debug::LogWarning(std::string(kWho) + ": the model has no Bip001");
    BonesRoot = bip;
    mBonesArray = RoleUtils::CollectBones(bip);
}

void HorseRole::InitShadow() { mShadow = RoleUtils::MakeShadow(GetGameObject()); }

void HorseRole::InitBindLocations() {
    GameObject* self = GetGameObject();
    mBindLocations.clear();
    // These slots change the horse's own surface. Mane, HorseCoat and Leg get no entry, since
    // their parts go directly under this object's transform.
    for (E t : {E::HorseSkin, E::HorseEyes, E::Tattoo}) mBindLocations[t] = mHorseMesh;
    for (auto [slot, name] : {std::pair{E::Head, "Horsehead"}, std::pair{E::Horsetail, "Horsetail"}}) {
        GameObject* anchor = QDUtils::FindGameObjectByNameInAllChildren(self, name);
        if (!anchor) engine::Debug::LogWarning(std::string(kWho) + ": the model has no anchor " + name);
        mBindLocations[slot] = anchor;
    }
}

void HorseRole::InitDresses() {
    // Restoring passes false for the particles, so a horse appearing in its saved outfit plays no
    // change effects.
    RoleUtils::RestoreSlots<HorseRole>(mRoleKey,
                                       [this](E slot, const std::string& key) { PutonDress(slot, key, false); });
}

void HorseRole::SuperStart() {}

void HorseRole::SuperDestroy() { StopLastVoiceSound(); }

// ---- wearing ------------------------------------------------------------------

void HorseRole::PutonDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles) {
    if (!RoleUtils::CheckPutonSlot<HorseRole>(dressType, kWho)) return;
    RoleUtils::WearSlot(*this, dressType, dressKey, isParticles);
}

void HorseRole::PutonDress(const std::string& dressTypeStr, const std::string& dressKey, bool isParticles) {
    RoleUtils::WithSlotNamed<HorseRole>(dressTypeStr, [&](E slot) { PutonDress(slot, dressKey, isParticles); });
}

// Taking off is wearing the empty key without effects, and it goes through the virtual PutonDress,
// so an override there sees removals too.
void HorseRole::TakeoffDress(E_DressUpType dressType) { PutonDress(dressType, "", false); }

void HorseRole::TakeoffDress(const std::string& dressTypeStr) {
    RoleUtils::WithSlotNamed<HorseRole>(dressTypeStr, [this](E slot) { TakeoffDress(slot); });
}

std::string HorseRole::QueryDress(E_DressUpType dressType) const {
    return RoleUtils::WornKey(mCurrentDresses, dressType);
}

std::string HorseRole::QueryDress(const std::string& dressTypeStr) const {
    return QueryDress(ConversionDressUpToEnum(dressTypeStr));
}

// Relies on mCurrentDresses still holding the old key, so it has to run before the new one is
// recorded. Parts are only deactivated, which lets ReuseParts bring them back without another
// instantiation.
void HorseRole::RemoveDress(E_DressUpType dressType) {
    if (IsAnchoredPart(dressType) || IsSkinnedPart(dressType)) {
        const std::string& current = mCurrentDresses[dressType];
        for (const auto& part : mDressUpDic[dressType]) {
            GameObject* go = part.Get();
            if (go && go->GetName() == current) {
                go->SetActive(false);
                break;
            }
        }
    } else if (dressType == E::HorseSkin || dressType == E::Tattoo) {
        // For a tattoo this covers both the back and the front material.
        for (const auto& m : mMaterials[dressType]) RoleUtils::SetMainTexture(m.Get(), RoleUtils::kCleanTexture);
    }
    // HorseEyes: the next eye material replaces the old one.
}

void HorseRole::LoadNewDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles) {
    const DressupTemplate* row = DressupTemplate::Tem(dressKey);
    // An unknown key changes nothing here and plays no effect.
    if (!row) return;
    LoadDress(dressType, dressKey, row->ResName, row->LocationAdjust);
    if (isParticles) RoleUtils::ShowChangeEffects(mEffectPoints, GetGameObject(), row->EffectName, row->EffectPoint);
}

// Returns the key the slot counts as wearing. For Mane the lookup is horse:Mane, which loads
// Horsemane_01 and returns Mane; HorseCoat, Tattoo, Head and Leg have no row, so nothing is loaded
// and the result is empty.
std::string HorseRole::LoadDefaultDress(E_DressUpType dressType) {
    const DefaultDressupTemplate* row =
        DefaultDressupTemplate::Tem(mRoleKey + ":" + ConversionDressUpToString(dressType));
    if (!row) return "";
    LoadDress(dressType, row->DressKey, row->ResName);
    return row->DressKey;
}

bool HorseRole::ReuseParts(E_DressUpType dressType, const std::string& dressKey) {
    bool found = false;
    for (const auto& part : mDressUpDic[dressType]) {
        GameObject* go = part.Get();
        if (go && go->GetName() == dressKey) {
            go->SetActive(true);
            found = true;
        }
    }
    if (found) mCurrentDresses[dressType] = dressKey;
    return found;
}

// Only the part slots record the worn key in here, and only once a part exists; a failed
// instantiation or missing anchor returns with mCurrentDresses unchanged. The surface slots leave
// the recording to their caller.
void HorseRole::LoadDress(E_DressUpType dressType, const std::string& dressKey, const std::string& resName,
                          const std::string& /*locatonAdjust*/) {
    switch (dressType) {
        case E::HorseSkin:
            if (resName.empty()) return;
            for (const auto& m : mMaterials[E::HorseSkin]) RoleUtils::SetMainTexture(m.Get(), resName);
            break;
        case E::Tattoo: {
            if (resName.empty()) return;
            // The side is read from the path: Entities/Character/Texture/horsetattoo_back_d_03
            // splits into a first piece ending in horsetattoo, then back, d and 03, so piece 1 is
            // the side. An underscore in a folder name would shift the pieces, and any side other
            // than back counts as front.
            const std::vector<std::string> parts = RoleUtils::Split(resName, '_');
            if (parts.size() < 2) {
                engine::Debug::LogWarning(std::string(kWho) + ": the tattoo path '" + resName + "' names no side");
                return;
            }
            const auto& mats = mMaterials[E::Tattoo];
            Material* back = mats.size() > 0 ? mats[0].Get() : nullptr;
            Material* front = mats.size() > 1 ? mats[1].Get() : nullptr;
            const bool isBack = parts[1] == "back";
            RoleUtils::SetMainTexture(isBack ? back : front, resName);
            // Clearing the other side means a horse shows one tattoo at a time.
            RoleUtils::SetMainTexture(isBack ? front : back, RoleUtils::kCleanTexture);
            break;
        }
        case E::HorseEyes:
            if (resName.empty()) return;
            // Replaces material 2 on the renderer itself, so no eye material is kept in
            // mMaterials.
            RoleUtils::LoadMaterialAt(HorseRenderer(), kMatEyes, resName, kWho);
            break;
        case E::Head:
        case E::Horsetail: {
            if (ReuseParts(dressType, dressKey)) return;
            GameObject* anchor = mBindLocations[dressType].Get();
            if (!anchor) return;
            GameObject* part = QDUtils::InstantiatePrefab(resName, anchor, true);
            if (!part) return;
            // The name is what ReuseParts and RemoveDress compare with the key, so nothing else
            // may rename the part.
            part->SetName(dressKey);
            mDressUpDic[dressType].emplace_back(part);
            mCurrentDresses[dressType] = dressKey;
            break;
        }
        case E::Mane:
        case E::HorseCoat:
        case E::Leg: {
            if (ReuseParts(dressType, dressKey)) return;
            GameObject* made = QDUtils::InstantiatePrefab(resName);
            if (!made) return;
            // Takes the bones collected by InitBones, so the part is fitted to this horse's
            // skeleton.
            engine::SkinnedMeshRenderer* r = QDUtils::Skin2Skeleton(made, RoleUtils::LiveBones(mBonesArray));
            // Without a skinned mesh the template object itself serves as the part.
            GameObject* part = r ? r->GetGameObject() : made;
            part->GetTransform()->SetParent(GetTransform(), true);
            part->SetName(dressKey);
            mDressUpDic[dressType].emplace_back(part);
            mCurrentDresses[dressType] = dressKey;
            break;
        }
        default: break;
    }
}

// ---- shadow, saves, voice -------------------------------------------------------

void HorseRole::ShowShadow() { RoleUtils::ShowShadow(mShadow.Get()); }

void HorseRole::HideShadow(float duration) { RoleUtils::HideShadow(mShadow.Get(), duration); }

void HorseRole::ClearDressSave(const std::string& roleKey) { RoleUtils::ClearSlotSaves<HorseRole>(roleKey); }

void HorseRole::StopLastVoiceSound() {
    // The value -1 means no sound is held; resetting to it makes a repeated call, such as the one
    // from SuperDestroy, do nothing.
    if (mLastVoiceSoundID != -1) Common::StopSoundEffect(mLastVoiceSoundID);
    mLastVoiceSoundID = -1;
}

}  // namespace NORVA
