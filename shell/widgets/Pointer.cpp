/*
 * Every frame, projects the target into UI units around the screen centre and decides between
 * hiding the arrow and placing it at the region's edge. A target in front of the camera is tested
 * against the region; one behind it is handled by its direction in camera space. Awake prepares
 * the widget, the half sizes, the camera and a full-screen region, and Update does nothing while
 * the target or the camera is null.
 */
#include "shell/widgets/Pointer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/UIWidget.h"
#include "framework/QDUtils.h"

namespace NORVA {
namespace {
// Far enough out that a direction scaled by it lands beyond an ordinary region, so clamping brings
// the arrow to the border.
constexpr float kBehindDistance = 99999.0f;

// Clamp that tolerates a region smaller than the arrow (then its middle).
float SafeClamp(float v, float lo, float hi) {
    // A region 40 wide around 0 with an arrow half-width of 30 gives lo = 10 and hi = -10, and the
    // result is 0.
    if (lo > hi) return (lo + hi) * 0.5f;
    return v < lo ? lo : (v > hi ? hi : v);
}
}  // namespace

ENGINE_IMPLEMENT_TYPE(Pointer)

void Pointer::Reflect(engine::TypeBuilder<Pointer>& b) {
    b.Copy(&Pointer::mTarget);
    b.Copy(&Pointer::mMainCamera);
    b.Copy(&Pointer::mLeftBottom);
    b.Copy(&Pointer::mRightTop);
    b.Copy(&Pointer::mHalfWidth);
    b.Copy(&Pointer::mHalfHeight);
}

Pointer* Pointer::Create(engine::Transform* target) {
    engine::GameObject* root = engine::GameObject::Find("UI Root");
    if (!root) {
        engine::Debug::LogError("Pointer: no UI Root");
        return nullptr;
    }
    engine::GameObject* go = QDUtils::InstantiatePrefab(kTemplatePath, root, true);
    if (!go) return nullptr;
    Pointer* p = go->AddComponent<Pointer>();
    p->SetTarget(target);
    return p;
}

engine::Transform* Pointer::GetTarget() const { return mTarget.Get(); }
void Pointer::SetTarget(engine::Transform* target) { mTarget = target; }
engine::Camera* Pointer::GetMainCamera() const { return mMainCamera.Get(); }
void Pointer::SetMainCamera(engine::Camera* camera) { mMainCamera = camera; }

void Pointer::Awake() {
    engine::UIWidget* w = GetComponent<engine::UIWidget>();
    mWidget = w;
    if (w) {
        // Matches mIsShowed being false at the start; FadeOut returns early in that state and
        // would leave a visible arrow on screen.
        w->SetAlpha(0.0f);
        mHalfWidth = static_cast<float>(w->GetWidth()) * 0.5f;
        mHalfHeight = static_cast<float>(w->GetHeight()) * 0.5f;
    }
    mMainCamera = engine::Camera::Main();
    const engine::Vector2 screen(static_cast<float>(engine::Screen::Width()),
                                 static_cast<float>(engine::Screen::Height()));
    SetLimitRegion(engine::Vector2(0.0f, 0.0f), QDUtils::Pixel2Ngui(screen));
}

void Pointer::SetLimitRegion(const engine::Vector2& center, const engine::Vector2& size) {
    mLeftBottom = center - size * 0.5f;
    mRightTop = center + size * 0.5f;
}

void Pointer::Update() {
    engine::Transform* target = mTarget.Get();
    engine::Camera* cam = mMainCamera.Get();
    if (!target || !cam) return;

    const engine::Vector3 world = target->GetPosition();
    engine::Vector3 pixel = cam->WorldToScreenPoint(world);
    // Moves the origin to the screen centre, which the limit region is measured from. The division
    // is on integers, so a width of 1081 shifts by 540.
    pixel.x -= static_cast<float>(engine::Screen::Width() / 2);
    pixel.y -= static_cast<float>(engine::Screen::Height() / 2);
    const engine::Vector3 p = QDUtils::Pixel2Ngui(pixel);

    if (p.z > 0.0f) {
        // The borders count as inside. The arrow is not moved here, so it fades out where it last
        // stood.
        if (p.x >= mLeftBottom.x && p.x <= mRightTop.x && p.y >= mLeftBottom.y && p.y <= mRightTop.y) {
            FadeOut();
            return;
        }
        FadeIn();
        PlaceAt(engine::Vector2(p.x, p.y), engine::Vector2(p.x, p.y));
        return;
    }

    // The projection of a point behind the camera is mirrored, so the direction is taken from the
    // camera's own x and y axes instead.
    const engine::Vector3 local = cam->GetTransform()->InverseTransformPoint(world);
    engine::Vector2 q(local.x, local.y);
    // A target exactly on the camera's axis has no sideways direction; the arrow then keeps its
    // last place and angle but is still shown.
    if (q.x != 0.0f || q.y != 0.0f) {
        q = q.Normalized() * kBehindDistance;
        PlaceAt(q, q);
    }
    FadeIn();
}

void Pointer::PlaceAt(const engine::Vector2& p, const engine::Vector2& toward) {
    const float x = SafeClamp(p.x, mLeftBottom.x + mHalfWidth, mRightTop.x - mHalfWidth);
    const float y = SafeClamp(p.y, mLeftBottom.y + mHalfHeight, mRightTop.y - mHalfHeight);
    engine::Transform* t = GetTransform();
    t->SetLocalPosition(engine::Vector3(x, y, 0.0f));
    // The angle is taken from the clamped spot, with 0 along +x. For a region reaching 300 up and
    // a half-height of 20, a target at (0, 800) puts the arrow at (0, 280), so dy is 520 and the
    // angle 90 degrees.
    const float dx = toward.x - x;
    const float dy = toward.y - y;
    if (dx != 0.0f || dy != 0.0f)
        t->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, std::atan2(dy, dx) * engine::Mathf::Rad2Deg));
}

void Pointer::FadeIn() {
    // Update calls this on every frame that needs the arrow; the flag keeps the fade from starting
    // over each time.
    if (mIsShowed) return;
    if (mAlphaTween) mAlphaTween.Kill();
    if (engine::UIWidget* w = mWidget.Get())
        mAlphaTween = engine::UITweens::Alpha(w, 1.0f, kFadeTime).SetEase(engine::Ease::Linear);
    mIsShowed = true;
}

void Pointer::FadeOut() {
    if (!mIsShowed) return;
    // Ends a fade-in still under way, so that two tweens do not pull the alpha in opposite
    // directions.
    if (mAlphaTween) mAlphaTween.Kill();
    if (engine::UIWidget* w = mWidget.Get())
        mAlphaTween = engine::UITweens::Alpha(w, 0.0f, kFadeTime).SetEase(engine::Ease::Linear);
    mIsShowed = false;
}

}  // namespace NORVA
