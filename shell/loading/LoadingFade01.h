#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "shell/loading/LoadingFade.h"

namespace engine {
class GameObject;
}

namespace NORVA {

// The loading page fade: scales the object "Loading" (anywhere under its own
// object) to full size over one second and plays its animation clip "open"
// (FadeIn) or "close" (FadeOut). Tweens run on the older tween engine.
class LoadingFade01 : public LoadingFade {
    ENGINE_TYPE(LoadingFade01, LoadingFade)
public:
    static inline const std::string kLoadingObjectName = "Loading";
    static inline const std::string kOpenClip = "open";
    static inline const std::string kCloseClip = "close";
    static constexpr float kScaleTime = 1.0f;

    LoadingFade01() = default;

    // Adds a LoadingFade01 to `loadingRoot`; null without a root.
    static LoadingFade01* Create(engine::GameObject* loadingRoot);

    // `duration` is not used: the scale tween always lasts kScaleTime.
    void FadeIn(float duration, engine::TweenCallback callback) override;
    void FadeOut(float duration, engine::TweenCallback callback) override;

    engine::GameObject* GetLoadingPage() const { return mLoadingPage.Get(); }

protected:
    void Awake() override;

    engine::Ref<engine::GameObject> mLoadingPage;

private:
    void Run(const std::string& clip, engine::TweenCallback callback);
};

}  // namespace NORVA
