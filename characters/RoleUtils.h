#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "characters/RoleTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/AssetRef.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Debug.h"
#include "framework/progress/GameProgressData.h"
#include "framework/QDUtils.h"

namespace NORVA {

// Helpers shared by the dressable roles (princess, prince, horse). The roles
// have no common base; these are the parts of work they do alike.
class RoleUtils {
public:
    RoleUtils() = delete;

    static constexpr const char* kShadowTemplate = "Entities/Items/Prefab/shadow";
    static constexpr const char* kCleanTexture = "Entities/Character/Texture/clean";

    // Splits at every `sep`; the empty text gives one empty part.
    static std::vector<std::string> Split(const std::string& text, char sep);
    static bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
    static bool Contains(std::string_view text, std::string_view part) {
        return text.find(part) != std::string_view::npos;
    }
    // The text from the last "_" on ("Hair_05" -> "_05"); empty without one.
    static std::string SuffixFromLastUnderscore(const std::string& key);

    // Replaces one entry of the renderer's material list and sets the list
    // back; the other entries stay the very same material objects. A null
    // material or an index outside the list changes nothing (logged).
    static void ReplaceMaterialAt(engine::Renderer* renderer, int index, engine::AssetRef<engine::Material> material,
                                  const std::string& who);
    // The material at `resName` put into slot `index`; nothing when it cannot be loaded.
    static void LoadMaterialAt(engine::Renderer* renderer, int index, const std::string& resName,
                               const std::string& who);
    // The main texture of `material` := the picture at `texturePath`; nothing
    // when either is missing (the loader logs the missing picture).
    static void SetMainTexture(engine::Material* material, const std::string& texturePath);
    // Sets the main texture of slot `index` on a private copy of that slot's
    // material, so a material shared with other meshes (or cached by the
    // loader) is never changed.
    static void SetMainTextureOnOwnCopy(engine::Renderer* renderer, int index, const std::string& texturePath,
                                        const std::string& who);

    // Every active transform of `root`'s subtree, `root` included, in hierarchy order.
    static std::vector<engine::Ref<engine::Transform>> CollectBones(engine::GameObject* root);
    // The live ones as plain pointers, for the skin binding.
    static std::vector<engine::Transform*> LiveBones(const std::vector<engine::Ref<engine::Transform>>& bones);

    // The first child of `parent` that is not already marked for destruction.
    static engine::GameObject* FirstLiveChild(engine::Transform* parent);
    // Marks an object for destruction (null is ignored).
    static void DestroyObject(engine::GameObject* go);

    // The effect point of that name below `root`, looked up once and cached
    // (a name that finds nothing is cached as empty).
    static engine::GameObject* FindEffectPoint(std::map<std::string, engine::Ref<engine::GameObject>>& cache,
                                               engine::GameObject* root, const std::string& name);
    // The change effects of an item row: `effectNames` and `effectPoints`
    // are ","-lists paired by position; each effect plays under its point
    // (at the scene root when the point is missing), is destroyed after
    // 5 seconds and plays its sound. Nothing when either list is empty.
    static void ShowChangeEffects(std::map<std::string, engine::Ref<engine::GameObject>>& cache,
                                  engine::GameObject* root, const std::string& effectNames,
                                  const std::string& effectPoints);

    // The ground shadow: the shadow template under `role`, layer copied,
    // scale (1.2, 1, 1.6), colour (1, 1, 1, 0). Null when the template is missing.
    static engine::GameObject* MakeShadow(engine::GameObject* role);
    // Shown, then its colour tweens to (1, 1, 1, 0.2) in 0.3 s (running
    // tweens on the material are killed first).
    static void ShowShadow(engine::GameObject* shadow);
    // Its colour tweens to (1, 1, 1, 0) over `duration`, then it is hidden.
    static void HideShadow(engine::GameObject* shadow, float duration);
    static engine::Material* ShadowMaterial(engine::GameObject* shadow);

    // ---- slot bookkeeping, parameterised on the role type --------------------
    // `Role` provides E_DressUpType (slots 1 .. Count-1), IsSlot and the two
    // ConversionDressUpTo... functions.

