/*
 * Filters the event camera's notifications down to one tracked touch and raises events from it. A
 * press claims the touch id, and a release counts only if it carries that id; it raises touch end,
 * then tests for a click, then frees the id. Drags and double clicks are passed on without
 * checking the id. Positions are stored before the related event goes out, so listeners can read
 * them from the sender.
 */
#include "components/touch/NGUIEventDelegate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRoot.h"
#include "framework/QDUtils.h"

namespace NORVA {

using engine::MouseOrTouch;
using engine::UICamera;
using engine::Vector2;

ENGINE_IMPLEMENT_TYPE(NGUIEventDelegate)

void NGUIEventDelegate::Reflect(engine::TypeBuilder<NGUIEventDelegate>& b) {
    b.Method("RemoveEventFocus", &NGUIEventDelegate::RemoveEventFocus);
    b.Copy(&NGUIEventDelegate::PixelTouchBeginPos);
    b.Copy(&NGUIEventDelegate::PixelLastTouchPos);
    b.Copy(&NGUIEventDelegate::PixelOffsetPos);
    b.Copy(&NGUIEventDelegate::PixelTotalOffsetPos);
}

// Converted on each call from the pixel fields, so nothing has to be kept in step when those
// change.
Vector2 NGUIEventDelegate::NguiTouchBeginPos() const { return QDUtils::Pixel2Ngui(PixelTouchBeginPos); }
Vector2 NGUIEventDelegate::NguiLastTouchPos() const { return QDUtils::Pixel2Ngui(PixelLastTouchPos); }
Vector2 NGUIEventDelegate::NguiOffsetPos() const { return QDUtils::Pixel2Ngui(PixelOffsetPos); }
Vector2 NGUIEventDelegate::NguiTotalOffsetPos() const { return QDUtils::Pixel2Ngui(PixelTotalOffsetPos); }

void NGUIEventDelegate::TakePositions(const MouseOrTouch& rec) {
    PixelLastTouchPos = rec.pos;
    // Depends on the begin position stored at the press: a touch from (100, 50) to (130, 40) has a
    // total of (30, -10).
    PixelTotalOffsetPos = rec.pos - PixelTouchBeginPos;
    PixelOffsetPos = rec.delta;
}

void NGUIEventDelegate::OnPress(bool pressed) {
    const MouseOrTouch* rec = UICamera::currentTouch;
    if (!rec) return;  // only the event camera's touches are followed
    const int id = UICamera::currentTouchID;
    if (pressed) {
        if (mTouchID != kNoTouch) return;  // another finger: not ours
        mTouchID = id;
        PixelTouchBeginPos = PixelLastTouchPos = rec->pos;
        Raise(&Events::touchBegin);
        return;
    }
    // Releases of other fingers are dropped, so they can't end the tracked touch.
    if (mTouchID == kNoTouch || id != mTouchID) return;
    TakePositions(*rec);
    // A listener may destroy this component. The reference then reads as null, and it is checked
    // after each event before members are used again.
    const engine::Ref<NGUIEventDelegate> self(this);
    Raise(&Events::touchEnd);
    if (!self.Get()) return;
    OnNotifyClick();
    if (!self.Get()) return;
    // Cleared last, so listeners of touch end and click can still read the id.
    mTouchID = kNoTouch;
}

void NGUIEventDelegate::OnDrag(Vector2 delta) {
    // Any touch, tracked or not; nothing at all when nobody listens.
    if (OnMoving.Empty()) return;
    // Without a current touch the event still goes out, with the positions left from before.
    if (const MouseOrTouch* rec = UICamera::currentTouch) TakePositions(*rec);
    Raise(&Events::moving, delta);
}

void NGUIEventDelegate::OnDoubleClick() { Raise(&Events::doubleTouch); }

// An object without a parent never counts as UI, even if it carries a root itself, because the
// search starts at the parent.
bool NGUIEventDelegate::IsUIMode() const {
    const engine::Transform* t = GetTransform();
    const engine::Transform* parent = t ? t->GetParent() : nullptr;
    return parent && engine::UIRoot::FindRoot(parent->GetGameObject()) != nullptr;
}

void NGUIEventDelegate::OnNotifyClick() {
    // The click ray must come from the camera that draws the object: the UI camera under a UI
    // root, else the main camera.
    const engine::Camera* cam = IsUIMode() ? UICamera::mainCamera() : engine::Camera::Main();
    const engine::Vector3 screen(PixelLastTouchPos.x, PixelLastTouchPos.y, 0.0f);
    if (QDUtils::IsScreenPointHitGameObject(screen, GetGameObject(), cam, true)) Raise(&Events::click);
}

int NGUIEventDelegate::RemoveEventFocus() {
    UICamera::DropTouchFocus(mTouchID != kNoTouch, mTouchID);
    // Read before the reset, which would otherwise make the method return kNoTouch each time.
    const int id = mTouchID;
    mTouchID = kNoTouch;
    return id;
}

}  // namespace NORVA
