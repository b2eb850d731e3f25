#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

class Camera;
class Transform;

enum class UIClipping { None, SoftClip, ConstrainButDontClip };

// A group of widgets (its subtree, down to the next panel) with a depth that
// orders whole panels (for drawing and touches: a higher panel depth is in
// front, whatever the widget depths inside), an alpha that multiplies every
// widget's, and an optional clip region in the panel's local space.
//
// The clip region is baseClipRegion (centre x, y and size w, h) moved by the
// clip offset; scroll views move the panel's transform and shift the clip
// offset back by the same amount, so the window stays still on screen while
// the content scrolls.
class UIPanel : public Behaviour {
    ENGINE_TYPE(UIPanel, Behaviour)
public:
    using Clipping = UIClipping;

    UIPanel() = default;
    ~UIPanel() override;

    int GetDepth() const { return mDepth; }
    void SetDepth(int depth);
    float GetAlpha() const { return mAlpha; }
    // Clamped to [0, 1].
    void SetAlpha(float a);
    // Own alpha times the alphas of the panels above.
    float finalAlpha() const;

    UIClipping GetClipping() const { return mClipping; }
    void SetClipping(UIClipping c) { mClipping = c; }
    bool IsClipping() const { return mClipping == UIClipping::SoftClip; }
    Vector4 GetBaseClipRegion() const { return mBaseClipRegion; }
    // Negative sizes are stored as 0.
    void SetBaseClipRegion(const Vector4& region);
    Vector2 GetClipOffset() const { return mClipOffset; }
    void SetClipOffset(const Vector2& offset) { mClipOffset = offset; }
    Vector2 GetClipSoftness() const { return mClipSoftness; }
    void SetClipSoftness(const Vector2& s);
    // The clip region with the offset applied: (centre x, centre y, w, h).
    Vector4 finalClipRegion() const;

    // Size of the visible area in local units: the clip region when the panel
    // clips or constrains, else the view of the camera that draws it.
    Vector2 GetViewSize() const;
    // Corners of the visible area in world space (bottom-left, top-left,
    // top-right, bottom-right): the clip region, or the camera's view.
    std::array<Vector3, 4> worldCorners() const;
    std::array<Vector3, 4> localCorners() const;

    // Whether a world point lies inside the clip region of this panel and of
    // every clipping panel above it (always true without clipping).
    bool IsVisible(const Vector3& worldPoint) const;

    // How far (in the panel's local space) a rectangle [min, max] given in the
    // panel's local space must move to sit within the clip area less its
    // softness; see UIMath::ConstrainRect.
    Vector2 CalculateConstrainOffset(const Vector2& min, const Vector2& max) const;

    // The next enabled panel above this one.
    UIPanel* parentPanel() const;

    // The nearest enabled panel on `t` or above it, or null.
    static UIPanel* Find(const Transform* t);
    // Enabled panels on active objects sorted by depth (ascending: drawing
    // order); equal depths keep enable order.
    static const std::vector<UIPanel*>& List();
    // Changes whenever a panel comes or goes; lets widgets cache their panel.
    static uint32_t Epoch();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unlist();

    int mDepth = 0;
    float mAlpha = 1.0f;
    UIClipping mClipping = UIClipping::None;
    Vector4 mBaseClipRegion{0.0f, 0.0f, 300.0f, 200.0f};
    Vector2 mClipOffset;
    Vector2 mClipSoftness{4.0f, 4.0f};
    bool mListed = false;
};

}  // namespace engine
