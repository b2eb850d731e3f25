#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "shell/pages/PMiniGame.h"

namespace engine {
class Animation;
class Camera;
class Material;
class ParticleSystem;
class Texture2D;
class Transform;
}  // namespace engine

namespace NORVA {

class DragObject;
class P003Horse;
class P003Perfume;
class P003TreeBranch;
class P003tips;
class TrayContainer;

// The bath page. The horse stands in the middle; six trays slide in one
// after the other from the bottom right, each with one tool: the twig brush,
// the dust brush, the foam tool, the shower, the dryer and the perfume spray.
// The player drags the tool over the horse until its step is done; the tool
// goes back, its tray slides out and the next one slides in. Every finished
// step sends a heart into the gauge (the first fills it and shows Next);
// Next leaves for the princess page "P001". Gift bubbles float up the screen
// from the foam step until the rinse is done.
class P003Scene : public PMiniGame {
    ENGINE_TYPE(P003Scene, PMiniGame)
public:
    // The steps; a step's value is also the index of its tray.
    enum class E_P003State : int { None = -1, Tree = 0, Dust, Bubble, Water, Wipe, Perfume, Count };

    static inline const std::string kArtName = "Art";
    static inline const std::string kParticleContainerName = "ParticleContainer";
    static inline const std::string kGiftBubblePanelName = "GiftBubblePanel";
    static inline const std::string kHorseName = "Horse";
    static inline const std::string kHorseBodyName = "Horse";
    static inline const std::string kTipsName = "P003_tips";
    static inline const std::string kHorsetailName = "Horsetail";
    static inline const std::string kBip001Name = "Bip001";
    static inline const std::string kTattooBackName = "horsetattoo_back";
    static inline const std::string kTattooFrontName = "horsetattoo_front";
    static inline const std::string kReferWaterPosName = "ReferWaterPos";
    static inline const std::string kWaterColliderName = "WaterCollider";
    static inline const std::string kBubbleRootName = "BubbleRoot";
    static inline const std::string kScreenCenterName = "Screen_Center";
    static inline const std::string kTrayPrefix = "TrayContainer_";
    static inline const std::string kModelName = "Model";
    static inline const std::string kColliderPosName = "ColliderPos";
    static inline const std::string kShowerWaterName = "water";
    static inline const std::string kTreeBranchName = "TreeBranch";
    static inline const std::string kBlobName = "bubble";
    static inline const std::string kBlobPrefix = "Entities/Items/Prefab/cream_0";
    static inline const std::string kCleanTexture = "Entities/Character/Texture/clean";
    static inline const std::string kDirtyMaterial = "Entities/Character/Materials/Horse_Dirty";
    static inline const std::string kDirtyTexture = "Entities/Character/Texture/Horse_d_dirty";
    static inline const std::string kWaterTexture = "Entities/Character/Texture/Horse_d_water";
    static inline const std::string kWaterProperty = "_Water";
    static inline const std::string kLerpProperty = "_Lerp";
    static inline const std::string kPerfumeClip = "perfume";
    // Effects of the container.
    static inline const std::string kFogEffect = "fog";
    static inline const std::string kFinishEffect = "finish";
    static inline const std::string kDustEffect = "dust";
    static inline const std::string kWaterEffect = "water";
    static inline const std::string kBlowerEffect = "blower";
    // Horse animations.
    static inline const std::string kAniIdle = "aniIdle";
    static inline const std::string kAniTurn = "aniTurn";
    static inline const std::string kAniShake = "aniShake";

    static constexpr float kFirstTrayDelay = 2.0f;
    static constexpr float kNextStateDelay = 0.5f;
    static constexpr float kHeartValue = 0.17f;
    static constexpr float kTurnTime = 1.8f;
    static constexpr float kTurnYaw = 125.0f;
    static constexpr float kEyesTime = 0.4f;
    static constexpr int kEyesLayer = 1;
    static constexpr float kDustFadeTime = 3.0f;
    static constexpr float kDustAlphaStep = 0.3f;
    static constexpr int kDustPuffPixels = 200;
    static constexpr float kFoamBandLow = 0.95f;
    static constexpr float kFoamBandHigh = 2.0f;
    static constexpr float kFoamCap = 400.0f;
    static constexpr float kBlobGrowTime = 0.2f;
    static constexpr float kHeadHeight = 2.1f;
    static constexpr float kDryStep = 0.005f;
    static constexpr float kDryDone = 0.1f;
    static constexpr int kGiftBubblePanelDepthTree = 11;
    static constexpr int kGiftBubblePanelDepthNext = 9;

    P003Scene();
    ~P003Scene() override;

