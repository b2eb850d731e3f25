#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Half-line from an origin along a unit direction. The direction is normalised on
// every assignment; a zero (or too short) direction is stored as zero. Trivially copyable.
class Ray {
public:
    constexpr Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction) : mOrigin(origin), mDirection(direction.Normalized()) {}

    const Vector3& Origin() const { return mOrigin; }
    const Vector3& Direction() const { return mDirection; }
    void SetOrigin(const Vector3& origin) { mOrigin = origin; }
    void SetDirection(const Vector3& direction) { mDirection = direction.Normalized(); }

    Vector3 GetPoint(float distance) const { return mOrigin + mDirection * distance; }

private:
    Vector3 mOrigin;
    Vector3 mDirection{0.0f, 0.0f, 1.0f};
};

}  // namespace engine
