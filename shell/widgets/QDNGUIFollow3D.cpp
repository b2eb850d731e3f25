/*
 * Each frame, takes a point from the followed collider or transform, projects it to the screen
 * with the main camera and turns it into a UI camera world position for this object. Start takes
 * the cameras and the transform; Refresh fills in those still missing, so it can be called before
 * Start.
 */
#include "shell/widgets/QDNGUIFollow3D.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/JsonRef.h"
#include "engine/ui/UICamera.h"
#include "framework/QDUtils.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(QDNGUIFollow3D)

void QDNGUIFollow3D::Reflect(engine::TypeBuilder<QDNGUIFollow3D>& b) {
    b.Field("Follow3DTransform", &QDNGUIFollow3D::Follow3DTransform);
    b.Field("Follow3DCollider", &QDNGUIFollow3D::Follow3DCollider);
    b.Field("Padding3D", &QDNGUIFollow3D::Padding3D);
    b.Field("PaddingScreenDp", &QDNGUIFollow3D::PaddingScreenDp);
    b.Method("Refresh", &QDNGUIFollow3D::Refresh);
}

void QDNGUIFollow3D::TakeReferences() {
    if (!mMainCamera) mMainCamera = engine::Camera::Main();
    if (!mUICamera) mUICamera = engine::UICamera::mainCamera();
    if (!mTrans) mTrans = GetTransform();
}

void QDNGUIFollow3D::Start() {
    mMainCamera = engine::Camera::Main();
    mUICamera = engine::UICamera::mainCamera();
    mTrans = GetTransform();
}

void QDNGUIFollow3D::Update() { Reposition(); }

void QDNGUIFollow3D::Refresh() {
    TakeReferences();
    Reposition();
}

void QDNGUIFollow3D::Reposition() {
    engine::Vector3 followed;
    // The collider wins when both are set. Bounds centred at y 1 with a half-height of 0.5 give a
    // point at y 1.5.
    if (engine::Collider* c = Follow3DCollider.Get()) {
        const engine::Bounds b = c->GetBounds();
        followed = b.center + engine::Vector3(0.0f, b.extents.y, 0.0f);
    } else if (engine::Transform* t = Follow3DTransform.Get()) {
        followed = t->GetPosition();
    } else {
        // With nothing to follow, the object stays where it is.
        return;
    }
    engine::Camera* main = mMainCamera.Get();
    engine::Camera* ui = mUICamera.Get();
    engine::Transform* self = mTrans.Get();
    if (!main || !ui || !self) return;

    // Padding3D is added in world space, so its size on screen changes with distance in a
    // perspective view; PaddingScreenDp is added after projection and does not.
    m_posScreen = main->WorldToScreenPoint(followed + Padding3D) + QDUtils::Dp2Pixel(PaddingScreenDp);
    // Drops the distance to the 3D point, so it does not affect the depth of the UI position.
    m_posScreen.z = 0.0f;
    m_posUI = ui->ScreenToWorldPoint(m_posScreen);
    self->SetPosition(m_posUI);
}

}  // namespace NORVA
