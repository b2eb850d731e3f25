/*
 * Dresses a figure by showing or hiding objects already inside its model, and by swapping a
 * material or texture for the other slots. Waking runs in a fixed order: the worn keys are
 * emptied, the model's objects are looked up, and then the saved outfit goes on through
 * PutonDress. The overloads taking a slot name and TakeoffDress end in that same call, which hands
 * the work to a shared step in RoleUtils. Loading a snapshot goes around it and calls RemoveDress
 * and LoadNewDress directly, so neither mCurrentDresses nor the saved slot keys change.
 */
#include "characters/PrinceRole.h"

#include <array>
#include <filesystem>
#include <optional>

#include "characters/DefaultDressupTemplate.h"
#include "characters/DressupTemplate.h"
#include "characters/RoleSnapshot.h"
#include "characters/RoleUtils.h"
#include "engine/render/Renderer.h"
#include "framework/Common.h"
#include "framework/progress/GameProgressData.h"

namespace NORVA {

using engine::GameObject;
using engine::Material;
using engine::Renderer;
using E = PrinceRole::E_DressUpType;

namespace {
constexpr const char* kWho = "PrinceRole";
// Indexed by the enum value, so the order must follow E_DressUpType. Index 0 is blank because the
// slots start at 1; Coat, for example, is 4 in both.
constexpr std::array<const char*, 8> kSlotNames = {"",     "Hair_M",   "Shirt",   "Chest",
                                                   "Coat", "Trousers", "Shoes_M", "Skin_M"};
}  // namespace

ENGINE_IMPLEMENT_TYPE(PrinceRole)

void PrinceRole::Reflect(engine::TypeBuilder<PrinceRole>& b) {
    b.Method("StopLastVoiceSound", &PrinceRole::StopLastVoiceSound);
}

PrinceRole::E_DressUpType PrinceRole::ConversionDressUpToEnum(const std::string& type) {
    // Starts at 1 so that an empty text cannot match the blank name at index 0; it goes on to the
    // error and gives Count.
    for (int i = 1; i < static_cast<int>(E::Count); ++i)
        if (type == kSlotNames[static_cast<size_t>(i)]) return static_cast<E>(i);
    if (type == "Count") return E::Count;
    engine::Debug::LogError("PrinceRole: '" + type + "' is not a dress slot");
    return E::Count;
}

std::string PrinceRole::ConversionDressUpToString(E_DressUpType type) {
    if (type == E::Count) return "Count";
    // A value outside 1 to 7 gives an empty string instead of reading past the table.
    return IsSlot(type) ? kSlotNames[static_cast<size_t>(type)] : std::string();
}

// ---- set-up -----------------------------------------------------------------

void PrinceRole::SuperAwake() {
    mCurrentDresses.clear();
    // Gives slots 1 to 7 an empty key, so the map has an entry for each slot before anything is
    // worn. The two lookups that follow must come before InitDresses, because LoadDress works on
    // the objects they find.
    for (int i = 1; i < static_cast<int>(E::Count); ++i) mCurrentDresses[static_cast<E>(i)] = "";
    InitLocationMaterial();
    InitBindObjects();
    InitDresses();
}

void PrinceRole::InitLocationMaterial() {
    GameObject* self = GetGameObject();
    auto find = [self](const char* name) {
        // A missing object is logged and stays null. RemoveDress and LoadDress test for that, so a
        // model without a shirt object just ignores the Shirt slot.
        GameObject* go = QDUtils::FindGameObjectByNameInAllChildren(self, name);
        if (!go) engine::Debug::LogWarning(std::string(kWho) + ": the model " + self->GetName() + " has no " + name);
        return go;
    };
    mShirtMaterialObject = find("shirt");
    mChestMaterialObject = find("neck");
    GameObject* body = find("prince");
    Renderer* r = body ? body->GetComponent<Renderer>() : nullptr;
    mSkinMaterial = r ? engine::AssetRef<Material>(r->GetMaterial()) : engine::AssetRef<Material>();
}

std::map<std::string, engine::Ref<GameObject>>* PrinceRole::PartSet(E_DressUpType dressType) {
    switch (dressType) {
        case E::Hair_M: return &mHairSet;
        case E::Coat: return &mCoatSet;
        case E::Trousers: return &mTrousersSet;
        case E::Shoes_M: return &mShoesSet;
        default: return nullptr;
    }
}

void PrinceRole::InitBindObjects() {
    mHairSet.clear();
    mCoatSet.clear();
    mTrousersSet.clear();
    mShoesSet.clear();
    GameObject* self = GetGameObject();
    for (const DressupTemplate& row : DressupTemplate::Dic()) {
        // The type is compared first because ConversionDressUpToEnum logs an error for a name it
        // does not know, and the table can hold rows of other slots. Those rows, and Shirt rows
        // too, become Count, for which PartSet gives null.
        const E slot = row.Type == "Coat" || row.Type == "Trousers" || row.Type == "Shoes_M" || row.Type == "Hair_M"
                           ? ConversionDressUpToEnum(row.Type)
                           : E::Count;
        auto* set = PartSet(slot);
        if (!set) continue;
        GameObject* part = QDUtils::FindGameObjectByNameInAllChildren(self, row.ResName);
        // The part is switched on here whatever the outfit is; hiding is left to RemoveDress. A
        // part that was not found is still stored, as null, so wearing its key finds an entry but
        // shows nothing.
        if (part) part->SetActive(true);
        else engine::Debug::LogWarning(std::string(kWho) + ": the model has no part " + row.ResName);
        (*set)[row.key] = part;
    }
}

void PrinceRole::InitDresses() {
    // Restoring runs the ordinary PutonDress with particles off, so the saved outfit appears
    // without change effects.
    RoleUtils::RestoreSlots<PrinceRole>(mRoleKey,
                                        [this](E slot, const std::string& key) { PutonDress(slot, key, false); });
}

void PrinceRole::SuperStart() {}

void PrinceRole::SuperDestroy() { StopLastVoiceSound(); }

// ---- wearing ------------------------------------------------------------------

void PrinceRole::PutonDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles) {
    if (!RoleUtils::CheckPutonSlot<PrinceRole>(dressType, kWho)) return;
    RoleUtils::WearSlot(*this, dressType, dressKey, isParticles);
}