    // ---- the step machine ------------------------------------------------------
    // Slides the current tray out (when there is one) and the tray of `state` in.
    void ChangeState(E_P003State state, float delay);
    // The next step, or after the last one only the tray slides out. Called by name.
    void ChangeNextState();
    // The new tray has arrived.
    void OnStateEnter();
    // The reward of a finished step: effect, sound and a heart.
    void Finish();

    // ---- tool behaviour shared by the steps -------------------------------------------
    // Starts or stops the waiting wiggle of the tool's "Model".
    void SetBrushShakeEnable(engine::GameObject* sender, bool isEnable, float intervaltime);
    // The tool tilt towards the reference point, as Euler angles.
    static engine::Vector3 FaceToPoint(const engine::Vector3& vReferPos, const engine::Vector3& vObjectPos,
                                       const engine::Vector2& xPosZone, const engine::Vector2& yPosZone,
                                       const engine::Vector2& xRotateZone, const engine::Vector2& yRotateZone);
    // Distance from (x, y) to the segment (x1, y1)-(x2, y2), in 64-bit integers until the root.
    static double PointToSegDist(int x, int y, int x1, int y1, int x2, int y2);

    // ---- horse reactions -----------------------------------------------------------------
    void TurnHorse(bool isBack);
    void ShakeHead();
    void CloseEyes();
    void OpenEyes();
    void PlayEffect(const std::string& effectName, const engine::Vector3& pos);
    void PlayBathSound();
    void SetPlayedSound();
    // The gift-bubble spawner, repeated by name from the foam step on.
    void InitGiftBubble();
    // Next: an interstitial, then the princess page "P001".
    void OnClickNextBtn() override;

    float GetEyesLayerWeight() const { return eyesLayerWeight; }
    void SetEyesLayerWeight(float value);
    float GetTempAlpha() const { return tempAlpha; }
    void SetTempAlpha(float value);

    // ---- tool handlers, registered on the trays ---------------------------------------------
    bool OnTreebrushTouchBegin(DragObject* sender);
    bool OnTreebrushMoving(DragObject* sender, engine::Vector2 delta);
    bool OnTreebrushTouchEnd(DragObject* sender);
    bool OnTreebrushGoback(DragObject* sender);
    bool OnDustTouchBegin(DragObject* sender);
    bool OnDustMoving(DragObject* sender, engine::Vector2 delta);
    bool OnDustTouchEnd(DragObject* sender);
    bool OnDustGoback(DragObject* sender);
    bool OnBubbleTouchBegin(DragObject* sender);
    bool OnBubbleMoving(DragObject* sender, engine::Vector2 delta);
    bool OnBubbleTouchEnd(DragObject* sender);
    bool OnBubbleGoback(DragObject* sender);
    bool OnWaterTouchBegin(DragObject* sender);
    bool OnWaterMoving(DragObject* sender, engine::Vector2 delta);
    bool OnWaterTouchEnd(DragObject* sender);
    bool OnWaterGoback(DragObject* sender);
    bool OnWipeTouchBegin(DragObject* sender);
    bool OnWipeMoving(DragObject* sender, engine::Vector2 delta);
    bool OnWipeTouchEnd(DragObject* sender);
    bool OnWipeGoback(DragObject* sender);
    bool OnPerfumeTouchBegin(DragObject* sender);
    bool OnPerfumeMoving(DragObject* sender, engine::Vector2 delta);
    bool OnPerfumeTouchEnd(DragObject* sender);
    bool OnPerfumeGoback(DragObject* sender);
    void OnPerfumeFinish(P003Perfume* perfume);

    // ---- what the page holds (read by tests and benchmarks) ----------------------------------
    E_P003State GetCurState() const { return mCurState; }
    P003Horse* GetHorse() const;
    TrayContainer* GetTray(E_P003State state) const;
    engine::Texture2D* GetHorseDust() const { return mHorseDust.get(); }
    engine::Material* GetHorseSkinMaterial() const;
    engine::ParticleSystem* GetEffect(const std::string& name) const;
    // The share of the dust step: erased pixel visits over the texture's area
    // (infinite without a dust texture, which counts as clean).
    double DustShare() const;
    float GetPointCount() const { return pointCount; }
    float GetBubbleCount() const { return BubbleCount; }
    bool GetIsDustTurned() const { return IsDustTurned; }
    engine::Vector2 GetLastUV() const { return lastUV; }
    engine::GameObject* GetBubbleRoot() const { return mBubbleRoot.Get(); }
    // Erases the dust along the segment from `lastUV` to the pixel point `p`
    // and returns how many pixel visits lowered an alpha.
    int EraseDust(const engine::Vector2& p);

