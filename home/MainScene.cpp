/*
 * Runs the map page: tapping a building bounces it and then opens its page, while a coin package
 * crosses the map at intervals and pays coins after a reward video. Initialize finds the scene
 * objects and fills the lists that the later steps index, so it has to run before the package or a
 * building can be used. The package works as a loop: SetCoinsPackageEnable picks a path and starts
 * a timer, the timer starts the flight, and the end of the flight or the payout starts the next
 * round. Work that finishes later, such as tweens, videos and the sign-in panel, reaches the page
 * through a handle.
 */
#include "home/MainScene.h"

#include <memory>

#include "components/touch/NGUIEventDelegate.h"
#include "components/motion/SplineMotion.h"
#include "components/spring/SpringSkeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SplinePath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/AssetRef.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Debug.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UICamera.h"
#include "framework/Common.h"
#include "framework/progress/GameProgressData.h"
#include "framework/GameUtils.h"
#include "framework/QDUtils.h"
#include "framework/SettingReader.h"
#include "home/SignInManager.h"
#include "shell/coins/FlyCoins.h"
#include "shell/coins/PlayerCoins.h"
#include "shell/menus/PopupMenu.h"
#include "shell/scroll/RVScrollview.h"
#include "shell/dialogs/SceneTipDialog.h"

