/*
 * Draws the bath page's gifts and runs the bubbles that carry them. DrawGiftBubble settles icon,
 * amount and reward; CreatGigtBubble takes a bubble from the static queue or builds one, dresses
 * it and starts its drift. Two ways lead back to the queue: the climb ends at the top, or a tap
 * runs Explode, which credits the reward before the flight and the fade. Tween callbacks hold a
 * Ref and check it, since the bubble may be gone by then. Reuse relies on Dress and
 * CreatGigtBubble undoing what a pop changed.
 */
#include "minigames/care/P003GigtBubble.h"

#include <cmath>

#include "characters/ScrollItemTemplate.h"
#include "components/drag/DragObject.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "framework/Common.h"
#include "framework/QDUtils.h"
#include "framework/progress/GameProgressData.h"

namespace NORVA {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(P003GigtBubble)

P003GigtBubble::Queue P003GigtBubble::s_BubbleQueue;

namespace {
// Out of ten draws: below 3 a gift; of those, at 0 food.
constexpr int kRewardBelow = 3;
constexpr int kFoodAtMost = 0;
constexpr int kCoinsMin = 2;
constexpr int kCoinsMax = 10;
constexpr int kLaneMin = -500;
constexpr int kLaneMax = 500;  // exclusive
constexpr int kWanderMin = -80;
constexpr int kWanderMax = 80;  // exclusive
constexpr float kScaleMin = 0.8f;
constexpr float kScaleMax = 1.4f;

// These pairs read and write one axis each. The climb and the sideways wander run at the same time
// on the same transform, so each setter fetches the current position and leaves the other axis as
// the other tween put it.
float LocalX(Transform* t) { return t->GetLocalPosition().x; }
void SetLocalX(Transform* t, float x) {
    Vector3 p = t->GetLocalPosition();
    p.x = x;
    t->SetLocalPosition(p);
}
float LocalY(Transform* t) { return t->GetLocalPosition().y; }
void SetLocalY(Transform* t, float y) {
    Vector3 p = t->GetLocalPosition();
    p.y = y;
    t->SetLocalPosition(p);
}
}  // namespace

// An empty bubble uses up one draw, a gift three. Draws of 2, 0 and 4 give one item of
// foodKeys[4]; draws of 2 and 5 lead to the coins.
GiftBubbleDraw DrawGiftBubble(engine::Random& random, const std::array<std::string, 10>& foodKeys) {
    GiftBubbleDraw draw;
    if (random.Range(0, 10) >= kRewardBelow) return draw;
    if (random.Range(0, 10) <= kFoodAtMost) {
        const std::string& key = foodKeys[static_cast<size_t>(random.Range(0, static_cast<int>(foodKeys.size())))];
        // A key without a catalogue row still makes a gift: the icon stays empty, but the amount
        // and the reward are set.
        if (const ScrollItemTemplate* row = ScrollItemTemplate::Tem(key)) draw.icon = row->Icon;
        else engine::Debug::LogWarning("P003GigtBubble: no catalogue row for the food " + key);
        draw.amount = 1;
        draw.foodKey = key;
        // The key is captured by value, as the reward runs at the tap, long after the caller's
        // array may have gone.
        draw.reward = [key] { GameProgressData::Instance()->ChangeFood(key, 1); };
        return draw;
    }
    // The upper bound is exclusive, hence the + 1 that lets 10 coins come up.
    const int coins = random.Range(kCoinsMin, kCoinsMax + 1);
    draw.icon = P003GigtBubble::kCoinsIcon;
    draw.amount = coins;
    draw.isCoins = true;
    draw.reward = [coins] { GameProgressData::Instance()->ChangeCoins(coins); };
    return draw;
}

void P003GigtBubble::Reflect(engine::TypeBuilder<P003GigtBubble>& b) {
    b.Method("DriftBubble", &P003GigtBubble::DriftBubble);
    b.Method("TurnScale", &P003GigtBubble::TurnScale);
    b.Method("TurnDirection", &P003GigtBubble::TurnDirection);
    b.Method("KillAllTween", &P003GigtBubble::KillAllTween);
    b.Copy(&P003GigtBubble::OriginX);
    b.Copy(&P003GigtBubble::HasExploded);
    b.Copy(&P003GigtBubble::IsCoins);
}

// ---- the pool ----------------------------------------------------------------------

void P003GigtBubble::InstallReset() {
    // Both users of the queue call this, so the handler is in place before the first bubble waits
    // there; the flag keeps it from being added twice.
    static bool s_installed = false;
    if (s_installed) return;
    s_installed = true;
    engine::Player::AddResetHandler(ResetBubbleQueue);
}

// Swapping with a temporary drops the entries and their storage. The bubbles themselves are not
// destroyed here.
void P003GigtBubble::ResetBubbleQueue() { Queue().swap(s_BubbleQueue); }

void P003GigtBubble::BackToPool() {
    InstallReset();
    // A bubble listed twice could be handed out a second time while still drifting from the first.
    for (const engine::Ref<P003GigtBubble>& waiting : s_BubbleQueue)
        if (waiting.Get() == this) return;
    s_BubbleQueue.emplace_back(this);
}

P003GigtBubble* P003GigtBubble::CreatGigtBubble(const std::string& spriteName, int number, bool isCoins,
                                                OnBubbleExplode callBack, GameObject* parent) {
    InstallReset();
    P003GigtBubble* bubble = nullptr;
    // Bubbles that died with their scene are skipped.
    while (!bubble && !s_BubbleQueue.empty()) {
        bubble = s_BubbleQueue.front().Get();
        s_BubbleQueue.pop_front();
    }
    // The parent counts only for a newly built bubble; one from the queue stays under the parent
    // it has.
    if (!bubble) {
        GameObject* holder = parent ? parent : GameObject::Find(kScreenBottomName);
        if (!holder) {
            engine::Debug::LogWarning("P003GigtBubble: no parent and no \"" + kScreenBottomName + "\"; no bubble");
            return nullptr;
        }
        GameObject* go = QDUtils::InstantiatePrefab(kPrefab, holder, true);
        if (!go) {
            engine::Debug::LogWarning("P003GigtBubble: no template " + kPrefab);
            return nullptr;
        }
        bubble = go->AddComponent<P003GigtBubble>();
    }
    bubble->Dress(spriteName, number, isCoins, std::move(callBack));
    // The lane must be set before DriftBubble, because TurnDirection picks its targets around
    // OriginX.
    bubble->OriginX = static_cast<float>(engine::Random::RangeInt(kLaneMin, kLaneMax));
    bubble->GetTransform()->SetLocalPosition({bubble->OriginX, kStartY, 0.0f});
    bubble->HasExploded = false;
    // Explode leaves the burst at the scene root, so a reused bubble takes it back and centres it
    // on itself.
    if (engine::ParticleSystem* boom = bubble->Boom.Get()) {
        Transform* bt = boom->GetTransform();
        bt->SetParent(bubble->GetTransform(), false);
        bt->SetLocalPosition(Vector3::Zero());
    }
    bubble->DriftBubble();
    return bubble;
}

// ---- set-up --------------------------------------------------------------------------

void P003GigtBubble::Awake() {
    GameObject* go = GetGameObject();
    GameObject* back = QDUtils::FindGameObjectByName(go, kBackName);
    if (back) BubbleBack = back->GetComponent<engine::UISprite>();
    if (GameObject* icon = QDUtils::FindGameObjectByName(go, kIconName))
        GiftIcon = icon->GetComponent<engine::UISprite>();
    if (GameObject* boom = QDUtils::FindGameObjectByName(go, kBoomName))
        Boom = boom->GetComponent<engine::ParticleSystem>();
    GiftCountLab = go->GetComponentInChildren<engine::UILabel>(true);
    if (!back) {
        engine::Debug::LogWarning("P003GigtBubble: no \"" + kBackName + "\"; the bubble cannot be tapped");
        return;
    }
    // Bound here and not in Dress, so that a reused bubble does not collect a second tap handler.
    // The bubble moves by its tweens alone; a finger cannot drag it.
    auto* drag = back->AddComponent<DragObject>();
    drag->CanDragMove = false;
    drag->NoTouchEffect = true;
    drag->OnTouchBegin.Add(this, &P003GigtBubble::Explode);
}

// Undoes the last round as well as setting the new gift: Explode left the back at alpha 0 and the
// fade left the icon there. A number of 0 clears the label, and an empty callback marks a bubble
// without a gift.
void P003GigtBubble::Dress(const std::string& spriteName, int number, bool isCoins, OnBubbleExplode callBack) {
    IsCoins = isCoins;
    if (engine::UISprite* back = BubbleBack.Get()) back->SetAlpha(1.0f);
    if (engine::UISprite* icon = GiftIcon.Get()) {
        icon->SetAlpha(1.0f);
        icon->SetSpriteName(spriteName);
        // A sprite without a name would draw as a blank tile: an empty bubble shows none.
        icon->SetEnabled(!spriteName.empty());
    }
    if (engine::UILabel* label = GiftCountLab.Get()) label->SetText(number != 0 ? std::to_string(number) : "");
    onBubbleExplode = std::move(callBack);
}

// ---- drift ------------------------------------------------------------------------------

void P003GigtBubble::DriftBubble() {
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    engine::Ref<P003GigtBubble> self(this);
    // The climb sets the bubble's lifetime: 1450 units in 14 s, about 104 a second. The size and
    // sideways steps have no end of their own and go on until KillAllTween.
    MoveYTween = tweens.To(GetTransform(), &LocalY, &SetLocalY, kTopY, kDriftTime)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete([self] {
                         // At the top it waits, gift and all, until it is reused.
                         if (P003GigtBubble* b = self.Get()) {
                             b->KillAllTween();
                             b->BackToPool();
                         }
                     });
    // Two full turns over the climb, made by the back's transform and not by the bubble's own.
    if (engine::UISprite* back = BubbleBack.Get())
        RotateTween =
            tweens.RotateBy(back->GetTransform(), {0.0f, 0.0f, kSpin}, kDriftTime, engine::RotateMode::FullAngle, true);
    TurnScale();
    TurnDirection();
}

void P003GigtBubble::TurnScale() {
    engine::UISprite* back = BubbleBack.Get();
    if (!back) return;
    const float target = engine::Random::RangeFloat(kScaleMin, kScaleMax);
    // The time grows with the distance: at a scale of 1.0 a target of 1.4 takes 0.8 s.
    const float duration = 2.0f * std::fabs(GetTransform()->GetLossyScale().x - target);
    engine::Ref<P003GigtBubble> self(this);
    // A step of no length ends at the next tween update and the next one starts
    // at the update after: one step a frame at most.
    ScaleTween = engine::TweenEngine::Main()
                     .Scale(back->GetTransform(), target, duration)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete([self] {
                         if (P003GigtBubble* b = self.Get()) b->TurnScale();
                     });
}

// Each step ends by starting the next. Targets are taken from OriginX and not from the current
// place, so the steps cannot add up and carry the bubble off: it keeps within 80 units of its
// lane. With a lane of 100 and a draw of 50 the target is 150, and from x 90 the way takes 60 / 50
// = 1.2 s.
void P003GigtBubble::TurnDirection() {
    Transform* t = GetTransform();
    const float target = OriginX + static_cast<float>(engine::Random::RangeInt(kWanderMin, kWanderMax));
    const float duration = std::fabs(t->GetLocalPosition().x - target) / kLaneSpeed;
    engine::Ref<P003GigtBubble> self(this);
    MoveXTween = engine::TweenEngine::Main()
                     .To(t, &LocalX, &SetLocalX, target, duration)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete([self] {
                         if (P003GigtBubble* b = self.Get()) b->TurnDirection();
                     });
}

void P003GigtBubble::KillAllTween() {
    // Covers the flight and the fade as well as the drift, so a bubble entering the queue has none
    // of them left to move it after its reuse.
    for (const engine::Tween* tween : {&ScaleTween, &MoveYTween, &MoveXTween, &RotateTween, &mFlyTween, &mFadeTween})
        tween->Kill();
}

// ---- tap -----------------------------------------------------------------------------------

bool P003GigtBubble::Explode(DragObject* /*sender*/) {
    // Set before anything else happens, so that a second tap during the flight cannot credit the
    // gift again. CreatGigtBubble clears it.
    if (HasExploded) return false;
    HasExploded = true;
    // The drift has to stop first: its tweens would pull against the flight, and the climb's end
    // would send the bubble to the queue too early.
    KillAllTween();
    if (engine::UISprite* back = BubbleBack.Get()) back->SetAlpha(0.0f);
    if (engine::ParticleSystem* boom = Boom.Get()) {
        // Detached with its world position kept, the burst plays where the bubble was tapped
        // instead of flying along with the gift.
        boom->GetTransform()->SetParent(nullptr, true);
        boom->Play();
        Common::PlaySoundEffect(kSoundPop);
    }
    // The gift is credited (and saved) now, whatever becomes of the flight.
    const bool hasReward = static_cast<bool>(onBubbleExplode);
    if (hasReward) onBubbleExplode();
    FlyToGobackButton(hasReward);
    return false;
}

void P003GigtBubble::FlyToGobackButton(bool needFly) {
    // An empty bubble has nothing to show on a flight and waits for reuse at once.
    if (!needFly) {
        KillAllTween();
        BackToPool();
        return;
    }
    GameObject* goback = GameObject::Find(kGobackName);
    if (!goback) {
        engine::Debug::LogWarning("P003GigtBubble: no \"" + kGobackName + "\"; the gift does not fly");
        // Without a target the gift still gets its sound and fade, on the spot, and the bubble
        // still reaches the queue.
        AfterFlight();
        return;
    }
    engine::Ref<P003GigtBubble> self(this);
    mFlyTween = engine::TweenEngine::Main()
                    .Move(GetTransform(), goback->GetTransform()->GetPosition(), kFlyTime)
                    .OnComplete([self] {
                        if (P003GigtBubble* b = self.Get()) b->AfterFlight();
                    });
}

void P003GigtBubble::AfterFlight() {
    if (IsCoins) Common::PlaySoundEffect(kSoundCoins);
    engine::UISprite* icon = GiftIcon.Get();
    // Without an icon there is nothing to fade, and no tween end would return the bubble, so it is
    // done here.
    if (!icon) {
        KillAllTween();
        BackToPool();
        return;
    }
    engine::Ref<P003GigtBubble> self(this);
    mFadeTween = engine::TweenEngine::Main()
                     .ToAlpha(icon, &engine::UISprite::GetColor, &engine::UISprite::SetColor, 0.0f, kFadeTime)
                     .OnComplete([self] {
                         if (P003GigtBubble* b = self.Get()) {
                             b->KillAllTween();
                             b->BackToPool();
                         }
                     });
}

}  // namespace NORVA
