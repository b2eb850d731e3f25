#pragma once
#include <map>
#include <string>

#include "characters/RoleUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/render/AssetRef.h"
#include "engine/render/Material.h"
#include "engine/runtime/Debug.h"
#include "framework/QDUtils.h"

namespace NORVA {

// Dresses the prince model: 7 slots. Every hair, coat, trousers and shoes
// object is already in the model and is only shown or hidden; the shirt,
// the chest part and the skin change through materials and a texture. The
// worn key of each slot is saved in the progress store and restored when the
// component is created. The prince has no ground shadow.
//
// Model expected (names exact, anywhere below the root): "shirt" and "neck"
// with a renderer, "prince" whose renderer's first material is the body, and
// one object per hair, coat, trousers and shoes row named by its ResName.
class PrinceRole : public engine::Script {
    ENGINE_TYPE(PrinceRole, engine::Script)
public:
    enum class E_DressUpType : int {
        Hair_M = 1,
        Shirt = 2,
        Chest = 3,
        Coat = 4,
        Trousers = 5,
        Shoes_M = 6,
        Skin_M = 7,
        Count = 8,
    };

    static constexpr const char* kDefaultRoleKey = "1002";

    // Creates the model of `key`'s role-table row under `parent` (local pose
    // reset, parent's layer not taken), names it `key` and adds a T, which
    // dresses the figure at once. Null (logged) for a key without a row.
    template <typename T = PrinceRole>
    static T* Create(const std::string& key, engine::GameObject* parent);
    static PrinceRole* Create(engine::GameObject* parent) { return Create<PrinceRole>(kDefaultRoleKey, parent); }
    // Create under the parent of `go`, take over its local pose and destroy
    // it. Null (and `go` kept) when nothing could be created.
    template <typename T = PrinceRole>
    static T* Replace(const std::string& key, engine::GameObject* go);
    static PrinceRole* Replace(engine::GameObject* go) { return Replace<PrinceRole>(kDefaultRoleKey, go); }

    const std::string& RoleKey() const { return mRoleKey; }

    virtual void SuperAwake();
    virtual void SuperStart();
    virtual void SuperDestroy();
    virtual void PutonDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles);
    virtual void PutonDress(const std::string& dressTypeStr, const std::string& dressKey, bool isParticles);
    virtual void TakeoffDress(E_DressUpType dressType);
    virtual void TakeoffDress(const std::string& dressTypeStr);

    std::string QueryDress(E_DressUpType dressType) const;
    std::string QueryDress(const std::string& dressTypeStr) const;

    // The prince has no shadow: both do nothing.
    void ShowShadow() {}
    void HideShadow(float /*duration*/) {}

    // Deletes the seven saved slot keys of `roleKey` (no explicit save); what is worn stays.
    void ClearDressSave(const std::string& roleKey);
    void StopLastVoiceSound();

    // The outfit snapshot named `destDirectory` (a folder of the snapshots
    // folder): "role.plist" with the role key and every non-empty slot key.
    // Save and delete give false with an error on a refused name or a failed write.
    bool SaveRolePList(const std::string& destDirectory);
    // Wears the snapshot's keys without recording them; false when nothing was read.
    bool LoadRolePList(const std::string& destDirectory);
    bool DeleteRolePList(const std::string& destDirectory);

    // The slot named exactly `type`; Count (with an error logged) for any other text.
    static E_DressUpType ConversionDressUpToEnum(const std::string& type);
    static std::string ConversionDressUpToString(E_DressUpType type);
    static bool IsSlot(E_DressUpType type) {
        return static_cast<int>(type) >= 1 && static_cast<int>(type) < static_cast<int>(E_DressUpType::Count);
    }

protected:
    friend class RoleUtils;  // the shared wearing step

    void Awake() override { SuperAwake(); }
    void Start() override { SuperStart(); }
    void OnDestroy() override { SuperDestroy(); }

    void InitLocationMaterial();
    void InitBindObjects();
    void InitDresses();

    void RemoveDress(E_DressUpType dressType);
    void LoadNewDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles);
    std::string LoadDefaultDress(E_DressUpType dressType);
    void LoadDress(E_DressUpType dressType, const std::string& dressKey, const std::string& resName,
                   const std::string& locationAdjust = "");
    // The part map of a shown-or-hidden slot; null for the other slots.
    std::map<std::string, engine::Ref<engine::GameObject>>* PartSet(E_DressUpType dressType);

    std::string mRoleKey = kDefaultRoleKey;
    std::map<E_DressUpType, std::string> mCurrentDresses;
    std::map<std::string, engine::Ref<engine::GameObject>> mHairSet;
    std::map<std::string, engine::Ref<engine::GameObject>> mCoatSet;
    std::map<std::string, engine::Ref<engine::GameObject>> mTrousersSet;
    std::map<std::string, engine::Ref<engine::GameObject>> mShoesSet;
    engine::Ref<engine::GameObject> mShirtMaterialObject;
    engine::Ref<engine::GameObject> mChestMaterialObject;
    engine::AssetRef<engine::Material> mSkinMaterial;
    std::map<std::string, engine::Ref<engine::GameObject>> mEffectPoints;
    int mLastVoiceSoundID = -1;
    engine::Ref<engine::GameObject> mShadow;  // never made
};

template <typename T>
T* PrinceRole::Create(const std::string& key, engine::GameObject* parent) {
    return RoleUtils::CreateRole<T>(key, parent, "PrinceRole");
}

template <typename T>
T* PrinceRole::Replace(const std::string& key, engine::GameObject* go) {
    return RoleUtils::ReplaceRole<T>(key, go, "PrinceRole");
}

}  // namespace NORVA