namespace NORVA {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(MainScene)

void MainScene::Reflect(engine::TypeBuilder<MainScene>& b) {
    b.Field("coinsPackageInterval", &MainScene::coinsPackageInterval);
    b.Method("Initialize", &MainScene::Initialize);
    b.Method("CoinsGetFreeRewardCallBack", &MainScene::CoinsGetFreeRewardCallBack);
    b.Method("OnCloseSignIn", &MainScene::OnCloseSignIn);
    b.Method("OnPopupMenuOpen", &MainScene::OnPopupMenuOpen);
    b.Method("OnPopupMenuClose", &MainScene::OnPopupMenuClose);
    b.Method("OnCoinsPackageStart", &MainScene::OnCoinsPackageStart);
    b.Method("OnCoinsGetFreeRewardFinish", &MainScene::OnCoinsGetFreeRewardFinish);
    b.Method("NewbieTutorial", &MainScene::NewbieTutorial);
    b.Method("OnRandomMusic", &MainScene::OnRandomMusic);
}

MainScene::~MainScene() = default;

// The number is appended without leading zeros, unlike in the building names: building "003" uses
// the language's folder followed by "3".
std::string MainScene::LabelTexturePath(int n, bool chinese) {
    return (chinese ? kLabelFolderChinese : kLabelFolderEnglish) + std::to_string(n);
}

// Without a setting asset the answer is false, so the labels fall back to the English folder.
bool MainScene::IsChineseLanguage() {
    const SettingAsset* setting = SettingReader::ScriptableObject();
    return setting && setting->Language == engine::SystemLanguage::Chinese;
}

SignInManager* MainScene::GetSignInPanel() const { return mSignInPanel.Get(); }

// The index counts from 0, so building "001" is at 0. Null can mean an index out of range, a
// building the scene lacks or one destroyed since, and callers have to allow for it.
GameObject* MainScene::GetBuilding(int index) const {
    if (index < 0 || index >= static_cast<int>(mBuildings.size())) return nullptr;
    return mBuildings[static_cast<size_t>(index)].Get();
}

// ---- page steps -------------------------------------------------------------------

void MainScene::SuperAwake() {
    PMiniGame::SuperAwake();
    PlayerCoins::CreateCoinsLabel();
}

// The menu has to exist before its events can be subscribed to. The two handlers hide the coin
// counter while the menu is open and bring it back afterwards.
void MainScene::AutoInitLeftTopButton() {
    CreatePopupMenu();
    GameObject* menu = mPopupMenu.Get();
    PopupMenu* events = menu ? menu->GetComponent<PopupMenu>() : nullptr;
    if (!events) {
        engine::Debug::LogWarning("MainScene: no popup menu");
        return;
    }
    events->OnMenuOpen.Add(this, &MainScene::OnPopupMenuOpen);
    events->OnMenuClose.Add(this, &MainScene::OnPopupMenuClose);
}

void MainScene::SuperStart() {
    PMiniGame::SuperStart();
    Initialize();
}

void MainScene::OnLoaded() {
    PMiniGame::OnLoaded();
    // Relies on Initialize having found the package and its paths; with those missing only the
    // timer is started and the flight is skipped when it fires.
    SetCoinsPackageEnable(true);
    // The panel keeps the callback; it reaches the page through a handle in
    // case the page goes first.
    Ref<MainScene> self(this);
    mSignInPanel = SignInManager::CreateSignInUI([self] {
        if (MainScene* page = self.Get()) page->OnCloseSignIn();
    });
    InvokeRepeating("OnRandomMusic", kMusicDelay, kMusicRate);
    GameProgressData* progress = GameProgressData::Instance();
    if (progress->IsFirstRunMainScene()) progress->DisenableFirstRunMainScene();
    // With a sign-in panel on screen the tutorial has to wait, and OnCloseSignIn starts it
    // instead. Starting it here as well would put the finger up behind the panel.
    if (!mSignInPanel.Get() && progress->IsFirstRunMiniGame()) NewbieTutorial();
}

void MainScene::SuperDestroy() { PMiniGame::SuperDestroy(); }

void MainScene::OnExit() { PMiniGame::OnExit(); }

// ---- set-up -----------------------------------------------------------------------

GameObject* MainScene::FindInArt(const std::string& name) const {
    GameObject* found = QDUtils::FindGameObjectByNameInAllChildren(mArt.Get(), name);
    if (!found) engine::Debug::LogError("MainScene: no object \"" + name + "\" below \"" + kArtName + "\"");
    return found;
}

void MainScene::Initialize() {
    // Set before anything else, because FindInArt searches below this object.
    mArt = GameObject::Find(kArtName);
    if (!mArt.Get()) engine::Debug::LogError("MainScene: no object \"" + kArtName + "\"");

    // 1. The map starts at its right end.
    GameObject* scroll = FindInArt(kScrollViewName);
    mSceneScrollview = scroll ? scroll->GetComponent<RVScrollview>() : nullptr;
    if (RVScrollview* view = mSceneScrollview.Get()) view->MoveToRight();

    // 2. The coin package and its paths.
    GameObject* package = FindInArt(kCoinsPackageName);
    mCoinsPackageSplineMotion = package ? package->GetComponent<SplineMotion>() : nullptr;
    if (SplineMotion* motion = mCoinsPackageSplineMotion.Get()) {
        motion->Reset();
        motion->onCallback.Add(this, &MainScene::CoinsPackageSplineMotionEnd);
    }
    if (NGUIEventDelegate* click = package ? package->GetComponent<NGUIEventDelegate>() : nullptr)
        click->OnClick.Add(this, &MainScene::OnCoinsPackageClick);
    // A missing path still gets an empty entry, so the list has kPathCount entries and a random
    // pick can index it directly. Clearing first keeps a repeated call from doubling the list.
    mSplinePathList.clear();
    for (int i = 0; i < kPathCount; ++i) {
        GameObject* path = FindInArt(kCoinsPackagePathPrefix + std::to_string(i));
        mSplinePathList.emplace_back(path ? path->GetComponent<engine::SplinePath>() : nullptr);
    }

    // 3. The buildings: idle, tappable, labelled in the game's language.
    const bool chinese = IsChineseLanguage();
    GameObject* buildingRoot = FindInArt(kBuildingRootName);
    mBuildingSkeletonList.clear();
    mBuildings.clear();
    for (int n = 1; n <= kBuildingCount; ++n) {
        // Two fixed zeros give the three-digit names for one-digit numbers: 1 becomes "001" and 9
        // becomes "009".
        const std::string name = "00" + std::to_string(n);
        GameObject* building = QDUtils::FindGameObjectByName(buildingRoot, name);
        if (!building) {
            engine::Debug::LogError("MainScene: no building \"" + name + "\"");
            // Empty entries hold the place of a missing building, so that building n stays at
            // index n - 1. Without them each later building would move down by one, and the
            // tutorial and the race gate would address the wrong one.
            mBuildingSkeletonList.emplace_back();
            mBuildings.emplace_back();
            continue;
        }
        engine::SkeletonAnimation* skeleton = building->GetComponent<engine::SkeletonAnimation>();
        if (skeleton) skeleton->SetAnimation(kIdleAnimation, true);
        if (NGUIEventDelegate* click = building->GetComponent<NGUIEventDelegate>())
            click->OnClick.Add(this, &MainScene::ClickBuildingCallBack);
        mBuildingSkeletonList.emplace_back(skeleton);
        mBuildings.emplace_back(building);
        LoadBuildingLabel(building, n, chinese);
    }

    // 4. The race gate's candidates, without the page drawn last in this run.
    mRandomSceneList = {4, 5, 6, 7, 9};
    const int last = GameProgressData::Instance()->g_SaveRaceNeedScene;
    for (auto it = mRandomSceneList.begin(); it != mRandomSceneList.end(); ++it) {
        if (*it == last) {
            // Erasing invalidates the iterator, so the loop has to end here; the values are
            // distinct, so there is no second match to look for.
            mRandomSceneList.erase(it);
            break;
        }
    }

    // 5. The decorative figures stand still.
    for (const std::string& figure : {std::string("princess"), std::string("Horse")}) {
        GameObject* go = FindInArt(figure);
        if (!go) continue;
        for (SpringSkeleton* spring : go->GetComponentsInChildren<SpringSkeleton>(true)) spring->DynamicRatio = 0.0f;
    }
}

void MainScene::LoadBuildingLabel(GameObject* building, int n, bool chinese) {
    GameObject* label = QDUtils::FindGameObjectByName(building, kSceneLabelName);
    engine::Renderer* renderer = label ? label->GetComponent<engine::Renderer>() : nullptr;
    engine::Material* material = renderer ? renderer->GetMaterial() : nullptr;
    if (!material) {
        engine::Debug::LogError("MainScene: building \"" + building->GetName() + "\" has no label material");
        return;
    }
    // When the texture can't be loaded, the material keeps the one it has.
    if (std::shared_ptr<engine::Texture2D> tex = engine::Texture2D::Load(LabelTexturePath(n, chinese)))
        material->SetTexture("_MainTex", engine::AssetRef<engine::Texture>(tex));
}

// ---- buildings ----------------------------------------------------------------------

void MainScene::SetBuildingColliderEnabled(GameObject* building, bool enabled) {
    if (!building) return;
    if (engine::BoxCollider* box = building->GetComponent<engine::BoxCollider>()) box->SetEnabled(enabled);
}

void MainScene::ClickBuildingCallBack(NGUIEventDelegate* sender) {
    GameObject* building = sender ? sender->GetGameObject() : nullptr;
    if (!building) return;
    // The collider stays off for the bounce, so a second tap is not received.
    SetBuildingColliderEnabled(building, false);
    if (auto* skeleton = building->GetComponent<engine::SkeletonAnimation>())
        skeleton->SetAnimation(kClickAnimation, true);
    Common::PlaySoundEffect(kClickSound);

    engine::Transform* t = building->GetTransform();
    // Read while the building is at rest: with the collider off, no second tap can start a bounce
    // from a half-shrunk scale and leave the building smaller for good.
    const float x = t->GetLocalScale().x;
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    Ref<MainScene> self(this);
    Ref<GameObject> target(building);
    // Copied now, so that the callback can still open the page if the building is gone by then.
    const std::string name = building->GetName();
    engine::Sequence seq = tweens.NewSequence();
    seq.Append(tweens.Scale(t, x - kBounceShrink, kBounceStep))
        .Append(tweens.Scale(t, x, kBounceStep))
        .AppendInterval(kBouncePause)
        .AppendCallback([self, target, name] {
            // The page may have gone during the bounce, and opening another page may remove it
            // too, so the handle is asked again before the collider is switched back on.
            if (MainScene* page = self.Get()) page->ClickBuilding(name);
            if (MainScene* page = self.Get()) page->SetBuildingColliderEnabled(target.Get(), true);
        });
    seq.SetTarget(t);
}

// The race gate has its own rules; for the others the page name is the building name with a "P" in
// front, so "003" opens "P003".
void MainScene::ClickBuilding(const std::string& buildingName) {
    if (buildingName == kRaceGateName) {
        ClickRaceGate();
        return;
    }
    GotoScene("P" + buildingName, kLoadingSceneName);
}

// The stored value has three meanings: kRaceOpen lets the player into P007, kRaceNotDrawn asks for
// a draw, and anything else is the number of the page still needed. A page drawn earlier is
// therefore named again on later taps rather than replaced by a new one.
void MainScene::ClickRaceGate() {
    GameProgressData* progress = GameProgressData::Instance();
    int page = progress->GetRaceNeedScene();
    if (page == kRaceOpen) {
        GotoScene(PageNumberName(PageNumber::P007), kLoadingSceneName);
        return;
    }
    if (page == kRaceNotDrawn) {
        // The range leaves the last candidate out: it is never drawn.
        const int count = static_cast<int>(mRandomSceneList.size());
        if (count == 0) {
            engine::Debug::LogError("MainScene: the race gate has no candidate page");
            return;
        }
        // With {4, 5, 7, 9} the count is 4 and the index runs from 0 to 2, which gives 4, 5 or 7.
        int index = engine::Random::RangeInt(0, count - 1);
        // With a single candidate the range is empty; this check settles on index 0 whatever the
        // call returns.
        if (index < 0 || index >= count) index = 0;
        page = mRandomSceneList[static_cast<size_t>(index)];
        progress->SetRaceNeedScene(page);
        // Initialize reads this value the next time it runs and drops the page from the
        // candidates, so the same page is not drawn twice in a row.
        progress->g_SaveRaceNeedScene = page;
    }
    // The gate is the last building. The player stays on the map in this case, so the click
    // animation set by the tap has to be replaced by idle here.
    if (GameObject* gate = GetBuilding(kBuildingCount - 1))
        if (auto* skeleton = gate->GetComponent<engine::SkeletonAnimation>())
            skeleton->SetAnimation(kIdleAnimation, true);
    SceneTipDialog::ShowDialog(this, static_cast<PageNumber>(page));
}

void MainScene::NewbieTutorial() {
    // Only the tutorial building keeps its collider as it was, so it is the only one of the
    // buildings left to tap. Missing buildings come back as null and are skipped by the helper.
    for (int i = 0; i < kBuildingCount; ++i)
        if (i != kTutorialBuildingIndex) SetBuildingColliderEnabled(GetBuilding(i), false);
    if (GameObject* finger = FindInArt(kFingerName)) finger->SetActive(true);
    GameProgressData::Instance()->g_SaveRaceNeedScene = kTutorialRacePage;
}

// Runs when the sign-in panel reports that it was closed, and starts the tutorial that OnLoaded
// held back.
void MainScene::OnCloseSignIn() {
    if (GameProgressData::Instance()->IsFirstRunMiniGame()) NewbieTutorial();
}

// ---- popup menu ------------------------------------------------------------------------

void MainScene::OnPopupMenuOpen() {
    if (PlayerCoins* coins = PlayerCoins::Instance()) coins->GetGameObject()->SetActive(false);
}

void MainScene::OnPopupMenuClose() {
    if (PlayerCoins* coins = PlayerCoins::Instance()) coins->GetGameObject()->SetActive(true);
}

// ---- coin package -----------------------------------------------------------------------

void MainScene::SetCoinsPackageEnable(bool isEnable) {
    // Dropping a start that is still pending means that repeated calls leave at most one timer
    // running, and that disabling also stops a flight not yet begun.
    CancelInvoke("OnCoinsPackageStart");
    SplineMotion* motion = mCoinsPackageSplineMotion.Get();
    if (!isEnable) {
        if (motion)
            if (auto* box = motion->GetGameObject()->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
        return;
    }
    // The path is chosen when the wait begins, not when the flight does. The collider is left
    // alone here; OnCoinsPackageStart switches it on.
    const int pick = QDUtils::RandomInt(kPathCount);
    if (motion && pick >= 0 && pick < static_cast<int>(mSplinePathList.size()))
        motion->spline = mSplinePathList[static_cast<size_t>(pick)];
    Invoke("OnCoinsPackageStart", coinsPackageInterval);
}

void MainScene::OnCoinsPackageStart() {
    // Checked at the start of the flight, so that no package is offered without a video to pay for
    // it.
    if (!GameUtils::IsGetFreeRewardVideoReady()) return;
    SplineMotion* motion = mCoinsPackageSplineMotion.Get();
    if (!motion) return;
    // A tap switches the object off, so it has to be made active again before it can fly.
    GameObject* package = motion->GetGameObject();
    package->SetActive(true);
    if (auto* box = package->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
    motion->isRun = true;
}

// Reached when the package gets to the end of its path without a tap; the next round begins with a
// newly picked path.
void MainScene::CoinsPackageSplineMotionEnd(SplineMotion* motion) {
    if (motion) motion->Reset();
    SetCoinsPackageEnable(true);
}

void MainScene::OnCoinsPackageClick(NGUIEventDelegate* /*sender*/) {
    SplineMotion* motion = mCoinsPackageSplineMotion.Get();
    if (!motion) return;
    motion->Reset();
    GameObject* package = motion->GetGameObject();
    package->SetActive(false);
    // The video may have become unavailable during the flight. No reward follows then, so the next
    // round is scheduled here instead of after the payout.
    if (!GameUtils::IsGetFreeRewardVideoReady()) {
        SetCoinsPackageEnable(true);
        return;
    }
    // The package's place on screen, as a point of the UI world.
    const Vector3 world = package->GetTransform()->GetPosition();
    engine::Camera* mainCam = engine::Camera::Main();
    engine::Camera* uiCam = engine::UICamera::mainCamera();
    if (mainCam && uiCam) {
        // The main camera turns the map position into a screen point, and the UI camera turns that
        // into a point of its own world. The depth from the main camera has no meaning there, so z
        // is replaced and only x and y are kept.
        const Vector3 screen = mainCam->WorldToScreenPoint(world);
        mAddCoinsOrigin = uiCam->ScreenToWorldPoint(screen);
        mAddCoinsOrigin.z = uiCam->GetNearClipPlane();
    } else {
        mAddCoinsOrigin = world;
    }
    Ref<MainScene> self(this);
    GameUtils::PlayGetFreeRewardVideo(kVideoKey, [self] {
        if (MainScene* page = self.Get()) page->CoinsGetFreeRewardCallBack();
    });
}

void MainScene::CoinsGetFreeRewardCallBack() {
    // If the callback comes twice within the delay, the first pending payout is dropped and the
    // coins are paid once.
    CancelInvoke("OnCoinsGetFreeRewardFinish");
    Invoke("OnCoinsGetFreeRewardFinish", kRewardFinishDelay);
}

void MainScene::OnCoinsGetFreeRewardFinish() {
    const int coins = engine::Random::RangeInt(kMinPackageCoins, kMaxPackageCoinsExcluded);
    PlayerCoins* counter = PlayerCoins::Instance();
    engine::Transform* icon = counter ? counter->coinsIconTF.Get() : nullptr;
    // Without the icon the coins land where they start, and are still credited.
    const Vector3 target = icon ? icon->GetPosition() : mAddCoinsOrigin;
    FlyCoins::CreateCoins(mAddCoinsOrigin, target, coins, Vector3(1.0f, 1.0f, 1.0f), GameObject::Find(kUIRootName),
                          nullptr);
    // The round ends here, after the payout, so a new package is not scheduled while the reward is
    // still pending.
    SetCoinsPackageEnable(true);
    QDUtils::UmengEvent("opengold", {});
}

// ---- sound ------------------------------------------------------------------------------

void MainScene::OnRandomMusic() { Common::PlaySoundEffect(kMusicSound); }

}  // namespace NORVA
