#include "home/SignInManager.h"

#include <algorithm>
#include <string_view>

#include "components/entity/AnimatorEntity.h"
#include "components/effects/RandomIdleController.h"
#include "components/spring/SpringSkeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Debug.h"
#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "framework/Common.h"
#include "framework/progress/GameProgressData.h"
#include "framework/GameUtils.h"
#include "framework/QDUtils.h"
#include "framework/StringsTemplate.h"
#include "characters/HorseRole.h"
#include "characters/ScrollItemTemplate.h"
#include "home/RewardsContainer.h"
#include "home/SignDaysContaiter.h"
#include "home/SignInfo.h"
#include "home/SignRewardsTemplate.h"
#include "shell/coins/FlyCoins.h"
#include "shell/coins/PlayerCoins.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(SignInManager)

void SignInManager::Reflect(engine::TypeBuilder<SignInManager>& b) {
    b.Method("CloseSignInBtn", &SignInManager::CloseSignInBtn);
    b.Method("MoreRewardsBtn", &SignInManager::MoreRewardsBtn);
    b.Method("FinishBtn", &SignInManager::FinishBtn);
    b.Method("AllRewardsBtn", &SignInManager::AllRewardsBtn);
    b.Method("AddOpenCount", &SignInManager::AddOpenCount);
    b.Method("SetBoxSoundState", &SignInManager::SetBoxSoundState);
    b.Copy(&SignInManager::RandomIdleArr);
}

// ---- Entry ------------------------------------------------------------------

SignInManager* SignInManager::CreateSignInUI(OnCloseSignIn callBack) {
    const engine::DateTime today = SignInfo::Today();
    // Read afresh: a copy kept from an earlier call would be stale after midnight.
    const SignInfo& info = SignDaysContaiter::ReloadSignInfo();
    if (info.IsToday(today)) {
        if (callBack) callBack();
        return nullptr;
    }
    SignInManager* manager = _signInManager.Get();
    if (!manager) {
        engine::GameObject* parent = engine::GameObject::Find(kParentName);
        if (!parent) engine::Debug::LogError(std::string("SignInManager: no \"") + kParentName + "\" in the scene");
        engine::GameObject* go =
            parent ? QDUtils::InstantiatePrefab(kPrefabPath, parent, true) : QDUtils::InstantiatePrefab(kPrefabPath);
        if (!go) {
            // Nothing to show: the day is not counted, the hub goes on.
            engine::Debug::LogError(std::string("SignInManager: missing template ") + kPrefabPath);
            if (callBack) callBack();
            return nullptr;
        }
        manager = go->GetComponent<SignInManager>();
        if (!manager) manager = go->AddComponent<SignInManager>();
        _signInManager = manager;
    }
    ChangeDays(today);
    manager->onCloseSignIn = std::move(callBack);
    return manager;
}

void SignInManager::ChangeDays() { ChangeDays(SignInfo::Today()); }

void SignInManager::ChangeDays(const engine::DateTime& today) {
    GameProgressData::Instance()->SaveSignInfo(SignDaysContaiter::GetSignInfo().NextRecord(today));
}

// ---- Set-up -----------------------------------------------------------------

engine::GameObject* SignInManager::FindInPanel(const std::string& name) const {
    return QDUtils::FindGameObjectByNameInAllChildren(GetGameObject(), name);
}

namespace {

void ShowText(engine::GameObject* go, const std::string& textKey) {
    if (!go) return;
    if (auto* label = go->GetComponentInChildren<engine::UILabel>(true))
        label->SetText(StringsTemplate::GetText(textKey));
}

void SetShown(const engine::Ref<engine::UIButton>& button, bool shown) {
    if (engine::UIButton* b = button.Get()) {
        engine::GameObject* go = b->GetGameObject();
        if (go->ActiveSelf() != shown) go->SetActive(shown);
    }
}

}  // namespace

engine::UIButton* SignInManager::BindButton(const std::string& name, const std::string& method) {
    engine::GameObject* go = FindInPanel(name);
    engine::UIButton* button = go ? go->GetComponent<engine::UIButton>() : nullptr;
    if (!button) {
        engine::Debug::LogError("SignInManager: missing button " + name);
        return nullptr;
    }
    engine::EventDelegate::Add(button->onClick, this, method);
    return button;
}

