/*
 * Converts points between world, viewport and pixel space for a camera, builds its matrices, and
 * keeps the shared list of enabled cameras. A world point passes through the inverse pose into
 * view space, is scaled by the frustum extent to viewport coordinates, then by the pixel rect to
 * pixels; the screen-to-world calls run that path backwards. Target size feeds the pixel rect,
 * which feeds the aspect unless one is set explicitly, and matrices and point conversions both use
 * that aspect. Enabling and disabling edit the list, while the depth-sorted copy is rebuilt on
 * request.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {
// Enabled cameras in enable order, and the same sorted by depth (rebuilt lazily).
std::vector<Camera*> s_enabled;
// May still hold disabled or destroyed cameras while the dirty flag is set, so read it only
// through AllCameras.
std::vector<Camera*> s_sorted;
bool s_sortedDirty = true;
Ref<Camera> s_current;

// The limits keep the tangent of the half angle above zero and short of 180 degrees, where it has
// no finite value.
constexpr float kMinFov = 1e-5f;
constexpr float kMaxFov = 179.0f;
constexpr float kTiny = 1e-7f;

// A divisor within kTiny of zero is replaced by kTiny with its sign, zero counting as positive: 1
// / 0 gives about 1e7, and 0 / 0 gives 0 instead of NaN.
float SafeDiv(float a, float b) { return std::fabs(b) > kTiny ? a / b : (b < 0.0f ? -a / kTiny : a / kTiny); }

// Accepts a number from 0 to 3 or a name; on false, out is left untouched.
bool ParseClearFlags(const nlohmann::json& j, CameraClearFlags& out) {
    if (j.is_number_integer()) {
        int v = j.get<int>();
        if (v < 0 || v > 3) return false;
        out = static_cast<CameraClearFlags>(v);
        return true;
    }
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    if (s == "Skybox") out = CameraClearFlags::Skybox;
    else if (s == "SolidColor" || s == "Color") out = CameraClearFlags::SolidColor;
    else if (s == "Depth") out = CameraClearFlags::Depth;
    else if (s == "Nothing") out = CameraClearFlags::Nothing;
    else return false;
    return true;
}
}  // namespace

ENGINE_IMPLEMENT_TYPE(Camera)

void Camera::Reflect(TypeBuilder<Camera>& b) {
    // Loading goes through the setter so that the clamp applies to stored data too; a value that
    // is not a number leaves the field as it was.
    b.Field("fieldOfView", &Camera::mFieldOfView, [](Camera& c, const nlohmann::json& j) {
        if (j.is_number()) c.SetFieldOfView(j.get<float>());
    });
    b.Field("orthographic", &Camera::mOrthographic);
    b.Field("orthographicSize", &Camera::mOrthographicSize);
    b.Field("nearClipPlane", &Camera::mNearClip);
    b.Field("farClipPlane", &Camera::mFarClip);
    b.Field("depth", &Camera::mDepth, [](Camera& c, const nlohmann::json& j) {
        if (j.is_number()) c.SetDepth(j.get<float>());
    });
    // Unsigned input is cut to its low 32 bits: 4294967295 becomes -1, which has every layer bit
    // set.
    b.Field("cullingMask", &Camera::mCullingMask, [](Camera& c, const nlohmann::json& j) {
        // Masks above 2^31 (e.g. 0xFFFFFFFF written as unsigned) keep their bits.
        if (j.is_number_unsigned()) c.SetCullingMask(static_cast<int>(static_cast<uint32_t>(j.get<uint64_t>())));
        else if (j.is_number_integer()) c.SetCullingMask(j.get<int>());
    });
    b.Field("rect", &Camera::mRect);
    b.Field("clearFlags", &Camera::mClearFlags, [](Camera& c, const nlohmann::json& j) {
        // Holds no value until ParseClearFlags returns true, so it must not be read otherwise.
        CameraClearFlags f;
        if (ParseClearFlags(j, f)) c.SetClearFlags(f);
    });
    b.Field("backgroundColor", &Camera::mBackgroundColor);
    b.Field("depthTextureMode", &Camera::mDepthTextureMode);
    b.Field("renderingPath", &Camera::mRenderingPath);
    b.Copy(&Camera::mTargetTexture);
    b.Copy(&Camera::mAspectOverride);
}

// A camera destroyed while enabled must leave the static list, or Main and AllCameras would follow
// a dangling pointer.
Camera::~Camera() {
    if (mRegistered) OnDisable();
}

void Camera::OnEnable() {
    if (mRegistered) return;
    mRegistered = true;
    s_enabled.push_back(this);
    s_sortedDirty = true;
}

void Camera::OnDisable() {
    if (!mRegistered) return;
    mRegistered = false;
    // Keeps the remaining cameras in enable order, which decides Main and ties in depth.
    s_enabled.erase(std::remove(s_enabled.begin(), s_enabled.end(), this), s_enabled.end());
    s_sortedDirty = true;
    if (s_current.Get() == this) s_current.Reset();
}

void Camera::SetFieldOfView(float degrees) {
    if (!std::isfinite(degrees)) return;
    mFieldOfView = Mathf::Clamp(degrees, kMinFov, kMaxFov);
}

void Camera::SetDepth(float depth) {
    if (std::isnan(depth)) return;  // would break the depth order
    mDepth = depth;
    // A disabled camera is in neither list's next rebuild, and OnEnable sets the flag itself.
    if (mRegistered) s_sortedDirty = true;
}

// Mask 5 draws layers 0 and 2. The range check comes first because shifting by a negative count or
// by 32 and more is undefined.
bool Camera::DrawsLayer(int layer) const {
    if (layer < 0 || layer > 31) return false;
    return (static_cast<uint32_t>(mCullingMask) >> layer) & 1u;
}

int Camera::GetTargetWidth() const {
    if (RenderTexture* t = mTargetTexture.Get()) return t->GetWidth();
    return Screen::Width();
}

int Camera::GetTargetHeight() const {
    if (RenderTexture* t = mTargetTexture.Get()) return t->GetHeight();
    return Screen::Height();
}

// Clamps the edges, not the size, so a rect hanging over the border is cropped: x from -0.25 to
// 0.5 on an 800 pixel target gives x 0 and width 400.
Rect Camera::GetPixelRect() const {
    const float w = static_cast<float>(GetTargetWidth());
    const float h = static_cast<float>(GetTargetHeight());
    const float x0 = Mathf::Clamp01(mRect.XMin()), x1 = Mathf::Clamp01(mRect.XMax());
    const float y0 = Mathf::Clamp01(mRect.YMin()), y1 = Mathf::Clamp01(mRect.YMax());
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

// Stored as fractions of the present target size, so the pixel rect scales when the target is
// resized.
void Camera::SetPixelRect(const Rect& pixels) {
    const float w = static_cast<float>(GetTargetWidth());
    const float h = static_cast<float>(GetTargetHeight());
    mRect = {pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h};
}

int Camera::GetPixelWidth() const { return static_cast<int>(std::lround(GetPixelRect().width)); }
int Camera::GetPixelHeight() const { return static_cast<int>(std::lround(GetPixelRect().height)); }

float Camera::GetAspect() const {
    if (mAspectOverride > 0.0f) return mAspectOverride;
    const Rect r = GetPixelRect();
    // An empty rect yields 1, so that no zero or infinite aspect reaches the projection.
    return r.height > 0.0f && r.width > 0.0f ? r.width / r.height : 1.0f;
}

void Camera::SetAspect(float aspect) {
    if (std::isfinite(aspect) && aspect > 0.0f) mAspectOverride = aspect;
}

Matrix4x4 Camera::CameraToWorldMatrix() const {
    const Transform* t = GetTransform();
    if (!t) return Matrix4x4::Identity();
    // Scale is left out on purpose of the pose, which keeps this the inverse of
    // WorldToCameraMatrix even under a scaled transform.
    return Matrix4x4::TRS(t->GetPosition(), t->GetRotation(), Vector3::One());
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform* t = GetTransform();
    if (!t) return Matrix4x4::Identity();
    return Matrix4x4::Rotate(Quaternion::Inverse(t->GetRotation())) * Matrix4x4::Translate(-t->GetPosition());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float aspect = GetAspect();
    if (mOrthographic) {
        // The size is half the height: size 5 with aspect 2 spans 20 by 10 units.
        const float hw = mOrthographicSize * aspect;
        return Matrix4x4::Ortho(-hw, hw, -mOrthographicSize, mOrthographicSize, mNearClip, mFarClip);
    }
    return Matrix4x4::Perspective(mFieldOfView, aspect, mNearClip, mFarClip);
}

// View space -> viewport: x/y by the frustum (or box) extent at the point's
// depth; z stays the depth.
Vector3 Camera::ViewToViewport(const Vector3& view) const {
    const float aspect = GetAspect();
    // With a 90 degree field of view and aspect 1, view point (1, 0, 2) has half extent 2 and
    // lands at x 0.75. Behind the camera the extent is negative and x and y come out mirrored, so
    // callers must check z.
    float halfH = mOrthographic ? mOrthographicSize : std::tan(mFieldOfView * 0.5f * Mathf::Deg2Rad) * view.z;
    const float halfW = halfH * aspect;
    return {0.5f + 0.5f * SafeDiv(view.x, halfW), 0.5f + 0.5f * SafeDiv(view.y, halfH), view.z};
}

// Undoes ViewToViewport for the same depth. In perspective a z of 0 collapses every viewport
// position onto the camera itself.
Vector3 Camera::ViewportToView(const Vector3& vp) const {
    const float aspect = GetAspect();
    const float halfH = mOrthographic ? mOrthographicSize : std::tan(mFieldOfView * 0.5f * Mathf::Deg2Rad) * vp.z;
    const float halfW = halfH * aspect;
    return {(vp.x * 2.0f - 1.0f) * halfW, (vp.y * 2.0f - 1.0f) * halfH, vp.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& pixel) const {
    const Rect r = GetPixelRect();
    return {SafeDiv(pixel.x - r.x, r.width), SafeDiv(pixel.y - r.y, r.height), pixel.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& vp) const {
    const Rect r = GetPixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform* t = GetTransform();
    if (!t) return ViewToViewport(world);
    const Vector3 view = Quaternion::Inverse(t->GetRotation()) * (world - t->GetPosition());
    return ViewToViewport(view);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// vp.z is the depth along the camera's forward axis, not the straight distance to the point.
Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
    const Vector3 view = ViewportToView(vp);
    const Transform* t = GetTransform();
    if (!t) return view;
    return t->GetPosition() + t->GetRotation() * view;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& pixel) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(pixel));
}

// The ray starts on the near plane, and the z passed in is ignored.
Ray Camera::ViewportPointToRay(const Vector3& vp) const {
    const Transform* t = GetTransform();
    const Vector3 pos = t ? t->GetPosition() : Vector3::Zero();
    const Quaternion rot = t ? t->GetRotation() : Quaternion::Identity();
    const Vector3 origin = pos + rot * ViewportToView({vp.x, vp.y, mNearClip});
    if (mOrthographic) return Ray(origin, rot * Vector3::Forward());
    // Direction through the unit-depth point, so a near plane at 0 still works.
    return Ray(origin, rot * ViewportToView({vp.x, vp.y, 1.0f}));
}

Ray Camera::ScreenPointToRay(const Vector3& pixel) const { return ViewportPointToRay(ScreenToViewportPoint(pixel)); }

Camera* Camera::Main() {
    // The enabled list is short (a few cameras), and tags can change at any
    // time without notice, so a scan of it is both cheap and always right.
    for (Camera* c : s_enabled) {
        GameObject* go = c->GetGameObject();
        // The first match in enable order wins, whatever its depth.
        if (go && go->CompareTag("MainCamera") && go->ActiveInHierarchy()) return c;
    }
    return nullptr;
}

// Returns the shared vector, which a later call may rebuild; copy it before a loop that can
// enable, disable or reorder cameras and call this again.
const std::vector<Camera*>& Camera::AllCameras() {
    if (s_sortedDirty) {
        s_sorted = s_enabled;
        // The stable sort keeps enable order among cameras of equal depth.
        std::stable_sort(s_sorted.begin(), s_sorted.end(),
                         [](const Camera* a, const Camera* b) { return a->mDepth < b->mDepth; });
        s_sortedDirty = false;
    }
    return s_sorted;
}

int Camera::AllCamerasCount() { return static_cast<int>(s_enabled.size()); }

Camera* Camera::Current() { return s_current.Get(); }
void Camera::SetCurrent(Camera* camera) { s_current = camera; }

ENGINE_ON_LINK(Camera) {
    // Only the current camera is cleared on reset; the enabled list is left to OnDisable and the
    // destructor.
    Player::AddResetHandler([] { s_current.Reset(); });
}

}  // namespace engine