void PrinceRole::PutonDress(const std::string& dressTypeStr, const std::string& dressKey, bool isParticles) {
    RoleUtils::WithSlotNamed<PrinceRole>(dressTypeStr, [&](E slot) { PutonDress(slot, dressKey, isParticles); });
}

// Taking off is wearing the empty key, so it passes the same slot check and the same path as
// putting on.
void PrinceRole::TakeoffDress(E_DressUpType dressType) { PutonDress(dressType, "", false); }

void PrinceRole::TakeoffDress(const std::string& dressTypeStr) {
    RoleUtils::WithSlotNamed<PrinceRole>(dressTypeStr, [this](E slot) { TakeoffDress(slot); });
}

std::string PrinceRole::QueryDress(E_DressUpType dressType) const {
    return RoleUtils::WornKey(mCurrentDresses, dressType);
}

std::string PrinceRole::QueryDress(const std::string& dressTypeStr) const {
    return QueryDress(ConversionDressUpToEnum(dressTypeStr));
}

void PrinceRole::RemoveDress(E_DressUpType dressType) {
    // A part slot hides its whole set, not just the part of the worn key, so the result does not
    // depend on mCurrentDresses. LoadRolePList needs this, as it changes parts without updating
    // that map.
    if (auto* set = PartSet(dressType)) {
        for (auto& [key, part] : *set)
            if (GameObject* go = part.Get(); go && go->ActiveSelf()) go->SetActive(false);
        return;
    }
    // The shirt and chest objects stay hidden until LoadDress shows them again. Skin_M passes
    // through unchanged: its old texture stays until another one replaces it.
    if (dressType == E::Shirt) {
        if (GameObject* go = mShirtMaterialObject.Get()) go->SetActive(false);
    } else if (dressType == E::Chest) {
        if (GameObject* go = mChestMaterialObject.Get()) go->SetActive(false);
    }
}

void PrinceRole::LoadNewDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles) {
    const DressupTemplate* row = DressupTemplate::Tem(dressKey);
    // A key without a table row loads nothing and shows no effect.
    if (!row) return;
    LoadDress(dressType, dressKey, row->ResName, row->LocationAdjust);
    if (isParticles) RoleUtils::ShowChangeEffects(mEffectPoints, GetGameObject(), row->EffectName, row->EffectPoint);
}

