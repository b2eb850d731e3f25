/*
 * Keeps the links of the scene tree and turns local position, rotation and scale into world
 * values. Only local values are stored; the world setters convert through the parent and store the
 * result locally. Pose changes end in MarkDirty, which flags the subtree and renews its stamps,
 * and the matrix is rebuilt when LocalToWorldMatrix is next asked for. World rotation and lossy
 * scale are not cached but worked out along the parent chain on each call.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/runtime/Debug.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE_EMPTY(Transform)

Transform::~Transform() = default;

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(mChildren.size())) return nullptr;
    return mChildren[static_cast<size_t>(index)];
}

Transform* Transform::GetRoot() {
    Transform* t = this;
    while (t->mParent) t = t->mParent;
    return t;
}

// The walk starts at this transform, so it counts as a child of itself; a null parent gives false.
bool Transform::IsChildOf(const Transform* parent) const {
    for (const Transform* t = this; t; t = t->mParent)
        if (t == parent) return true;
    return false;
}

void Transform::RemoveChild(Transform* child) {
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it != mChildren.end()) mChildren.erase(it);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == mParent) return;
    // Also refuses parenting to itself. A cycle would make the walks up the parent chain endless.
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError("SetParent: cannot make an object a child of its own descendant (" + GetName() + ")");
        return;
    }
    GameObject* go = GetGameObject();
    World& world = World::Get();
    // Activity, scene and world pose all depend on the old parent chain, so they are read before
    // the links change.
    bool wasActive = go->ActiveInHierarchy();
    int oldScene = world.RootSceneOf(go);

    Vector3 worldPos = GetPosition();
    Quaternion worldRot = GetRotation();
    Vector3 worldScale = GetLossyScale();

    if (mParent) mParent->RemoveChild(this);
    mParent = parent;
    world.NoteStructureChange();
    if (parent) {
        parent->mChildren.push_back(this);
    } else {
        // The object is now a root itself, so it is given the scene value read before the unlink.
        world.SetRootScene(go, oldScene);
    }
    MarkDirty();

    if (worldPositionStays) {
        SetRotation(worldRot);
        if (parent) {
            Vector3 ps = parent->GetLossyScale();
            auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
            // Lossy scales multiply per axis, so the local scale is the quotient: world 6 under a
            // parent of 2 stores 3. An axis where the parent is 0 stores 0, and its old world
            // scale is lost.
            mLocalScale = Vector3(div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z));
        } else {
            mLocalScale = worldScale;
        }
        MarkDirty();
        SetPosition(worldPos);
    }

    bool nowActive = go->ActiveInHierarchy();
    // Sent last, once links and pose are final, and only if the new parent chain changed the
    // effective activity.
    if (wasActive != nowActive) world.OnHierarchyActivationChanged(go, nowActive);
}

// For "arm/hand" the first pass matches "arm" and moves start to 4, the second matches "hand" and
// returns it. The first child of a matching name wins at each level without backtracking: if it
// has no "hand", a later sibling also called "arm" is not tried.
Transform* Transform::Find(const std::string& nameOrPath) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur) {
        size_t slash = nameOrPath.find('/', start);
        std::string part = nameOrPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->mChildren)
            if (c->GetGameObject()->GetName() == part) {
                next = c;
                break;
            }
        if (!next || slash == std::string::npos) return const_cast<Transform*>(next);
        cur = next;
        start = slash + 1;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!mParent) return 0;
    auto it = std::find(mParent->mChildren.begin(), mParent->mChildren.end(), this);
    return static_cast<int>(it - mParent->mChildren.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!mParent) return;
    auto& v = mParent->mChildren;
    // Removed before clamping, so the index counts places among the other siblings: moving A to 1
    // in A B C gives B A C. SetAsLastSibling passes 3 there, which is clamped to 2, the end.
    v.erase(std::find(v.begin(), v.end(), this));
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (mParent) SetSiblingIndex(static_cast<int>(mParent->mChildren.size()));
}

void Transform::DetachChildren() {
    // A copy, because SetParent erases each child from mChildren during the loop.
    auto kids = mChildren;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

void Transform::VisitSubtree(FunctionRef<bool(Transform*)> visit) {
    if (!visit(this)) return;
    // Index loop: the visitor may not reparent, but children stay valid while we walk.
    for (size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->VisitSubtree(visit);
}

// Walks the whole subtree on every call, even when it is dirty already, so the cost grows with the
// number of descendants.
void Transform::MarkDirty() {
    mChangeStamp = NextStamp();
    if (mDirty) {
        // Descendants of a dirty node are dirty already, but their stamps still move.
        for (Transform* c : mChildren) c->MarkDirty();
        return;
    }
    mDirty = true;
    for (Transform* c : mChildren) c->MarkDirty();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    // The recursion refreshes the ancestors first, so a clean node never sits below a dirty one.
    // The returned reference is to the cache and shows new values after a later rebuild.
    if (mDirty) {
        Matrix4x4 local = Matrix4x4::TRS(mLocalPosition, mLocalRotation, mLocalScale);
        mLocalToWorld = mParent ? mParent->LocalToWorldMatrix() * local : local;
        mDirty = false;
    }
    return mLocalToWorld;
}

void Transform::SetLocalPosition(const Vector3& p) {
    mLocalPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // A zero quaternion has no direction to normalize, so it becomes identity.
    mLocalRotation = q.IsZero() ? Quaternion::Identity() : q.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    mLocalScale = s;
    MarkDirty();
}

Vector3 Transform::GetPosition() const { return LocalToWorldMatrix().GetPosition(); }

void Transform::SetPosition(const Vector3& p) { SetLocalPosition(mParent ? mParent->InverseTransformPoint(p) : p); }

Quaternion Transform::GetRotation() const { return mParent ? mParent->GetRotation() * mLocalRotation : mLocalRotation; }

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(mParent ? Quaternion::Inverse(mParent->GetRotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // Both local values first, then one walk that marks the subtree.
    const Quaternion local = mParent ? Quaternion::Inverse(mParent->GetRotation()) * q : q;
    mLocalRotation = local.IsZero() ? Quaternion::Identity() : local.Normalized();
    mLocalPosition = mParent ? mParent->InverseTransformPoint(p) : p;
    MarkDirty();
}

// A plain product per axis that ignores rotation, so it is inexact when a rotated child sits under
// a parent with uneven scale.
Vector3 Transform::GetLossyScale() const {
    Vector3 s = mLocalScale;
    for (const Transform* t = mParent; t; t = t->mParent)
        s = Vector3(s.x * t->mLocalScale.x, s.y * t->mLocalScale.y, s.z * t->mLocalScale.z);
    return s;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Undo parent chain, then this transform's own TRS, without a general inverse.
    Vector3 local = mParent ? mParent->InverseTransformPoint(p) : p;
    // Undoes translation, rotation and scale in that order, the reverse of how TRS applies them.
    // With position 1, no rotation and scale 2, a parent-space 5 becomes (5 - 1) / 2 = 2.
    Vector3 d = Quaternion::Inverse(mLocalRotation) * (local - mLocalPosition);
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return Vector3(div(d.x, mLocalScale.x), div(d.y, mLocalScale.y), div(d.z, mLocalScale.z));
}

// As for points but without subtracting positions, since a vector has no place; a zero scale axis
// gives 0.
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 local = mParent ? mParent->InverseTransformVector(v) : v;
    Vector3 d = Quaternion::Inverse(mLocalRotation) * local;
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return Vector3(div(d.x, mLocalScale.x), div(d.y, mLocalScale.y), div(d.z, mLocalScale.z));
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    Vector3 dir = worldTarget - GetPosition();
    // Squared length, so targets nearer than about 0.00001 units give no usable direction and the
    // rotation stays.
    if (dir.SqrMagnitude() < 1e-10f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->GetPosition(), worldUp);
}

void Transform::Translate(const Vector3& delta, bool relativeToSelf) {
    // TransformDirection applies rotation only, so delta is in world units whatever the object's
    // scale.
    SetPosition(GetPosition() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool relativeToSelf) {
    Quaternion r = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeToSelf) SetLocalRotation(mLocalRotation * r);
    else SetRotation(r * GetRotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angleDeg) {
    Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    // Turns the offset from the pivot: a half turn about the up axis around (1,0,0) takes (3,0,0)
    // to (-1,0,0). The rotation below turns the object by the same angle, so it keeps the same
    // side toward the pivot.
    SetPosition(point + q * (GetPosition() - point));
    SetRotation(q * GetRotation());
}

}  // namespace engine
