#pragma once
#include <memory>
#include <string>

#include "shell/loading/LoadingFade.h"

namespace engine {
class GameObject;
class Material;
class RenderTexture;
}  // namespace engine

namespace NORVA {

// A white fade drawn over the loading scene camera's picture: the camera's
// image passes through mMat (shader "NVShader/Color", white) whose alpha is
// tweened. Once covered (mLoading) the image is copied unchanged.
class LoadingCameraFade : public LoadingFade {
    ENGINE_TYPE(LoadingCameraFade, LoadingFade)
public:
    static inline const std::string kCameraObjectName = "Camera";
    static inline const std::string kShaderName = "NVShader/Color";

    LoadingCameraFade() = default;

    // Adds a LoadingCameraFade to the object "Camera" anywhere under
    // `loadingRoot`; null when there is none.
    static LoadingCameraFade* Create(engine::GameObject* loadingRoot);

    // Alpha to 1 over twice `duration`; then covered, and `callback`.
    void FadeIn(float duration, engine::TweenCallback callback) override;
    // Uncovered at once, alpha to 0 over `duration`, then `callback`.
    void FadeOut(float duration, engine::TweenCallback callback) override;

    engine::Material* GetMaterial() const { return mMat.get(); }
    bool IsCovered() const { return mLoading; }

    bool WantsRenderImage() const override { return true; }
    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

protected:
    void Awake() override;

    std::shared_ptr<engine::Material> mMat;
    bool mLoading = false;

private:
    void TweenAlpha(float alpha, float duration, engine::TweenCallback done);
};

}  // namespace NORVA
