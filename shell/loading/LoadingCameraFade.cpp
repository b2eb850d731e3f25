/*
 * Fades the loading camera's picture by drawing it through a white material whose alpha is
 * tweened. Create attaches the component, Awake builds the material fully transparent, and FadeIn
 * and FadeOut both hand a target alpha to TweenAlpha. OnRenderImage picks up the material's
 * current colour on each draw. mLoading is the shared switch that takes the material out of the
 * path once the fade-in has ended.
 */
#include "shell/loading/LoadingCameraFade.h"

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Shader.h"
#include "engine/tween/TweenEngine.h"
#include "framework/QDUtils.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(LoadingCameraFade)

void LoadingCameraFade::Reflect(engine::TypeBuilder<LoadingCameraFade>&) {}

LoadingCameraFade* LoadingCameraFade::Create(engine::GameObject* loadingRoot) {
    if (!loadingRoot) return nullptr;
    engine::GameObject* camera = QDUtils::FindGameObjectByNameInAllChildren(loadingRoot, kCameraObjectName);
    return camera ? camera->AddComponent<LoadingCameraFade>() : nullptr;
}

void LoadingCameraFade::Awake() {
    mMat = std::make_shared<engine::Material>(engine::Shader::Find(kShaderName));
    mMat->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
}

void LoadingCameraFade::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
    // A null material means a plain copy, which also covers a draw made before Awake has created
    // mMat.
    engine::Rasterizer::Blit(source, destination, mLoading || !mMat ? nullptr : mMat.get());
}

void LoadingCameraFade::FadeIn(float duration, engine::TweenCallback callback) {
    engine::Ref<LoadingCameraFade> self(this);
    // A duration of 0.5 gives a one-second tween. The completion holds a weak check on the
    // component but runs the callback even if the component is gone.
    TweenAlpha(1.0f, duration * 2.0f, [self, callback = std::move(callback)] {
        if (LoadingCameraFade* fade = self.Get()) fade->mLoading = true;
        if (callback) callback();
    });
}

void LoadingCameraFade::FadeOut(float duration, engine::TweenCallback callback) {
    // Cleared before the tween starts; otherwise OnRenderImage would go on copying the image and
    // the fade-out would not be seen.
    mLoading = false;
    TweenAlpha(0.0f, duration, std::move(callback));
}

void LoadingCameraFade::TweenAlpha(float alpha, float duration, engine::TweenCallback done) {
    if (!mMat) return;
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    engine::Material* mat = mMat.get();
    // Tweens are keyed by the material, so a new fade replaces the running one instead of both
    // writing the same colour.
    tweens.Kill(mat);
    engine::Tween tween = tweens.To(
        mat, [](engine::Material* m) { return m->GetColor(); },
        [](engine::Material* m, engine::Color c) { m->SetColor(c); }, engine::Color(1.0f, 1.0f, 1.0f, alpha), duration);
    if (done) tween.OnComplete(std::move(done));
}

}  // namespace NORVA
