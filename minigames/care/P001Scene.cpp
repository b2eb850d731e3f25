/*
 * Runs the princess's dress-up page on top of the shared steps in DressUpPage. Initialize gathers
 * the role, camera, list and timers; a tap then goes through OnSelectedItem to HandleTappedCell,
 * which calls back into PutOnItem or TakeoffItem. Wearing an item plays its animation with the
 * idle timer off, and GoBackNormalIdle restores both when the animation completes. Each tapped
 * type is noted in dressSetUp, which OnClickNextBtn uses to undress her before it counts the visit
 * and schedules the scene change.
 */
#include "minigames/care/P001Scene.h"

#include <algorithm>

#include "characters/ScrollContainer.h"
#include "characters/ScrollItemTemplate.h"
#include "components/entity/AnimatorEntity.h"
#include "components/effects/RandomIdleController.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/JsonRef.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UICamera.h"
#include "framework/Common.h"
#include "framework/progress/GameProgressData.h"
#include "framework/P004Timer.h"
#include "framework/QDUtils.h"
#include "framework/capture/ujoScreenshot.h"
#include "home/levelmanager.h"
#include "minigames/care/P001Role.h"
#include "shell/widgets/FingerTip.h"
#include "shell/coins/PlayerCoins.h"

namespace NORVA {

using engine::Debug;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;
using State = ScrollItem::State;

ENGINE_IMPLEMENT_TYPE(P001Scene)

void P001Scene::Reflect(engine::TypeBuilder<P001Scene>& b) {
    // The list, reminder, tap-lock and heart steps are listed by DressUpPage.
    b.Method("OnClickNextBtn", &P001Scene::OnClickNextBtn);
    b.Method("OnClickTakePhoto", &P001Scene::OnClickTakePhoto);
    b.Method("GoBackNormalIdle", &P001Scene::GoBackNormalIdle);
    b.Method("ResetMyDressUp", &P001Scene::ResetMyDressUp);
    b.Method("RandomAnimation", &P001Scene::RandomAnimation);
    // The Invoke calls in OnClickNextBtn name particleon and loadscene by these strings, so a
    // rename has to be made in both places.
    b.Method("particleon", &P001Scene::particleon);
    b.Method("loadscene", &P001Scene::loadscene);
    b.Field("taskCompleteParticles", &P001Scene::taskCompleteParticles);
}

P001Scene::P001Scene()
    : DressUpPage(
          {"P001Scene", kSoundPraise, kSoundReminder, kPrincessSlideX, kPrincessSlideTime, kPrincessSlideDelay}) {}

P001Scene::~P001Scene() = default;

// ---- page steps ----------------------------------------------------------------

void P001Scene::OnLoaded() {
    DressUpPage::OnLoaded();
    // The list has to be bound and parked off screen by Initialize before it can slide in.
    ScrollContainerMoveIn();
}

void P001Scene::Initialize() {
    // 1. The princess: her role restores the saved outfit as it is added.
    if (GameObject* princess = GameObject::Find(kPrincessName)) {
        P001Role* role = princess->GetComponent<P001Role>();
        if (!role) role = princess->AddComponent<P001Role>();
        // Stored before PlayIdle, which reaches the animator through mRole and would do nothing
        // while it is null.
        mRole = role;
        PlayIdle();
        role->ShowShadow();
    } else {
        // The page carries on without her: mRole stays null, and the steps that use it test for
        // that.
        Debug::LogError("P001Scene: no object \"" + kPrincessName + "\" in the scene");
    }

    // 2. Reminder timer, the scene roots, the heart origin and the coin counter.
    mSoundTimer = GetGameObject()->AddComponent<P004Timer>();
    // Fills mUIRoot and mArt, which the searches below start from, so it comes before them.
    FindRoots("");
    GameObject* uiRoot = mUIRoot.Get();
    GameObject* art = mArt.Get();
    FindHeartOrigin();
    PlayerCoins::CreateCoinsLabel();

    // 3. The item list and its events; 4. off screen to the right until the slide-in.
    BindItemList(kScrollContainerName);

    // 5. The sparkle that follows a background touch, kept and stopped.
    CreateBgParticle();

    // 6. Background touches.
    BindBackgroundTouches();

    // 7. The camera and its three framings; the hint finger.
    if (GameObject* cam = QDUtils::FindGameObjectByName(art, kCameraName)) {
        mCameraTransform = cam->GetTransform();
        // All three framings begin as the camera's own place, so a missing up or down object
        // leaves that tab at the normal view.
        mCameraNormal = mCameraUp = mCameraDown = cam->GetTransform()->GetLocalPosition();
    } else {
        Debug::LogError("P001Scene: no \"" + kArtName + "/" + kCameraName + "\"");
    }
    if (GameObject* up = QDUtils::FindGameObjectByName(art, kCameraUpName))
        mCameraUp = up->GetTransform()->GetLocalPosition();
    if (GameObject* down = QDUtils::FindGameObjectByName(art, kCameraDownName))
        mCameraDown = down->GetTransform()->GetLocalPosition();
    mDressFingerTip = QDUtils::FindComponent<FingerTip>(uiRoot, kFingerName);

    // 8. The idle timer the scene data puts on this object.
    if (RandomIdleController* idle = GetComponent<RandomIdleController>()) {
        randomIdleController = idle;
        idle->OnTrigger.Add(this, &P001Scene::RandomAnimation);
        idle->SetIsEnable(true);
    } else {
        Debug::LogWarning("P001Scene: no RandomIdleController on the page; no idle poses");
    }

    // 9.
    mUsedScrollItemNameList.clear();
    FlyCoinsMask = QDUtils::FindGameObjectByNameInAllChildren(uiRoot, kFlyCoinsMaskName);
    // Kept hidden from the start of the visit; the reference is held so that it can be reached
    // later.
    if (GameObject* mask = FlyCoinsMask.Get()) mask->SetActive(false);
}

// ---- slide-in and tabs ------------------------------------------------------------

engine::Transform* P001Scene::SlideModelTransform() const {
    P001Role* role = mRole.Get();
    return role ? role->GetTransform() : nullptr;
}

Vector3 P001Scene::CameraTargetOf(const std::string& type) const {
    // "Crown" gives the upper framing and "Shoes" the lower one. A type not named here, including
    // an unknown one, falls through to the normal view.
    if (type == "Crown" || type == "Earring" || type == "Necklace" || type == "Makeup") return mCameraUp;
    if (type == "Shoes") return mCameraDown;
    return mCameraNormal;
}

void P001Scene::OnTypeChange(const std::string& type) {
    // The base call restarts the hint and the reminder; only the camera move is added here.
    DressUpPage::OnTypeChange(type);
    if (engine::Transform* cam = mCameraTransform.Get())
        engine::TweenEngine::Main().Move(cam, CameraTargetOf(type), kCameraMoveTime).SetEase(engine::Ease::OutSine);
}

// ---- item taps ---------------------------------------------------------------------

void P001Scene::OnSelectedItem(ScrollItem* cell) {
    // A null cell and a cell without a row end up the same way, so the code below can use both
    // without further tests.
    const ScrollItemTemplate* row = cell ? cell->Template : nullptr;
    if (!row) {
        Debug::LogWarning("P001Scene: a tapped cell has no catalogue row; ignored");
        return;
    }
    // Each type is kept once, in the order of first taps: Crown, Shoes, Crown leaves Crown, Shoes.
    // It is noted before the lock test, so a tap that comes during the lock is listed too.
    if (std::find(dressSetUp.begin(), dressSetUp.end(), row->Type) == dressSetUp.end()) {
        dressSetUp.push_back(row->Type);
        Debug::LogError("Selected " + row->Type);
    }
    // False while LockTaps holds, so a tap that soon after a handled one changes nothing on the
    // princess.
    if (!mCanMakeUp) return;

    // A priced item is handled as a new one: a video, and no coins taken.
    if (cell->GetCurState() == State::Costed) cell->SetCurState(State::New);
    HandleTappedCell(cell);

    // Locking comes after the handling, and a tap turned away above does not extend the lock.
    LockTaps();
    // Written before OnClickTakePhoto, which reads the same key back to decide about the Next
    // button.
    PlayerPrefs::SetInt(kItemBtnClickedKey, 1);
    OnClickTakePhoto();
}

void P001Scene::TakeoffItem(const std::string& type) {
    if (P001Role* role = mRole.Get()) role->TakeoffDress(type);
}

void P001Scene::PutOnItem(ScrollItem* cell) {
    // Not tested for null: OnSelectedItem has already turned away cells without a row.
    const ScrollItemTemplate* row = cell->Template;
    // Copies: the calls below may change the list.
    const std::string type = row->Type;
    const std::string key = row->key;
    PlayWearSoundsAndRefresh();
    if (P001Role* role = mRole.Get()) role->PutonDress(PrincessRole::ConversionDressUpToEnum(type), key, true, true);
    // Only an animation that did start is followed back to idle; otherwise there would be no
    // completion of it to wait for.
    if (PlayItemAnimation(type)) SubscribeBackToIdle();
    // Keeps a random pose from cutting into the item's animation; GoBackNormalIdle switches the
    // timer on again.
    SetIdleTimer(false);
    CheckGameFinish(key);
}

bool P001Scene::PlayItemAnimation(const std::string& type) {
    P001Role* role = mRole.Get();
    AnimatorEntity* entity = role ? role->OldAnimatorEntity() : nullptr;
    if (!entity) return false;
    // "Crown" plays "aniCrown". Makeup has several animations, so an entry of makeupAnimationArr
    // is drawn and gets the same "ani" prefix.
    const std::string name =
        type == "Makeup" ? makeupAnimationArr[static_cast<size_t>(engine::Random::RangeInt(0, 4))] : type;
    return entity->PlayAnimation("ani" + name, kAnimBlend, 1, 1.0f, false, 0);
}

void P001Scene::OnDragOutItem(ScrollItem* cell) {
    // Dragging an item out counts as a tap. The cell is tested again afterwards because
    // OnSelectedItem does not report that it ignored one.
    OnSelectedItem(cell);
    if (cell && cell->Template && cell->Template->IsPaintbrush) Common::PlaySoundEffect(kSoundPaintbrush);
}

std::string P001Scene::QueryScrollItemKeyByType(const std::string& type) {
    return GameProgressData::Instance()->QueryDress(PrincessRole::kDefaultRoleKey, type);
}

void P001Scene::OnClickTakePhoto() {
    // With nothing stored under kYesOkKey the threshold is 1, so the first handled tap, which
    // stores 1, already shows the button. A stored threshold of 2 would keep it hidden after that
    // tap.
    if (PlayerPrefs::GetInt(kItemBtnClickedKey, 0) >= PlayerPrefs::GetInt(kYesOkKey, 1)) ShowNextButton();
}

// ---- animation -----------------------------------------------------------------------

void P001Scene::PlayIdle() {
    P001Role* role = mRole.Get();
    if (AnimatorEntity* entity = role ? role->OldAnimatorEntity() : nullptr)
        entity->PlayAnimation(kIdleState, kAnimBlend, 1, 1.0f, true, 0);
}

void P001Scene::SubscribeBackToIdle() {
    P001Role* role = mRole.Get();
    AnimatorEntity* entity = role ? role->OldAnimatorEntity() : nullptr;
    if (!entity) return;
    // One subscription at a time: a second one would outlive the return to idle.
    entity->OnAnimationCompleted.Remove(this, &P001Scene::GoBackNormalIdle);
    entity->OnAnimationCompleted.Add(this, &P001Scene::GoBackNormalIdle);
}

void P001Scene::GoBackNormalIdle() {
    P001Role* role = mRole.Get();
    // Unsubscribed before the idle starts, so that a completion reported later for the idle does
    // not lead back here.
    if (AnimatorEntity* entity = role ? role->OldAnimatorEntity() : nullptr)
        entity->OnAnimationCompleted.Remove(this, &P001Scene::GoBackNormalIdle);
    PlayIdle();
    SetIdleTimer(true);
}

void P001Scene::SetIdleTimer(bool enable) {
    if (RandomIdleController* idle = randomIdleController.Get()) idle->SetIsEnable(enable);
}

void P001Scene::RandomAnimation() {
    P001Role* role = mRole.Get();
    AnimatorEntity* entity = role ? role->OldAnimatorEntity() : nullptr;
    // A pose may only replace the idle; while an item animation or another pose runs, the trigger
    // is dropped.
    if (!entity || !entity->IsPlaying(kIdleState, 0)) return;
    const std::string& pose = idleAnimationArr[static_cast<size_t>(QDUtils::RandomInt(6))];
    entity->PlayAnimation(pose, kAnimBlend, 1, 1.0f, true, 0);
    // Brings her back to idle after the pose, by the same route as after an item animation.
    SubscribeBackToIdle();
}

// ---- background sparkle -----------------------------------------------------------------

engine::Camera* P001Scene::BgTouchCamera() const { return engine::UICamera::mainCamera(); }

// ---- Next ------------------------------------------------------------------------------

void P001Scene::OnClickNextBtn() {
    // The sequence ends in a scene change: a further tap in the 5 s before it
    // would take off, count and schedule everything again.
    if (mIsNextClicked) {
        Debug::Log("P001Scene: Next already running; tap ignored");
        return;
    }
    // Set before any of the steps, so a tap that arrives during them is turned away as well.
    // Nothing here clears it, as the page is about to be left.
    mIsNextClicked = true;
    ResetMyDressUp();
    if (ujoScreenshot* shot = ujoScreenshot::instance.Get()) shot->takeSS();
    else Debug::LogWarning("P001Scene: no ujoScreenshot in the scene; no screenshot effect");
    Invoke("particleon", kParticleOnDelay);
    OnExit();
    levelmanager* counter = levelmanager::GetInstance();
    if (!counter) {
        // The completion still counts: a counter of the page's own, loaded
        // from the preferences before it counts.
        Debug::LogWarning("P001Scene: no levelmanager in the scene; counting with one on the page");
        counter = GetGameObject()->AddComponent<levelmanager>();
        counter->Start();
    }
    // Counted now rather than in loadscene, so the count does not depend on the delayed call.
    counter->progress();
    Invoke("loadscene", kLeaveDelay);
}

void P001Scene::ResetMyDressUp() {
    Debug::LogError(std::to_string(dressSetUp.size()));
    // Undresses only the types tapped in this visit; whatever else she wears stays on. With no
    // taps the loop does nothing.
    for (const std::string& type : dressSetUp) {
        RefreshList();
        if (P001Role* role = mRole.Get()) role->TakeoffDress(type);
    }
}

void P001Scene::particleon() {
    // Runs after a delay, so the reference is tested at that moment and a missing object just
    // means no particles.
    if (GameObject* particles = taskCompleteParticles.Get()) particles->SetActive(true);
}

void P001Scene::loadscene() { GotoScene(PageNumberName(PageNumber::MainPage), kLoadingSceneName); }

}  // namespace NORVA
