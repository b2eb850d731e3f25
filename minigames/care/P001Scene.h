#pragma once
#include <array>
#include <string>
#include <vector>

#include "characters/ScrollContainer.h"
#include "characters/ScrollItem.h"
#include "components/NGUIEventDelegate.h"
#include "components/RandomIdleController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "framework/P004Timer.h"
#include "minigames/care/P001Role.h"
#include "shell/FingerTip.h"
#include "shell/PMiniGame.h"

namespace engine {
class ParticleSystem;
}

namespace NORVA {

// The princess dress-up page. The item list slides in beside the princess;
// a tap on a cell wears the item (a new or priced one first asks for a
// rewarded video, not waited for; no coins are taken) and locks further taps
// for 0.4 s; every item first worn in the visit sends a heart into the gauge;
// the first accepted tap shows the Next button. Next takes off every slot
// touched in the visit, plays the screenshot effect, counts a completed
// dress-up and returns to the title page 5 seconds later. The camera frames
// the body part the open tab dresses, idle poses play while nothing happens,
// and a voice reminder repeats while nothing is touched.
class P001Scene : public PMiniGame {
    ENGINE_TYPE(P001Scene, PMiniGame)
public:
    static inline const std::string kPrincessName = "princess";
    static inline const std::string kScrollContainerName = "DressUpScrollContainer";
    static inline const std::string kArtName = "Art";
    static inline const std::string kHeartOriginName = "Screen_Center";
    static inline const std::string kFingerName = "finger";
    static inline const std::string kFlyCoinsMaskName = "FlyCoinsMask";
    static inline const std::string kBackGroundName = "BackGround";
    static inline const std::string kCameraName = "Main Camera";
    static inline const std::string kCameraUpName = "Camera_01";
    static inline const std::string kCameraDownName = "Camera_02";
    static inline const std::string kIdleState = "aniDressUpIdle";
    static inline const std::string kClickParticles = "Particles/p001/click";
    // Preferences: set to 1 at every accepted tap / the threshold for Next.
    static inline const std::string kItemBtnClickedKey = "ItemBtnClicked";
    static inline const std::string kYesOkKey = "YesOk";
    static inline const std::string kSoundListIn = "Common:001";
    static inline const std::string kSoundTap = "Common:006";
    static inline const std::string kSoundPaintbrush = "Common:007";
    static inline const std::string kSoundReminder = "P001:001";
    static inline const std::string kSoundPraise = "P001:002";

    static constexpr float kHeartValue = 0.13f;
    static constexpr float kTapLockTime = 0.4f;
    static constexpr float kReminderDelay = 20.0f;
    static constexpr float kReminderRestartDelay = 0.5f;
    static constexpr float kListMoveTime = 0.3f;
    static constexpr float kListMoveDelay = 0.6f;
    static constexpr float kPrincessSlideX = -0.3f;
    static constexpr float kPrincessSlideTime = 0.5f;
    static constexpr float kPrincessSlideDelay = 0.4f;
    static constexpr float kCameraMoveTime = 1.0f;
    static constexpr float kParticleOnDelay = 1.0f;
    static constexpr float kLeaveDelay = 5.0f;
    static constexpr float kAnimBlend = 0.1f;
    static inline const engine::Vector3 kListExitOffset{500.0f, 0.0f, 0.0f};

    static inline const std::array<std::string, 6> idleAnimationArr{"aniQueer",  "aniHope",   "aniYield",
                                                                    "aniWow",    "aniAkimbo", "aniThinking"};
    static inline const std::array<std::string, 4> makeupAnimationArr{"Lipgloss", "Facepaint", "Close_A", "Eyes"};

    P001Scene() = default;
    P001Scene(const P001Scene& other);
    ~P001Scene() override;

    // ---- handlers bound in Initialize ------------------------------------------
    void OnSelectedItem(ScrollItem* cell);
    void OnDragOutItem(ScrollItem* cell);
    void OnItemTouchBegin(ScrollItem* cell);
    void OnItemTouchEnd(ScrollItem* cell);
    std::string QueryScrollItemKeyByType(const std::string& type);
    void OnTypeChange(const std::string& type);
    void OnTouchBgBegin(NGUIEventDelegate* sender);
    void OnTouchBgMoving(NGUIEventDelegate* sender, engine::Vector2 delta);
    void OnTouchBgEnd(NGUIEventDelegate* sender);
    void RandomAnimation();

