/*
 * Turns a side of the camera's pixel rectangle, or of a container's world corners, into a world
 * position and writes it to the transform. The setters raise a settings version, and Reposition
 * records that version together with the screen size, the camera and the transform change stamps
 * it worked from. In LateUpdate, NeedsUpdate compares those records with the present values and
 * asks for a new placement on a difference.
 */
#include "engine/ui/UIAnchor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/scene/JsonRef.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIJson.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

namespace engine {
namespace {
// The names stand in the order of the Side values, 0 for BottomLeft up to 8 for Center. ReadEnum
// gets nothing else to map them by, so both lists must change together.
const char* const kSideNames[] = {"BottomLeft", "Left",        "TopLeft", "Top",   "TopRight",
                                  "Right",      "BottomRight", "Bottom",  "Center"};
}  // namespace

ENGINE_IMPLEMENT_TYPE(UIAnchor)

void UIAnchor::Reflect(TypeBuilder<UIAnchor>& b) {
    // Loading goes through the setters so that the settings version rises and a placed anchor
    // moves again. runOnlyOnce is written directly, since the position does not depend on it.
    b.Field("side", &UIAnchor::mSide, [](UIAnchor& a, const nlohmann::json& j) {
        Side s = a.mSide;
        if (uijson::ReadEnum(j, kSideNames, s)) a.SetSide(s);
    });
    b.Field("pixelOffset", &UIAnchor::mPixelOffset, [](UIAnchor& a, const nlohmann::json& j) {
        if (j.is_array() || j.is_object()) a.SetPixelOffset(j.get<Vector2>());
    });
    b.Field("relativeOffset", &UIAnchor::mRelativeOffset, [](UIAnchor& a, const nlohmann::json& j) {
        if (j.is_array() || j.is_object()) a.SetRelativeOffset(j.get<Vector2>());
    });
    b.Field("uiCamera", &UIAnchor::mUICamera, [](UIAnchor& a, const nlohmann::json& j) {
        if (j.is_object()) a.SetUICamera(j.get<Ref<Camera>>().Get());
    });
    b.Field("container", &UIAnchor::mContainer, [](UIAnchor& a, const nlohmann::json& j) {
        if (j.is_object()) a.SetContainer(j.get<Ref<GameObject>>().Get());
    });
    b.Field("runOnlyOnce", &UIAnchor::mRunOnlyOnce,
            [](UIAnchor& a, const nlohmann::json& j) { uijson::ReadBool(j, a.mRunOnlyOnce); });
    b.Method("Reposition", &UIAnchor::Reposition);
}

void UIAnchor::SetSide(Side s) {
    mSide = s;
    ++mSettingsVersion;
}
void UIAnchor::SetPixelOffset(const Vector2& px) {
    mPixelOffset = px;
    ++mSettingsVersion;
}
void UIAnchor::SetRelativeOffset(const Vector2& r) {
    mRelativeOffset = r;
    ++mSettingsVersion;
}
void UIAnchor::SetUICamera(Camera* cam) {
    mUICamera = cam;
    ++mSettingsVersion;
}
void UIAnchor::SetContainer(GameObject* container) {
    mContainer = container;
    ++mSettingsVersion;
}

// An assigned camera wins over the search by layer, so the result can change from frame to frame
// when none is assigned.
Camera* UIAnchor::GetUICamera() const {
    if (Camera* c = mUICamera.Get()) return c;
    const GameObject* go = GetGameObject();
    return go ? UICamera::FindCameraForLayer(go->GetLayer()) : Camera::Main();
}

Vector2 UIAnchor::SideFraction(Side s) {
    switch (s) {
        case Side::BottomLeft: return {0.0f, 0.0f};
        case Side::Left: return {0.0f, 0.5f};
        case Side::TopLeft: return {0.0f, 1.0f};
        case Side::Top: return {0.5f, 1.0f};
        case Side::TopRight: return {1.0f, 1.0f};
        case Side::Right: return {1.0f, 0.5f};
        case Side::BottomRight: return {1.0f, 0.0f};
        case Side::Bottom: return {0.5f, 0.0f};
        case Side::Center: return {0.5f, 0.5f};
    }
    return {0.5f, 0.5f};
}

// The settings version starts at 1, so a recorded 0 differs from it and the next LateUpdate places
// the object even if nothing else changed.
void UIAnchor::OnEnable() { mPlacedSettings = 0; }

void UIAnchor::Start() { Reposition(); }

void UIAnchor::LateUpdate() {
    if (NeedsUpdate()) Reposition();
}

bool UIAnchor::NeedsUpdate() const {
    if (mPlacedSettings != mSettingsVersion) return true;
    if (mPlacedScreenW != Screen::Width() || mPlacedScreenH != Screen::Height()) return true;
    const Transform* t = GetTransform();
    // The object's own stamp is checked too, so an anchor moved by other code is pulled back to
    // its side.
    if (!t || t->ChangeStamp() != mPlacedOwnStamp) return true;
    const Transform* p = t->GetParent();
    if ((p ? p->ChangeStamp() : uint64_t{0}) != mPlacedParentStamp) return true;
    const Camera* cam = GetUICamera();
    // The recorded camera is compared by address only and is not dereferenced, so it may outlive
    // the camera it came from.
    if (static_cast<const void*>(cam) != mPlacedCamera) return true;
    if (cam &&
        (cam->GetTransform()->ChangeStamp() != mPlacedCameraStamp || cam->GetOrthographicSize() != mPlacedOrthoSize))
        return true;
    if (const GameObject* c = mContainer.Get(); c && c->GetTransform()->ChangeStamp() != mPlacedContainerStamp)
        return true;
    return false;
}

void UIAnchor::Reposition() {
    Transform* t = GetTransform();
    Camera* cam = GetUICamera();
    // Leaving before the records are written keeps an anchor that has not been placed marked as
    // outdated, so it tries again each LateUpdate until a camera is found, and runOnlyOnce is not
    // used up.
    if (!t || !cam || !cam->GetTransform()) return;
    const Vector2 f = SideFraction(mSide) + mRelativeOffset;
    const Vector3 here = t->GetPosition();
    // The object's own screen depth is reused for the target, so the anchor moves it across the
    // view without changing its distance from the camera.
    const float depth = cam->WorldToScreenPoint(here).z;

    Vector3 target;
    const GameObject* container = mContainer.Get();
    const UIWidget* cw = container ? container->GetComponent<UIWidget>() : nullptr;
    // A widget on the container takes precedence over a panel. A container with neither falls
    // through to the camera rectangle.
    const UIPanel* cp = container && !cw ? container->GetComponent<UIPanel>() : nullptr;
    if (cw || cp) {
        const auto c = cw ? cw->worldCorners() : cp->worldCorners();
        // Bilinear point of the container's rectangle, then the pixel offset on screen.
        const Vector3 bottom = Vector3::LerpUnclamped(c[0], c[3], f.x);
        // Corners 0 and 3 span the bottom edge, 1 and 2 the top. The lerps are unclamped because
        // relativeOffset can take the fraction past the edge: Right with 0.1 gives 1.1, a tenth of
        // the width outside.
        const Vector3 top = Vector3::LerpUnclamped(c[1], c[2], f.x);
        Vector3 sp = cam->WorldToScreenPoint(Vector3::LerpUnclamped(bottom, top, f.y));
        sp.x += mPixelOffset.x;
        sp.y += mPixelOffset.y;
        sp.z = depth;
        target = cam->ScreenToWorldPoint(sp);
    } else {
        const Rect r = cam->GetPixelRect();
        // For example, Right with a relative x of -0.25 and a pixel x of 10, in a view 800 wide
        // starting at 0, gives 0.75 * 800 + 10 = 610.
        const Vector3 sp(r.x + f.x * r.width + mPixelOffset.x, r.y + f.y * r.height + mPixelOffset.y, depth);
        target = cam->ScreenToWorldPoint(sp);
    }
    // The limit is a squared length, so moves of up to about 0.000001 units are dropped and
    // rounding in the screen round trip does not rewrite the transform.
    if ((target - here).SqrMagnitude() > 1e-12f) t->SetPosition(target);

    mPlacedSettings = mSettingsVersion;
    mPlacedScreenW = Screen::Width();
    mPlacedScreenH = Screen::Height();
    // Read after SetPosition, otherwise the anchor's own move would look like an outside change in
    // the next check.
    mPlacedOwnStamp = t->ChangeStamp();
    mPlacedParentStamp = t->GetParent() ? t->GetParent()->ChangeStamp() : uint64_t{0};
    mPlacedCamera = cam;
    mPlacedCameraStamp = cam->GetTransform()->ChangeStamp();
    mPlacedOrthoSize = cam->GetOrthographicSize();
    mPlacedContainerStamp = container ? container->GetTransform()->ChangeStamp() : uint64_t{0};
    // Enabling the component again clears the recorded version in OnEnable, which gives one more
    // placement before it switches off again.
    if (mRunOnlyOnce) SetEnabled(false);
}

}  // namespace engine
