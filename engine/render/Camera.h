#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// What a camera clears its viewport to before drawing.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
// Extra textures a camera is asked to make (flags; stored for the shaders that read them).
enum class DepthTextureMode : int { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };
// How a camera renders; stored (the software renderer has one way).
enum class RenderingPath { UsePlayerSettings, VertexLit, Forward, DeferredShading };

// A view into the scene. Its pose is its transform's world position and
// rotation (scale is ignored): it looks along the transform's +z, with +y up
// and +x right.
//
// Coordinate spaces:
// - screen: pixels of the render target (the screen, or the target texture),
//   origin at the bottom-left, y up;
// - viewport: this camera's pixel rect normalised to [0, 1] (0,0 bottom-left
//   of the rect, 1,1 top-right);
// - in both, a point's z is its distance in world units along the camera's
//   forward (view-space depth).
class Camera : public Behaviour {
    ENGINE_TYPE(Camera, Behaviour)
public:
    Camera() = default;
    ~Camera() override;

    // Vertical field of view in degrees, clamped to [0.00001, 179].
    float GetFieldOfView() const { return mFieldOfView; }
    void SetFieldOfView(float degrees);
    bool IsOrthographic() const { return mOrthographic; }
    void SetOrthographic(bool orthographic) { mOrthographic = orthographic; }
    // Half the view height in world units for an orthographic camera.
    float GetOrthographicSize() const { return mOrthographicSize; }
    void SetOrthographicSize(float halfHeight) { mOrthographicSize = halfHeight; }
    float GetNearClipPlane() const { return mNearClip; }
    void SetNearClipPlane(float distance) { mNearClip = distance; }
    float GetFarClipPlane() const { return mFarClip; }
    void SetFarClipPlane(float distance) { mFarClip = distance; }

    // Normalised viewport rect on the render target; [0, 0, 1, 1] is all of it.
    Rect GetRect() const { return mRect; }
    void SetRect(const Rect& normalized) { mRect = normalized; }
    // The viewport rect in target pixels (the normalised rect clipped to the
    // target, times the target size).
    Rect GetPixelRect() const;
    void SetPixelRect(const Rect& pixels);
    int GetPixelWidth() const;
    int GetPixelHeight() const;
    // Size of what the camera draws into: the target texture, else the screen.
    int GetTargetWidth() const;
    int GetTargetHeight() const;

    // Draw order: cameras with a lower depth draw first.
    float GetDepth() const { return mDepth; }
    void SetDepth(float depth);
    // Bit (1 << layer) set: objects on that layer are drawn.
    int GetCullingMask() const { return mCullingMask; }
    void SetCullingMask(int mask) { mCullingMask = mask; }
    bool DrawsLayer(int layer) const;
    CameraClearFlags GetClearFlags() const { return mClearFlags; }
    void SetClearFlags(CameraClearFlags flags) { mClearFlags = flags; }
    Color GetBackgroundColor() const { return mBackgroundColor; }
    void SetBackgroundColor(const Color& c) { mBackgroundColor = c; }
    RenderTexture* GetTargetTexture() const { return mTargetTexture.Get(); }
    int GetDepthTextureMode() const { return mDepthTextureMode; }
    void SetDepthTextureMode(int flags) { mDepthTextureMode = flags; }
    RenderingPath GetRenderingPath() const { return mRenderingPath; }
    void SetRenderingPath(RenderingPath path) { mRenderingPath = path; }
    // Draws this camera's picture now, outside the frame's rendering.
    void Render();
    void SetTargetTexture(RenderTexture* texture) { mTargetTexture = texture; }

    // Width / height of the pixel rect unless set explicitly.
    float GetAspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { mAspectOverride = 0.0f; }

    // World -> view space: the inverse of the camera's pose, no scale. View
    // space is left-handed, camera at the origin looking along +z.
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const;
    // View -> clip space, in the math module's convention (view z in
    // [near, far] maps to NDC z in [-1, 1]).
    Matrix4x4 ProjectionMatrix() const;

    // A ray from the near plane through the point (z ignored). Perspective
    // rays start on the near plane and point away from the camera position;
    // orthographic rays all point along the forward.
    Ray ScreenPointToRay(const Vector3& pixel) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // The point with z = its distance along the forward from the camera.
    Vector3 ScreenToWorldPoint(const Vector3& pixel) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& pixel) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* Main();
    // Enabled cameras on active objects, sorted by depth (ties: enable order).
    static const std::vector<Camera*>& AllCameras();
    static int AllCamerasCount();
    // The camera being drawn, set by the renderer while it draws; else null.
    static Camera* Current();
    static void SetCurrent(Camera* camera);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 ViewToViewport(const Vector3& view) const;
    Vector3 ViewportToView(const Vector3& viewport) const;

    float mFieldOfView = 60.0f;
    bool mOrthographic = false;
    float mOrthographicSize = 5.0f;
    float mNearClip = 0.3f;
    float mFarClip = 1000.0f;
    Rect mRect{0.0f, 0.0f, 1.0f, 1.0f};
    float mDepth = 0.0f;
    int mCullingMask = ~0;
    CameraClearFlags mClearFlags = CameraClearFlags::Skybox;
    Color mBackgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    Ref<RenderTexture> mTargetTexture;
    int mDepthTextureMode = 0;
    RenderingPath mRenderingPath = RenderingPath::UsePlayerSettings;
    float mAspectOverride = 0.0f;  // > 0 when set explicitly
    bool mRegistered = false;
};

}  // namespace engine