void SignInManager::Start() {
    IsPlayingOpenBoxDic.clear();
    engine::Ref<SignInManager> self(this);

    if (engine::GameObject* uiRoot = engine::GameObject::Find("UI Root")) {
        uiRoot->GetTransform()->SetLocalPosition({-900.0f, 0.0f, 0.0f});
        if (engine::GameObject* camGo = QDUtils::FindGameObjectByNameInAllChildren(uiRoot, "Camera")) {
            if (auto* cam = camGo->GetComponent<engine::Camera>()) cam->SetFarClipPlane(5.0f);
            camGo->GetTransform()->SetLocalPosition(engine::Vector3(0.0f, 0.0f, -1.0f) * 1500.0f);
        }
    }
    PlayerCoins::CreateCoinsLabel();
    if (!self.Get()) return;

    if (engine::GameObject* notice = FindInPanel("NoticeLab")) mNoticeLab = notice->GetComponent<engine::UILabel>();
    if (engine::UILabel* notice = mNoticeLab.Get()) notice->SetText(StringsTemplate::GetText("ChoiceGift"));
    mSignScene = FindInPanel("SignInScene");

    if (engine::GameObject* area = FindInPanel("RewardsContainer"))
        mRewardsContainer = area->GetComponent<RewardsContainer>();
    if (RewardsContainer* container = mRewardsContainer.Get()) {
        container->OnClick.Add(this, &SignInManager::OnRewardsClick);
        container->InitRewards();
    } else {
        engine::Debug::LogError("SignInManager: missing RewardsContainer");
    }

    if (engine::GameObject* strip = FindInPanel("SignDaysContaiter"))
        mSignDaysContaiter = strip->GetComponent<SignDaysContaiter>();
    if (SignDaysContaiter* strip = mSignDaysContaiter.Get()) strip->InitSignDays();

    closeBtn = BindButton("CloseBtn", "CloseSignInBtn");
    moreRewardsBtn = BindButton("MoreRewardsBtn", "MoreRewardsBtn");
    finishBtn = BindButton("FinishBtn", "FinishBtn");
    allRewardsBtn = BindButton("AllRewardsBtn", "AllRewardsBtn");
    ShowText(FindInPanel("MoreRewardsBtn"), "SignMoreRewardsBtn");
    ShowText(FindInPanel("FinishBtn"), "SignFinishBtn");
    ShowText(FindInPanel("AllRewardsBtn"), "SignAllRewardsBtn");
    ShowText(FindInPanel("Title_Gift"), "SignTitle");
    SetShown(closeBtn, false);

    noNeedWatchVideo = SignDaysContaiter::GetSignInfo().mSignTimes == SignInfo::kRunLength - 1;
    if (noNeedWatchVideo) {
        SetShown(moreRewardsBtn, false);
        SetShown(finishBtn, false);
        mCanOpenCount = RewardsContainer::kBoxCount;
        SetAsh(false);
    } else {
        SetShown(allRewardsBtn, false);
    }

    SetUpHorse();
}

void SignInManager::SetUpHorse() {
    engine::GameObject* horse = FindInPanel("Signhorse");
    if (!horse) {
        engine::Debug::LogError("SignInManager: missing Signhorse");
        return;
    }
    // The horse role dresses the model in the saved outfit.
    if (!horse->GetComponent<HorseRole>()) horse->AddComponent<HorseRole>();
    for (SpringSkeleton* skeleton : horse->GetComponentsInChildren<SpringSkeleton>(true))
        skeleton->SetScale(kHorseSpringScale);
    OldAnimatorEntity = horse->AddComponent<AnimatorEntity>();
    RandomIdleController* idle = horse->AddComponent<RandomIdleController>();
    mRandomIdleController = idle;
    idle->SetIsEnable(true);
    idle->OnTrigger.Add(this, &SignInManager::OnHorseIdle);
}

void SignInManager::OnHorseIdle() {
    if (AnimatorEntity* animator = OldAnimatorEntity.Get())
        animator->PlayAnimation(GameUtils::RandomList(RandomIdleArr), 0.1f, 1, 1.0f, true, 0);
    if (RandomIdleController* idle = mRandomIdleController.Get()) {
        idle->SetIsEnable(true);
        idle->intervalTime = 2.0f * static_cast<float>(GameUtils::RandomInt(5, 7));
    }
}

// ---- Every frame ------------------------------------------------------------

void SignInManager::Update() {
    const bool running = IsPlayingAni();
    if (!noNeedWatchVideo && !finish)
        SetShown(moreRewardsBtn,
                 canWatchVideo && OpenedCount < RewardsContainer::kBoxCount && GameUtils::IsGetFreeRewardVideoReady());
    SetShown(closeBtn, mCanOpenCount == 0 && !running);
    // Not while the chosen box still reveals: Finish would cancel its reward.
    SetShown(finishBtn, !noNeedWatchVideo && mCanOpenCount == 0 && OpenedCount <= RewardsContainer::kBoxCount - 1 &&
                            !FinishBtnClicked && !running);
}

