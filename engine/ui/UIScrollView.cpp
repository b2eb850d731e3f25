/*
 * Scrolls content by moving this object's transform while shifting the panel's clip offset the
 * opposite way. Press, Drag and Release turn the holding touch's position on the object's plane
 * into movement and momentum; LateUpdate spends that momentum after release, and
 * RestrictWithinBounds corrects overshoot at once or through a SpringPanel. Direct moves end in
 * MoveRelative, which also refreshes the linked scroll bars. Drag amounts express the window's
 * place over the content as fractions, and mIgnoreBars suppresses bar updates during a move that
 * came from the bars.
 */
#include "engine/ui/UIScrollView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/JsonRef.h"
#include "engine/ui/SpringPanel.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIJson.h"
#include "engine/ui/UIMath.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIProgressBar.h"

namespace engine {
namespace {
const char* const kMovementNames[] = {"Horizontal", "Vertical", "Unrestricted", "Custom"};
const char* const kDragEffectNames[] = {"None", "Momentum", "MomentumAndSpring"};
constexpr float kMomentumDamping = 9.0f;
constexpr float kSpringStrength = 13.0f;
constexpr float kRestMomentum = 1e-8f;  // squared world units
}  // namespace

ENGINE_IMPLEMENT_TYPE(UIScrollView)

void UIScrollView::Reflect(TypeBuilder<UIScrollView>& b) {
    b.Field("movement", &UIScrollView::mMovement,
            [](UIScrollView& s, const nlohmann::json& j) { uijson::ReadEnum(j, kMovementNames, s.mMovement); });
    b.Field("customMovement", &UIScrollView::mCustomMovement, [](UIScrollView& s, const nlohmann::json& j) {
        if (j.is_array() || j.is_object()) s.mCustomMovement = j.get<Vector2>();
    });
    b.Field("dragEffect", &UIScrollView::mDragEffect,
            [](UIScrollView& s, const nlohmann::json& j) { uijson::ReadEnum(j, kDragEffectNames, s.mDragEffect); });
    b.Field("momentumAmount", &UIScrollView::mMomentumAmount,
            [](UIScrollView& s, const nlohmann::json& j) { uijson::ReadNumber(j, s.mMomentumAmount); });
    b.Field("restrictWithinPanel", &UIScrollView::mRestrictWithinPanel,
            [](UIScrollView& s, const nlohmann::json& j) { uijson::ReadBool(j, s.mRestrictWithinPanel); });
    b.Field("disableDragIfFits", &UIScrollView::mDisableDragIfFits,
            [](UIScrollView& s, const nlohmann::json& j) { uijson::ReadBool(j, s.mDisableDragIfFits); });
    b.Field("smoothDragStart", &UIScrollView::mSmoothDragStart,
            [](UIScrollView& s, const nlohmann::json& j) { uijson::ReadBool(j, s.mSmoothDragStart); });
    b.Field("horizontalScrollBar", &UIScrollView::mHorizontalBar, [](UIScrollView& s, const nlohmann::json& j) {
        if (j.is_object()) s.mHorizontalBar = j.get<Ref<UIProgressBar>>();
    });
    b.Field("verticalScrollBar", &UIScrollView::mVerticalBar, [](UIScrollView& s, const nlohmann::json& j) {
        if (j.is_object()) s.mVerticalBar = j.get<Ref<UIProgressBar>>();
    });
    b.Method("ResetPosition", &UIScrollView::ResetPosition);
    b.Method("UpdatePosition", &UIScrollView::UpdatePosition);
    b.Method("Press", &UIScrollView::Press);
    b.Method("Drag", &UIScrollView::Drag);
}

void UIScrollView::Awake() {
    if (!GetComponent<UIPanel>()) GetGameObject()->AddComponent<UIPanel>();
    mPanel = GetComponent<UIPanel>();
}

void UIScrollView::OnDisable() {
    // A hold cut short by disabling ends silently, with neither onDragFinished nor onPressEnded;
    // clearing the momentum stops the content from gliding on when re-enabled.
    mPressed = false;
    mDragStarted = false;
    mMomentum = Vector3::Zero();
}

UIPanel* UIScrollView::panel() const {
    UIPanel* p = mPanel.Get();
    // Looks the panel up again when the cached reference is empty, for instance when called before
    // Awake; mPanel is mutable so this const getter can store it.
    if (!p && GetGameObject()) {
        p = GetComponent<UIPanel>();
        mPanel = p;
    }
    return p;
}

const Bounds& UIScrollView::bounds() {
    const uint64_t frame = Time::FrameCount();
    // Measured once per frame and relative to this very transform, so moving the object does not
    // make the result stale. Widgets changed later in the same frame go unseen until
    // InvalidateBounds.
    if (!mBoundsValid || mBoundsFrame != frame) {
        const Transform* t = GetTransform();
        mBounds = UIMath::CalculateRelativeWidgetBounds(t, t);
        mBoundsValid = true;
        mBoundsFrame = frame;
    }
    return mBounds;
}

bool UIScrollView::canMoveHorizontally() const {
    return mMovement == UIScrollMovement::Horizontal || mMovement == UIScrollMovement::Unrestricted ||
           (mMovement == UIScrollMovement::Custom && mCustomMovement.x != 0.0f);
}

bool UIScrollView::canMoveVertically() const {
    return mMovement == UIScrollMovement::Vertical || mMovement == UIScrollMovement::Unrestricted ||
           (mMovement == UIScrollMovement::Custom && mCustomMovement.y != 0.0f);
}

bool UIScrollView::shouldMoveHorizontally() {
    const UIPanel* p = panel();
    if (!p) return false;
    float w = p->GetViewSize().x;
    if (p->GetClipping() == UIClipping::SoftClip) w -= p->GetClipSoftness().x * 2.0f;
    return bounds().Size().x > w + 0.001f;
}

bool UIScrollView::shouldMoveVertically() {
    const UIPanel* p = panel();
    if (!p) return false;
    float h = p->GetViewSize().y;
    if (p->GetClipping() == UIClipping::SoftClip) h -= p->GetClipSoftness().y * 2.0f;
    return bounds().Size().y > h + 0.001f;
}

bool UIScrollView::TouchPoint(Vector3& worldPoint) const {
    const Transform* t = GetTransform();
    if (!t) return false;
    const Camera* cam = UICamera::currentCamera.Get();
    if (!cam) cam = UICamera::mainCamera();
    if (!cam) return false;
    const Vector2 sp = UICamera::currentTouch ? UICamera::currentTouch->pos : UICamera::lastTouchPosition;
    const Ray ray = cam->ScreenPointToRay(Vector3(sp.x, sp.y, 0.0f));
    const Plane plane(t->GetRotation() * Vector3::Back(), t->GetPosition());
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter) && enter == 0.0f) return false;
    worldPoint = ray.GetPoint(enter);
    return true;
}