    // ---- the steps' work at the working point's ray hits (the moving handlers
    // cast the ray and pass its hits; each runs its step's end check too) --------
    void TwigsAtHits(const std::vector<engine::RaycastHit>& hits, DragObject* tool);
    // One touched twig: near-flank twigs first, the last of them turns the horse.
    void TouchTwig(P003TreeBranch* twig, DragObject* tool);
    void DustAtHits(const std::vector<engine::RaycastHit>& hits, DragObject* tool);
    // The dust brush at pixel point `p` (texture coordinates times the width).
    void RubDust(const engine::Vector2& p, const engine::Vector3& hitPoint, DragObject* tool);
    void FoamAtHits(const std::vector<engine::RaycastHit>& hits, float yaw);
    void WaterAtHits(const std::vector<engine::RaycastHit>& hits);

    // ---- values set in the scene data --------------------------------------------------------
    int BrushBlock = 20;
    float HorseRotateSpeed = 1.0f;
    float BubbleMinScale = 0.0f;
    float BubbleMaxScale = 0.0f;
    float SpawnFrequency = 2.0f;
    engine::Vector2 AreaRate{0.0f, 0.0f};
    engine::Vector3 ToolsOffset{0.0f, 0.0f, 0.0f};

protected:
    PageNumber GetPageNum() override { return PageNumber::P003; }
    void SuperAwake() override;
    void SuperStart() override;
    void OnLoaded() override;
    void OnExit() override;
    void SuperDestroy() override;
    void DoSnapshot() override;

private:
    void Initialize();
    void InitHorseCloth();
    void InitFog();
    void InitSkin();
    void InitDustLayer();
    void RegisterTools();

    TrayContainer* CurrentTray() const;
    // The step's tray, finished or not; a missing tray counts as not finished.
    bool IsTrayFinished(E_P003State state) const;
    // Marks the tray finished and gives the heart, once.
    bool CompleteStep(E_P003State state);

    // Touch begin, touch end and go back shared by the tools.
    void SharedTouchBegin(DragObject* sender, E_P003State step);
    void SharedTouchEnd();
    void SharedGoback(DragObject* sender, E_P003State step);
    // First-move offset and the tilt (of the tool, or of the first child of its "Model").
    void DragOutAndLean(DragObject* sender, bool leanModelChild, bool lean = true);
    // The ray through the tool's working point, into mHits; false without one.
    bool CastWorkingRay(DragObject* sender);
    engine::GameObject* ModelChild(DragObject* sender) const;
    void SetModelChildYaw(DragObject* sender);

    void MakeFoam(const engine::Vector3& point, float yaw);
    engine::GameObject* MakeBlob(bool isLeft);
    void SetLerp(float value);
    float GetLerp() const;
    void RearmHorseIdles();
    engine::ParticleSystem* ToolEffect(DragObject* sender) const;
    void StopPerfume(DragObject* sender);

    // Declaration order follows the design's field list.
    E_P003State mCurState = E_P003State::None;
    engine::Ref<P003Horse> mHorse;
    std::vector<engine::Ref<TrayContainer>> mTrayContainer;
    engine::Ref<engine::GameObject> mBubbleRoot;
    std::map<std::string, engine::Ref<engine::ParticleSystem>> ParticleDic;
    std::shared_ptr<engine::Texture2D> mHorseDust;
    float pointCount = 0.0f;
    float BubbleCount = 0.0f;
    int BubbleMaxNum = 150;
    engine::Vector3 ReferWaterPos;
    engine::Ref<engine::Transform> WaterColliderTF;
    engine::Ref<engine::Material> mHorseSkinMaterial;
    engine::Ref<engine::Transform> mHeartOrigin;
    engine::Ref<P003tips> tips;
    engine::Tween myTween;
    float eyesLayerWeight = 0.0f;
    float tempAlpha = 1.0f;
    bool IsDustTurned = false;
    engine::Vector2 lastUV{0.0f, 0.0f};
    std::array<std::string, 10> foodStringArr{"Pop_01",   "Pop_02", "Pop_03", "Pop_04",  "Apple_01",
                                              "Apple_02", "Grape",  "Lemon",  "Cake_01", "Cake_02"};
    engine::Ref<engine::GameObject> GiftBubblePanelParent;
    engine::Ref<engine::Animation> PerfumeAni;
    engine::Vector3 mFingerOriginRo{0.0f, 0.0f, 0.0f};
    std::vector<engine::Ref<engine::GameObject>> TempBubbles;
    bool hasPlayedSound = false;
    bool hasBeingDragOut = false;

    // Kept beside the design's fields: the scene roots, the body part whose
    // mesh collider the dust ray must hit, and the reused ray-hit buffer.
    engine::Ref<engine::GameObject> mUIRoot;
    engine::Ref<engine::GameObject> mArt;
    engine::Ref<engine::GameObject> mHorseBody;
    std::vector<engine::RaycastHit> mHits;
};

}  // namespace NORVA
