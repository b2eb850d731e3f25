/*
 * Runs the perfume timer as one linear tween that takes mFill from 1 to 0 and copies each value to
 * the ring's sprite. SetPerfumeEnable starts or cancels it, and Finished raises the event once the
 * tween completes. Awake has to find the ring first, or the countdown runs without being shown.
 */
#include "minigames/care/P003Perfume.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Debug.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UISprite.h"
#include "framework/QDUtils.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(P003Perfume)

void P003Perfume::Reflect(engine::TypeBuilder<P003Perfume>& b) {
    b.Method("SetPerfumeEnable", &P003Perfume::SetPerfumeEnable);
}

void P003Perfume::Awake() {
    mTimeProgress = QDUtils::FindGameObjectByName(GetGameObject(), kTimeProgressName);
    if (!mTimeProgress)
        engine::Debug::LogWarning("P003Perfume: no \"" + kTimeProgressName + "\"; the timer runs unseen");
}

engine::UISprite* P003Perfume::Ring() const {
    engine::GameObject* ring = mTimeProgress.Get();
    return ring ? ring->GetComponent<engine::UISprite>() : nullptr;
}

void P003Perfume::SetFill(float amount) {
    mFill = amount;
    // The value is kept even without a ring, so the tween still has something to run on and the
    // finish event still comes.
    if (engine::UISprite* ring = Ring()) ring->SetFillAmount(amount);
}

void P003Perfume::SetPerfumeEnable(bool isEnable) {
    if (isEnable == mIsRuning) return;
    mIsRuning = isEnable;
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    engine::GameObject* ring = mTimeProgress.Get();
    // Old tweens go before the refill, or one still running could overwrite the full ring.
    mTween.Kill();
    if (ring) tweens.Kill(ring);
    SetFill(1.0f);
    if (!isEnable) {
        if (ring) ring->SetActive(false);
        return;
    }
    if (ring) ring->SetActive(true);
    // The timer lives on this component and is looked up by the ring, like the
    // ring's own tweens.
    mTween = tweens.To(this, &P003Perfume::GetFill, &P003Perfume::SetFill, 0.0f, kDuration)
                 .SetEase(engine::Ease::Linear)
                 .SetTarget(ring ? static_cast<engine::Object*>(ring) : this);
    engine::Ref<P003Perfume> self(this);
    mTween.OnComplete([self] {
        if (P003Perfume* perfume = self.Get()) perfume->Finished();
    });
}

void P003Perfume::Finished() { OnPerfumeFinish.Invoke(this); }

}  // namespace NORVA