std::string PrinceRole::LoadDefaultDress(E_DressUpType dressType) {
    // Defaults are looked up by role and slot together: role 1002 and Shirt give the key
    // 1002:Shirt. Without a row the slot gets nothing and the result is empty; otherwise the
    // caller learns which key was put on.
    const DefaultDressupTemplate* row =
        DefaultDressupTemplate::Tem(mRoleKey + ":" + ConversionDressUpToString(dressType));
    if (!row) return "";
    LoadDress(dressType, row->DressKey, row->ResName);
    return row->DressKey;
}

void PrinceRole::LoadDress(E_DressUpType dressType, const std::string& dressKey, const std::string& resName,
                           const std::string& /*locationAdjust*/) {
    // Part slots need just the key, since InitBindObjects has already found the object; resName
    // matters for the material and texture slots below. A key that is not in the set shows
    // nothing.
    if (auto* set = PartSet(dressType)) {
        if (dressKey.empty()) return;
        auto it = set->find(dressKey);
        if (it != set->end())
            if (GameObject* go = it->second.Get()) go->SetActive(true);
        return;
    }
    switch (dressType) {
        case E::Shirt:
        case E::Chest: {
            // Returns before the object is shown, so after RemoveDress a shirt or chest without a
            // resource name stays hidden.
            if (resName.empty()) return;
            GameObject* go = (dressType == E::Shirt ? mShirtMaterialObject : mChestMaterialObject).Get();
            if (!go) return;
            if (Renderer* r = go->GetComponent<Renderer>())
                if (auto m = Material::Load(resName)) r->SetSharedMaterial(engine::AssetRef<Material>(m));
            go->SetActive(true);
            break;
        }
        case E::Skin_M:
            if (!resName.empty()) RoleUtils::SetMainTexture(mSkinMaterial.Get(), resName);
            break;
        default: break;
    }
}

void PrinceRole::ClearDressSave(const std::string& roleKey) { RoleUtils::ClearSlotSaves<PrinceRole>(roleKey); }

void PrinceRole::StopLastVoiceSound() {
    // -1 means that no voice sound is remembered. Resetting to it makes a second call do nothing,
    // so a stop by script followed by SuperDestroy is harmless.
    if (mLastVoiceSoundID != -1) Common::StopSoundEffect(mLastVoiceSoundID);
    mLastVoiceSoundID = -1;
}

// ---- Outfit snapshot ------------------------------------------------------------

bool PrinceRole::SaveRolePList(const std::string& destDirectory) {
    const std::filesystem::path folder = RoleSnapshot::Folder(destDirectory, "PrinceRole.SaveRolePList");
    if (folder.empty()) return false;
    engine::PListValue dict = engine::PListValue::Dict();
    dict.Add(RoleSnapshot::kRoleKeyEntry, engine::PListValue::String(mRoleKey));
    RoleUtils::ForEachSlot<PrinceRole>([&](E slot) {
        // Comes from mCurrentDresses, so the snapshot holds what is worn now. An empty slot gets
        // no entry, and LoadRolePList then leaves that slot as it is.
        const std::string key = QueryDress(slot);
        if (!key.empty()) dict.Add(ConversionDressUpToString(slot), engine::PListValue::String(key));
    });
    return RoleSnapshot::Write(folder, dict, "PrinceRole.SaveRolePList");
}

bool PrinceRole::LoadRolePList(const std::string& destDirectory) {
    const std::filesystem::path folder = RoleSnapshot::Folder(destDirectory, "PrinceRole.LoadRolePList");
    if (folder.empty()) return false;
    const std::optional<engine::PListValue> dict = RoleSnapshot::Read(folder, "PrinceRole.LoadRolePList");
    if (!dict) return false;
    for (const auto& [name, value] : dict->entries) {
        if (name == RoleSnapshot::kRoleKeyEntry) continue;
        const E slot = RoleSnapshot::SlotNamed<PrinceRole>(name);
        // An unknown slot name or a value that is not text is skipped, and the remaining entries
        // are still applied.
        if (slot == E::Count || value.kind != engine::PListValue::Kind::String) {
            engine::Debug::LogWarning("PrinceRole.LoadRolePList: skipping the entry '" + name + "'");
            continue;
        }
        // The old item goes first because LoadNewDress only adds: without this step a second coat
        // would show together with the first.
        RemoveDress(slot);
        LoadNewDress(slot, value.text, false);
    }
    return true;
}

bool PrinceRole::DeleteRolePList(const std::string& destDirectory) {
    return RoleSnapshot::Remove(destDirectory, "PrinceRole.DeleteRolePList");
}

}  // namespace NORVA
