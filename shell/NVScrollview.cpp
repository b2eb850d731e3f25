/*
 * Scrolls a sub-grid of drag items by pulling it with a spring towards a target, mPullPoint. Press
 * claims one touch, Drag shifts the target, and the release adds inertia and bounds it; Update
 * then moves the grid. The grid must be found before it is measured, the order Awake and Refresh
 * keep.
 */
#include "shell/NVScrollview.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Time.h"
#include "engine/ui/UICamera.h"
#include "framework/QDUtils.h"
#include "shell/FreeScrollMath.h"
#include "shell/NVScrollviewDragItem.h"

namespace NORVA {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(NVScrollview)

void NVScrollview::Reflect(engine::TypeBuilder<NVScrollview>& b) {
    b.Field("ContainerSize", &NVScrollview::ContainerSize);
    b.Field("Spring", &NVScrollview::Spring);
    b.Field("AutoSpring", &NVScrollview::AutoSpring);
    b.Field("Inertia", &NVScrollview::Inertia);
    b.Field("DragScale", &NVScrollview::DragScale);
    b.Method("Refresh", &NVScrollview::Refresh);
    b.Method("RemoveEventFocus", &NVScrollview::RemoveEventFocus);
    b.Method("MoveToTop", &NVScrollview::MoveToTop);
    b.Method("MoveToBottom", &NVScrollview::MoveToBottom);
}

// Copies the settings only. Grid, touch and scroll state are left at their initial values, and the
// copy finds and measures its own grid in Awake.
NVScrollview::NVScrollview(const NVScrollview& other)
    : engine::Script(other),
      ContainerSize(other.ContainerSize),
      Spring(other.Spring),
      AutoSpring(other.AutoSpring),
      Inertia(other.Inertia),
      DragScale(other.DragScale) {}

void NVScrollview::Awake() {
    FixedGrid();
    ResetSubGridSize();
}

void NVScrollview::Refresh() {
    FixedGrid();
    ResetSubGridSize();
}

void NVScrollview::FixedGrid() {
    GameObject* self = GetGameObject();
    if (!self) return;
    // An existing grid is used again, so repeated Refresh calls do not stack up new ones.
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

void NVScrollview::ResetSubGridSize() {
    GameObject* grid = mSubGrid.Get();
    FreeScrollMath::Extent extent;
    if (grid) {
        // Only item positions enter the extent here, not item sizes.
        for (const NVScrollviewDragItem* item : grid->GetComponentsInChildren<NVScrollviewDragItem>(false)) {
            const Vector3 p = item->GetTransform()->GetLocalPosition();
            extent.Add(Vector2(p.x, p.y));
        }
    }
    mIsEmpty = !extent.any;
    mSubGridOffset = extent.Offset();
    mSubGridSize = extent.Size();
    // The target is the grid position plus this offset, so it now stands for a grid at local zero,
    // and the content springs back there after a Refresh.
    mPullPoint = mSubGridOffset;
}

void NVScrollview::Update() {
    GameObject* grid = mSubGrid.Get();
    if (!grid) return;
    Transform* t = grid->GetTransform();
    const Vector3 pos = t->GetLocalPosition();
    // With the grid at x 10, an offset of 5 and a target of 40, the gap is 25.
    const Vector2 gap = mPullPoint - (Vector2(pos.x, pos.y) + mSubGridOffset);
    const Vector2 step =
        FreeScrollMath::SpringStep(gap, engine::Time::DeltaTime(), mIsAutoScroll ? AutoSpring : Spring);
    t->SetLocalPosition(Vector3(pos.x + step.x, pos.y + step.y, pos.z));
    // Listeners are called every frame while there is a grid, not only when the content moves.
    if (!OnScrolling.Empty()) OnScrolling.Invoke(this, step);
}

void NVScrollview::Press(bool pressed) {
    const engine::MouseOrTouch* rec = engine::UICamera::currentTouch;
    if (!rec) return;  // only the event camera's touches hold the content
    const int id = engine::UICamera::currentTouchID;
    if (pressed) {
        // The first touch keeps its hold until it is released or dropped.
        if (mTouchId != kNoTouch) return;  // a second finger
        mTouchId = id;
        mLastPos = CalcHitLocalPosition(rec->pos);
        if (const GameObject* grid = mSubGrid.Get()) {
            const Vector3 p = grid->GetTransform()->GetLocalPosition();
            // Sets the target to where the content is now, which stops a scroll still running.
            mPullPoint = Vector2(p.x, p.y) + mSubGridOffset;
        }
        mIsAutoScroll = false;
        // Cleared so that a tap without a drag adds no inertia on release.
        mLastMoveDir = Vector2(0.0f, 0.0f);
        return;
    }
    if (mTouchId == kNoTouch || id != mTouchId) return;
    // Carries on the last drag step: a step of 8 with an inertia of 3 moves the target 24 further.
    // The bound comes afterwards, so it applies to the throw too.
    mPullPoint = mPullPoint + mLastMoveDir * Inertia;
    RestrictPullPointInContainerRect();
    mIsAutoScroll = true;
    mTouchId = kNoTouch;
}

void NVScrollview::Drag() {
    const engine::MouseOrTouch* rec = engine::UICamera::currentTouch;
    if (!rec || mTouchId == kNoTouch || engine::UICamera::currentTouchID != mTouchId) return;
    const Vector2 p = CalcHitLocalPosition(rec->pos);
    // A scale of 0 locks that axis, for the drag and for the inertia taken from it.
    mLastMoveDir = Vector2((p.x - mLastPos.x) * DragScale.x, (p.y - mLastPos.y) * DragScale.y);
    mPullPoint = mPullPoint + mLastMoveDir;
    mLastPos = p;  // no bound while dragging
}

void NVScrollview::RemoveEventFocus() {
    // Needs the id still held, so it comes before mTouchId is cleared.
    FreeScrollMath::DropTouchRecord(mTouchId, kNoTouch);
    mTouchId = kNoTouch;
    RestrictPullPointInContainerRect();
}

void NVScrollview::RestrictPullPointInContainerRect() {
    mPullPoint = FreeScrollMath::RestrictInContainer(mPullPoint, mSubGridSize, ContainerSize);
}

void NVScrollview::MoveToTop() {
    // Lines up the top edges: a container 400 high with content 1000 high gives 200 - 500 = -300,
    // and MoveToBottom gives 300. Only the target changes; Update brings the content there.
    if (!mIsEmpty) mPullPoint.y = ContainerSize.y * 0.5f - mSubGridSize.y * 0.5f;
}

void NVScrollview::MoveToBottom() {
    if (!mIsEmpty) mPullPoint.y = -ContainerSize.y * 0.5f + mSubGridSize.y * 0.5f;
}

Vector3 NVScrollview::L2W(const Vector3& point) const {
    const Transform* t = GetTransform();
    return t ? t->TransformPoint(point) : point;
}

// Measured against this view and not the moving grid, so scrolling does not feed back into the
// drag.
Vector2 NVScrollview::CalcHitLocalPosition(const Vector2& screenPos) const {
    return FreeScrollMath::HitLocalPosition(GetTransform(), screenPos);
}

}  // namespace NORVA