void SignInManager::OnDestroy() {
    if (_signInManager.Get() == this) _signInManager = engine::Ref<SignInManager>();
}

// ---- Boxes ------------------------------------------------------------------

void SignInManager::SetAsh(bool isAshState) {
    canWatchVideo = isAshState;
    RewardsContainer* container = mRewardsContainer.Get();
    if (!container) return;
    for (int i = 0; i < RewardsContainer::kBoxCount; ++i) {
        engine::GameObject* box = container->FindBox(i);
        DragObject* drag = box ? box->GetComponent<DragObject>() : nullptr;
        if (!drag) continue;
        const auto& tags = container->mTagList;
        if (std::find(tags.begin(), tags.end(), drag->Tag) == tags.end()) continue;
        if (engine::GameObject* maskGo = QDUtils::FindGameObjectByNameInAllChildren(box, "RewardMask"))
            if (auto* mask = maskGo->GetComponent<engine::UISprite>())
                mask->SetColor(engine::Color(0.0f, 0.0f, 0.0f, isAshState ? kAshAlpha : kLitAlpha));
        if (auto* collider = box->GetComponent<engine::Collider>()) collider->SetEnabled(!isAshState);
    }
}

bool SignInManager::IsPlayingAni() const {
    for (const auto& [tag, running] : IsPlayingOpenBoxDic)
        if (running) return true;
    return false;
}

void SignInManager::SetBoxSoundState() { HasBoxSoundPlayed = false; }

void SignInManager::ShowNotice() {
    if (engine::UILabel* notice = mNoticeLab.Get())
        notice->SetText(StringsTemplate::GetText(mCanOpenCount > 0 ? "ChoiceAnotherGift" : "ComeBackTomorrow"));
}

void SignInManager::ClearRunning(int tag) { IsPlayingOpenBoxDic[tag] = false; }

bool SignInManager::OnRewardsClick(DragObject* sender) {
    RewardsContainer* container = mRewardsContainer.Get();
    if (!sender || !container) return false;
    const int tag = sender->Tag;
    auto& tags = container->mTagList;
    auto it = std::find(tags.begin(), tags.end(), tag);
    if (it == tags.end()) return false;
    tags.erase(it);
    isOpened = false;
    IsPlayingOpenBoxDic[tag] = true;
    if (mCanOpenCount > 0) {
        --mCanOpenCount;
        SetAsh(mCanOpenCount == 0);
    }
    ShowNotice();
    if (auto* anim = sender->GetGameObject()->GetComponentInChildren<engine::SkeletonAnimation>(true)) {
        anim->SetAnimation("aniOpen", false);
        anim->SetAlpha(1.0f);
    }
    if (!HasBoxSoundPlayed) {
        HasBoxSoundPlayed = true;
        Common::PlaySoundEffect("Common:018");
        Invoke("SetBoxSoundState", kBoxSoundGap);
    }
    StartCoroutine(Reveal(engine::Ref<DragObject>(sender), tag));
    return false;
}

std::string SignInManager::FormatNumber(int value) {
    const long long v = value;
    std::string digits = std::to_string(v < 0 ? -v : v);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return v < 0 ? "-" + out : out;
}

engine::Routine SignInManager::Reveal(engine::Ref<DragObject> boxRef, int tag) {
    co_await engine::WaitForSeconds{kRevealDelay};
    DragObject* drag = boxRef.Get();
    RewardsContainer* container = mRewardsContainer.Get();
    if (!drag || !container) {
        ClearRunning(tag);
        co_return;
    }
    engine::GameObject* box = drag->GetGameObject();
    if (auto* anim = box->GetComponentInChildren<engine::SkeletonAnimation>(true))
        anim->GetGameObject()->SetActive(false);
    auto keyIt = container->IdKeyDic.find(tag);
    const std::string key = keyIt == container->IdKeyDic.end() ? std::string() : keyIt->second;
    const bool isHorse = std::string_view(key).starts_with("Horse");
    engine::GameObject* iconGo =
        QDUtils::FindGameObjectByNameInAllChildren(box, isHorse ? "RewardIcon_1" : "RewardIcon_0");
    engine::UISprite* icon = iconGo ? iconGo->GetComponent<engine::UISprite>() : nullptr;
    const SignRewardsTemplate* row = SignRewardsTemplate::Tem(key);
    if (std::string_view(key).starts_with("Coin")) {
        if (engine::GameObject* labGo = QDUtils::FindGameObjectByNameInAllChildren(box, "RewardLab"))
            if (auto* lab = labGo->GetComponent<engine::UILabel>()) lab->SetText(FormatNumber(row ? row->Number : 0));
        if (icon) icon->SetSpriteName("Icon_Gold");
    } else if (const ScrollItemTemplate* item = ScrollItemTemplate::Tem(key)) {
        if (icon) icon->SetSpriteName(item->Icon);
    } else {
        engine::Debug::LogWarning("SignInManager: no catalogue item for reward " + key);
    }
    if (icon) icon->SetColor(engine::Color::White());
    ++OpenedCount;
    if (needRewards && row) Grant(box, key, tag);
    else ClearRunning(tag);
}

