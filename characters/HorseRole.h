#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/render/AssetRef.h"
#include "engine/render/Material.h"

namespace engine {
class Renderer;
}

namespace NORVA {

// Makes a horse model dressable: 8 slots, each wearing an item of the
// dress-up table or the slot's default; every change is recorded in the
// progress store and the recorded outfit is put back on when the component
// is created, so every horse carrying one shows the player's outfit.
//
// Model expected (names exact): direct child "Horse" (skinned mesh; material
// 1 body, 2 eyes), direct child "Bip001" (bones), anywhere below
// "horsetattoo_back", "horsetattoo_front", the anchors "Horsehead" and
// "Horsetail" and the effect points of the item rows. Part objects are made
// once per key and slot and reused by activation.
class HorseRole : public engine::Script {
    ENGINE_TYPE(HorseRole, engine::Script)
public:
    enum class E_DressUpType : int {
        HorseSkin = 1,
        Mane = 2,
        HorseCoat = 3,
        Tattoo = 4,
        HorseEyes = 5,
        Head = 6,
        Leg = 7,
        Horsetail = 8,
        Count = 9,
    };

    static constexpr const char* kRoleKey = "horse";

    const std::string& RoleKey() const { return mRoleKey; }

    virtual void SuperAwake();
    virtual void SuperStart();
    virtual void SuperDestroy();
    // Wears `dressKey` in the slot; the empty key empties it (its default, if any, comes back).
    virtual void PutonDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles);
    virtual void PutonDress(const std::string& dressTypeStr, const std::string& dressKey, bool isParticles);
    virtual void TakeoffDress(E_DressUpType dressType);
    virtual void TakeoffDress(const std::string& dressTypeStr);

    std::string QueryDress(E_DressUpType dressType) const;
    std::string QueryDress(const std::string& dressTypeStr) const;

    void ShowShadow();
    void HideShadow(float duration);
    engine::GameObject* GetShadow() const { return mShadow.Get(); }

    // Deletes the eight saved slot keys of `roleKey` (no explicit save); what is worn stays.
    void ClearDressSave(const std::string& roleKey);
    void StopLastVoiceSound();

    // The slot named exactly `type`; Count (with an error logged) for any other text.
    static E_DressUpType ConversionDressUpToEnum(const std::string& type);
    static std::string ConversionDressUpToString(E_DressUpType type);
    static bool IsSlot(E_DressUpType type) {
        return static_cast<int>(type) >= 1 && static_cast<int>(type) < static_cast<int>(E_DressUpType::Count);
    }

    engine::Ref<engine::GameObject> BonesRoot;

protected:
    friend class RoleUtils;  // the shared wearing step

    void Awake() override { SuperAwake(); }
    void Start() override { SuperStart(); }
    void OnDestroy() override { SuperDestroy(); }

    void InitMaterials();
    void InitBones();
    void InitShadow();
    void InitBindLocations();
    void InitDresses();

    void RemoveDress(E_DressUpType dressType);
    void LoadNewDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles);
    std::string LoadDefaultDress(E_DressUpType dressType);
    void LoadDress(E_DressUpType dressType, const std::string& dressKey, const std::string& resName,
                   const std::string& locatonAdjust = "");
    // Activates every part object of the slot named `dressKey`; false when there is none.
    bool ReuseParts(E_DressUpType dressType, const std::string& dressKey);
    engine::Renderer* HorseRenderer() const;

    std::string mRoleKey = kRoleKey;
    std::map<E_DressUpType, std::string> mCurrentDresses;
    std::map<E_DressUpType, std::vector<engine::Ref<engine::GameObject>>> mDressUpDic;
    std::map<E_DressUpType, std::vector<engine::AssetRef<engine::Material>>> mMaterials;
    std::map<E_DressUpType, engine::Ref<engine::GameObject>> mBindLocations;
    std::vector<engine::Ref<engine::Transform>> mBonesArray;
    engine::Ref<engine::GameObject> mShadow;
    std::map<std::string, engine::Ref<engine::GameObject>> mEffectPoints;
    engine::Ref<engine::GameObject> mHorseMesh;
    int mLastVoiceSoundID = -1;
};

}  // namespace NORVA
