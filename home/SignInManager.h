#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "components/entity/AnimatorEntity.h"
#include "components/drag/DragObject.h"
#include "components/effects/RandomIdleController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "home/RewardsContainer.h"
#include "home/SignDaysContaiter.h"

namespace NORVA {

// The daily sign-in panel: opens once per local calendar day over the map
// hub, shows the five-day strip and eight gift boxes. On days one to four of
// a run the player opens one box, and one more per completed rewarded
// video; on the fifth day all eight. An opened box reveals its reward after
// 1.2 s and grants it by type.
class SignInManager : public engine::Script {
    ENGINE_TYPE(SignInManager, engine::Script)
public:
    using OnCloseSignIn = std::function<void()>;

    static constexpr const char* kPrefabPath = "Entities/Common/Prefab/SignIn";
    static constexpr const char* kParentName = "Screen_Center";
    static constexpr const char* kVideoKey = "SignIn";
    static constexpr float kRevealDelay = 1.2f;
    static constexpr float kOpenAllStep = 0.5f;
    static constexpr float kCloseDelay = 4.0f;
    static constexpr float kBoxSoundGap = 0.5f;
    static constexpr float kHorseSpringScale = 25.0f / 96.0f;
    static constexpr float kAshAlpha = 0.4f;
    static constexpr float kLitAlpha = 0.005f;

    SignInManager() = default;

    // The entry of the map hub. When the saved date is not today, opens the
    // panel (made under "Screen_Center" unless one is alive), saves today's
    // record and keeps callBack for the close; returns the panel. When the
    // saved date is today, runs callBack at once and returns null. The
    // record is read afresh on every call.
    static SignInManager* CreateSignInUI(OnCloseSignIn callBack);
    // Saves today's record from the parsed one.
    static void ChangeDays();
    static void ChangeDays(const engine::DateTime& today);
    // The panel now alive, or null.
    static SignInManager* GetLive() { return _signInManager.Get(); }

    // Button handlers ("CloseBtn", "MoreRewardsBtn", "FinishBtn", "AllRewardsBtn").
    void CloseSignInBtn();
    void MoreRewardsBtn();
    void FinishBtn();
    void AllRewardsBtn();
    // A tap on a box; always answers "not handled".
    bool OnRewardsClick(DragObject* sender);
    // The rewarded video's completion: one more opening.
    void AddOpenCount();
    // Greys out (and locks) the boxes not opened yet, or lights them.
    void SetAsh(bool isAshState);
    // Whether any box's opening is still running.
    bool IsPlayingAni() const;
    // The box sound may play again.
    void SetBoxSoundState();

    OnCloseSignIn onCloseSignIn;
    engine::Ref<RewardsContainer> mRewardsContainer;
    engine::Ref<SignDaysContaiter> mSignDaysContaiter;
    engine::Ref<engine::UIButton> closeBtn, moreRewardsBtn, finishBtn, allRewardsBtn;
    engine::Ref<engine::GameObject> mSignScene;
    bool isOpened = true;
    engine::Ref<engine::UILabel> mNoticeLab;
    bool needRewards = true;
    int mCanOpenCount = 1;
    std::vector<std::string> RandomIdleArr{"aniIdle01", "aniSide"};
    engine::Ref<RandomIdleController> mRandomIdleController;
    engine::Ref<AnimatorEntity> OldAnimatorEntity;
    bool noNeedWatchVideo = false;
    bool canWatchVideo = false;
    bool finish = false;
    int OpenedCount = 0;
    bool FinishBtnClicked = false;
    std::map<int, bool> IsPlayingOpenBoxDic;
    bool HasBoxSoundPlayed = false;

    // Digit groups of three with "," and no decimals ("1,000").
    static std::string FormatNumber(int value);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetUpHorse();
    void OnHorseIdle();
    void ShowNotice();
    void ClearRunning(int tag);
    // Coins fly from the box to the counter; the box's mark clears on arrival.
    void FlyCoinsFrom(engine::GameObject* box, int value, int tag);
    void Grant(engine::GameObject* box, const std::string& key, int tag);
    engine::Routine Reveal(engine::Ref<DragObject> box, int tag);
    engine::Routine OpenAll();
    void StartOpenAll();
    engine::GameObject* FindInPanel(const std::string& name) const;
    engine::UIButton* BindButton(const std::string& name, const std::string& method);

    bool mOpeningAll = false;
    static inline engine::Ref<SignInManager> _signInManager;
};

}  // namespace NORVA
