#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere around a local-space center. The world radius is the radius times
// the largest absolute component of the transform's lossy scale, so the shape
// stays a sphere under non-uniform scale.
class SphereCollider : public Collider {
    ENGINE_TYPE(SphereCollider, Collider)
public:
    Shape GetShape() const override { return Shape::Sphere; }
    Vector3 GetCenter() const { return mCenter; }
    void SetCenter(const Vector3& center) { mCenter = center; }
    float GetRadius() const { return mRadius; }
    // Negative radii are stored as their absolute value.
    void SetRadius(float radius);

    Vector3 WorldCenter() const;
    float WorldRadius() const;

    Bounds GetBounds() const override;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

private:
    Vector3 mCenter = Vector3::Zero();
    float mRadius = 0.5f;
};

}  // namespace engine