void UIScrollView::Press(bool pressed) {
    if (!IsActiveAndEnabled()) return;
    const int id = UICamera::currentTouchID;
    if (pressed) {
        if (mPressed) return;  // another touch holds the content
        // Content that fits along each axis it may move on refuses the press, so later Drag calls
        // find mPressed false and do nothing.
        if (mDisableDragIfFits &&
            !((canMoveHorizontally() && shouldMoveHorizontally()) || (canMoveVertically() && shouldMoveVertically())))
            return;
        Vector3 p;
        if (!TouchPoint(p)) return;
        mTouchId = id;
        mPressed = true;
        mDragStarted = false;
        mMomentum = Vector3::Zero();
        mLastPos = p;
        DisableSpring();
        return;
    }
    // The release counts only if it comes from the touch that began the hold; others leave it in
    // place.
    if (!mPressed || id != mTouchId) return;
    Release();
}

void UIScrollView::Release() {
    mPressed = false;
    // Handlers invoked below may destroy this view, so a Ref to it is checked after each before
    // members are touched again.
    Ref<UIScrollView> self(this);
    if (mRestrictWithinPanel && panel() && panel()->GetClipping() != UIClipping::None)
        RestrictWithinBounds(mDragEffect == UIDragEffect::None, canMoveHorizontally(), canMoveVertically());
    if (mDragStarted) {
        mDragStarted = false;
        onDragFinished.Invoke();
    }
    if (!self.Get()) return;
    onPressEnded.Invoke();
    if (!self.Get()) return;
    const SpringPanel* sp = GetComponent<SpringPanel>();
    // With no momentum left and no active spring, nothing would report the stop later, so it is
    // reported here; otherwise LateUpdate or the spring's onFinished does it.
    if (mMomentum.SqrMagnitude() <= kRestMomentum && !(sp && sp->IsEnabled())) StoppedMoving();
    else mMoving = true;
}

