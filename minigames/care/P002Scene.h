#pragma once
#include <string>
#include <vector>

#include "characters/ScrollItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "minigames/care/DressUpPage.h"
#include "minigames/care/P002Horse.h"

namespace NORVA {

// The horse dress-up page. The horse wears the saved outfit; the item list
// slides in beside it; a tap on a cell wears the item, a priced one first
// takes its price from the balance (coins fly from the counter to the cell;
// too few coins open the not-enough-coins dialog instead). Taps are locked
// for 0.4 s after each handled one. Every item first used in the visit sends
// a heart into the gauge; a full gauge shows Next, which requests an
// interstitial and leaves for the race "P007". A voice reminder repeats while
// nothing is touched, and a background touch drags a sparkle along.
class P002Scene : public DressUpPage {
    ENGINE_TYPE(P002Scene, DressUpPage)
public:
    static inline const std::string kHorseName = "Horse";
    static inline const std::string kScrollContainerName = "HorseScrollContainer";
    static inline const std::string kCoinsFlyPosName = "CoinsFlyPos";
    static inline const std::string kSoundReminder = "P002:001";
    static inline const std::string kSoundPraise = "P002:002";

    static constexpr float kHorseSlideX = -0.6f;
    static constexpr float kHorseSlideTime = 0.5f;
    static constexpr float kHorseSlideDelay = 0.4f;
    static inline const engine::Vector3 kFlyCoinsScale{0.5f, 0.5f, 0.5f};

    P002Scene();
    ~P002Scene() override;

    // ---- handlers bound in Initialize ---------------------------------------------
    void OnSelectedItem(ScrollItem* cell) override;
    void OnDragOutItem(ScrollItem* cell) override;
    std::string QueryScrollItemKeyByType(const std::string& type) override;

    // ---- steps, most of them also callable by name ------------------------------------
    // The item animation has played out: back to "aniIdle", idle timer re-armed.
    void GoBackNormalIdle();
    // "aniLegs" for "Leg", "aniHead" for "HorseEyes" and "Head", else "aniBody".
    static std::string GetAniName(const std::string& type);
    // Next: an interstitial, then the race "P007".
    void OnClickNextBtn() override;

    // ---- what the visit holds -----------------------------------------------------------
    P002Horse* GetHorse() const { return mHorse.Get(); }

protected:
    void OnLoaded() override;
    PageNumber GetPageNum() override { return PageNumber::P002; }
    engine::Transform* SlideModelTransform() const override;
    engine::Camera* BgTouchCamera() const override;

private:
    void Initialize() override;
    // Each cell object takes its item key as its name, so that input scripts
    // and tools can address a cell.
    void NameCellsByKey();
    // The Normal row: sounds, the list refresh, the horse wears the item,
    // its animation, the heart check.
    void PutOnItem(ScrollItem* cell) override;
    void TakeoffItem(const std::string& type) override;
    // The Costed row: charge at once and wear, or the not-enough-coins dialog.
    void BuyItem(ScrollItem* cell);
    void FlyPaidCoins(ScrollItem* cell);
    void SetFlyCoinsMask(bool active);
    AnimatorEntity* HorseAnimator() const;

    engine::Ref<P002Horse> mHorse;
};

}  // namespace NORVA
