#pragma once
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

// Where a widget's origin sits on its rectangle.
enum class UIPivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Geometry helpers of the widget toolkit.
class UIMath {
public:
    // The pivot as a fraction of the rectangle: (0, 0) bottom-left, (1, 1) top-right.
    static Vector2 GetPivotOffset(UIPivot pivot);

    // Bounds, in `relativeTo`'s local space, of the corners of every enabled
    // widget in `content`'s subtree (active objects only unless
    // considerInactive). With no widget: zero size at content's origin.
    static Bounds CalculateRelativeWidgetBounds(const Transform* relativeTo, const Transform* content,
                                                bool considerInactive = false);
    static Bounds CalculateRelativeWidgetBounds(const Transform* content) {
        return CalculateRelativeWidgetBounds(content, content);
    }
    // The same in world space.
    static Bounds CalculateAbsoluteWidgetBounds(const Transform* content, bool considerInactive = false);

    // The offset that moves the content rectangle [contentMin, contentMax]
    // into the area [areaMin, areaMax] on each axis: content smaller than the
    // area ends inside it, larger content ends covering it.
    static Vector2 ConstrainRect(const Vector2& contentMin, const Vector2& contentMax, const Vector2& areaMin,
                                 const Vector2& areaMax);

    // Fraction of the way an exponential spring of `strength` (per second)
    // covers in dt seconds, in [0, 1].
    static float SpringLerpFactor(float strength, float dt);
    static Vector3 SpringLerp(const Vector3& from, const Vector3& to, float strength, float dt);
    // Spends part of a momentum: returns the movement for this step and
    // leaves the rest in `momentum`; summed over all steps the movements add
    // up to the momentum at the start.
    static Vector3 SpringDampen(Vector3& momentum, float strength, float dt);
};

}  // namespace engine
