#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace NORVA {

// Holds its camera at an offset from a pivot object on a horizontal plane:
// one finger drags the pivot (flinging it after a quick long swipe), two
// fingers change the offset's height to zoom. The ground seen at the screen
// corners stays inside a box sized by the zoom height, larger by a buffer
// while a finger is down; the view settles back inside when it lifts.
class QDMoveZoomScreen : public engine::Script {
    ENGINE_TYPE(QDMoveZoomScreen, engine::Script)
public:
    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::GameObject> MoveAbleBottomLeft;
    engine::Ref<engine::GameObject> MoveAbleTopRight;
    engine::Ref<engine::GameObject> MoveAbleBottomLeftWhenZoomToMaxY;
    engine::Ref<engine::GameObject> MoveAbleTopRightWhenZoomToMaxY;
    float MoveAbleBufferDistance = 10.0f;
    float ZoomMinY = 5.0f;
    float ZoomMaxY = 30.0f;
    float ZoomSpeedTouch = 1.0f;

    static inline engine::Ref<QDMoveZoomScreen> Current;

    bool MoveEnabled() const { return m_isMoveEnabled; }
    void SetMoveEnabled(bool on);
    bool ZoomEnabled() const { return m_isZoomEnabled; }
    void SetZoomEnabled(bool on);
    void FollowMe(engine::Transform* trans, float distancePercent);
    void SetCameraPosition(const engine::Vector3& pos);
    void RefreshEdgeBounds();
    void MoveScreenCenterTo(const engine::Vector3& toPosWorld, float speed);

    engine::Vector3 CameraPlayerOffset() const { return m_cameraPlayerOffset; }
    const engine::Bounds& MoveAbleBounds() const { return m_moveAbleBounds; }
    const engine::Bounds& MoveAbleNormalBounds() const { return m_moveAbleNormalBounds; }
    bool IsSettling() const { return m_touchEndedTweenRunning || m_runTouchEndedTween; }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool Ready() const;
    void MoveScreen();
    void ZoomScreen();
    void UpdateEdgeBounds();
    // The pivot plane's point under a screen point; false over the horizon.
    bool GetScreenHitPlanePos(const engine::Vector3& screenPos, engine::Vector3& hit) const;
    void CheckEdge(const engine::Vector3& pos, const engine::Vector3& edge, bool outsideX, bool outsideZ);
    bool ViewPortInMoveAbleEdge() const;
    void StopPlayerTween();
    void OnMovePlayerEnded();
    void OnPlayerTouchEndedTweenComplete();
    void TweenPlayerTo(const engine::Vector3& target, float duration, bool settle);
    void PlaceCamera();
    void CorrectCorners();

    engine::Ref<engine::Transform> m_cameraTransform;
    engine::Ref<engine::Transform> m_playerTransform;
    engine::Vector3 m_cameraPlayerOffset;
    engine::Ref<engine::Transform> m_moveAbleBottomLeftTransform;
    engine::Ref<engine::Transform> m_moveAbleTopRightTransform;
    engine::Ref<engine::Transform> m_moveAbleBottomLeft2Transform;
    engine::Ref<engine::Transform> m_moveAbleTopRight2Transform;
    engine::Plane m_playerPlane;
    bool m_isTouchBegan = false;
    bool m_isTouchMoving = false;
    bool m_runTouchEndedTween = false;
    bool m_touchEndedTweenRunning = false;
    engine::Vector3 m_touchBeganScreenPos;
    engine::Vector3 m_touchBeganPlayerPos;
    float m_touchBeganTime = 0.0f;
    engine::Bounds m_moveAbleBounds;
    engine::Bounds m_moveAbleNormalBounds;
    engine::Bounds m_moveAbleBufferBounds;
    float m_zoomPrevDis = 0.0f;
    bool m_isZoomBegan = false;
    bool m_isCameraDirty = false;
    bool m_isMoveEnabled = true;
    bool m_isZoomEnabled = true;
    engine::Ref<engine::Transform> m_followMeTransform;
    float m_followMeDistancePercent = 0.0f;
    engine::Vector3 m_screenCenterPos;
    bool m_reportedMissing = false;
};

}  // namespace NORVA
