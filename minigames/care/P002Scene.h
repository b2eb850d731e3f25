#pragma once
#include <string>
#include <vector>

#include "characters/ScrollContainer.h"
#include "characters/ScrollItem.h"
#include "components/NGUIEventDelegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "framework/P004Timer.h"
#include "minigames/care/P002Horse.h"
#include "shell/FingerTip.h"
#include "shell/PMiniGame.h"

namespace engine {
class ParticleSystem;
}

namespace NORVA {

// The horse dress-up page. The horse wears the saved outfit; the item list
// slides in beside it; a tap on a cell wears the item, a priced one first
// takes its price from the balance (coins fly from the counter to the cell;
// too few coins open the not-enough-coins dialog instead). Taps are locked
// for 0.4 s after each handled one. Every item first used in the visit sends
// a heart into the gauge; a full gauge shows Next, which requests an
// interstitial and leaves for the race "P007". A voice reminder repeats while
// nothing is touched, and a background touch drags a sparkle along.
class P002Scene : public PMiniGame {
    ENGINE_TYPE(P002Scene, PMiniGame)
public:
    static inline const std::string kHorseName = "Horse";
    static inline const std::string kArtName = "Art";
    static inline const std::string kScrollContainerName = "HorseScrollContainer";
    static inline const std::string kHeartOriginName = "Screen_Center";
    static inline const std::string kFingerName = "finger";
    static inline const std::string kFlyCoinsMaskName = "FlyCoinsMask";
    static inline const std::string kBackGroundName = "BackGround";
    static inline const std::string kCoinsFlyPosName = "CoinsFlyPos";
    static inline const std::string kClickParticles = "Particles/p001/click";
    static inline const std::string kSoundListIn = "Common:001";
    static inline const std::string kSoundTap = "Common:006";
    static inline const std::string kSoundPaintbrush = "Common:007";
    static inline const std::string kSoundReminder = "P002:001";
    static inline const std::string kSoundPraise = "P002:002";

    static constexpr float kHeartValue = 0.13f;
    static constexpr float kTapLockTime = 0.4f;
    static constexpr float kReminderDelay = 20.0f;
    static constexpr float kReminderRestartDelay = 0.5f;
    static constexpr float kListMoveTime = 0.3f;
    static constexpr float kListMoveDelay = 0.6f;
    static constexpr float kHorseSlideX = -0.6f;
    static constexpr float kHorseSlideTime = 0.5f;
    static constexpr float kHorseSlideDelay = 0.4f;
    static constexpr float kAnimBlend = 0.1f;
    static inline const engine::Vector3 kListExitOffset{500.0f, 0.0f, 0.0f};
    static inline const engine::Vector3 kFlyCoinsScale{0.5f, 0.5f, 0.5f};

    P002Scene() = default;
    P002Scene(const P002Scene& other);
    ~P002Scene() override;

    // ---- handlers bound in Initialize ---------------------------------------------
    void OnSelectedItem(ScrollItem* cell);
    void OnDragOutItem(ScrollItem* cell);
    void OnItemTouchBegin(ScrollItem* cell);
    void OnItemTouchEnd(ScrollItem* cell);
    std::string QueryScrollItemKeyByType(const std::string& type);
    void OnTypeChange(const std::string& type);
    void OnTouchBgBegin(NGUIEventDelegate* sender);
    void OnTouchBgMoving(NGUIEventDelegate* sender, engine::Vector2 delta);
    void OnTouchBgEnd(NGUIEventDelegate* sender);

    // ---- steps, most of them also callable by name ------------------------------------
    void ScrollContainerMoveIn();
    void PlaySoundInterval();
    void ReStartSoundInterval();
    // The item animation has played out: back to "aniIdle", idle timer re-armed.
    void GoBackNormalIdle();
    void OnChangeToCanDressup();
    // A heart for the first use of `key` in this visit (none once Next is shown).
    void CheckGameFinish(const std::string& key);
    // "aniLegs" for "Leg", "aniHead" for "HorseEyes" and "Head", else "aniBody".
    static std::string GetAniName(const std::string& type);
    // Next: an interstitial, then the race "P007".
    void OnClickNextBtn() override;

    // ---- what the visit holds -----------------------------------------------------------
    P002Horse* GetHorse() const { return mHorse.Get(); }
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
    void SuperAwake() override;
    void SuperStart() override;
    void OnLoaded() override;
    void SuperDestroy() override;
    void OnExit() override;
    PageNumber GetPageNum() override { return PageNumber::P002; }

private:
    void Initialize();
    // Each cell object takes its item key as its name, so that input scripts
    // and tools can address a cell.
    void NameCellsByKey();
    void OnListArrived();
    void OnHeartValue(float value);
    void StartReminder();
    void SetFingerTip(bool enable);
    // The Normal row: sounds, the list refresh, the horse wears the item,
    // its animation, the heart check.
    void PutOnItem(ScrollItem* cell);
    // The Costed row: charge at once and wear, or the not-enough-coins dialog.
    void BuyItem(ScrollItem* cell);
    void FlyPaidCoins(ScrollItem* cell);
    void SetFlyCoinsMask(bool active);
    AnimatorEntity* HorseAnimator() const;
    engine::ParticleSystem* BgParticle() const;
    void PlaceBgParticle(NGUIEventDelegate* sender);

    engine::Ref<ScrollContainer> m_scrollContainer;
    engine::Ref<P002Horse> mHorse;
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
};

}  // namespace NORVA
