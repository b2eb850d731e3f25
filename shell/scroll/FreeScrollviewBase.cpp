/*
 * Moves a block of hand-placed items by chasing a target instead of following the finger directly.
 * Press and Drag only shift the pull point; Update then moves the sub-grid one spring step per
 * frame towards it. The content's centre is the sub-grid's local position plus the measured
 * offset, and both it and the pull point are in the view's local space. Size and offset are
 * measured only in Awake and Refresh, so Refresh has to follow a change to the items.
 */
#include "shell/scroll/FreeScrollviewBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Time.h"
#include "engine/ui/UICamera.h"
#include "framework/QDUtils.h"

namespace NORVA {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(FreeScrollviewBase)

void FreeScrollviewBase::Reflect(engine::TypeBuilder<FreeScrollviewBase>& b) {
    b.Method("Refresh", &FreeScrollviewBase::Refresh);
    b.Method("RemoveEventFocus", &FreeScrollviewBase::RemoveEventFocus);
    b.Method("MoveToTop", &FreeScrollviewBase::MoveToTop);
    b.Method("MoveToBottom", &FreeScrollviewBase::MoveToBottom);
}

void FreeScrollviewBase::Awake() {
    FixedGrid();
    ResetSubGridSize();
}

void FreeScrollviewBase::Refresh() {
    FixedGrid();
    ResetSubGridSize();
}

// A sub-grid found by name keeps its transform; only a newly made one is put at the view's origin.
void FreeScrollviewBase::FixedGrid() {
    GameObject* self = GetGameObject();
    if (!self) return;
    GameObject* grid = QDUtils::FindGameObjectByName(self, kSubGridName);
    if (!grid) {
        grid = GameObject::Create(kSubGridName);
        QDUtils::AddChild(self, grid, true);
        Transform* t = grid->GetTransform();
        t->SetLocalPosition(Vector3::Zero());
        t->SetLocalRotation(engine::Quaternion::Identity());
        t->SetLocalScale(Vector3::One());
    }
    mSubGrid = grid;
}

void FreeScrollviewBase::ResetSubGridSize() {
    FreeScrollMath::Extent extent;
    if (const GameObject* grid = mSubGrid.Get()) MeasureItems(*grid, extent);
    mIsEmpty = !extent.any;
    mSubGridOffset = extent.Offset();
    mSubGridSize = extent.Size();
    // With the pull point equal to the offset, the gap in Update becomes minus the grid's
    // position, so the grid springs back to local zero.
    mPullPoint = mSubGridOffset;
}

void FreeScrollviewBase::Update() {
    GameObject* grid = mSubGrid.Get();
    if (!grid) return;
    Transform* t = grid->GetTransform();
    const Vector3 pos = t->GetLocalPosition();
    // Target minus current centre: grid at x 10, offset 30 and pull point 100 leave a gap of 60.
    const Vector2 gap = mPullPoint - (Vector2(pos.x, pos.y) + mSubGridOffset);
    const Vector2 step =
        FreeScrollMath::SpringStep(gap, engine::Time::DeltaTime(), mIsAutoScroll ? GetAutoSpring() : GetSpring());
    t->SetLocalPosition(Vector3(pos.x + step.x, pos.y + step.y, pos.z));
    RaiseScrolling(step);
}

void FreeScrollviewBase::Press(bool pressed) {
    const engine::MouseOrTouch* rec = engine::UICamera::currentTouch;
    if (!rec) return;  // only the event camera's touches hold the content
    const int id = engine::UICamera::currentTouchID;
    if (pressed) {
        if (mTouchId != kNoTouch) return;  // a second finger
        mTouchId = id;
        mLastPos = CalcHitLocalPosition(rec->pos);
        // Takes the current centre as the target, so content caught in motion stops under the
        // finger.
        if (const GameObject* grid = mSubGrid.Get()) {
            const Vector3 p = grid->GetTransform()->GetLocalPosition();
            mPullPoint = Vector2(p.x, p.y) + mSubGridOffset;
        }
        mIsAutoScroll = false;
        // Without this, a tap with no drag would throw the content by the step of an earlier drag.
        mLastMoveDir = Vector2(0.0f, 0.0f);
        return;
    }
    // Also drops the release that follows RemoveEventFocus, since no touch holds the content by
    // then.
    if (mTouchId == kNoTouch || id != mTouchId) return;
    // A last step of 10 with inertia 3 carries the target 30 further, before the window bound is
    // applied.
    mPullPoint = mPullPoint + mLastMoveDir * GetInertia();
    RestrictPullPointInContainerRect();
    mIsAutoScroll = true;
    mTouchId = kNoTouch;
}

void FreeScrollviewBase::Drag() {
    const engine::MouseOrTouch* rec = engine::UICamera::currentTouch;
    if (!rec || mTouchId == kNoTouch || engine::UICamera::currentTouchID != mTouchId) return;
    const Vector2 p = CalcHitLocalPosition(rec->pos);
    const Vector2 scale = GetDragScale();
    mLastMoveDir = Vector2((p.x - mLastPos.x) * scale.x, (p.y - mLastPos.y) * scale.y);
    mPullPoint = mPullPoint + mLastMoveDir;
    mLastPos = p;
    // Only the view's own bound applies here, so the content can be dragged past the window until
    // release.
    LimitPullPoint();
}

void FreeScrollviewBase::RemoveEventFocus() {
    // Needs the id, so it comes before the reset.
    FreeScrollMath::DropTouchRecord(mTouchId, kNoTouch);
    mTouchId = kNoTouch;
    RestrictPullPointInContainerRect();
}

void FreeScrollviewBase::RestrictPullPointInContainerRect() {
    mPullPoint = FreeScrollMath::RestrictInContainer(mPullPoint, mSubGridSize, GetContainerSize());
    // Runs last, so the view's own bound wins over the window's.
    LimitPullPoint();
}

void FreeScrollviewBase::MoveToTop() {
    // Window height 100 and content height 300 give 50 - 150 = -100, which puts the content's top
    // at -100 + 150 = 50, the window's upper edge.
    if (!mIsEmpty) mPullPoint.y = GetContainerSize().y * 0.5f - mSubGridSize.y * 0.5f;
}

void FreeScrollviewBase::MoveToBottom() {
    if (!mIsEmpty) mPullPoint.y = -GetContainerSize().y * 0.5f + mSubGridSize.y * 0.5f;
}

Vector3 FreeScrollviewBase::L2W(const Vector3& point) const {
    const Transform* t = GetTransform();
    return t ? t->TransformPoint(point) : point;
}

Vector2 FreeScrollviewBase::CalcHitLocalPosition(const Vector2& screenPos) const {
    return FreeScrollMath::HitLocalPosition(GetTransform(), screenPos);
}

}  // namespace NORVA
