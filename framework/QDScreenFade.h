#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Color.h"
#include "engine/render/AssetRef.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace NORVA {

// Covers or uncovers the whole screen with a plain colour or a picture, on a
// camera of its own drawn above the scene, and tells its caller when it is
// done. A fade is an object made from the template kTemplatePath (a camera
// and the quad kQuadName whose material colour is faded); it lives until its
// owner releases it and is not kept across scene loads.
//
// Life: created by ShowScreenFade; on its first frame the quad is laid out
// (the picture cover-fitted to the screen, or a plain quad large enough to
// cover the view) and the fade runs; then it shows the end colour until it
// is faded again (instance ShowScreenFade) or released.
class QDScreenFade : public engine::Script {
    ENGINE_TYPE(QDScreenFade, engine::Script)
public:
    // FadeIn covers the screen (alpha 0 to 1), FadeOut uncovers it (1 to 0).
    enum class FadeMode { FadeIn = 0, FadeOut = 1 };
    using OnCompleteDelegate = std::function<void(QDScreenFade* fade)>;

    static inline const std::string kTemplatePath = "Prefabs/_CameraScreenFade";
    static inline const std::string kQuadName = "_ScreenFade";

    QDScreenFade() = default;

    // An instance of the template at the scene root with its camera at
    // `cameraDepth`; null (with an error) when the template is unusable.
    static QDScreenFade* CreateScreenFadeObject(float cameraDepth);
    // Creates a fade and stores every value; it starts on the object's first frame.
    static QDScreenFade* ShowScreenFade(FadeMode mode, const engine::Color& color,
                                        engine::AssetRef<engine::Texture> texture, float rotationZ, float time,
                                        float waitTime, OnCompleteDelegate onComplete, float cameraDepth);
    // The same with a plain colour (no picture, rotation 0, no wait).
    static QDScreenFade* ShowScreenFade(FadeMode mode, const engine::Color& color, float time,
                                        OnCompleteDelegate onComplete, float cameraDepth);
    // Fades this object again at once with a new mode and callback, keeping
    // the layout; `time` replaces the fade time unless it is exactly -1. A
    // fade still under way, or its pending callback, is superseded and does
    // not call back. Before the first frame the values are only stored.
    void ShowScreenFade(FadeMode mode, OnCompleteDelegate onComplete, float time = -1.0f);
    // Destroys the fade object with its camera and quad (end of frame); no
    // callback follows.
    void Release();
    // Runs the fade with the stored values now: the end colour at once when
    // the fade time is not above 0, else an alpha tween from the start alpha.
    void DoFade();
    // The alpha tween's completion: the callback, after the wait when there is one.
    void OnFadeComplete();

    engine::Camera* GetFadeCamera() const;
    engine::MeshRenderer* GetQuadRenderer() const;
    engine::Transform* GetQuad() const;
    bool IsReleased() const { return mReleased; }

    // The cover colour; its alpha is not used (the fade sets alpha itself).
    engine::Color m_fadeColor = engine::Color::Black();
    // A picture shown instead of a plain colour, or null.
    engine::AssetRef<engine::Texture> m_texture;
    // Rotation of the picture about the view axis, degrees.
    float m_rotationZ = 0.0f;
    // Duration of the fade, seconds; 0 or less is at once.
    float m_fadeTime = 0.0f;
    // Extra wait before the completion callback, seconds.
    float m_waitTime = 0.0f;
    FadeMode m_fadeMode = FadeMode::FadeIn;
    OnCompleteDelegate m_onComplete;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Layout();
    void StartDelayedCallback();
    engine::Routine DelayedCallback(unsigned serial, float wait);
    void CallBack();

    engine::Ref<engine::Transform> mQuad;
    engine::Ref<engine::MeshRenderer> mQuadRenderer;
    engine::Tween mTween;
    unsigned mSerial = 0;  // bumped by every fade and by Release; stale completions are dropped
    bool mLaidOut = false;
    bool mReleased = false;
};

}  // namespace NORVA
