/*
 * Flies a group of coin sprites to a target and credits their value when the first one lands.
 * CreateCoins builds the group from a template and starts one delayed flight per sprite; each
 * landing goes through OnCoinArrived. The last coin's fade ends the show by telling the listeners
 * and destroying the object. FirstCoin guards the credit, so landing and OnDestroy together pay
 * once.
 */
#include "shell/coins/FlyCoins.h"

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UISprite.h"
#include "framework/Common.h"
#include "framework/progress/GameProgressData.h"
#include "framework/QDUtils.h"

namespace NORVA {

using engine::GameObject;

ENGINE_IMPLEMENT_TYPE(FlyCoins)

void FlyCoins::Reflect(engine::TypeBuilder<FlyCoins>& b) {
    // Invoke calls this by name after the sound gap, so the string has to match.
    b.Method("ResetSoundState", &FlyCoins::ResetSoundState);
    b.Copy(&FlyCoins::mValue);
}

FlyCoins::~FlyCoins() = default;

// A null parent falls back to the object named UI Root. Null comes back if the template can't be
// made. The returned object destroys itself after the last coin, so callers shouldn't keep the
// bare pointer.
FlyCoins* FlyCoins::CreateCoins(const engine::Vector3& origin, const engine::Vector3& target, int value,
                                const engine::Vector3& scale, GameObject* parent, OnCoinsArrive callBack) {
    if (!parent) parent = GameObject::Find("UI Root");
    GameObject* go = QDUtils::InstantiatePrefab(kTemplatePath, parent, true);
    if (!go) return nullptr;
    FlyCoins* coins = go->AddComponent<FlyCoins>();
    if (callBack) coins->onCoinsArrive.Add(std::move(callBack));
    coins->mValue = value;
    go->GetTransform()->SetPosition(origin);
    coins->FlyToTarget(target, scale);
    return coins;
}

void FlyCoins::FlyToTarget(const engine::Vector3& target, const engine::Vector3& scale) {
    const std::vector<engine::UISprite*> sprites = GetComponentsInChildren<engine::UISprite>(false);
    const size_t n = sprites.size();
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    // The flights can outlast this object, so the callbacks hold a Ref and test it before use.
    const engine::Ref<FlyCoins> self(this);
    for (size_t i = 0; i < n; ++i) {
        engine::UISprite* sprite = sprites[i];
        engine::Transform* t = sprite->GetTransform();
        const float delay = static_cast<float>(i) * kCoinInterval;
        // With 5 sprites the one at index 4 is the last; it also has the longest delay.
        const bool isLast = i + 1 == n;
        const engine::Ref<engine::UISprite> spriteRef(sprite);
        tweens.Move(t, target, kFlightTime)
            .SetEase(engine::Ease::InOutSine)
            .SetDelay(delay)
            .OnComplete([self, spriteRef, isLast] {
                if (FlyCoins* c = self.Get()) c->OnCoinArrived(spriteRef.Get(), isLast);
            });
        tweens.Scale(t, scale, kFlightTime).SetDelay(delay);
    }
}

void FlyCoins::OnCoinArrived(engine::UISprite* sprite, bool isLast) {
    // Coins that land within kSoundGap of a played sound stay silent, so a dense group doesn't
    // stack the same effect.
    if (!HasSoundPlayed) {
        HasSoundPlayed = true;
        Common::PlaySoundEffect(kArriveSound);
        Invoke("ResetSoundState", kSoundGap);
    }
    if (sprite) {
        const engine::Ref<FlyCoins> self(this);
        engine::Tween fade = engine::TweenEngine::Main()
                                 .To(sprite, &engine::UIWidget::GetColor, &engine::UIWidget::SetColor,
                                     engine::Color(0.0f, 0.0f, 0.0f, 0.0f), kFadeTime)
                                 .SetEase(engine::Ease::OutSine);
        if (isLast) {
            fade.OnComplete([self] {
                FlyCoins* c = self.Get();
                if (!c) return;
                c->onCoinsArrive.Invoke();
                // A listener may have destroyed this object, so the Ref is read again instead of
                // using c.
                if (FlyCoins* still = self.Get()) engine::Object::Destroy(still->GetGameObject());
            });
        }
    }
    if (FirstCoin) Credit();
}

void FlyCoins::Credit() {
    // Cleared before the change of coins, so that nothing set off by that change can credit the
    // amount twice.
    FirstCoin = false;
    GameProgressData::Instance()->ChangeCoins(mValue);
}

void FlyCoins::ResetSoundState() { HasSoundPlayed = false; }

void FlyCoins::OnDestroy() {
    // Gone before the first coin arrived (a scene change): the amount is not lost.
    if (FirstCoin && mValue != 0) Credit();
}

}  // namespace NORVA
