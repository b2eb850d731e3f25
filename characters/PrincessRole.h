#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/RoleUtils.h"
#include "components/spring/SpringSkeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/render/AssetRef.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Debug.h"
#include "framework/QDUtils.h"

namespace engine {
class Renderer;
}

namespace NORVA {

// Makes the princess model dressable: 19 slots, each wearing an item of the
// dress-up table or the slot's default; every change is recorded in the
// progress store, and the recorded outfit is put back on when the component
// is created. Also owns the princess's ground shadow.
//
// Model expected (names exact): direct child "Bip001" (skeleton root); in the
// subtree "princess_01" (body mesh; materials 0 body, 1 head, 2 eyes, 3 brow,
// 4 eyelash, 5 face paint, 6 glove, 7 shoes), "eraringMesh", "bracelet_L",
// "bracelet_R", "location_hair", "location_crown" (children "_01".."_28"),
// the makeup meshes and the effect points. Missing parts are logged and
// their slots do nothing.
// A paint mesh of the princess with the picture its painting is baked into.
struct MakeUpElement {
    engine::Ref<engine::GameObject> target;
    // Null when the mesh has no material with a main texture to size it by.
    std::shared_ptr<engine::Texture2D> saveTexture;
    bool isSaved = false;

    MakeUpElement(engine::GameObject* target, std::shared_ptr<engine::Texture2D> texture);
    // The picture is sized like the main texture of the mesh's material.
    explicit MakeUpElement(engine::GameObject* target);
};

class PrincessRole : public engine::Script {
    ENGINE_TYPE(PrincessRole, engine::Script)
public:
    enum class E_DressUpType : int {
        Brow = 1,
        Eyes = 2,
        Eyelash = 3,
        Eyeline = 4,
        Eyeshadow = 5,
        Blusher = 6,
        Lipstick = 7,
        Lipgloss = 8,
        Facepaint = 9,
        Hair = 10,
        Earring = 11,
        Crown = 12,
        Necklace = 13,
        Dress = 14,
        Glove = 15,
        Bracelets = 16,
        Shoes = 17,
        Skin = 18,
        Makeup = 19,
        Count = 20,
    };
    enum class MakeupFace : int {
        brow = 0,
        eyes = 1,
        eyelash = 2,
        eyelineL = 3,
        eyelineR = 4,
        eyeshadowL = 5,
        eyeshadowR = 6,
        blusherL = 7,
        blusherR = 8,
        lipstick = 9,
        facepaint = 10,
    };

    static constexpr const char* kDefaultRoleKey = "1001";
    static constexpr const char* kBodyMesh = "princess_01";
    // Seconds the hair's spring bones stay off after a new hair.
    static constexpr float kHairSpringDelay = 0.8f;

    // Creates the model of `key`'s role-table row under `parent` (local pose
    // reset, parent's layer not taken), names it `key` and adds a T, which
    // dresses the figure at once. Null (logged) for a key without a row or a
    // missing model.
    template <typename T = PrincessRole>
    static T* Create(const std::string& key, engine::GameObject* parent);
    static PrincessRole* Create(engine::GameObject* parent) { return Create<PrincessRole>(kDefaultRoleKey, parent); }
    // Create under the parent of `go`, take over its local pose and destroy
    // it. Null (and `go` kept) when nothing could be created.
    template <typename T = PrincessRole>
    static T* Replace(const std::string& key, engine::GameObject* go);
    static PrincessRole* Replace(engine::GameObject* go) { return Replace<PrincessRole>(kDefaultRoleKey, go); }

    const std::string& RoleKey() const { return mRoleKey; }

    virtual void SuperAwake();
    virtual void SuperStart();
    virtual void SuperDestroy();
    // Wears `dressKey` in the slot; the empty key takes the slot's item off
    // (its default comes back). `isParticles` plays the change effects;
    // `needChangeDress` lets a glove, bracelet or shoe item take off a ride dress.
    virtual void PutonDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles,
                            bool needChangeDress);
    virtual void PutonDress(const std::string& dressTypeStr, const std::string& dressKey, bool isParticles);
    virtual void TakeoffDress(E_DressUpType dressType);
    virtual void TakeoffDress(const std::string& dressTypeStr);

    // The key the slot counts as wearing (a default's DressKey after a take-off).
    std::string QueryDress(E_DressUpType dressType) const;
    std::string QueryDress(const std::string& dressTypeStr) const;

    void ShowShadow();
    void HideShadow(float duration);
    engine::GameObject* GetShadow() const { return mShadow.Get(); }

    // Called 0.8 s after a new hair: its spring bones run again.
    void ChangeHair();

