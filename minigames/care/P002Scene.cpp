#include "minigames/care/P002Scene.h"

#include "characters/ScrollItemTemplate.h"
#include "components/entity/AnimatorEntity.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Debug.h"
#include "engine/ui/UICamera.h"
#include "framework/Common.h"
#include "framework/progress/GameProgressData.h"
#include "framework/QDUtils.h"
#include "framework/ads/TolvaneAdsManager.h"
#include "shell/dialogs/CoinTipDialog.h"
#include "shell/coins/FlyCoins.h"
#include "shell/coins/PlayerCoins.h"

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
    // The list, reminder, tap-lock and heart steps are listed by DressUpPage.
    b.Method("OnClickNextBtn", &P002Scene::OnClickNextBtn);
    b.Method("GoBackNormalIdle", &P002Scene::GoBackNormalIdle);
}

P002Scene::P002Scene()
    : DressUpPage({"P002Scene", kSoundPraise, kSoundReminder, kHorseSlideX, kHorseSlideTime, kHorseSlideDelay}) {}

P002Scene::~P002Scene() = default;

// ---- page steps --------------------------------------------------------------------

void P002Scene::OnLoaded() {
    DressUpPage::OnLoaded();
    NameCellsByKey();
    ScrollContainerMoveIn();
    GameProgressData* progress = GameProgressData::Instance();
    if (progress->IsFirstRunMiniGame()) progress->DisenableFirstRunMiniGame();
}

void P002Scene::Initialize() {
    // 1. The scene roots and the coin counter.
    FindRoots(" in the scene");
    GameObject* uiRoot = mUIRoot.Get();
    PlayerCoins::CreateCoinsLabel();

    // 2. The horse: its role restores the saved outfit as it is added.
    if (GameObject* model = QDUtils::FindGameObjectByName(mArt.Get(), kHorseName)) {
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
    BindItemList(kScrollContainerName);

    // 6. Where hearts start.
    FindHeartOrigin();

    // 7. The sparkle that follows a background touch: kept, stopped.
    CreateBgParticle();

    // 8. Background touches.
    BindBackgroundTouches();

    // 9. The hint finger, the visit's used keys, the paid-coins mask.
    mDressFingerTip = QDUtils::FindComponent<FingerTip>(uiRoot, kFingerName);
    mUsedScrollItemNameList.clear();
    FlyCoinsMask = QDUtils::FindGameObjectByNameInAllChildren(uiRoot, kFlyCoinsMaskName);
    if (!FlyCoinsMask.Get())
        Debug::LogWarning("P002Scene: no \"" + kFlyCoinsMaskName + "\" under \"" + kUIRootName + "\"");
    SetFlyCoinsMask(false);
}

void P002Scene::NameCellsByKey() {
    ScrollContainer* list = m_scrollContainer.Get();
    if (!list) return;
    for (const std::string& type : list->GetTypes())
        for (ScrollItem* cell : list->GetScrollItems(type))
            if (cell && !cell->key.empty()) cell->GetGameObject()->SetName(cell->key);
}

engine::Transform* P002Scene::SlideModelTransform() const {
    P002Horse* horse = mHorse.Get();
    return horse ? horse->GetTransform() : nullptr;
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

    if (cell->GetCurState() == State::Costed) BuyItem(cell);
    else HandleTappedCell(cell);

    LockTaps();
}

void P002Scene::BuyItem(ScrollItem* cell) {
    const ScrollItemTemplate* row = cell->Template;
    GameProgressData* progress = GameProgressData::Instance();
    const int price = row->Costed;
    if (progress->GetCoins() < price) {
        CoinTipDialog::ShowDialog(this);
        return;
    }
    // Charged at once; the flying coins carry no value of their own. The price and
    // the item reach storage in one save, so that a crash never keeps only one.
    const std::string key = row->key;
    {
        const engine::PlayerPrefs::SaveGroup purchase;
        progress->ChangeCoins(-price);
        FlyPaidCoins(cell);
        progress->PurchasedByCoin(key);
    }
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

void P002Scene::TakeoffItem(const std::string& type) {
    if (P002Horse* horse = mHorse.Get()) horse->TakeoffDress(type);
}

void P002Scene::PutOnItem(ScrollItem* cell) {
    // Copies: the calls below may refresh the list.
    const std::string type = cell->Template->Type;
    const std::string key = cell->Template->key;
    PlayWearSoundsAndRefresh();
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

// ---- Next ------------------------------------------------------------------------

void P002Scene::OnClickNextBtn() {
    TolvaneAdsManager::showInterstitialAdTolvane();
    GotoScene(PageNumberName(PageNumber::P007), kLoadingSceneName);
    OnExit();
}

// ---- background sparkle -----------------------------------------------------------------------

// The camera that draws the UI root's layer.
engine::Camera* P002Scene::BgTouchCamera() const {
    GameObject* uiRoot = mUIRoot.Get();
    GameObject* go = bgParticle.Get();
    if (!uiRoot && !go) return nullptr;
    return engine::UICamera::FindCameraForLayer(uiRoot ? uiRoot->GetLayer() : go->GetLayer());
}

}  // namespace NORVA