void SignInManager::Grant(engine::GameObject* box, const std::string& key, int tag) {
    const SignRewardsTemplate* row = SignRewardsTemplate::Tem(key);
    GameProgressData* progress = GameProgressData::Instance();
    if (row->Type == "Coin") {
        FlyCoinsFrom(box, row->Number, tag);
        return;
    }
    if (row->Type == "Food") {
        progress->ChangeFood(key, row->Number);
    } else if (row->Type == "Dress") {
        if (progress->IsPurchasedByCoin(key)) {
            FlyCoinsFrom(box, row->CoinValue, tag);
            return;
        }
        progress->PurchasedByCoin(key);
    }
    ClearRunning(tag);
}

void SignInManager::FlyCoinsFrom(engine::GameObject* box, int value, int tag) {
    PlayerCoins* counter = PlayerCoins::Instance();
    FlyCoins* flight = nullptr;
    if (counter) {
        engine::Transform* target = counter->coinsIconTF.Get();
        if (!target) target = counter->GetTransform();
        engine::Ref<SignInManager> self(this);
        flight = FlyCoins::CreateCoins(box->GetTransform()->GetPosition(), target->GetPosition(), value,
                                       engine::Vector3(1.0f, 1.0f, 1.0f), counter->GetGameObject(), [self, tag] {
                                           if (SignInManager* m = self.Get()) m->ClearRunning(tag);
                                       });
    }
    if (!flight) {
        // No counter or no coin effect: credit at once so that nothing is lost.
        engine::Debug::LogWarning("SignInManager: coins credited without a flight");
        GameProgressData::Instance()->ChangeCoins(value);
        ClearRunning(tag);
    }
}

// ---- Buttons ----------------------------------------------------------------

void SignInManager::AddOpenCount() {
    ++mCanOpenCount;
    SetAsh(mCanOpenCount == 0);
    ShowNotice();
}

void SignInManager::MoreRewardsBtn() {
    Common::PlaySoundEffect("Common:button");
    engine::Ref<SignInManager> self(this);
    GameUtils::PlayGetFreeRewardVideo(kVideoKey, [self] {
        if (SignInManager* m = self.Get()) m->AddOpenCount();
    });
    QDUtils::UmengEvent("opengift", {});
}

void SignInManager::FinishBtn() {
    Common::PlaySoundEffect("Common:button");
    FinishBtnClicked = true;
    finish = true;
    needRewards = false;
    SetShown(moreRewardsBtn, false);
    StartOpenAll();
}

void SignInManager::AllRewardsBtn() {
    Common::PlaySoundEffect("Common:button");
    SetShown(allRewardsBtn, false);
    StartOpenAll();
}

void SignInManager::StartOpenAll() {
    if (mOpeningAll) return;  // one pass opens every box; a second would close twice
    mOpeningAll = true;
    StartCoroutine(OpenAll());
}

engine::Routine SignInManager::OpenAll() {
    std::vector<engine::Ref<DragObject>> boxes;
    if (RewardsContainer* container = mRewardsContainer.Get()) {
        for (engine::Collider* collider : container->GetGameObject()->GetComponentsInChildren<engine::Collider>(true))
            collider->SetEnabled(false);
        for (int i = 0; i < RewardsContainer::kBoxCount; ++i)
            if (engine::GameObject* box = container->FindBox(i))
                if (DragObject* drag = box->GetComponent<DragObject>()) boxes.emplace_back(drag);
    }
    for (const engine::Ref<DragObject>& ref : boxes) {
        DragObject* drag = ref.Get();
        if (!drag) continue;
        isOpened = true;
        OnRewardsClick(drag);
        if (!isOpened) co_await engine::WaitForSeconds{kOpenAllStep};
        else co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds{kCloseDelay};
    CloseSignInBtn();
}

void SignInManager::CloseSignInBtn() {
    Common::PlaySoundEffect("Common:button");
    if (engine::GameObject* scene = mSignScene.Get()) scene->SetActive(false);
    // The hub's handler runs once per opening, even when Close is tapped
    // while Open all still counts down to its own close.
    OnCloseSignIn callback = std::move(onCloseSignIn);
    onCloseSignIn = nullptr;
    if (callback) callback();
}

}  // namespace NORVA
