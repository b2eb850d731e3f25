/*
 * Fades the loading page by scaling it to full size while an animation clip plays. Awake looks up
 * the page once, and FadeIn and FadeOut differ only in the clip name they pass to Run. The
 * callback hangs on the scale tween, not on the clip, so a clip longer or shorter than kScaleTime
 * does not shift it.
 */
#include "shell/loading/LoadingFade01.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenEngine.h"
#include "framework/QDUtils.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(LoadingFade01)

void LoadingFade01::Reflect(engine::TypeBuilder<LoadingFade01>&) {}

LoadingFade01* LoadingFade01::Create(engine::GameObject* loadingRoot) {
    return loadingRoot ? loadingRoot->AddComponent<LoadingFade01>() : nullptr;
}

void LoadingFade01::Awake() {
    mLoadingPage = QDUtils::FindGameObjectByNameInAllChildren(GetGameObject(), kLoadingObjectName);
}

void LoadingFade01::FadeIn(float /*duration*/, engine::TweenCallback callback) { Run(kOpenClip, std::move(callback)); }

void LoadingFade01::FadeOut(float /*duration*/, engine::TweenCallback callback) {
    Run(kCloseClip, std::move(callback));
}

void LoadingFade01::Run(const std::string& clip, engine::TweenCallback callback) {
    engine::GameObject* page = mLoadingPage.Get();
    if (!page) return;  // nothing to fade
    engine::Transform* t = page->GetTransform();
    engine::TweenEngine& tweens = engine::TweenEngine::Legacy();
    // Stops an earlier fade's scale tween, so two quick calls do not drive the same transform
    // together.
    tweens.Kill(t);
    engine::Tween tween = tweens.Scale(t, engine::Vector3(1.0f, 1.0f, 1.0f), kScaleTime);
    if (callback) tween.OnComplete(std::move(callback));
    // The clip is optional: without an Animation component the page only scales, and the callback
    // still follows the tween.
    if (auto* animation = page->GetComponent<engine::Animation>()) animation->Play(clip);
}

}  // namespace NORVA
