#include "minigames/care/P002Scene.h"

#include <algorithm>

#include "characters/ScrollItemTemplate.h"
#include "components/AnimatorEntity.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Debug.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UICamera.h"
#include "framework/Common.h"
#include "framework/GameProgressData.h"
#include "framework/QDUtils.h"
#include "framework/TolvaneAdsManager.h"
#include "shell/CoinTipDialog.h"
#include "shell/FlyCoins.h"
#include "shell/FlyHeart.h"
#include "shell/PlayerCoins.h"

namespace NORVA {

using engine::Debug;
using engine::GameObject;
using engine::Vector3;
using State = ScrollItem::State;

namespace {

const char* StateName(State state) {
    switch (state) {
        case State::Normal: return "Normal";
        case State::Selected: return "Selected";
        case State::New: return "New";
        case State::LevelLimit: return "LevelLimit";
        case State::Costed: return "Costed";
    }
    return "Unknown";
}

}  // namespace

ENGINE_IMPLEMENT_TYPE(P002Scene)

void P002Scene::Reflect(engine::TypeBuilder<P002Scene>& b) {
    b.Method("OnClickNextBtn", &P002Scene::OnClickNextBtn);
    b.Method("ScrollContainerMoveIn", &P002Scene::ScrollContainerMoveIn);
    b.Method("PlaySoundInterval", &P002Scene::PlaySoundInterval);
    b.Method("ReStartSoundInterval", &P002Scene::ReStartSoundInterval);
    b.Method("GoBackNormalIdle", &P002Scene::GoBackNormalIdle);
    b.Method("OnChangeToCanDressup", &P002Scene::OnChangeToCanDressup);
    b.Method("CheckGameFinish", &P002Scene::CheckGameFinish);
}

// Nothing but the page base is copied: the rest is built in Initialize.
P002Scene::P002Scene(const P002Scene& other) : PMiniGame(other) {}

P002Scene::~P002Scene() = default;

// ---- page steps --------------------------------------------------------------------

void P002Scene::SuperAwake() {
    PMiniGame::SuperAwake();
    Initialize();
}

void P002Scene::SuperStart() {
    PMiniGame::SuperStart();
    AutoInitRightTopButton();
}

void P002Scene::OnLoaded() {
    PMiniGame::OnLoaded();
    NameCellsByKey();
    ScrollContainerMoveIn();
    GameProgressData* progress = GameProgressData::Instance();
    if (progress->IsFirstRunMiniGame()) progress->DisenableFirstRunMiniGame();
}

void P002Scene::SuperDestroy() { PMiniGame::SuperDestroy(); }

void P002Scene::OnExit() { PMiniGame::OnExit(); }

void P002Scene::Initialize() {
    // 1. The scene roots and the coin counter.
    mUIRoot = GameObject::Find(kUIRootName);
    mArt = GameObject::Find(kArtName);
    GameObject* uiRoot = mUIRoot.Get();
    GameObject* art = mArt.Get();
    if (!uiRoot) Debug::LogError("P002Scene: no \"" + kUIRootName + "\" in the scene");
    if (!art) Debug::LogError("P002Scene: no \"" + kArtName + "\" in the scene");
    PlayerCoins::CreateCoinsLabel();

    // 2. The horse: its role restores the saved outfit as it is added.
    if (GameObject* model = QDUtils::FindGameObjectByName(art, kHorseName)) {
        P002Horse* horse = model->GetComponent<P002Horse>();
        if (!horse) horse = model->AddComponent<P002Horse>();
        mHorse = horse;
        horse->ShowShadow();
    } else {
        Debug::LogError("P002Scene: no \"" + kArtName + "/" + kHorseName + "\"; nothing will be worn");
    }

    // 3. The voice reminder's timer.
    mSoundTimer = GetGameObject()->AddComponent<P004Timer>();

    // 4. The item list and its events; 5. off screen to the right until the slide-in.
    ScrollContainer* list = QDUtils::FindComponent<ScrollContainer>(uiRoot, kScrollContainerName);
    m_scrollContainer = list;
    if (list) {
        list->OnItemTouchBegin.Add(this, &P002Scene::OnItemTouchBegin);
        list->OnItemTouchEnd.Add(this, &P002Scene::OnItemTouchEnd);
        list->OnItemClick.Add(this, &P002Scene::OnSelectedItem);
        list->OnItemDragOut.Add(this, &P002Scene::OnDragOutItem);
        list->OnQueryItem.Add(this, &P002Scene::QueryScrollItemKeyByType);
        list->OnTypeChange.Add(this, &P002Scene::OnTypeChange);
        engine::Transform* t = list->GetTransform();
        mEnterPos = t->GetLocalPosition();
        mExitPos = mEnterPos + kListExitOffset;
        t->SetLocalPosition(mExitPos);
    } else {
        Debug::LogError("P002Scene: no item list \"" + kScrollContainerName + "\" under \"" + kUIRootName + "\"");
    }

    // 6. Where hearts start.
    if (GameObject* origin = QDUtils::FindGameObjectByNameInAllChildren(uiRoot, kHeartOriginName))
        mHeartOrigin = origin->GetTransform();
    else
        Debug::LogWarning("P002Scene: no \"" + kHeartOriginName + "\"; hearts start at the scene origin");

    // 7. The sparkle that follows a background touch: kept, stopped.
    if (uiRoot) bgParticle = Common::ShowParticles(kClickParticles, uiRoot, -1.0f, false);
    if (engine::ParticleSystem* ps = BgParticle()) ps->Stop();

    // 8. Background touches.
    GameObject* background = QDUtils::FindGameObjectByName(art, kBackGroundName);
    if (auto* touch = background ? background->GetComponent<NGUIEventDelegate>() : nullptr) {
        touch->OnTouchBegin.Add(this, &P002Scene::OnTouchBgBegin);
        touch->OnMoving.Add(this, &P002Scene::OnTouchBgMoving);
        touch->OnTouchEnd.Add(this, &P002Scene::OnTouchBgEnd);
    } else {
        Debug::LogWarning("P002Scene: no touch forwarder on \"" + kArtName + "/" + kBackGroundName + "\"");
    }

    // 9. The hint finger, the visit's used keys, the paid-coins mask.
    mDressFingerTip = QDUtils::FindComponent<FingerTip>(uiRoot, kFingerName);
    mUsedScrollItemNameList.clear();
    FlyCoinsMask = QDUtils::FindGameObjectByNameInAllChildren(uiRoot, kFlyCoinsMaskName);
    if (!FlyCoinsMask.Get()) Debug::LogWarning("P002Scene: no \"" + kFlyCoinsMaskName + "\" under \"" + kUIRootName + "\"");
    SetFlyCoinsMask(false);
}

void P002Scene::NameCellsByKey() {
    ScrollContainer* list = m_scrollContainer.Get();
    if (!list) return;
    for (const std::string& type : list->GetTypes())
        for (ScrollItem* cell : list->GetScrollItems(type))
            if (cell && !cell->key.empty()) cell->GetGameObject()->SetName(cell->key);
}

// ---- slide-in, tabs and the voice reminder ---------------------------------------------------

void P002Scene::ScrollContainerMoveIn() {
    Common::PlaySoundEffect(kSoundListIn);
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    const engine::Ref<P002Scene> self(this);
    if (ScrollContainer* list = m_scrollContainer.Get()) {
        engine::Transform* t = list->GetTransform();
        t->SetLocalPosition(mExitPos);
        tweens.Move(t, mEnterPos, kListMoveTime, true)
            .SetDelay(kListMoveDelay)
            .SetEase(engine::Ease::OutSine)
            .OnComplete([self] {
                if (P002Scene* page = self.Get()) page->OnListArrived();
            });
    }
    if (P002Horse* horse = mHorse.Get()) {
        const engine::Ref<engine::Transform> t(horse->GetTransform());
        tweens
            .To<float>(
                [t] {
                    engine::Transform* tr = t.Get();
                    return tr ? tr->GetPosition().x : 0.0f;
                },
                [t](float x) {
                    if (engine::Transform* tr = t.Get()) {
                        Vector3 p = tr->GetPosition();
                        p.x = x;
                        tr->SetPosition(p);
                    }
                },
                kHorseSlideX, kHorseSlideTime)
            .SetDelay(kHorseSlideDelay)
            .SetEase(engine::Ease::OutSine)
            .SetTarget(horse->GetTransform());
    }
}

void P002Scene::OnListArrived() {
    ScrollContainer* list = m_scrollContainer.Get();
    if (!list) return;
    list->MoveComplete();
    OnTypeChange(list->GetCurItemType());
    SetFingerTip(true);
    StartReminder();
}

void P002Scene::OnTypeChange(const std::string& /*type*/) {
    // Off and on again: the hint cycle restarts for the new tab.
    SetFingerTip(false);
    SetFingerTip(true);
    StartReminder();
}

void P002Scene::SetFingerTip(bool enable) {
    if (FingerTip* finger = mDressFingerTip.Get()) finger->SetEnableTip(enable);
}

void P002Scene::StartReminder() {
    const engine::Ref<P002Scene> self(this);
    P004Timer::StartToTick(
        mSoundTimer,
        [self] {
            if (P002Scene* page = self.Get()) page->PlaySoundInterval();
        },
        kReminderDelay);
}

void P002Scene::PlaySoundInterval() {
    // The timer stops itself after this returns, so the re-arm comes later.
    Invoke("ReStartSoundInterval", kReminderRestartDelay);
    Common::PlaySoundEffect(kSoundReminder);
}

void P002Scene::ReStartSoundInterval() { StartReminder(); }

void P002Scene::OnItemTouchBegin(ScrollItem* /*cell*/) {
    SetFingerTip(false);
    if (P004Timer* timer = mSoundTimer.Get()) timer->IsStart = false;
}

void P002Scene::OnItemTouchEnd(ScrollItem* /*cell*/) {
    SetFingerTip(true);
    StartReminder();
}

// ---- item taps ----------------------------------------------------------------------------

void P002Scene::OnSelectedItem(ScrollItem* cell) {
    if (!mCanMakeUp) return;
    const ScrollItemTemplate* row = cell ? cell->Template : nullptr;
    if (!row) {
        Debug::LogWarning("P002Scene: a tapped cell has no catalogue row; ignored");
        return;
    }
    const engine::Ref<ScrollItem> keep(cell);
    Debug::LogError(cell->GetGameObject()->GetName() + " OnSelectedItem " + StateName(cell->GetCurState()));

    switch (cell->GetCurState()) {
        case State::Selected:
            if (ScrollContainer* list = m_scrollContainer.Get()) list->RefreshCurScrollList();
            if (!row->IsPaintbrush)
                if (P002Horse* horse = mHorse.Get()) horse->TakeoffDress(row->Type);
            break;
        case State::New:
            TolvaneAdsManager::showRewardedVideoAdTolvane();
            PutOnItem(cell);
            break;
        case State::Normal:
            PutOnItem(cell);
            break;
        case State::LevelLimit:
            break;
        case State::Costed:
            BuyItem(cell);
            break;
    }

    mCanMakeUp = false;
    CancelInvoke("OnChangeToCanDressup");
    Invoke("OnChangeToCanDressup", kTapLockTime);
}

void P002Scene::BuyItem(ScrollItem* cell) {
    const ScrollItemTemplate* row = cell->Template;
    GameProgressData* progress = GameProgressData::Instance();
    const int price = row->Costed;
    if (progress->GetCoins() < price) {
        CoinTipDialog::ShowDialog(this);
        return;
    }
    // Charged at once; the flying coins carry no value of their own.
    const std::string key = row->key;
    progress->ChangeCoins(-price);
    FlyPaidCoins(cell);
    progress->PurchasedByCoin(key);
    cell->SetCurState(State::Normal);
    // Worn as a Normal cell; the lock-out is still open here.
    OnSelectedItem(cell);
}

void P002Scene::FlyPaidCoins(ScrollItem* cell) {
    PlayerCoins* counter = PlayerCoins::Instance();
    engine::Transform* from = counter ? counter->coinsIconTF.Get() : nullptr;
    GameObject* target = QDUtils::FindGameObjectByNameInAllChildren(cell->GetGameObject(), kCoinsFlyPosName);
    if (!from || !target) {
        // Without both ends nothing flies, and the mask must not stay up.
        Debug::LogWarning("P002Scene: no coin icon or \"" + kCoinsFlyPosName + "\"; the paid coins do not fly");
        return;
    }
    SetFlyCoinsMask(true);
    const engine::Ref<P002Scene> self(this);
    FlyCoins* coins = FlyCoins::CreateCoins(from->GetPosition(), target->GetTransform()->GetPosition(), 0,
                                            kFlyCoinsScale, counter->GetGameObject(), [self] {
                                                if (P002Scene* page = self.Get()) page->SetFlyCoinsMask(false);
                                            });
    if (!coins) SetFlyCoinsMask(false);
}

void P002Scene::SetFlyCoinsMask(bool active) {
    if (GameObject* mask = FlyCoinsMask.Get()) mask->SetActive(active);
}

void P002Scene::PutOnItem(ScrollItem* cell) {
    // Copies: the calls below may refresh the list.
    const std::string type = cell->Template->Type;
    const std::string key = cell->Template->key;
    if (QDUtils::RandomInt(5) == 0 && !Common::IsPlaySoundEffect(kSoundPraise)) Common::PlaySoundEffect(kSoundPraise);
    Common::PlaySoundEffect(kSoundTap);
    if (ScrollContainer* list = m_scrollContainer.Get()) list->RefreshCurScrollList();
    if (P002Horse* horse = mHorse.Get()) horse->PutonDress(HorseRole::ConversionDressUpToEnum(type), key, true);
    if (AnimatorEntity* entity = HorseAnimator()) {
        if (entity->PlayAnimation(GetAniName(type), kAnimBlend, 1, 1.0f, false, 0)) {
            // One subscription at a time, however fast the taps come.
            entity->OnAnimationCompleted.Remove(this, &P002Scene::GoBackNormalIdle);
            entity->OnAnimationCompleted.Add(this, &P002Scene::GoBackNormalIdle);
        }
    }
    CheckGameFinish(key);
}

void P002Scene::OnDragOutItem(ScrollItem* cell) {
    const engine::Ref<ScrollItem> keep(cell);
    OnSelectedItem(cell);
    ScrollItem* live = keep.Get();
    if (live && live->Template && live->Template->IsPaintbrush) Common::PlaySoundEffect(kSoundPaintbrush);
}

std::string P002Scene::QueryScrollItemKeyByType(const std::string& type) {
    return GameProgressData::Instance()->QueryDress(HorseRole::kRoleKey, type);
}

void P002Scene::OnChangeToCanDressup() { mCanMakeUp = true; }

std::string P002Scene::GetAniName(const std::string& type) {
    if (type == "Leg") return "aniLegs";
    if (type == "HorseEyes" || type == "Head") return "aniHead";
    return "aniBody";
}

AnimatorEntity* P002Scene::HorseAnimator() const {
    P002Horse* horse = mHorse.Get();
    return horse ? horse->OldAnimatorEntity() : nullptr;
}

void P002Scene::GoBackNormalIdle() {
    AnimatorEntity* entity = HorseAnimator();
    if (!entity) return;
    entity->OnAnimationCompleted.Remove(this, &P002Scene::GoBackNormalIdle);
    entity->PlayAnimation(P002Horse::kIdleState, kAnimBlend, 1, 1.0f, true, 0);
    if (P002Horse* horse = mHorse.Get()) horse->RestartIdleTimer();
}

// ---- hearts and Next ------------------------------------------------------------------------

void P002Scene::CheckGameFinish(const std::string& key) {
    if (std::find(mUsedScrollItemNameList.begin(), mUsedScrollItemNameList.end(), key) !=
        mUsedScrollItemNameList.end())
        return;
    mUsedScrollItemNameList.push_back(key);
    if (mIsOkBtnShowd) return;
    engine::Transform* origin = mHeartOrigin.Get();
    const engine::Ref<P002Scene> self(this);
    FlyHeart::CreateHeart(origin ? origin->GetPosition() : Vector3(), kHeartValue, [self](float value) {
        if (P002Scene* page = self.Get()) page->OnHeartValue(value);
    });
}

void P002Scene::OnHeartValue(float value) {
    GameObject* button = nextButton.Get();
    if (value < 1.0f || (button && button->ActiveSelf())) return;
    mIsOkBtnShowd = true;
    ShowNextButton();
}

void P002Scene::OnClickNextBtn() {
    TolvaneAdsManager::showInterstitialAdTolvane();
    GotoScene(PageNumberName(PageNumber::P007), kLoadingSceneName);
    OnExit();
}

// ---- background sparkle -----------------------------------------------------------------------

engine::ParticleSystem* P002Scene::BgParticle() const {
    GameObject* go = bgParticle.Get();
    return go ? go->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
}

void P002Scene::PlaceBgParticle(NGUIEventDelegate* sender) {
    GameObject* go = bgParticle.Get();
    GameObject* uiRoot = mUIRoot.Get();
    if (!go || !sender) return;
    engine::Camera* cam = engine::UICamera::FindCameraForLayer(uiRoot ? uiRoot->GetLayer() : go->GetLayer());
    if (!cam) return;
    const engine::Vector2 px = sender->PixelLastTouchPos;
    Vector3 world = cam->ScreenToWorldPoint(Vector3(px.x, px.y, 0.0f));
    go->GetTransform()->SetPosition(world);
}

void P002Scene::OnTouchBgBegin(NGUIEventDelegate* sender) {
    if (engine::ParticleSystem* ps = BgParticle()) ps->Play();
    PlaceBgParticle(sender);
}

void P002Scene::OnTouchBgMoving(NGUIEventDelegate* sender, engine::Vector2 /*delta*/) { PlaceBgParticle(sender); }

void P002Scene::OnTouchBgEnd(NGUIEventDelegate* /*sender*/) {
    if (engine::ParticleSystem* ps = BgParticle()) ps->Stop();
}

}  // namespace NORVA
