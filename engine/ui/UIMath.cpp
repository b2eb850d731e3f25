/*
 * Works out rectangles and motion for the widget toolkit. The two bounds functions walk a
 * transform subtree with the same accumulator and differ in the matrix that takes world corners
 * into the target space. ConstrainRect treats each axis by itself, and the spring functions share
 * one exponential factor, so for a fixed target the result does not depend on how time is cut into
 * frames.
 */
#include "engine/ui/UIMath.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIWidget.h"

namespace engine {
namespace {
struct BoundsAccumulator {
    Matrix4x4 toLocal;
    bool considerInactive = false;
    // Starts inside out, so the first corner replaces both ends. Until a widget is found the
    // values are meaningless, which is why callers test any first.
    Vector3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                std::numeric_limits<float>::max()};
    Vector3 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                -std::numeric_limits<float>::max()};
    bool any = false;

    void Visit(const Transform* t, int depth) {
        if (depth > 256) return;  // a hierarchy this deep is broken data
        const GameObject* go = t->GetGameObject();
        // Skips the whole subtree. ActiveSelf is enough here because the callers check the parents
        // above the start with ActiveInHierarchy.
        if (!considerInactive && !go->ActiveSelf()) return;
        for (Component* c : go->GetAllComponents()) {
            auto* w = dynamic_cast<UIWidget*>(c);
            // A disabled widget adds nothing, but its children are still visited.
            if (!w || (!considerInactive && !w->IsEnabled())) continue;
            for (const Vector3& corner : w->worldCorners()) {
                const Vector3 p = toLocal.MultiplyPoint3x4(corner);
                min = Vector3::Min(min, p);
                max = Vector3::Max(max, p);
            }
            any = true;
        }
        for (const Transform* child : t->Children()) Visit(child, depth + 1);
    }
};
}  // namespace

Vector2 UIMath::GetPivotOffset(UIPivot pivot) {
    switch (pivot) {
        case UIPivot::TopLeft: return {0.0f, 1.0f};
        case UIPivot::Top: return {0.5f, 1.0f};
        case UIPivot::TopRight: return {1.0f, 1.0f};
        case UIPivot::Left: return {0.0f, 0.5f};
        case UIPivot::Center: return {0.5f, 0.5f};
        case UIPivot::Right: return {1.0f, 0.5f};
        case UIPivot::BottomLeft: return {0.0f, 0.0f};
        case UIPivot::Bottom: return {0.5f, 0.0f};
        case UIPivot::BottomRight: return {1.0f, 0.0f};
    }
    // Reached only by a value outside the enum, which is treated as centred.
    return {0.5f, 0.5f};
}

Bounds UIMath::CalculateRelativeWidgetBounds(const Transform* relativeTo, const Transform* content,
                                             bool considerInactive) {
    if (!relativeTo || !content) return Bounds();
    BoundsAccumulator acc;
    acc.toLocal = relativeTo->WorldToLocalMatrix();
    acc.considerInactive = considerInactive;
    // An inactive parent hides the content as well.
    if (!considerInactive && !content->GetGameObject()->ActiveInHierarchy()) {
        return Bounds(acc.toLocal.MultiplyPoint3x4(content->GetPosition()), Vector3::Zero());
    }
    acc.Visit(content, 0);
    if (!acc.any) return Bounds(acc.toLocal.MultiplyPoint3x4(content->GetPosition()), Vector3::Zero());
    Bounds b;
    b.SetMinMax(acc.min, acc.max);
    return b;
}

Bounds UIMath::CalculateAbsoluteWidgetBounds(const Transform* content, bool considerInactive) {
    if (!content) return Bounds();
    BoundsAccumulator acc;
    acc.toLocal = Matrix4x4::Identity();
    acc.considerInactive = considerInactive;
    if (!considerInactive && !content->GetGameObject()->ActiveInHierarchy())
        return Bounds(content->GetPosition(), Vector3::Zero());
    acc.Visit(content, 0);
    if (!acc.any) return Bounds(content->GetPosition(), Vector3::Zero());
    Bounds b;
    b.SetMinMax(acc.min, acc.max);
    return b;
}

Vector2 UIMath::ConstrainRect(const Vector2& contentMin, const Vector2& contentMax, const Vector2& areaMin,
                              const Vector2& areaMax) {
    Vector2 offset;
    for (int a = 0; a < 2; ++a) {
        const float cMin = contentMin[a], cMax = contentMax[a];
        const float aMin = areaMin[a], aMax = areaMax[a];
        // Content 0 to 50 in area 20 to 100 moves by 20. Content 10 to 210 in area 0 to 100 is
        // larger and moves by -10, ending at 0 to 200.
        if (cMax - cMin <= aMax - aMin) {
            // Fits: keep it inside.
            if (cMin < aMin) offset[a] = aMin - cMin;
            else if (cMax > aMax) offset[a] = aMax - cMax;
        } else {
            // Larger: no gap at either edge.
            if (cMin > aMin) offset[a] = aMin - cMin;
            else if (cMax < aMax) offset[a] = aMax - cMax;
        }
    }
    return offset;
}

float UIMath::SpringLerpFactor(float strength, float dt) {
    // Written with negations so that NaN also gives 0, meaning no movement.
    if (!(strength > 0.0f) || !(dt > 0.0f)) return 0.0f;
    // Strength 10 over 0.1 s gives 1 - e^-1, about 0.63. Two half steps leave the same remainder
    // as one whole step, since the remainders multiply.
    const float f = 1.0f - std::exp(-strength * dt);
    return std::isfinite(f) ? (f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f)) : 1.0f;
}

Vector3 UIMath::SpringLerp(const Vector3& from, const Vector3& to, float strength, float dt) {
    return Vector3::LerpUnclamped(from, to, SpringLerpFactor(strength, dt));
}

Vector3 UIMath::SpringDampen(Vector3& momentum, float strength, float dt) {
    const float f = SpringLerpFactor(strength, dt);
    // A momentum of 10 at factor 0.63 moves 6.3 now and keeps 3.7 for later calls.
    const Vector3 step = momentum * f;
    momentum = momentum - step;
    return step;
}

}  // namespace engine