    // ---- steps, most of them also callable by name --------------------------------
    void ScrollContainerMoveIn();
    // A heart for the first use of `key` in this visit.
    void CheckGameFinish(const std::string& key);
    // Back to the standing idle when an item or idle animation has played out.
    void GoBackNormalIdle();
    void OnChangeToCanDressup();
    void PlaySoundInterval();
    void ReStartSoundInterval();
    void ResetMyDressUp();
    void particleon();
    void loadscene();
    // The last step of every accepted tap and the game menu's photo button:
    // shows the Next button once an item has ever been tapped. Takes no photo.
    void OnClickTakePhoto();
    // Next: runs once per visit; later taps are ignored.
    void OnClickNextBtn() override;

    // ---- what the visit has recorded ------------------------------------------------
    const std::vector<std::string>& GetDressSetUp() const { return dressSetUp; }
    const std::vector<std::string>& GetUsedItemKeys() const { return mUsedScrollItemNameList; }
    bool CanMakeUp() const { return mCanMakeUp; }
    bool IsOkBtnShowd() const { return mIsOkBtnShowd; }
    bool IsNextClicked() const { return mIsNextClicked; }
    P001Role* GetRole() const { return mRole.Get(); }
    ScrollContainer* GetScrollContainer() const { return m_scrollContainer.Get(); }
    P004Timer* GetSoundTimer() const { return mSoundTimer.Get(); }
    const engine::Vector3& GetCameraNormal() const { return mCameraNormal; }
    const engine::Vector3& GetCameraUp() const { return mCameraUp; }
    const engine::Vector3& GetCameraDown() const { return mCameraDown; }
    // The recorded camera position a tab frames.
    engine::Vector3 CameraTargetOf(const std::string& type) const;

    // The completion particles switched on during Next (scene data).
    engine::Ref<engine::GameObject> taskCompleteParticles;

protected:
    void SuperAwake() override;
    void SuperStart() override;
    void OnLoaded() override;
    void SuperDestroy() override;
    void OnExit() override;
    PageNumber GetPageNum() override { return PageNumber::P001; }

private:
    void Initialize();
    void OnListArrived();
    void OnHeartValue(float value);
    void StartReminder();
    void SetFingerTip(bool enable);
    // Wears the cell's item: sounds, the list refresh, the role, the item's
    // animation, the idle timer off and the heart check.
    void PutOnItem(ScrollItem* cell);
    // "ani" + the type (a random makeup pose for "Makeup"), not over itself.
    bool PlayItemAnimation(const std::string& type);
    void PlayIdle();
    void SubscribeBackToIdle();
    void SetIdleTimer(bool enable);
    engine::ParticleSystem* BgParticle() const;
    void PlaceBgParticle(NGUIEventDelegate* sender);

    engine::Ref<P001Role> mRole;
    engine::Ref<ScrollContainer> m_scrollContainer;
    engine::Ref<P004Timer> mSoundTimer;
    engine::Ref<FingerTip> mDressFingerTip;
    engine::Ref<RandomIdleController> randomIdleController;
    engine::Ref<engine::Transform> mHeartOrigin;
    engine::Ref<engine::GameObject> bgParticle;
    engine::Ref<engine::GameObject> mUIRoot;
    engine::Ref<engine::GameObject> mArt;
    engine::Vector3 mEnterPos;
    engine::Vector3 mExitPos;
    engine::Ref<engine::Transform> mCameraTransform;
    engine::Vector3 mCameraNormal;
    engine::Vector3 mCameraUp;
    engine::Vector3 mCameraDown;
    std::vector<std::string> dressSetUp;
    std::vector<std::string> mUsedScrollItemNameList;
    bool mCanMakeUp = true;
    bool mIsOkBtnShowd = false;
    bool mIsNextClicked = false;
    engine::Ref<engine::GameObject> FlyCoinsMask;
};

}  // namespace NORVA
