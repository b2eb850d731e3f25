#pragma once
#include <string>
#include <utility>
#include <vector>

#include "characters/ScrollContainer.h"
#include "characters/ScrollItem.h"
#include "components/touch/NGUIEventDelegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "framework/P004Timer.h"
#include "shell/widgets/FingerTip.h"
#include "shell/pages/PMiniGame.h"

namespace engine {
class Camera;
class ParticleSystem;
}  // namespace engine

namespace NORVA {

// What the shared steps of a dress-up page need that differs between pages.
struct DressUpPageLook {
    std::string logName;        // prefix of the page's log lines
    std::string soundPraise;    // now and then when an item is worn
    std::string soundReminder;  // the voice reminder
    float modelSlideX = 0.0f;   // world x the model slides to beside the list
    float modelSlideTime = 0.0f;
    float modelSlideDelay = 0.0f;
};

// The steps both dress-up pages share: the item list and its events, the
// slide-in of the list and the model, the tap lock, the hint finger, the
// voice reminder, hearts for items first used in the visit, and the sparkle
// that follows a background touch. A page supplies its look, its model and
// what a tap on a cell does.
class DressUpPage : public PMiniGame {
    ENGINE_TYPE(DressUpPage, PMiniGame)
public:
    static inline const std::string kArtName = "Art";
    static inline const std::string kHeartOriginName = "Screen_Center";
    static inline const std::string kFingerName = "finger";
    static inline const std::string kFlyCoinsMaskName = "FlyCoinsMask";
    static inline const std::string kBackGroundName = "BackGround";
    static inline const std::string kClickParticles = "Particles/p001/click";
    static inline const std::string kSoundListIn = "Common:001";
    static inline const std::string kSoundTap = "Common:006";
    static inline const std::string kSoundPaintbrush = "Common:007";

    static constexpr float kHeartValue = 0.13f;
    static constexpr float kTapLockTime = 0.4f;
    static constexpr float kReminderDelay = 20.0f;
    static constexpr float kReminderRestartDelay = 0.5f;
    static constexpr float kListMoveTime = 0.3f;
    static constexpr float kListMoveDelay = 0.6f;
    static constexpr float kAnimBlend = 0.1f;
    static inline const engine::Vector3 kListExitOffset{500.0f, 0.0f, 0.0f};

    ~DressUpPage() override;

    // ---- handlers bound by the shared set-up ------------------------------------------
    virtual void OnSelectedItem(ScrollItem* cell) = 0;
    virtual void OnDragOutItem(ScrollItem* cell) = 0;
    virtual std::string QueryScrollItemKeyByType(const std::string& type) = 0;
    // Restarts the hint cycle and the reminder for the new tab.
    virtual void OnTypeChange(const std::string& type);
    void OnItemTouchBegin(ScrollItem* cell);
    void OnItemTouchEnd(ScrollItem* cell);
    void OnTouchBgBegin(NGUIEventDelegate* sender);
    void OnTouchBgMoving(NGUIEventDelegate* sender, engine::Vector2 delta);
    void OnTouchBgEnd(NGUIEventDelegate* sender);

    // ---- steps, also callable by name -------------------------------------------------
    void ScrollContainerMoveIn();
    void PlaySoundInterval();
    void ReStartSoundInterval();
    void OnChangeToCanDressup();
    // A heart for the first use of `key` in this visit (none once Next is shown).
    void CheckGameFinish(const std::string& key);

    // ---- what the visit holds -----------------------------------------------------------
    ScrollContainer* GetScrollContainer() const { return m_scrollContainer.Get(); }
    P004Timer* GetSoundTimer() const { return mSoundTimer.Get(); }
    engine::GameObject* GetFlyCoinsMask() const { return FlyCoinsMask.Get(); }
    engine::GameObject* GetBgParticle() const { return bgParticle.Get(); }
    const std::vector<std::string>& GetUsedItemKeys() const { return mUsedScrollItemNameList; }
    bool CanMakeUp() const { return mCanMakeUp; }
    bool IsOkBtnShowd() const { return mIsOkBtnShowd; }
    const engine::Vector3& GetEnterPos() const { return mEnterPos; }
    const engine::Vector3& GetExitPos() const { return mExitPos; }

protected:
    explicit DressUpPage(DressUpPageLook look) : mLook(std::move(look)) {}

    // At wake-up the page base, then the page's own set-up; at start the page
    // base and the right-top buttons.
    void SuperAwake() override;
    void SuperStart() override;
    virtual void Initialize() = 0;

    // The transform that slides to the list's side; null for none.
    virtual engine::Transform* SlideModelTransform() const = 0;
    // The camera a background touch is placed through; null places nothing.
    virtual engine::Camera* BgTouchCamera() const = 0;

    // ---- set-up steps ----------------------------------------------------------------------
    // The "UI Root" and art roots, each logged when missing.
    void FindRoots(const std::string& missingSuffix);
    void FindHeartOrigin();
    // The list, its events bound, and off screen to the right until the slide-in.
    void BindItemList(const std::string& listName);
    // The sparkle kept under the UI root, stopped.
    void CreateBgParticle();
    void BindBackgroundTouches();

    // ---- shared parts of the tap handling ------------------------------------------------------
    // A tapped cell by its state: Selected refreshes the list and takes the
    // item off (a paintbrush stays); New asks for a rewarded video, not
    // waited for, and wears the item; Normal wears it; other states do nothing.
    void HandleTappedCell(ScrollItem* cell);
    virtual void PutOnItem(ScrollItem* cell) = 0;
    virtual void TakeoffItem(const std::string& type) = 0;
    // Locks taps for kTapLockTime.
    void LockTaps();
    // The praise now and then, the tap sound and the list refresh.
    void PlayWearSoundsAndRefresh();
    void RefreshList();
    void StartReminder();
    void SetFingerTip(bool enable);
    engine::ParticleSystem* BgParticle() const;

    DressUpPageLook mLook;
    engine::Ref<ScrollContainer> m_scrollContainer;
    engine::Ref<P004Timer> mSoundTimer;
    engine::Ref<FingerTip> mDressFingerTip;
    engine::Ref<engine::Transform> mHeartOrigin;
    engine::Ref<engine::GameObject> bgParticle;
    engine::Ref<engine::GameObject> mUIRoot;
    engine::Ref<engine::GameObject> mArt;
    engine::Vector3 mEnterPos;
    engine::Vector3 mExitPos;
    std::vector<std::string> mUsedScrollItemNameList;
    bool mCanMakeUp = true;
    bool mIsOkBtnShowd = false;
    engine::Ref<engine::GameObject> FlyCoinsMask;

private:
    void OnListArrived();
    void OnHeartValue(float value);
    void PlaceBgParticle(NGUIEventDelegate* sender);
};

}  // namespace NORVA
