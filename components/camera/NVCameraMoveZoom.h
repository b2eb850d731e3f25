#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Script.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

namespace NORVA {

class NVCameraMoveZoom;
using EventZoomInOut = engine::Event<void(NVCameraMoveZoom*, float)>;

// Moves its camera over a horizontal ground plane with the fingers: one
// finger pans (the ground point under it stays under it), two fingers move
// the camera along its view about the pinch centre. The distance to the
// ground along the view stays within bounds and the ground point at the view
// centre inside a polygon. The camera approaches a destination smoothly; input
// changes only the destination.
class NVCameraMoveZoom : public engine::Script {
    ENGINE_TYPE(NVCameraMoveZoom, engine::Script)
public:
    float GroundHeight = 0.0f;
    float MoveRatio = -1.0f;
    float ZoomInRatio = 1.0f;
    float MoveSmoothness = 1.0f;
    float MinCameraDis = 10.0f;
    float MaxCameraDis = 50.0f;
    std::vector<engine::Vector2> GroundRegionPolys;
    bool CanMove = true;
    bool CanZoom = true;
    bool IsUiObstacle = true;
    int ObstacleLayer = 0;

    EventZoomInOut OnZoom;

    float CalcDistanceOfPointToGround(const engine::Vector3& pos) const;
    void Pause();
    void Play(bool needSavePos);
    void SavePosition();
    void FixPositionToDest();
    void LimitTargetInViewPortRegion(const engine::Vector3& targetPosInWorld, float minvpX, float minvpY, float maxvpX,
                                     float maxvpY);
    void LimitTargetInViewPortRegion(const engine::Vector3& targetPosInWorld, engine::Vector2 screenMinViewPort,
                                     engine::Vector2 screenMaxViewPort);
    void MoveToTarget(const engine::Vector3& targetPosInWorld);
    void MoveToTarget(const engine::Vector3& targetPosInWorld, engine::Vector2 ancInViewPort);
    void SetCameraDisToGround(float d);

    engine::Vector3 DestPosition() const { return mDestPosition; }
    bool IsObstacleTouched() const { return mIsObstacleTouched; }

protected:
    void Start() override;
    void Update() override;

    void ProcessTouch();
    void CameraMoving();
    void LimitMoving();
    engine::Vector3 ClampCameraDis(const engine::Vector3& curPos, const engine::Vector3& lookat, float minDis,
                                   float maxDis) const;
    bool CalcHitGroundPointByViewPoint(engine::Vector2 viewPoint, engine::Vector3& groundPoint) const;
    bool CalcHitGroundPointByScreenPos(engine::Vector2 screenPoint, engine::Vector3& groundPoint) const;
    engine::Vector3 FixedPointToGroundRegionEdge(const engine::Vector3& groundPoint) const;
    void OnSingleTouchBegin(engine::Vector2 posInScreen);
    void OnSingleMoving(engine::Vector2 posInScreen);
    void OnSingleTouchEnd(engine::Vector2 posInScreen);
    void OnDoubleTouchBegin(engine::Vector2 focusInScreen, float d);
    void OnDoubleMoving(float d);
    void OnDoubleTouchEnd(engine::Vector2 focusInScreen, float d);

private:
    engine::Camera* Cam() const;
    // The ground distance e of a ray, used as is (0 when parallel).
    float GroundDistance(const engine::Vector3& origin, const engine::Vector3& dir) const;
    bool ObstacleGate();

    engine::Plane mGroundPlane;
    engine::Vector3 mDestPosition;
    engine::Vector2 mLastScreenPos;
    engine::Vector3 mLastHitGroundPos;
    bool mHasLastHitGround = false;
    float m2PointDistance = 0.0f;
    bool mIsObstacleTouched = false;
    bool mPause = false;
};

}  // namespace NORVA