    // Calls `fn(slot)` for every slot, in enum order.
    template <class Role, class Fn>
    static void ForEachSlot(Fn&& fn) {
        using E = typename Role::E_DressUpType;
        for (int i = 1; i < static_cast<int>(E::Count); ++i) fn(static_cast<E>(i));
    }
    // Calls `putOn(slot, savedKey)` for every slot with the key the progress
    // store holds for `roleKey` and that slot.
    template <class Role, class PutOn>
    static void RestoreSlots(const std::string& roleKey, PutOn&& putOn) {
        GameProgressData& progress = *GameProgressData::Instance();
        ForEachSlot<Role>(
            [&](auto slot) { putOn(slot, progress.QueryDress(roleKey, Role::ConversionDressUpToString(slot))); });
    }
    // Deletes every saved slot key of `roleKey`.
    template <class Role>
    static void ClearSlotSaves(const std::string& roleKey) {
        GameProgressData& progress = *GameProgressData::Instance();
        ForEachSlot<Role>([&](auto slot) { progress.ClearDress(roleKey, Role::ConversionDressUpToString(slot)); });
    }
    // Calls `fn(slot)` with the slot named `slotName`; nothing for a name that is no slot.
    template <class Role, class Fn>
    static void WithSlotNamed(const std::string& slotName, Fn&& fn) {
        const auto slot = Role::ConversionDressUpToEnum(slotName);
        if (Role::IsSlot(slot)) fn(slot);
    }
    // True for a slot; otherwise logs "<who>.PutonDress: <n> is not a dress slot".
    template <class Role>
    static bool CheckPutonSlot(typename Role::E_DressUpType slot, const char* who) {
        if (Role::IsSlot(slot)) return true;
        engine::Debug::LogError(std::string(who) + ".PutonDress: " + std::to_string(static_cast<int>(slot)) +
                                " is not a dress slot");
        return false;
    }
    // The key recorded for the slot in `current`; empty when there is none.
    template <class E>
    static std::string WornKey(const std::map<E, std::string>& current, E slot) {
        auto it = current.find(slot);
        return it == current.end() ? std::string() : it->second;
    }
    // The plain wearing step of a role: the slot's item comes off, then
    // `dressKey` (or the slot's default for the empty key) goes on; the worn
    // key is recorded and `dressKey` saved in the progress store. `Role`
    // grants RoleUtils access to RemoveDress, LoadNewDress, LoadDefaultDress,
    // mCurrentDresses and mRoleKey.
    template <class Role>
    static void WearSlot(Role& role, typename Role::E_DressUpType slot, const std::string& dressKey, bool isParticles) {
        role.RemoveDress(slot);
        std::string worn;
        if (dressKey.empty()) {
            worn = role.LoadDefaultDress(slot);
        } else {
            role.LoadNewDress(slot, dressKey, isParticles);
            worn = dressKey;
        }
        role.mCurrentDresses[slot] = worn;
        GameProgressData::Instance()->SetDress(role.mRoleKey, Role::ConversionDressUpToString(slot), dressKey);
    }

    // ---- role creation --------------------------------------------------------

    // Creates the model of `key`'s role-table row under `parent` (local pose
    // reset, parent's layer not taken), names it `key` and adds a T. Null
    // (logged as "<who>.Create: ...") for a key without a row.
    template <typename T>
    static T* CreateRole(const std::string& key, engine::GameObject* parent, const char* who) {
        const RoleTemplate* row = RoleTemplate::Tem(key);
        if (!row) {
            engine::Debug::LogError(std::string(who) + ".Create: no role row for key " + key);
            return nullptr;
        }
        engine::GameObject* go = parent ? QDUtils::InstantiatePrefab(row->PrefabPathName, parent, false)
                                        : QDUtils::InstantiatePrefab(row->PrefabPathName);
        if (!go) return nullptr;
        go->SetName(key);
        return go->AddComponent<T>();
    }
    // CreateRole under the parent of `go`, taking over its local pose, then
    // `go` is destroyed. Null (and `go` kept) when nothing could be created.
    template <typename T>
    static T* ReplaceRole(const std::string& key, engine::GameObject* go, const char* who) {
        if (!go) return nullptr;
        engine::Transform* parent = go->GetTransform()->GetParent();
        T* role = CreateRole<T>(key, parent ? parent->GetGameObject() : nullptr, who);
        if (!role) return nullptr;
        engine::Transform* from = go->GetTransform();
        engine::Transform* to = role->GetTransform();
        to->SetLocalPosition(from->GetLocalPosition());
        to->SetLocalScale(from->GetLocalScale());
        to->SetLocalRotation(from->GetLocalRotation());
        engine::Object::Destroy(go);
        return role;
    }
};

}  // namespace NORVA