    // The slot named exactly `type`; Count (with an error logged) for any
    // other text, which no slot operation accepts.
    static E_DressUpType ConversionDressUpToEnum(const std::string& type);
    // The member name of a slot ("Hair"); empty for a value that is no slot.
    static std::string ConversionDressUpToString(E_DressUpType type);
    static std::string ConversionMakeupFaceToString(MakeupFace type);
    static bool IsSlot(E_DressUpType type) {
        return static_cast<int>(type) >= 1 && static_cast<int>(type) < static_cast<int>(E_DressUpType::Count);
    }

    // Scene data may set it; the ride-dress rule clears it.
    bool ShoesShowed = false;

    // ---- Painted makeup and outfit snapshots ----------------------------------
    // The paint meshes of the slots Eyeline to Lipgloss (Lipgloss shares
    // Lipstick's element), each surface using its mesh's own material.
    void InitMakeUp();
    // Bakes every element of the slot.
    void SavePaint(const std::string& dressTypeStr);
    // Writes every baked element as "<mesh>.png" in the persistent-data folder.
    bool SaveMakeUp();
    // Deletes the saved slot keys of `_roleKey` and the painted PNGs; what is worn stays.
    void ClearDressSave(const std::string& _roleKey);
    // The outfit snapshot named `destDirectory` (a folder of the snapshots
    // folder). Save and delete give false with an error on a refused name or
    // a failed write or copy.
    bool SaveRolePList(const std::string& destDirectory);
    // Wears the snapshot without recording it; false when nothing was read.
    bool LoadRolePList(const std::string& destDirectory);
    bool DeleteRolePList(const std::string& destDirectory);
    static bool IsPaintedSlot(E_DressUpType type) {
        return static_cast<int>(type) >= static_cast<int>(E_DressUpType::Eyeline) &&
               static_cast<int>(type) <= static_cast<int>(E_DressUpType::Lipgloss);
    }
    // The paint mesh names of a slot, in element order (empty for other slots).
    static const std::vector<std::string>& MakeUpMeshNames(E_DressUpType type);
    const std::vector<std::pair<E_DressUpType, std::vector<std::shared_ptr<MakeUpElement>>>>& GetMakeUpElements()
        const {
        return mMakeUpElements;
    }

    engine::Ref<engine::GameObject> BonesRoot;

protected:
    void Awake() override { SuperAwake(); }
    void Start() override { SuperStart(); }
    void OnDestroy() override { SuperDestroy(); }

    void RemoveDress(E_DressUpType dressType);
    void LoadNewDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles);
    // Returns the default row's DressKey (empty without a row).
    std::string LoadDefaultDress(E_DressUpType dressType);
    void LoadDress(E_DressUpType dressType, const std::string& dressKey, const std::string& resName,
                   const std::string& locationAdjust);

    engine::GameObject* Find(const std::string& name) const;
    engine::Renderer* BodyRenderer() const;
    void SetBodyShown(bool shown);
    // Instantiates a dress or necklace template and binds it to the skeleton.
    engine::GameObject* LoadSkinnedPart(const std::string& resName);
    // The crown of the current Crown key under the crown anchors' child named
    // by the hair key's suffix.
    void PlaceCrown(const std::string& hairKey, const std::string& crownResName);

    std::string mRoleKey = kDefaultRoleKey;
    std::vector<engine::Ref<engine::Transform>> mBonesArray;
    std::map<E_DressUpType, std::string> mCurrentDresses;
    std::map<E_DressUpType, std::vector<engine::Ref<engine::GameObject>>> mBindLocations;
    std::map<E_DressUpType, engine::Ref<engine::GameObject>> mLocationMaterialsObject;
    std::vector<engine::Ref<engine::GameObject>> mBracelets;
    std::vector<engine::AssetRef<engine::Material>> mSkins;
    engine::AssetRef<engine::Material> mFacePaint;
    std::map<std::string, engine::AssetRef<engine::Material>> mMakeup;
    engine::Ref<engine::GameObject> mClothObj;
    engine::Ref<engine::GameObject> mNecklaceObj;
    std::map<std::string, engine::Ref<engine::GameObject>> mEffectPoints;
    engine::Ref<engine::GameObject> mShadow;
    engine::Ref<SpringSkeleton> mHairSpringSkeleton;
    // Slot to elements, in the order Eyeline, Eyeshadow, Blusher, Lipstick, Lipgloss.
    std::vector<std::pair<E_DressUpType, std::vector<std::shared_ptr<MakeUpElement>>>> mMakeUpElements;
};

template <typename T>
T* PrincessRole::Create(const std::string& key, engine::GameObject* parent) {
    return RoleUtils::CreateRole<T>(key, parent, "PrincessRole");
}

template <typename T>
T* PrincessRole::Replace(const std::string& key, engine::GameObject* go) {
    return RoleUtils::ReplaceRole<T>(key, go, "PrincessRole");
}

}  // namespace NORVA
