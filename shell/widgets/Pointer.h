#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class Transform;
class UIWidget;
}  // namespace engine

namespace NORVA {

// An arrow at the edge of a screen region that points to an off-screen
// target; it fades out while the target is inside the region.
class Pointer : public engine::Script {
    ENGINE_TYPE(Pointer, engine::Script)
public:
    static constexpr const char* kTemplatePath = "Entities/Common/Prefab/Pointer";
    static constexpr float kFadeTime = 0.3f;

    Pointer() = default;

    // An arrow from the template under "UI Root" pointing at `target`; null
    // when the template or "UI Root" is missing.
    static Pointer* Create(engine::Transform* target);

    // The region (UI units around the screen centre) becomes
    // center - size / 2 .. center + size / 2.
    void SetLimitRegion(const engine::Vector2& center, const engine::Vector2& size);

    engine::Transform* GetTarget() const;
    void SetTarget(engine::Transform* target);
    engine::Camera* GetMainCamera() const;
    void SetMainCamera(engine::Camera* camera);

    bool IsShowed() const { return mIsShowed; }
    engine::Vector2 GetLeftBottom() const { return mLeftBottom; }
    engine::Vector2 GetRightTop() const { return mRightTop; }

    void Update() override;

protected:
    void Awake() override;

private:
    void FadeIn();
    void FadeOut();
    // Clamped into the region less the arrow's half size, and turned toward `toward`.
    void PlaceAt(const engine::Vector2& p, const engine::Vector2& toward);

    engine::Ref<engine::Transform> mTarget;
    engine::Ref<engine::Camera> mMainCamera;
    engine::Ref<engine::UIWidget> mWidget;
    bool mIsShowed = false;
    engine::Vector2 mLeftBottom;
    engine::Vector2 mRightTop;
    float mHalfWidth = 0.0f;
    float mHalfHeight = 0.0f;
    engine::Tween mAlphaTween;
};

}  // namespace NORVA
