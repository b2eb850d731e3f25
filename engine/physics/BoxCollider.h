#pragma once
#include "engine/math/Matrix4x4.h"
#include "engine/physics/Collider.h"

namespace engine {

// A box given by center and size in the object's local space: it follows the
// transform's position, rotation and (non-uniform) scale exactly.
class BoxCollider : public Collider {
    ENGINE_TYPE(BoxCollider, Collider)
public:
    Shape GetShape() const override { return Shape::Box; }
    Vector3 GetCenter() const { return mCenter; }
    void SetCenter(const Vector3& center) { mCenter = center; }
    Vector3 GetSize() const { return mSize; }
    // Negative components are stored as their absolute value.
    void SetSize(const Vector3& size);

    Bounds GetBounds() const override;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

private:
    Vector3 mCenter = Vector3::Zero();
    Vector3 mSize = Vector3::One();
    // World-to-local matrix, kept while the transform's stamp is unchanged.
    mutable Matrix4x4 mToLocal;
    mutable uint64_t mToLocalStamp = 0;
};

}  // namespace engine
