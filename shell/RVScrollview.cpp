/*
 * Scrolls in two stages: touches only change mPullPoint, and Update moves the sub-grid towards it
 * by one spring step per frame. The pull point is a target for the content's centre, which is the
 * sub-grid's local position plus mSubGridOffset. The offset and size come from the last measure,
 * so pieces added or moved later count only after Refresh. From press to release one touch id owns
 * the content, and other touches are ignored.
 */
#include "shell/RVScrollview.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Time.h"
#include "engine/ui/UICamera.h"
#include "framework/QDUtils.h"
#include "shell/FreeScrollMath.h"
#include "shell/RVScrollviewDragItem.h"

namespace NORVA {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(RVScrollview)

void RVScrollview::Reflect(engine::TypeBuilder<RVScrollview>& b) {
    b.Field("containerSize", &RVScrollview::containerSize);
    b.Field("limitSize", &RVScrollview::limitSize);
    b.Field("spring", &RVScrollview::spring);
    b.Field("autoSpring", &RVScrollview::autoSpring);
    b.Field("inertia", &RVScrollview::inertia);
    b.Field("dragScale", &RVScrollview::dragScale);
    b.Method("Refresh", &RVScrollview::Refresh);
    b.Method("RemoveEventFocus", &RVScrollview::RemoveEventFocus);
    b.Method("MoveToLeft", &RVScrollview::MoveToLeft);
    b.Method("MoveToRight", &RVScrollview::MoveToRight);
    b.Method("MoveToTop", &RVScrollview::MoveToTop);
    b.Method("MoveToBottom", &RVScrollview::MoveToBottom);
}

RVScrollview::RVScrollview(const RVScrollview& other)
    : engine::Script(other),
      containerSize(other.containerSize),
      limitSize(other.limitSize),
      spring(other.spring),
      autoSpring(other.autoSpring),
      inertia(other.inertia),
      dragScale(other.dragScale) {}

void RVScrollview::Awake() {
    FixedGrid();
    ResetSubGridSize();
}

void RVScrollview::Refresh() {
    FixedGrid();
    ResetSubGridSize();
}

// An existing sub-grid is used again as it stands. A new one gets a neutral local transform, so
// that its coordinates match the view's until it is scrolled.
void RVScrollview::FixedGrid() {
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

void RVScrollview::ResetSubGridSize() {
    GameObject* grid = mSubGrid.Get();
    FreeScrollMath::Extent extent;
    if (grid) {
        for (const RVScrollviewDragItem* item : grid->GetComponentsInChildren<RVScrollviewDragItem>(false)) {
            // Only positions are added, so a piece's own width and height do not count. They are
            // relative to the piece's parent, which fits pieces placed directly under the
            // sub-grid.
            const Vector3 p = item->GetTransform()->GetLocalPosition();
            extent.Add(Vector2(p.x, p.y));
        }
    }
    mIsEmpty = !extent.any;
    mSubGridOffset = extent.Offset();
    mSubGridSize = extent.Size();
    // This target is the rest position: with the sub-grid at local zero, the gap in Update is the
    // offset minus the offset, which is zero.
    mPullPoint = mSubGridOffset;
}

void RVScrollview::Update() {
    GameObject* grid = mSubGrid.Get();
    if (!grid) return;
    Transform* t = grid->GetTransform();
    const Vector3 pos = t->GetLocalPosition();
    // With the sub-grid at x 20, an offset of 100 and a pull point at 150, the gap is 150 - 120 =
    // 30.
    const Vector2 gap = mPullPoint - (Vector2(pos.x, pos.y) + mSubGridOffset);
    const Vector2 step =
        FreeScrollMath::SpringStep(gap, engine::Time::DeltaTime(), mIsAutoScroll ? autoSpring : spring);
    t->SetLocalPosition(Vector3(pos.x + step.x, pos.y + step.y, pos.z));
    if (!onScrolling.Empty()) onScrolling.Invoke(this, step);
}

void RVScrollview::Press(bool pressed) {
    const engine::MouseOrTouch* rec = engine::UICamera::currentTouch;
    if (!rec) return;  // only the event camera's touches hold the content
    const int id = engine::UICamera::currentTouchID;
    if (pressed) {
        if (mTouchId != kNoTouch) return;  // a second finger
        mTouchId = id;
        mLastPos = CalcHitLocalPosition(rec->pos);
        if (const GameObject* grid = mSubGrid.Get()) {
            const Vector3 p = grid->GetTransform()->GetLocalPosition();
            // Puts the target where the content is now, so a touch stops a running throw instead
            // of letting the spring carry on.
            mPullPoint = Vector2(p.x, p.y) + mSubGridOffset;
        }
        mIsAutoScroll = false;
        // Without this, a press and release with no drag between them would throw the content by
        // the step of an earlier drag.
        mLastMoveDir = Vector2(0.0f, 0.0f);
        return;
    }
    if (mTouchId == kNoTouch || id != mTouchId) return;
    // A last step of 12 with an inertia of 1.5 carries the target 18 further. The throw is added
    // before the restriction, so that the restriction has the last word.
    mPullPoint = mPullPoint + mLastMoveDir * inertia;
    RestrictPullPointInContainerRect();
    mIsAutoScroll = true;
    mTouchId = kNoTouch;
}

void RVScrollview::Drag() {
    const engine::MouseOrTouch* rec = engine::UICamera::currentTouch;
    if (!rec || mTouchId == kNoTouch || engine::UICamera::currentTouchID != mTouchId) return;
    const Vector2 p = CalcHitLocalPosition(rec->pos);
    // The step is scaled but mLastPos keeps the unscaled point: a finger move of 20 with a scale
    // of 0.5 gives a step of 10, and the next step is measured from the finger itself.
    mLastMoveDir = Vector2((p.x - mLastPos.x) * dragScale.x, (p.y - mLastPos.y) * dragScale.y);
    mPullPoint = mPullPoint + mLastMoveDir;
    mLastPos = p;
    // A drag is held by limitSize alone; the window's own restriction waits for the release.
    LimitPullPoint();
}

void RVScrollview::RemoveEventFocus() {
    // Needs the id of the holding touch, so mTouchId may be cleared only after this call.
    FreeScrollMath::DropTouchRecord(mTouchId, kNoTouch);
    mTouchId = kNoTouch;
    RestrictPullPointInContainerRect();
}

void RVScrollview::LimitPullPoint() {
    // A negative limit from data counts by its size.
    const float hx = std::fabs(limitSize.x) * 0.5f;
    // A limit of -300 gives a half of 150 and a range from -150 to 150. Without fabs the lower
    // bound would lie above the upper one, which std::clamp does not allow.
    const float hy = std::fabs(limitSize.y) * 0.5f;
    mPullPoint.x = std::clamp(mPullPoint.x, -hx, hx);
    mPullPoint.y = std::clamp(mPullPoint.y, -hy, hy);
}

void RVScrollview::RestrictPullPointInContainerRect() {
    mPullPoint = FreeScrollMath::RestrictInContainer(mPullPoint, mSubGridSize, containerSize);
    // Comes last, so limitSize wins where it is tighter than the window.
    LimitPullPoint();
}

// Sets the target only; Update does the moving. With a window 400 wide and content 100 wide the
// centre goes to -200 + 50 = -150, which puts the content's left end at -200.
void RVScrollview::MoveToLeft() {
    if (!mIsEmpty) mPullPoint.x = -containerSize.x * 0.5f + mSubGridSize.x * 0.5f;
}

void RVScrollview::MoveToRight() {
    if (!mIsEmpty) mPullPoint.x = containerSize.x * 0.5f - mSubGridSize.x * 0.5f;
}

// Up is positive y: a window 600 high and content 200 high give 300 - 100 = 200.
void RVScrollview::MoveToTop() {
    if (!mIsEmpty) mPullPoint.y = containerSize.y * 0.5f - mSubGridSize.y * 0.5f;
}

void RVScrollview::MoveToBottom() {
    if (!mIsEmpty) mPullPoint.y = -containerSize.y * 0.5f + mSubGridSize.y * 0.5f;
}

Vector3 RVScrollview::L2W(const Vector3& point) const {
    const Transform* t = GetTransform();
    return t ? t->TransformPoint(point) : point;
}

Vector2 RVScrollview::CalcHitLocalPosition(const Vector2& screenPos) const {
    return FreeScrollMath::HitLocalPosition(GetTransform(), screenPos);
}

}  // namespace NORVA
