#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Script.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class UISprite;
}  // namespace engine

namespace NORVA {

// A burst of coin sprites (the sprites of the template) flying from one world
// point to another. Coin i leaves i x 0.1 s after the call, flies 0.5 s and
// fades 0.3 s; the amount is credited to the saved balance when the first coin
// arrives, and the arrival callback runs when the last coin has faded, after
// which the object destroys itself. Should the object go before any coin has
// arrived (a scene change), the amount is credited then, so no coins are lost.
class FlyCoins : public engine::Script {
    ENGINE_TYPE(FlyCoins, engine::Script)
public:
    // The arrival callback: no arguments, no result.
    using OnCoinsArrive = std::function<void()>;

    static inline const std::string kTemplatePath = "Entities/Common/Prefab/FlyCoins";
    static inline const std::string kArriveSound = "Common:017";
    static constexpr float kCoinInterval = 0.1f;
    static constexpr float kFlightTime = 0.5f;
    static constexpr float kFadeTime = 0.3f;
    static constexpr float kSoundGap = 0.2f;

    FlyCoins() = default;
    ~FlyCoins() override;

    // Makes the coins under `parent` ("UI Root" when null) at `origin` and
    // flies them to `target`, scaling them to `scale`. Returns at once; the
    // new component (null when the template is missing).
    static FlyCoins* CreateCoins(const engine::Vector3& origin, const engine::Vector3& target, int value,
                                 const engine::Vector3& scale, engine::GameObject* parent, OnCoinsArrive callBack);

    // Starts one timed flight per active coin sprite, in hierarchy order.
    void FlyToTarget(const engine::Vector3& target, const engine::Vector3& scale);
    // The arrival sound may play again.
    void ResetSoundState();

    engine::Event<void()> onCoinsArrive;

    int GetValue() const { return mValue; }
    bool IsCredited() const { return !FirstCoin; }

protected:
    void OnDestroy() override;

private:
    void OnCoinArrived(engine::UISprite* sprite, bool isLast);
    void Credit();

    int mValue = 0;
    bool FirstCoin = true;
    bool HasSoundPlayed = false;
};

}  // namespace NORVA
