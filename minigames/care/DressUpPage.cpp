/*
 * Shared behaviour of a dress-up page: an item list slides in, taps put items on or take them off,
 * and newly used items earn hearts until the next button appears. mLook supplies the sounds, log
 * name and slide values that differ between pages. FindRoots must come before the other set-up
 * helpers, which search below mUIRoot or mArt, and BindItemList before the slide-in, which uses
 * its positions. When the list arrives, the finger hint and the voice reminder begin; touching an
 * item quiets both and releasing it starts them again.
 */
#include "minigames/care/DressUpPage.h"

#include <algorithm>

#include "characters/ScrollItemTemplate.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Debug.h"
#include "engine/tween/TweenEngine.h"
#include "framework/Common.h"
#include "framework/QDUtils.h"
#include "framework/ads/TolvaneAdsManager.h"
#include "shell/coins/FlyHeart.h"

namespace NORVA {

using engine::Debug;
using engine::GameObject;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(DressUpPage)

void DressUpPage::Reflect(engine::TypeBuilder<DressUpPage>& b) {
    b.Method("ScrollContainerMoveIn", &DressUpPage::ScrollContainerMoveIn);
    b.Method("PlaySoundInterval", &DressUpPage::PlaySoundInterval);
    // Invoke and CancelInvoke look up "ReStartSoundInterval" and "OnChangeToCanDressup" by these
    // names, so the strings must stay equal.
    b.Method("ReStartSoundInterval", &DressUpPage::ReStartSoundInterval);
    b.Method("OnChangeToCanDressup", &DressUpPage::OnChangeToCanDressup);
    b.Method("CheckGameFinish", &DressUpPage::CheckGameFinish);
    b.Copy(&DressUpPage::mLook);
}

DressUpPage::~DressUpPage() = default;

void DressUpPage::SuperAwake() {
    PMiniGame::SuperAwake();
    // Runs after the base class has woken, so Initialize can build on its state.
    Initialize();
}

void DressUpPage::SuperStart() {
    PMiniGame::SuperStart();
    AutoInitRightTopButton();
}

// ---- set-up --------------------------------------------------------------------------

void DressUpPage::FindRoots(const std::string& missingSuffix) {
    // A missing root is logged and left empty; missingSuffix lets the caller add the consequence
    // to the message.
    mUIRoot = GameObject::Find(kUIRootName);
    mArt = GameObject::Find(kArtName);
    if (!mUIRoot.Get()) Debug::LogError(mLook.logName + ": no \"" + kUIRootName + "\"" + missingSuffix);
    if (!mArt.Get()) Debug::LogError(mLook.logName + ": no \"" + kArtName + "\"" + missingSuffix);
}

void DressUpPage::FindHeartOrigin() {
    if (GameObject* origin = QDUtils::FindGameObjectByNameInAllChildren(mUIRoot.Get(), kHeartOriginName))
        mHeartOrigin = origin->GetTransform();
    else Debug::LogWarning(mLook.logName + ": no \"" + kHeartOriginName + "\"; hearts start at the scene origin");
}

void DressUpPage::BindItemList(const std::string& listName) {
    ScrollContainer* list = QDUtils::FindComponent<ScrollContainer>(mUIRoot.Get(), listName);
    // Stored even when null, so the slide-in and refresh steps simply skip a missing list.
    m_scrollContainer = list;
    if (!list) {
        Debug::LogError(mLook.logName + ": no item list \"" + listName + "\" under \"" + kUIRootName + "\"");
        return;
    }
    list->OnItemTouchBegin.Add(this, &DressUpPage::OnItemTouchBegin);
    list->OnItemTouchEnd.Add(this, &DressUpPage::OnItemTouchEnd);
    list->OnItemClick.Add(this, &DressUpPage::OnSelectedItem);
    list->OnItemDragOut.Add(this, &DressUpPage::OnDragOutItem);
    list->OnQueryItem.Add(this, &DressUpPage::QueryScrollItemKeyByType);
    list->OnTypeChange.Add(this, &DressUpPage::OnTypeChange);
    engine::Transform* t = list->GetTransform();
    // The position set in the scene is the resting place, read before the list is parked off by
    // kListExitOffset. Binding twice would take the parked position for the resting one and shift
    // the list by the offset again.
    mEnterPos = t->GetLocalPosition();
    mExitPos = mEnterPos + kListExitOffset;
    t->SetLocalPosition(mExitPos);
}

void DressUpPage::CreateBgParticle() {
    GameObject* uiRoot = mUIRoot.Get();
    engine::ParticleSystem* ps = uiRoot ? Common::ShowParticles(kClickParticles, uiRoot, -1.0f, false) : nullptr;
    bgParticle = ps ? ps->GetGameObject() : nullptr;
    // The effect is made once and held stopped; touches then only play, move and stop it. Without
    // a UI root there is no effect.
    if (ps) ps->Stop();
}

void DressUpPage::BindBackgroundTouches() {
    GameObject* background = QDUtils::FindGameObjectByName(mArt.Get(), kBackGroundName);
    if (auto* touch = background ? background->GetComponent<NGUIEventDelegate>() : nullptr) {
        touch->OnTouchBegin.Add(this, &DressUpPage::OnTouchBgBegin);
        touch->OnMoving.Add(this, &DressUpPage::OnTouchBgMoving);
        touch->OnTouchEnd.Add(this, &DressUpPage::OnTouchBgEnd);
    } else {
        Debug::LogWarning(mLook.logName + ": no touch forwarder on \"" + kArtName + "/" + kBackGroundName + "\"");
    }
}

// ---- slide-in and tabs -------------------------------------------------------------------

void DressUpPage::ScrollContainerMoveIn() {
    Common::PlaySoundEffect(kSoundListIn);
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    // Holding a Ref lets the completion find out whether the page still exists when the slide
    // ends.
    const engine::Ref<DressUpPage> self(this);
    if (ScrollContainer* list = m_scrollContainer.Get()) {
        engine::Transform* t = list->GetTransform();
        // Starting from the exit position each time makes the slide repeatable, wherever the list
        // stands now.
        t->SetLocalPosition(mExitPos);
        tweens.Move(t, mEnterPos, kListMoveTime, true)
            .SetDelay(kListMoveDelay)
            .SetEase(engine::Ease::OutSine)
            .OnComplete([self] {
                if (DressUpPage* page = self.Get()) page->OnListArrived();
            });
    }
    // The model slides separately from the list, with its own delay and time; a page that returns
    // no model skips this part.
    if (engine::Transform* model = SlideModelTransform()) {
        // Only the world x moves; a tween on the position would also carry y and z.
        const engine::Ref<engine::Transform> t(model);
        tweens
            .To<float>(
                [t] {
                    engine::Transform* tr = t.Get();
                    return tr ? tr->GetPosition().x : 0.0f;
                },
                [t](float x) {
                    if (engine::Transform* tr = t.Get()) {
                        // The position is read afresh on each step, so changes made to y and z
                        // during the slide are kept.
                        Vector3 p = tr->GetPosition();
                        p.x = x;
                        tr->SetPosition(p);
                    }
                },
                mLook.modelSlideX, mLook.modelSlideTime)
            .SetDelay(mLook.modelSlideDelay)
            .SetEase(engine::Ease::OutSine)
            .SetTarget(model);
    }
}

void DressUpPage::OnListArrived() {
    ScrollContainer* list = m_scrollContainer.Get();
    if (!list) return;
    list->MoveComplete();
    // The opening tab brings no change event, so the handler is called directly for the type
    // already showing.
    OnTypeChange(list->GetCurItemType());
    SetFingerTip(true);
    StartReminder();
}

void DressUpPage::OnTypeChange(const std::string& /*type*/) {
    // Off and on again: the hint cycle restarts for the new tab.
    SetFingerTip(false);
    SetFingerTip(true);
    StartReminder();
}

// The one switch for the hint; a page without a finger tip passes through unchanged.
void DressUpPage::SetFingerTip(bool enable) {
    if (FingerTip* finger = mDressFingerTip.Get()) finger->SetEnableTip(enable);
}

// ---- voice reminder -------------------------------------------------------------------------

void DressUpPage::StartReminder() {
    const engine::Ref<DressUpPage> self(this);
    // The tab, arrival and release handlers all come through here and share mSoundTimer, the same
    // timer that OnItemTouchBegin stops.
    P004Timer::StartToTick(
        mSoundTimer,
        [self] {
            if (DressUpPage* page = self.Get()) page->PlaySoundInterval();
        },
        kReminderDelay);
}

// One turn of the reminder loop: kReminderDelay passes, the voice plays, kReminderRestartDelay
// passes, and ReStartSoundInterval starts the wait again.
void DressUpPage::PlaySoundInterval() {
    // The timer stops itself after this returns, so the re-arm comes later.
    Invoke("ReStartSoundInterval", kReminderRestartDelay);
    Common::PlaySoundEffect(mLook.soundReminder);
}

void DressUpPage::ReStartSoundInterval() { StartReminder(); }

void DressUpPage::OnItemTouchBegin(ScrollItem* /*cell*/) {
    SetFingerTip(false);
    // Clearing IsStart halts the countdown, so the voice does not speak while an item is held;
    // OnItemTouchEnd begins a new wait.
    if (P004Timer* timer = mSoundTimer.Get()) timer->IsStart = false;
}

void DressUpPage::OnItemTouchEnd(ScrollItem* /*cell*/) {
    SetFingerTip(true);
    StartReminder();
}

// ---- taps ------------------------------------------------------------------------------------

void DressUpPage::HandleTappedCell(ScrollItem* cell) {
    const ScrollItemTemplate* row = cell->Template;
    switch (cell->GetCurState()) {
        case ScrollItem::State::Selected:
            RefreshList();
            // Tapping a worn item takes it off by type, but a paintbrush is a tool, so a second
            // tap leaves what it painted.
            if (!row->IsPaintbrush) TakeoffItem(row->Type);
            break;
        case ScrollItem::State::New:
            TolvaneAdsManager::showRewardedVideoAdTolvane();
            // From here a New item follows the same path as a Normal one; the ad call is the only
            // difference.
            PutOnItem(cell);
            break;
        case ScrollItem::State::Normal: PutOnItem(cell); break;
        default: break;
    }
}

void DressUpPage::LockTaps() {
    mCanMakeUp = false;
    // A second lock must restart the full wait. Without the cancel, the first lock's pending call
    // would open taps before the second lock's time is up.
    CancelInvoke("OnChangeToCanDressup");
    Invoke("OnChangeToCanDressup", kTapLockTime);
}

void DressUpPage::OnChangeToCanDressup() { mCanMakeUp = true; }

void DressUpPage::PlayWearSoundsAndRefresh() {
    // Praise is occasional: it needs a draw of 0 and is skipped while the same clip is still
    // playing, so it never overlaps itself here. The tap sound plays either way.
    if (QDUtils::RandomInt(5) == 0 && !Common::IsPlaySoundEffect(mLook.soundPraise))
        Common::PlaySoundEffect(mLook.soundPraise);
    Common::PlaySoundEffect(kSoundTap);
    RefreshList();
}

void DressUpPage::RefreshList() {
    if (ScrollContainer* list = m_scrollContainer.Get()) list->RefreshCurScrollList();
}

// ---- hearts ----------------------------------------------------------------------------------

void DressUpPage::CheckGameFinish(const std::string& key) {
    // Each key counts once, so wearing "a", "b" and "a" again sends two hearts, not three.
    if (std::find(mUsedScrollItemNameList.begin(), mUsedScrollItemNameList.end(), key) != mUsedScrollItemNameList.end())
        return;
    mUsedScrollItemNameList.push_back(key);
    // The key is recorded before this test, so items used after the button has appeared are still
    // remembered but send no heart.
    if (mIsOkBtnShowd) return;
    engine::Transform* origin = mHeartOrigin.Get();
    const engine::Ref<DressUpPage> self(this);
    // Without an origin object the heart starts at the zero vector. The callback reports the value
    // that OnHeartValue compares with a full 1.0.
    FlyHeart::CreateHeart(origin ? origin->GetPosition() : Vector3(), kHeartValue, [self](float value) {
        if (DressUpPage* page = self.Get()) page->OnHeartValue(value);
    });
}

void DressUpPage::OnHeartValue(float value) {
    GameObject* button = nextButton.Get();
    // A value of 0.9 changes nothing, while 1.0 shows the button unless it is already active. A
    // missing button object does not block ShowNextButton.
    if (value < 1.0f || (button && button->ActiveSelf())) return;
    // Set first, so later calls to CheckGameFinish create no more hearts.
    mIsOkBtnShowd = true;
    ShowNextButton();
}

// ---- background sparkle -----------------------------------------------------------------------

engine::ParticleSystem* DressUpPage::BgParticle() const {
    GameObject* go = bgParticle.Get();
    // bgParticle holds the object, not the component, so the system is looked up on it or below it
    // at each use.
    return go ? go->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
}

void DressUpPage::PlaceBgParticle(NGUIEventDelegate* sender) {
    GameObject* go = bgParticle.Get();
    if (!go || !sender) return;
    engine::Camera* cam = BgTouchCamera();
    // Without a camera the pixel position cannot be converted, so the sparkle stays where it was.
    if (!cam) return;
    const engine::Vector2 px = sender->PixelLastTouchPos;
    go->GetTransform()->SetPosition(cam->ScreenToWorldPoint(Vector3(px.x, px.y, 0.0f)));
}

void DressUpPage::OnTouchBgBegin(NGUIEventDelegate* sender) {
    if (engine::ParticleSystem* ps = BgParticle()) ps->Play();
    PlaceBgParticle(sender);
}

// The delta is ignored: the place is taken from the sender's last touch position each time, so no
// error builds up over a long drag.
void DressUpPage::OnTouchBgMoving(NGUIEventDelegate* sender, engine::Vector2 /*delta*/) { PlaceBgParticle(sender); }

void DressUpPage::OnTouchBgEnd(NGUIEventDelegate* /*sender*/) {
    // Only the playing stops; the object stays for the next touch to start again.
    if (engine::ParticleSystem* ps = BgParticle()) ps->Stop();
}

}  // namespace NORVA
