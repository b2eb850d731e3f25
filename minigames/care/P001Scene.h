#pragma once
#include <array>
#include <string>
#include <vector>

#include "characters/ScrollItem.h"
#include "components/effects/RandomIdleController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "minigames/care/DressUpPage.h"
#include "minigames/care/P001Role.h"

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
class P001Scene : public DressUpPage {
    ENGINE_TYPE(P001Scene, DressUpPage)
public:
    static inline const std::string kPrincessName = "princess";
    static inline const std::string kScrollContainerName = "DressUpScrollContainer";
    static inline const std::string kCameraName = "Main Camera";
    static inline const std::string kCameraUpName = "Camera_01";
    static inline const std::string kCameraDownName = "Camera_02";
    static inline const std::string kIdleState = "aniDressUpIdle";
    // Preferences: set to 1 at every accepted tap / the threshold for Next.
    static inline const std::string kItemBtnClickedKey = "ItemBtnClicked";
    static inline const std::string kYesOkKey = "YesOk";
    static inline const std::string kSoundReminder = "P001:001";
    static inline const std::string kSoundPraise = "P001:002";

    static constexpr float kPrincessSlideX = -0.3f;
    static constexpr float kPrincessSlideTime = 0.5f;
    static constexpr float kPrincessSlideDelay = 0.4f;
    static constexpr float kCameraMoveTime = 1.0f;
    static constexpr float kParticleOnDelay = 1.0f;
    static constexpr float kLeaveDelay = 5.0f;

    static inline const std::array<std::string, 6> idleAnimationArr{"aniQueer", "aniHope",   "aniYield",
                                                                    "aniWow",   "aniAkimbo", "aniThinking"};
    static inline const std::array<std::string, 4> makeupAnimationArr{"Lipgloss", "Facepaint", "Close_A", "Eyes"};

    P001Scene();
    ~P001Scene() override;

    // ---- handlers bound in Initialize ------------------------------------------
    void OnSelectedItem(ScrollItem* cell) override;
    void OnDragOutItem(ScrollItem* cell) override;
    std::string QueryScrollItemKeyByType(const std::string& type) override;
    // The hint cycle and reminder restart; the camera frames the tab's body part.
    void OnTypeChange(const std::string& type) override;
    void RandomAnimation();

    // ---- steps, most of them also callable by name --------------------------------
    // Back to the standing idle when an item or idle animation has played out.
    void GoBackNormalIdle();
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
    bool IsNextClicked() const { return mIsNextClicked; }
    P001Role* GetRole() const { return mRole.Get(); }
    const engine::Vector3& GetCameraNormal() const { return mCameraNormal; }
    const engine::Vector3& GetCameraUp() const { return mCameraUp; }
    const engine::Vector3& GetCameraDown() const { return mCameraDown; }
    // The recorded camera position a tab frames.
    engine::Vector3 CameraTargetOf(const std::string& type) const;

    // The completion particles switched on during Next (scene data).
    engine::Ref<engine::GameObject> taskCompleteParticles;

protected:
    void OnLoaded() override;
    PageNumber GetPageNum() override { return PageNumber::P001; }
    engine::Transform* SlideModelTransform() const override;
    engine::Camera* BgTouchCamera() const override;

private:
    void Initialize() override;
    // Wears the cell's item: sounds, the list refresh, the role, the item's
    // animation, the idle timer off and the heart check.
    void PutOnItem(ScrollItem* cell) override;
    void TakeoffItem(const std::string& type) override;
    // "ani" + the type (a random makeup pose for "Makeup"), not over itself.
    bool PlayItemAnimation(const std::string& type);
    void PlayIdle();
    void SubscribeBackToIdle();
    void SetIdleTimer(bool enable);

    engine::Ref<P001Role> mRole;
    engine::Ref<RandomIdleController> randomIdleController;
    engine::Ref<engine::Transform> mCameraTransform;
    engine::Vector3 mCameraNormal;
    engine::Vector3 mCameraUp;
    engine::Vector3 mCameraDown;
    std::vector<std::string> dressSetUp;
    bool mIsNextClicked = false;
};

}  // namespace NORVA
