#pragma once
#include <array>
#include <deque>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Random;
class UILabel;
class UISprite;
}  // namespace engine

namespace NORVA {

class DragObject;

// What one gift bubble carries, drawn by DrawGiftBubble.
struct GiftBubbleDraw {
    std::string icon;  // sprite of the gift; empty for an empty bubble
    int amount = 0;    // coins or food items; 0 for an empty bubble
    bool isCoins = false;
    std::string foodKey;           // the food item, when the gift is food
    std::function<void()> reward;  // adds the gift to the progress store; empty for none
};

// The draw of the bath page's gift bubble spawner: 70 % empty, 27 % 2 to 10
// coins ("Icon_Gold"), 3 % one food item of `foodKeys` (each equally likely,
// its catalogue icon). Random draws in this order: 0..9 (reward below 3),
// 0..9 (food at 0), then the food index 0..9 or the coins 2..10.
GiftBubbleDraw DrawGiftBubble(engine::Random& random, const std::array<std::string, 10>& foodKeys);

// A gift bubble of the bath page: it floats up the gift panel in 14 s from
// y -50 to 1400, wandering about its lane and breathing in size. A tap pops
// it: the burst plays, its gift (if any) is credited at once and the bubble
// flies to the back button "Goback" and fades. Bubbles that reached the top or
// finished their flight wait in a pool for reuse; the pool is replaced by a
// new one when the page goes (ResetBubbleQueue), so bubbles of an earlier
// visit are never reused.
class P003GigtBubble : public engine::Script {
    ENGINE_TYPE(P003GigtBubble, engine::Script)
public:
    using OnBubbleExplode = std::function<void()>;
    using Queue = std::deque<engine::Ref<P003GigtBubble>>;

    static inline const std::string kPrefab = "Entities/Items/Prefab/GiftBubble";
    static inline const std::string kScreenBottomName = "Screen_Bottom";
    static inline const std::string kGobackName = "Goback";
    static inline const std::string kBackName = "BubbleBack";
    static inline const std::string kIconName = "GiftIcon";
    static inline const std::string kBoomName = "Bubble_02";
    static inline const std::string kCoinsIcon = "Icon_Gold";
    static inline const std::string kSoundPop = "P003:008";
    static inline const std::string kSoundCoins = "Common:017";
    static constexpr float kStartY = -50.0f;
    static constexpr float kTopY = 1400.0f;
    static constexpr float kDriftTime = 14.0f;
    static constexpr float kSpin = 720.0f;
    static constexpr float kLaneSpeed = 50.0f;  // UI units a second sideways
    static constexpr float kFlyTime = 1.0f;
    static constexpr float kFadeTime = 0.2f;

    P003GigtBubble() = default;

    // A bubble from the pool (dead entries skipped) or a new one from the
    // template under `parent` (or "Screen_Bottom" when null), dressed with the
    // gift and set drifting from a new lane. Null (logged) when no parent can
    // be found or the template cannot be made.
    static P003GigtBubble* CreatGigtBubble(const std::string& spriteName, int number, bool isCoins,
                                           OnBubbleExplode callBack, engine::GameObject* parent);
    // The pool, replaced by a new empty one.
    static void ResetBubbleQueue();
    static const Queue& BubbleQueue() { return s_BubbleQueue; }

    // The tap (touch-begin handler of the bubble's back); returns false.
    bool Explode(DragObject* sender);
    void DriftBubble();
    void TurnScale();
    void TurnDirection();
    // Kills (without completing) the running tweens.
    void KillAllTween();
    void FlyToGobackButton(bool needFly);

    OnBubbleExplode onBubbleExplode;
    engine::Ref<engine::ParticleSystem> Boom;
    engine::Ref<engine::UISprite> BubbleBack;
    engine::Ref<engine::UILabel> GiftCountLab;
    engine::Ref<engine::UISprite> GiftIcon;
    float OriginX = 0.0f;
    engine::Tween ScaleTween;
    engine::Tween RotateTween;
    engine::Tween MoveYTween;
    engine::Tween MoveXTween;
    bool HasExploded = false;
    bool IsCoins = false;

protected:
    void Awake() override;

private:
    // Back into the pool (once: a bubble already waiting there is not added again).
    void BackToPool();
    // The end of a reward flight: the coin sound, the icon fade, the pool.
    void AfterFlight();
    void Dress(const std::string& spriteName, int number, bool isCoins, OnBubbleExplode callBack);
    static void InstallReset();

    engine::Tween mFlyTween;
    engine::Tween mFadeTween;
    static Queue s_BubbleQueue;
};

}  // namespace NORVA
