/*
 * Keeps a global list of enabled panels and answers geometric questions about each one: its clip
 * rectangle, its corners, its inherited alpha and whether a point shows through it. OnEnable and
 * OnDisable maintain s_panels, and List() rebuilds the depth-sorted copy only after something has
 * marked it dirty. Questions that depend on outer panels climb with parentPanel(), which skips
 * disabled ones. With clipping off, size and corners come from the screen or the camera instead of
 * the stored region.
 */
#include "engine/ui/UIPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIJson.h"
#include "engine/ui/UIMath.h"
#include "engine/ui/UIRoot.h"

namespace engine {
namespace {
std::vector<UIPanel*> s_panels;  // enable order
std::vector<UIPanel*> s_sorted;
bool s_sortedDirty = true;
uint32_t s_epoch = 1;

// Must stay in the order of UIClipping, because ReadEnum turns the index of a match into the enum
// value.
const char* const kClippingNames[] = {"None", "SoftClip", "ConstrainButDontClip"};

void Bump() {
    // Zero is skipped when the counter wraps, so Epoch() never returns it. Depth changes don't
    // come through here; they only mark the order dirty.
    if (++s_epoch == 0) s_epoch = 1;
    s_sortedDirty = true;
}
}  // namespace

ENGINE_IMPLEMENT_TYPE(UIPanel)

void UIPanel::Reflect(TypeBuilder<UIPanel>& b) {
    b.Field("depth", &UIPanel::mDepth, [](UIPanel& p, const nlohmann::json& j) {
        int d = p.mDepth;
        if (uijson::ReadNumber(j, d)) p.SetDepth(d);
    });
    b.Field("alpha", &UIPanel::mAlpha, [](UIPanel& p, const nlohmann::json& j) {
        float a = p.mAlpha;
        if (uijson::ReadNumber(j, a)) p.SetAlpha(a);
    });
    b.Field("clipping", &UIPanel::mClipping, [](UIPanel& p, const nlohmann::json& j) {
        // Older data names the soft clip differently; any clipping mode clips.
        if (j.is_string() && (j.get<std::string>() == "HardClip" || j.get<std::string>() == "AlphaClip")) {
            p.mClipping = UIClipping::SoftClip;
            return;
        }
        uijson::ReadEnum(j, kClippingNames, p.mClipping);
    });
    b.Field("baseClipRegion", &UIPanel::mBaseClipRegion, [](UIPanel& p, const nlohmann::json& j) {
        if (j.is_array() || j.is_object()) p.SetBaseClipRegion(j.get<Vector4>());
    });
    b.Field("clipOffset", &UIPanel::mClipOffset, [](UIPanel& p, const nlohmann::json& j) {
        if (j.is_array() || j.is_object()) p.mClipOffset = j.get<Vector2>();
    });
    b.Field("clipSoftness", &UIPanel::mClipSoftness, [](UIPanel& p, const nlohmann::json& j) {
        if (j.is_array() || j.is_object()) p.SetClipSoftness(j.get<Vector2>());
    });
}

// Covers a panel destroyed while still listed, which would otherwise leave a dangling pointer in
// the lists.
UIPanel::~UIPanel() { Unlist(); }

void UIPanel::OnEnable() {
    if (!mListed) {
        mListed = true;
        s_panels.push_back(this);
    }
    Bump();
}

void UIPanel::OnDisable() { Unlist(); }

void UIPanel::Unlist() {
    if (!mListed) return;
    mListed = false;
    s_panels.erase(std::remove(s_panels.begin(), s_panels.end(), this), s_panels.end());
    // Removed here too rather than at the next rebuild, because a caller may hold the reference
    // List() returned and would still see this panel in it.
    s_sorted.erase(std::remove(s_sorted.begin(), s_sorted.end(), this), s_sorted.end());
    Bump();
}

uint32_t UIPanel::Epoch() { return s_epoch; }

// Returns the shared vector itself, so disabling a panel or a later rebuild changes it under a
// caller that is looping over it.
const std::vector<UIPanel*>& UIPanel::List() {
    if (s_sortedDirty) {
        s_sorted = s_panels;
        std::stable_sort(s_sorted.begin(), s_sorted.end(),
                         [](const UIPanel* a, const UIPanel* b) { return a->mDepth < b->mDepth; });
        s_sortedDirty = false;
    }
    return s_sorted;
}

void UIPanel::SetDepth(int depth) {
    if (depth == mDepth) return;
    mDepth = depth;
    if (mListed) s_sortedDirty = true;
}

void UIPanel::SetAlpha(float a) {
    // NaN and infinity are dropped and the old alpha stays; NaN would pass both comparisons below
    // unclamped.
    if (!std::isfinite(a)) return;
    mAlpha = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
}

void UIPanel::SetBaseClipRegion(const Vector4& r) {
    mBaseClipRegion = Vector4(r.x, r.y, r.z < 0.0f ? 0.0f : r.z, r.w < 0.0f ? 0.0f : r.w);
}

void UIPanel::SetClipSoftness(const Vector2& s) {
    mClipSoftness = Vector2(s.x < 0.0f ? 0.0f : s.x, s.y < 0.0f ? 0.0f : s.y);
}

Vector4 UIPanel::finalClipRegion() const {
    return Vector4(mBaseClipRegion.x + mClipOffset.x, mBaseClipRegion.y + mClipOffset.y, mBaseClipRegion.z,
                   mBaseClipRegion.w);
}

UIPanel* UIPanel::Find(const Transform* t) {
    for (; t; t = t->GetParent())
        for (Component* c : t->GetGameObject()->GetAllComponents())
            if (auto* p = dynamic_cast<UIPanel*>(c); p && p->IsEnabled()) return p;
    return nullptr;
}

UIPanel* UIPanel::parentPanel() const {
    const Transform* t = GetTransform();
    // Starts at the parent, since a search from the own transform could return this very panel and
    // keep the climbing loops on it.
    return t ? Find(t->GetParent()) : nullptr;
}

float UIPanel::finalAlpha() const {
    float a = mAlpha;
    int guard = 0;
    // Three nested panels at 0.5 each give 0.125. The guard caps the climb at 256 parents.
    for (const UIPanel* p = parentPanel(); p && guard < 256; p = p->parentPanel(), ++guard) a *= p->mAlpha;
    return a;
}

Vector2 UIPanel::GetViewSize() const {
    if (mClipping != UIClipping::None) return {mBaseClipRegion.z, mBaseClipRegion.w};
    const GameObject* go = GetGameObject();
    const float adj = go ? UIRoot::GetPixelSizeAdjustment(go) : 1.0f;
    return {static_cast<float>(Screen::Width()) * adj, static_cast<float>(Screen::Height()) * adj};
}

std::array<Vector3, 4> UIPanel::localCorners() const {
    if (mClipping != UIClipping::None) {
        const Vector4 r = finalClipRegion();
        // Region (10, 0, 300, 200) runs from -140 to 160 in x and from -100 to 100 in y.
        const float x0 = r.x - r.z * 0.5f, x1 = r.x + r.z * 0.5f;
        const float y0 = r.y - r.w * 0.5f, y1 = r.y + r.w * 0.5f;
        return {Vector3(x0, y0, 0.0f), Vector3(x0, y1, 0.0f), Vector3(x1, y1, 0.0f), Vector3(x1, y0, 0.0f)};
    }
    const Transform* t = GetTransform();
    const auto w = worldCorners();
    if (!t) return w;
    const Matrix4x4 toLocal = t->WorldToLocalMatrix();
    return {toLocal.MultiplyPoint3x4(w[0]), toLocal.MultiplyPoint3x4(w[1]), toLocal.MultiplyPoint3x4(w[2]),
            toLocal.MultiplyPoint3x4(w[3])};
}

std::array<Vector3, 4> UIPanel::worldCorners() const {
    const Transform* t = GetTransform();
    if (mClipping != UIClipping::None) {
        const Vector4 r = finalClipRegion();
        const float x0 = r.x - r.z * 0.5f, x1 = r.x + r.z * 0.5f;
        const float y0 = r.y - r.w * 0.5f, y1 = r.y + r.w * 0.5f;
        std::array<Vector3, 4> c{Vector3(x0, y0, 0.0f), Vector3(x0, y1, 0.0f), Vector3(x1, y1, 0.0f),
                                 Vector3(x1, y0, 0.0f)};
        if (t)
            for (auto& p : c) p = t->TransformPoint(p);
        return c;
    }
    // No clipping: what the camera drawing this panel sees, on the panel's plane.
    const GameObject* go = GetGameObject();
    const Camera* cam = go ? UICamera::FindCameraForLayer(go->GetLayer()) : nullptr;
    const Vector3 origin = t ? t->GetPosition() : Vector3::Zero();
    if (cam && cam->GetTransform()) {
        const Transform* ct = cam->GetTransform();
        // Distance along the camera's forward axis, not the straight line to the panel, so a panel
        // off to the side still yields the plane through its origin.
        const float depth = Vector3::Dot(origin - ct->GetPosition(), ct->Forward());
        return {cam->ViewportToWorldPoint({0.0f, 0.0f, depth}), cam->ViewportToWorldPoint({0.0f, 1.0f, depth}),
                cam->ViewportToWorldPoint({1.0f, 1.0f, depth}), cam->ViewportToWorldPoint({1.0f, 0.0f, depth})};
    }
    // Without a camera, a screen-sized rectangle centred on the panel is used.
    const Vector2 half = GetViewSize() * 0.5f;
    std::array<Vector3, 4> c{Vector3(-half.x, -half.y, 0.0f), Vector3(-half.x, half.y, 0.0f),
                             Vector3(half.x, half.y, 0.0f), Vector3(half.x, -half.y, 0.0f)};
    if (t)
        for (auto& p : c) p = t->TransformPoint(p);
    return c;
}

bool UIPanel::IsVisible(const Vector3& worldPoint) const {
    int guard = 0;
    for (const UIPanel* p = this; p && guard < 256; p = p->parentPanel(), ++guard) {
        // ConstrainButDontClip panels hide nothing, so only soft clips can reject the point.
        if (p->mClipping != UIClipping::SoftClip) continue;
        const Transform* t = p->GetTransform();
        if (!t) continue;
        // Each panel tests the point in its own local space, so moved, turned or scaled parents
        // are accounted for. Points on the edge count as visible and softness is ignored: with the
        // default 300 by 200 region at the origin, x = 150 passes and 151 fails.
        const Vector3 local = t->InverseTransformPoint(worldPoint);
        const Vector4 r = p->finalClipRegion();
        if (std::fabs(local.x - r.x) > r.z * 0.5f || std::fabs(local.y - r.y) > r.w * 0.5f) return false;
    }
    return true;
}

Vector2 UIPanel::CalculateConstrainOffset(const Vector2& min, const Vector2& max) const {
    Vector2 center, size;
    if (mClipping != UIClipping::None) {
        const Vector4 r = finalClipRegion();
        center = Vector2(r.x, r.y);
        size = Vector2(r.z, r.w);
        if (mClipping == UIClipping::SoftClip) {
            // Keeps content out of the soft border on both sides: 300 wide with softness 4 leaves
            // 292. The floor at 0 stops a large softness from turning the area inside out.
            size.x = std::max(0.0f, size.x - mClipSoftness.x * 2.0f);
            size.y = std::max(0.0f, size.y - mClipSoftness.y * 2.0f);
        }
    } else {
        const auto c = localCorners();
        center = ((c[0] + c[2]) * 0.5f).ToVector2();
        size = (c[2] - c[0]).ToVector2();
    }
    const Vector2 half = size * 0.5f;
    return UIMath::ConstrainRect(min, max, center - half, center + half);
}

}  // namespace engine
