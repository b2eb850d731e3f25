#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UIMath.h"

namespace engine {

class UIPanel;

// The base of everything the toolkit draws: a rectangle of width x height UI
// units placed on its object by its pivot, with a colour (alpha included) and
// a depth that orders it within its panel (higher is in front, also for
// touches). The geometry is computed even though nothing is drawn yet, so
// that hit tests, colliders and bounds are real.
class UIWidget : public Behaviour {
    ENGINE_TYPE(UIWidget, Behaviour)
public:
    using Pivot = UIPivot;

    UIWidget() = default;
    ~UIWidget() override;

    int GetDepth() const { return mDepth; }
    void SetDepth(int depth) { mDepth = depth; }

    // Colour and alpha: plain getters and setters, so that tweens can drive them.
    Color GetColor() const { return mColor; }
    void SetColor(const Color& c) { mColor = c; }
    float GetAlpha() const { return mColor.a; }
    void SetAlpha(float a) { mColor.a = a; }
    // Own alpha times the alpha of every panel above.
    float finalAlpha() const;

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    // Negative sizes are stored as 0.
    void SetWidth(int w) { SetDimensions(w, mHeight); }
    void SetHeight(int h) { SetDimensions(mWidth, h); }
    void SetDimensions(int w, int h);
    Vector2 localSize() const { return {static_cast<float>(mWidth), static_cast<float>(mHeight)}; }

    UIPivot GetPivot() const { return mPivot; }
    void SetPivot(UIPivot p);
    Vector2 pivotOffset() const { return UIMath::GetPivotOffset(mPivot); }

    // Corners in the object's local space / in world space, in the order
    // bottom-left, top-left, top-right, bottom-right. World corners are cached
    // until the transform or the geometry changes.
    std::array<Vector3, 4> localCorners() const;
    const std::array<Vector3, 4>& worldCorners() const;
    Vector3 localCenter() const;

    // The nearest enabled panel at or above this object (cached), or null.
    UIPanel* panel() const;

    // Rounds the local position to whole units and resets the scale to +-1.
    // Sprites, labels and textures also take their natural size.
    virtual void MakePixelPerfect();

    // When set, a BoxCollider on the same object is kept the widget's size.
    bool GetAutoResizeBoxCollider() const { return mAutoResizeBoxCollider; }
    void SetAutoResizeBoxCollider(bool on);
    // Sizes the object's BoxCollider to the widget (if autoResizeBoxCollider).
    void ResizeCollider();

    // Enabled widgets on active objects, in no particular order.
    static const std::vector<UIWidget*>& List();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The geometry (size or pivot) changed.
    void GeometryChanged();

    int mDepth = 0;
    Color mColor = Color::White();
    int mWidth = 100;
    int mHeight = 100;
    UIPivot mPivot = UIPivot::Center;
    bool mAutoResizeBoxCollider = false;

private:
    void Unlist();

    uint32_t mGeometryVersion = 1;
    mutable std::array<Vector3, 4> mWorldCorners{};
    mutable uint64_t mCornersStamp = 0;
    mutable uint32_t mCornersGeometry = 0;  // 0: never computed
    mutable Ref<UIPanel> mPanel;
    mutable uint64_t mPanelStamp = 0;
    mutable uint32_t mPanelEpoch = 0;  // 0: never looked up
    int32_t mListIndex = -1;
};

}  // namespace engine
