#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FunctionRef.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Position, rotation and scale of a game object, relative to its parent, with
// an ordered list of children. World values are derived and cached.
class Transform final : public Component {
    ENGINE_TYPE(Transform, Component)
public:
    Transform() : mChangeStamp(NextStamp()) {}
    ~Transform() override;

    Transform* GetParent() const { return mParent; }
    // With worldPositionStays the world pose is kept; otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* GetRoot();
    int GetChildCount() const { return static_cast<int>(mChildren.size()); }
    // Null for an index out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return mChildren; }
    // Room for `count` children in all, for a builder that knows how many come.
    void ReserveChildren(size_t count) { mChildren.reserve(count); }
    // A direct child by name, or a path "a/b/c" of children.
    Transform* Find(const std::string& nameOrPath) const;
    bool IsChildOf(const Transform* parent) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();
    // Pre-order walk of this transform and its descendants; the visitor
    // returns false to skip a node's children.
    void VisitSubtree(FunctionRef<bool(Transform*)> visit);

    Vector3 GetLocalPosition() const { return mLocalPosition; }
    void SetLocalPosition(const Vector3& p);
    Quaternion GetLocalRotation() const { return mLocalRotation; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 GetLocalScale() const { return mLocalScale; }
    void SetLocalScale(const Vector3& s);
    Vector3 GetLocalEulerAngles() const { return mLocalRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 GetPosition() const;
    void SetPosition(const Vector3& p);
    Quaternion GetRotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 GetLossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 Forward() const { return GetRotation() * Vector3::Forward(); }
    Vector3 Right() const { return GetRotation() * Vector3::Right(); }
    Vector3 Up() const { return GetRotation() * Vector3::Up(); }

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(const Vector3& p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Rotation only.
    Vector3 TransformDirection(const Vector3& d) const { return GetRotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(GetRotation()) * d; }
    // Rotation and scale.
    Vector3 TransformVector(const Vector3& v) const { return LocalToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(const Vector3& v) const;

    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::Up());
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::Up());
    void Translate(const Vector3& delta, bool relativeToSelf = true);
    void Rotate(const Vector3& eulerDegrees, bool relativeToSelf = true);
    void RotateAround(const Vector3& point, const Vector3& axis, float angleDeg);

    // A process-wide unique stamp that changes with every change of the pose
    // (local or inherited); caches keyed by it notice a move, and two
    // transforms never share a stamp.
    uint64_t ChangeStamp() const { return mChangeStamp; }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    static uint64_t NextStamp() {
        static uint64_t s_stamp = 0;
        return ++s_stamp;
    }
    void RemoveChild(Transform* child);

    Transform* mParent = nullptr;
    std::vector<Transform*> mChildren;
    Vector3 mLocalPosition = Vector3::Zero();
    Quaternion mLocalRotation = Quaternion::Identity();
    Vector3 mLocalScale = Vector3::One();
    mutable Matrix4x4 mLocalToWorld = Matrix4x4::Identity();
    mutable bool mDirty = true;
    uint64_t mChangeStamp = 0;
};

}  // namespace engine