void UIScrollView::Drag() {
    if (!mPressed || !IsActiveAndEnabled() || UICamera::currentTouchID != mTouchId) return;
    Vector3 p;
    if (!TouchPoint(p)) return;
    if (!mDragStarted) {
        mDragStarted = true;
        Ref<UIScrollView> self(this);
        onDragStarted.Invoke();
        if (!self.Get() || !mPressed) return;
        // Start from here, so the content does not jump by the drag threshold.
        if (mSmoothDragStart) {
            mLastPos = p;
            return;
        }
    }
    Vector3 offset = p - mLastPos;
    mLastPos = p;
    const Transform* t = GetTransform();
    if (offset.SqrMagnitude() > 0.0f) {
        // The drag is measured in world space but the axes belong to the object, so the offset is
        // rotated into its frame, filtered by movement, and rotated back. Only rotation is undone,
        // so lengths stay in world units.
        const Quaternion rot = t->GetRotation();
        Vector3 local = Quaternion::Inverse(rot) * offset;
        switch (mMovement) {
            case UIScrollMovement::Horizontal: local.y = 0.0f; break;
            case UIScrollMovement::Vertical: local.x = 0.0f; break;
            case UIScrollMovement::Unrestricted: break;
            case UIScrollMovement::Custom:
                local.x *= mCustomMovement.x;
                local.y *= mCustomMovement.y;
                break;
        }
        local.z = 0.0f;
        offset = rot * local;
    }
    // The Lerp adds 0.67 of the scaled offset: with momentumAmount 35 a drag step adds 0.35 *
    // 0.67, about 0.23 of its length, on top of what remains.
    if (mDragEffect != UIDragEffect::None)
        mMomentum = Vector3::Lerp(mMomentum, mMomentum + offset * (0.01f * mMomentumAmount), 0.67f);
    MoveAbsolute(offset);
    // MomentumAndSpring is left out so the content can be pulled past its edge while held; Release
    // then springs it back.
    if (mRestrictWithinPanel && panel() && panel()->GetClipping() != UIClipping::None &&
        mDragEffect != UIDragEffect::MomentumAndSpring)
        RestrictWithinBounds(true, canMoveHorizontally(), canMoveVertically());
}

void UIScrollView::MoveRelative(const Vector3& relative) {
    Transform* t = GetTransform();
    if (!t || relative.SqrMagnitude() == 0.0f) return;
    t->SetLocalPosition(t->GetLocalPosition() + relative);
    if (UIPanel* p = panel()) {
        // The clip offset takes the opposite shift so the window stays still on screen: moving by
        // (10, 0) turns an offset of (0, 0) into (-10, 0). Without it the window would travel
        // along with the content.
        const Vector2 co = p->GetClipOffset();
        p->SetClipOffset(Vector2(co.x - relative.x, co.y - relative.y));
    }
    UpdateScrollbars();
}

void UIScrollView::MoveAbsolute(const Vector3& absolute) {
    const Transform* t = GetTransform();
    if (!t) return;
    MoveRelative(t->InverseTransformVector(absolute));
}

void UIScrollView::DisableSpring() {
    if (SpringPanel* sp = GetComponent<SpringPanel>()) sp->SetEnabled(false);
}

bool UIScrollView::RestrictWithinBounds(bool instant, bool horizontal, bool vertical) {
    UIPanel* p = panel();
    Transform* t = GetTransform();
    if (!p || !t) return false;
    const Bounds& b = bounds();
    Vector2 c = p->CalculateConstrainOffset(b.Min().ToVector2(), b.Max().ToVector2());
    // Zeroing an axis before the threshold test keeps a correction on a locked axis from counting
    // as a needed move. The test is on the square, so shifts up to 0.1 unit are left alone.
    if (!horizontal) c.x = 0.0f;
    if (!vertical) c.y = 0.0f;
    if (c.SqrMagnitude() <= 0.01f) return false;
    const Vector3 rel(c.x, c.y, 0.0f);
    mMomentum = Vector3::Zero();
    if (!instant && mDragEffect == UIDragEffect::MomentumAndSpring) {
        SpringPanel* sp = SpringPanel::Begin(GetGameObject(), t->GetLocalPosition() + rel, kSpringStrength);
        if (sp) {
            // The spring may finish after this view is gone, so the callback holds a Ref and tests
            // it instead of capturing this.
            Ref<UIScrollView> self(this);
            sp->onFinished = [self] {
                if (UIScrollView* s = self.Get()) s->StoppedMoving();
            };
        }
        mMoving = true;
    } else {
        DisableSpring();
        MoveRelative(rel);
    }
    return true;
}

void UIScrollView::StoppedMoving() {
    mMoving = false;
    onStoppedMoving.Invoke();
}

void UIScrollView::SetDragAmount(float x, float y, bool updateScrollbars) {
    UIPanel* p = panel();
    if (!p) return;
    DisableSpring();
    const Bounds& b = bounds();
    const Vector4 clip = p->finalClipRegion();
    float hx = clip.z * 0.5f, hy = clip.w * 0.5f;
    if (p->GetClipping() == UIClipping::SoftClip) {
        hx = std::max(0.0f, hx - p->GetClipSoftness().x);
        hy = std::max(0.0f, hy - p->GetClipSoftness().y);
    }
    const Vector3 bmin = b.Min(), bmax = b.Max(), size = b.Size();
    Vector2 center(clip.x, clip.y);
    // hx is half the usable window, so the window centre runs between bmin.x + hx and bmax.x - hx.
    // Content from 0 to 1000 in a 400 wide window gives 200 at x = 0, 500 at 0.5 and 800 at 1. The
    // y axis counts down from the top.
    if (canMoveHorizontally()) center.x = bmin.x + hx + x * (size.x - hx * 2.0f);
    if (canMoveVertically()) center.y = bmax.y - hy - y * (size.y - hy * 2.0f);
    const Vector2 delta = center - Vector2(clip.x, clip.y);
    mIgnoreBars = !updateScrollbars;
    MoveRelative(Vector3(-delta.x, -delta.y, 0.0f));
    mIgnoreBars = false;
}

