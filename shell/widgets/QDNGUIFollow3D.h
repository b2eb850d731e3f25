#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Collider;
class Transform;
}  // namespace engine

namespace NORVA {

// Keeps a UI element over a 3D object: the top centre of a collider's bounds,
// or a transform's position, projected by the main camera and brought back
// into the UI by the UI camera, every frame.
class QDNGUIFollow3D : public engine::Script {
    ENGINE_TYPE(QDNGUIFollow3D, engine::Script)
public:
    QDNGUIFollow3D() = default;

    // Fills in any missing camera or transform reference and repositions now.
    void Refresh();

    void Start() override;
    void Update() override;

    engine::Vector3 GetScreenPosition() const { return m_posScreen; }
    engine::Vector3 GetUIPosition() const { return m_posUI; }

    engine::Ref<engine::Transform> Follow3DTransform;
    engine::Ref<engine::Collider> Follow3DCollider;
    engine::Vector3 Padding3D;
    engine::Vector3 PaddingScreenDp;

private:
    void TakeReferences();
    void Reposition();

    engine::Ref<engine::Camera> mMainCamera;
    engine::Ref<engine::Camera> mUICamera;
    engine::Ref<engine::Transform> mTrans;
    engine::Vector3 m_posScreen;
    engine::Vector3 m_posUI;
};

}  // namespace NORVA
