#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "shell/pages/PMiniGame.h"

namespace engine {
class GameObject;
class SkeletonAnimation;
class SplinePath;
}  // namespace engine

namespace NORVA {

class NGUIEventDelegate;
class RVScrollview;
class SignInManager;
class SplineMotion;

// The map hub (scene "Main"): a scrolling map with seven buildings, each the
// door to a scene; "007" is the race gate, which opens the race only after the
// mini game it asks for has been finished. On arrival the daily sign-in opens
// when due; on first runs a tutorial leaves only "002" tappable. A coin
// package flies along one of three paths now and then and offers a rewarded
// video worth 5 to 30 coins; a jingle plays every 10 s; the top-left corner
// holds the popup menu instead of the game menu.
//
// Scene objects (exact names), all below "Art": "RVScrollView" (RVScrollview),
// "CoinsPackage" (SplineMotion, NGUIEventDelegate, BoxCollider),
// "CoinsPackagePath_0".."_2" (SplinePath), "BuildingRoot" with the direct
// children "001".."007" (SkeletonAnimation with "aniIdle" and "aniClick",
// NGUIEventDelegate, BoxCollider, a direct child "SceneLabelName" with a
// renderer), "princess" and "Horse" (spring skeletons), "finger" (inactive).
// A missing object is logged and its part of the hub is skipped.
class MainScene : public PMiniGame {
    ENGINE_TYPE(MainScene, PMiniGame)
public:
    static constexpr int kBuildingCount = 7;
    static constexpr int kPathCount = 3;
    static constexpr float kDefaultCoinsPackageInterval = 60.0f;
    static constexpr float kMusicDelay = 1.0f;
    static constexpr float kMusicRate = 10.0f;
    static constexpr float kRewardFinishDelay = 0.2f;
    static constexpr float kBounceStep = 0.15f;
    static constexpr float kBouncePause = 0.5f;
    static constexpr float kBounceShrink = 0.5f;
    static constexpr int kMinPackageCoins = 5;
    static constexpr int kMaxPackageCoinsExcluded = 31;
    // The building the tutorial leaves tappable ("002", the horse dress-up)
    // and the race-gate page it stands for.
    static constexpr int kTutorialBuildingIndex = 1;
    static constexpr int kTutorialRacePage = 5;
    static constexpr int kRaceOpen = 1;
    static constexpr int kRaceNotDrawn = 0;

    static inline const std::string kArtName = "Art";
    static inline const std::string kScrollViewName = "RVScrollView";
    static inline const std::string kCoinsPackageName = "CoinsPackage";
    static inline const std::string kCoinsPackagePathPrefix = "CoinsPackagePath_";
    static inline const std::string kBuildingRootName = "BuildingRoot";
    static inline const std::string kSceneLabelName = "SceneLabelName";
    static inline const std::string kFingerName = "finger";
    static inline const std::string kRaceGateName = "007";
    static inline const std::string kIdleAnimation = "aniIdle";
    static inline const std::string kClickAnimation = "aniClick";
    static inline const std::string kClickSound = "Particles:choice";
    static inline const std::string kMusicSound = "Home:001";
    static inline const std::string kVideoKey = "CoinsGetFreeReward";
    static inline const std::string kLabelFolderChinese = "Entities/MainScene/Texture/Chinese/SceneLabelName_d_0";
    static inline const std::string kLabelFolderEnglish = "Entities/MainScene/Texture/English/SceneLabelName_d_0";

    MainScene() = default;
    ~MainScene() override;

    // The label texture path of building n (1 to 7) for the language.
    static std::string LabelTexturePath(int n, bool chinese);
    // Whether the framework's setting asset asks for Chinese (English without one).
    static bool IsChineseLanguage();

    // ---- set-up -----------------------------------------------------------
    void Initialize();

    // ---- handlers -----------------------------------------------------------
    void ClickBuildingCallBack(NGUIEventDelegate* sender);
    void OnCoinsPackageClick(NGUIEventDelegate* sender);
    void CoinsPackageSplineMotionEnd(SplineMotion* motion);
    // The rewarded video completed with its reward.
    void CoinsGetFreeRewardCallBack();
    // The sign-in panel closed, or no sign-in was due.
    void OnCloseSignIn();
    void OnPopupMenuOpen();
    void OnPopupMenuClose();

    // ---- operations -----------------------------------------------------------
    // Opens the building's scene; "007" goes through the race gate.
    void ClickBuilding(const std::string& buildingName);
    // Cancels a pending start; true picks a path and schedules the start
    // after coinsPackageInterval, false only locks the package's collider.
    void SetCoinsPackageEnable(bool isEnable);
    // Flies the package when a rewarded video is ready; otherwise the cycle
    // ends for this visit.
    void OnCoinsPackageStart();
    void OnCoinsGetFreeRewardFinish();
    void NewbieTutorial();
    void OnRandomMusic();

    // ---- fields -----------------------------------------------------------------
    float coinsPackageInterval = kDefaultCoinsPackageInterval;
    engine::Ref<RVScrollview> mSceneScrollview;
    engine::Ref<SplineMotion> mCoinsPackageSplineMotion;
    std::vector<engine::Ref<engine::SplinePath>> mSplinePathList;
    // Index 0 is "001"; a building that is missing keeps an empty entry so
    // that the indices stay those of the building names.
    std::vector<engine::Ref<engine::SkeletonAnimation>> mBuildingSkeletonList;
    engine::Vector3 mAddCoinsOrigin{0.0f, 0.0f, 0.0f};
    std::vector<int> mRandomSceneList;

    // The sign-in panel opened on load, or null.
    SignInManager* GetSignInPanel() const;
    // Building n (0 = "001") or null.
    engine::GameObject* GetBuilding(int index) const;

protected:
    void SuperAwake() override;
    void SuperStart() override;
    void OnLoaded() override;
    void SuperDestroy() override;
    PageNumber GetPageNum() override { return PageNumber::Main; }
    void OnExit() override;
    void AutoInitLeftTopButton() override;

private:
    engine::GameObject* FindInArt(const std::string& name) const;
    void SetBuildingColliderEnabled(engine::GameObject* building, bool enabled);
    void LoadBuildingLabel(engine::GameObject* building, int n, bool chinese);
    // The race gate: by "RaceNeedScene" open the race, draw a page, or show
    // the tip for the page it waits for.
    void ClickRaceGate();

    engine::Ref<engine::GameObject> mArt;
    // The building objects, by the same index (empty where one is missing).
    std::vector<engine::Ref<engine::GameObject>> mBuildings;
    engine::Ref<SignInManager> mSignInPanel;
};

}  // namespace NORVA