Vector2 UIScrollView::GetDragAmount() {
    const UIPanel* p = panel();
    if (!p) return {};
    const Bounds& b = bounds();
    const Vector4 clip = p->finalClipRegion();
    float hx = clip.z * 0.5f, hy = clip.w * 0.5f;
    if (p->GetClipping() == UIClipping::SoftClip) {
        hx = std::max(0.0f, hx - p->GetClipSoftness().x);
        hy = std::max(0.0f, hy - p->GetClipSoftness().y);
    }
    const Vector3 bmin = b.Min(), bmax = b.Max(), size = b.Size();
    const float spanX = size.x - hx * 2.0f, spanY = size.y - hy * 2.0f;
    Vector2 out;
    // The inverse of SetDragAmount: a centre of 500 over content from 0 to 1000 with hx 200 gives
    // (500 - 200 - 0) / 600 = 0.5. Content as large as the window has no span to divide by and
    // reports 0. Overshoot is not clamped, so values may fall outside 0 to 1.
    out.x = std::fabs(spanX) > 1e-4f ? (clip.x - hx - bmin.x) / spanX : 0.0f;
    out.y = std::fabs(spanY) > 1e-4f ? (bmax.y - hy - clip.y) / spanY : 0.0f;
    return out;
}

void UIScrollView::ResetPosition() {
    // Dropped first so SetDragAmount measures the content as it is now, not as cached earlier in
    // the frame.
    InvalidateBounds();
    mMomentum = Vector3::Zero();
    SetDragAmount(0.0f, 0.0f, true);
}

void UIScrollView::UpdatePosition() {
    InvalidateBounds();
    UIProgressBar* hb = mHorizontalBar.Get();
    UIProgressBar* vb = mVerticalBar.Get();
    if (hb || vb) {
        const Vector2 now = GetDragAmount();
        // An axis without a bar keeps its present fraction of the newly measured content. Passing
        // false leaves the bars as they are, since they are the source here.
        SetDragAmount(hb ? hb->GetValue() : now.x, vb ? vb->GetValue() : now.y, false);
        return;
    }
    if (mRestrictWithinPanel) RestrictWithinBounds(true, canMoveHorizontally(), canMoveVertically());
}

void UIScrollView::UpdateScrollbars() {
    if (mIgnoreBars) return;
    UIProgressBar* hb = mHorizontalBar.Get();
    UIProgressBar* vb = mVerticalBar.Get();
    if (!hb && !vb) return;
    mIgnoreBars = true;
    const Vector2 a = GetDragAmount();
    if (hb) hb->SetValue(a.x);
    if (vb) vb->SetValue(a.y);
    mIgnoreBars = false;
}

void UIScrollView::LateUpdate() {
    const float dt = Time::UnscaledDeltaTime();
    if (mPressed) {
        // A hold whose touch went away without a release (its record was dropped).
        const MouseOrTouch* rec = UICamera::GetTouch(mTouchId);
        if (!rec || !rec->pressStarted) {
            Release();
            return;
        }
        // Momentum fades while the touch is held still, so a pause before letting go weakens the
        // throw. The returned step is dropped because Drag does the moving.
        UIMath::SpringDampen(mMomentum, kMomentumDamping, dt);
        return;
    }
    if (mMomentum.SqrMagnitude() > kRestMomentum) {
        const Vector3 step = UIMath::SpringDampen(mMomentum, kMomentumDamping, dt);
        MoveAbsolute(step);
        mMoving = true;
        // Unless the effect is MomentumAndSpring the correction is immediate; either way a
        // correction zeroes the momentum, so the check below ends the glide in this same frame.
        if (mRestrictWithinPanel && panel() && panel()->GetClipping() != UIClipping::None)
            RestrictWithinBounds(mDragEffect == UIDragEffect::None, canMoveHorizontally(), canMoveVertically());
        if (mMomentum.SqrMagnitude() <= kRestMomentum) {
            mMomentum = Vector3::Zero();
            const SpringPanel* sp = GetComponent<SpringPanel>();
            if (!(sp && sp->IsEnabled())) StoppedMoving();
        }
    }
}

}  // namespace engine
