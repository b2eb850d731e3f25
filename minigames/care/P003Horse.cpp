/*
 * Runs the horse of the bath page: it hangs twigs on its flanks, turns with a drag, plays random
 * idles and gives single parts mesh colliders. Awake sets all this up, and the touch handlers, the
 * idle controller and the page's calls drive it from then on. The yaw is kept in mRoleAngle, which
 * drags add to and ResetLookAt puts back to the starting value. The turn animation gives way to
 * the idle state in StopTurn or at the end of ResetLookAt, and both re-arm the idle timer. The
 * collider methods share one baked mesh, backMesh.
 */
#include "minigames/care/P003Horse.h"

#include "components/drag/DragObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Debug.h"
#include "engine/tween/TweenEngine.h"
#include "framework/QDUtils.h"
#include "minigames/care/P003TreeBranch.h"

namespace NORVA {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(P003Horse)

namespace {
constexpr float kTurnBlend = 0.1f;
constexpr float kStopTurnBlend = 0.3f;
constexpr float kResetLookAtTime = 1.8f;
constexpr float kResetLookAtBlend = 0.5f;
constexpr int kIdleRangeMin = 5;
constexpr int kIdleRangeMax = 8;  // exclusive: 5, 6 or 7
const std::string kSkinTexturePrefix = "Entities/Character/Texture/Horse_d_0";
const std::string kColliderSuffix = "_Collider";
}  // namespace

void P003Horse::Reflect(engine::TypeBuilder<P003Horse>& b) {
    b.Method("RandomIdle", &P003Horse::RandomIdle);
    // OnTouchSelfEnd cancels and invokes this method by the same string, so a new name has to be
    // set in both places.
    b.Method("StopTurn", &P003Horse::StopTurn);
    b.Method("ResetLookAt", &P003Horse::ResetLookAt);
    b.Method("RefreshMeshCollider", &P003Horse::RefreshMeshCollider);
    b.Method("ChangeSkin", &P003Horse::ChangeSkin);
    b.Field("CanRotateHorse", &P003Horse::CanRotateHorse);
    b.Field("RotateSpeed", &P003Horse::RotateSpeed);
    b.Copy(&P003Horse::mRoleAngle);
    b.Copy(&P003Horse::mOrginAngle);
}

// Made once and shared by the part collider methods. A new bake overwrites it, so it holds the
// shape of the part baked last.
P003Horse::P003Horse() : backMesh(std::make_shared<engine::Mesh>()) {}

P003Horse::~P003Horse() = default;

// ---- set-up ------------------------------------------------------------------------

void P003Horse::Awake() {
    GameObject* go = GetGameObject();
    // The model's own colliders would catch the tools' rays; the horse gets one box.
    for (engine::Collider* c : go->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
    // Added after the loop above, which would otherwise switch it off too; the same goes for the
    // boxes of the twigs that InitTreeBranch makes later.
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(kBoxSize);
    box->SetCenter(kBoxCenter);
    box->SetTrigger(true);
    horseCollider = box;
    // The model may carry its entity already; a second one would fight over the animator.
    AnimatorEntity* entity = go->GetComponent<AnimatorEntity>();
    if (!entity) entity = go->AddComponent<AnimatorEntity>();
    mOldAnimatorEntity = entity;
    InitTreeBranch();
    InitDrag();
    InitRandomIdle();
}

// Collects the anchors of both flanks in one list, so the twigs are spread over them by chance and
// not evenly. An anchor that the model lacks is passed over.
void P003Horse::InitTreeBranch() {
    const GameObject* go = GetGameObject();
    for (int i = 0; i < kAnchorsPerFlank; ++i) {
        const std::string n = std::to_string(i);
        if (GameObject* left = QDUtils::FindGameObjectByNameInAllChildren(go, kLeftAnchorPrefix + n))
            TreeBranchList.emplace_back(left->GetTransform());
        if (GameObject* right = QDUtils::FindGameObjectByNameInAllChildren(go, kRightAnchorPrefix + n))
            TreeBranchList.emplace_back(right->GetTransform());
    }
    RandomTreeBranchPos(kTwigCount);
}

void P003Horse::RandomTreeBranchPos(int count) {
    // The count must be below the number of anchors, so at least one stays free. With 6 anchors a
    // count of 5 is carried out, while 6 places no twig at all.
    if (count <= 0 || count >= static_cast<int>(TreeBranchList.size())) return;
    for (int i = 0; i < count && !TreeBranchList.empty(); ++i) {
        // Each round is one try, whether or not it yields a twig: a dead anchor or a missing
        // template uses it up, so fewer than count twigs may hang in the end.
        const int pick = engine::Random::RangeInt(0, static_cast<int>(TreeBranchList.size()));
        const auto at = TreeBranchList.begin() + pick;
        Transform* anchor = at->Get();
        if (!anchor) {
            TreeBranchList.erase(at);
            continue;
        }
        // The upper bound is exclusive: the template number is 1 or 2.
        const std::string path = kTwigPrefab + std::to_string(engine::Random::RangeInt(1, 3));
        GameObject* twig = QDUtils::InstantiatePrefab(path, anchor->GetGameObject(), true);
        if (!twig) {
            // Only a twig that is there may count: the step ends when the counts reach 0.
            engine::Debug::LogWarning("P003Horse: no twig template " + path + "; no twig on " + anchor->GetName());
            continue;
        }
        // A box around the twig's shape (a unit box without one), twice its size.
        auto* box = twig->AddComponent<engine::BoxCollider>();
        if (auto* filter = twig->GetComponent<engine::MeshFilter>(); filter && filter->GetSharedMesh()) {
            const engine::Bounds& bounds = filter->GetSharedMesh()->GetBounds();
            box->SetCenter(bounds.center);
            box->SetSize(bounds.Size());
        }
        box->SetSize(box->GetSize() * 2.0f);
        twig->SetName(kTwigName);
        auto* branch = twig->AddComponent<P003TreeBranch>();
        // The flank is read from the first letter of the anchor's name, so the left prefix has to
        // begin with a capital L and the right one must not.
        branch->IsLeftTreeBranch = !anchor->GetName().empty() && anchor->GetName()[0] == 'L';
        if (branch->IsLeftTreeBranch) ++mLeftTreeBranchNumber;
        else ++mRightTreeBranchNumber;
        // A used anchor leaves the list, so no two twigs share one.
        TreeBranchList.erase(at);
    }
}

// The horse and the background get the same handlers, so a drag that starts beside the horse turns
// it as well.
void P003Horse::InitDrag() {
    auto attach = [this](GameObject* go) {
        auto* drag = go->AddComponent<DragObject>();
        drag->CanDragMove = false;
        drag->NoTouchEffect = true;
        drag->OnTouchBegin.Add(this, &P003Horse::OnTouchSelfBegin);
        drag->OnMoving.Add(this, &P003Horse::OnSelfMoving);
        drag->OnTouchEnd.Add(this, &P003Horse::OnTouchSelfEnd);
    };
    attach(GetGameObject());
    // The starting yaw is stored twice: mRoleAngle changes with the drags, mOrginAngle is what
    // ResetLookAt returns to.
    mRoleAngle = mOrginAngle = GetTransform()->GetLocalEulerAngles().y;
    if (GameObject* background = GameObject::Find(kBackGroundName)) attach(background);
    else engine::Debug::LogWarning("P003Horse: no \"" + kBackGroundName + "\"; only the horse turns it");
}

void P003Horse::InitRandomIdle() {
    GameObject* go = GetGameObject();
    RandomIdleController* idle = go->AddComponent<RandomIdleController>();
    mRandomIdleController = idle;
    idle->OnTrigger.Add(this, &P003Horse::RandomIdle);
    RearmRandomIdle();
}

// ---- idles ---------------------------------------------------------------------------

float P003Horse::NextIdleInterval() {
    // Gives 10, 12 or 14.
    return static_cast<float>(2 * engine::Random::RangeInt(kIdleRangeMin, kIdleRangeMax));
}

void P003Horse::RearmRandomIdle() {
    RandomIdleController* idle = mRandomIdleController.Get();
    if (!idle) return;
    idle->intervalTime = NextIdleInterval();
    idle->SetIsEnable(true);
}

// Plays a random idle only out of the plain idle state, so a turn or another animation is not cut
// short. RandomIdleArr must hold at least one name, as the pick indexes it directly.
void P003Horse::RandomIdle() {
    AnimatorEntity* entity = mOldAnimatorEntity.Get();
    if (entity && entity->IsPlaying(kIdleState, 0)) {
        const int pick = engine::Random::RangeInt(0, static_cast<int>(RandomIdleArr.size()));
        PlayState(RandomIdleArr[static_cast<size_t>(pick)], kTurnBlend);
    }
    // Re-armed even if nothing was played, so that the next try comes after a newly drawn wait.
    RearmRandomIdle();
}

// Returns false without an entity; otherwise the entity's own answer is passed on.
bool P003Horse::PlayState(const std::string& name, float transition) {
    AnimatorEntity* entity = mOldAnimatorEntity.Get();
    return entity && entity->PlayAnimation(name, transition);
}

void P003Horse::SetCollider(const Vector3& size, const Vector3& center) {
    engine::BoxCollider* box = horseCollider.Get();
    if (!box) return;
    box->SetSize(size);
    box->SetCenter(center);
}

// ---- drag turning -------------------------------------------------------------------------

bool P003Horse::OnTouchSelfBegin(DragObject* /*sender*/) { return false; }

bool P003Horse::OnSelfMoving(DragObject* /*sender*/, Vector2 delta) {
    // A speed of 0 would divide by zero: it turns nothing.
    if (!CanRotateHorse || RotateSpeed == 0.0f) return false;
    // The clamp keeps one large jump of the finger from spinning the horse. A higher RotateSpeed
    // turns it less: with 0.5, a step of 10 inside the clamp gives 10 / -2 = -5 degrees.
    const float dx = engine::Mathf::Clamp(delta.x, -kMaxDragStep, kMaxDragStep);
    mRoleAngle += dx / (RotateSpeed * -4.0f);
    // Set from the running sum and not from the angle read back, so the yaw may pass 360 without a
    // jump.
    GetTransform()->SetLocalEulerAngles({0.0f, mRoleAngle, 0.0f});
    AnimatorEntity* entity = mOldAnimatorEntity.Get();
    // Started only when it is not playing yet; otherwise each move event would start it over.
    if (entity && !entity->IsPlaying(kTurnState, 0)) PlayState(kTurnState, kTurnBlend);
    return false;
}

bool P003Horse::OnTouchSelfEnd(DragObject* /*sender*/) {
    if (CanRotateHorse) {
        // Cancelled first, so that quick drags in a row leave one pending StopTurn, timed from the
        // last release.
        CancelInvoke("StopTurn");
        Invoke("StopTurn", kStopTurnDelay);
    }
    // Handled: the drag component does not tween the horse back.
    return true;
}

void P003Horse::StopTurn() {
    PlayState(kIdleState, kStopTurnBlend);
    RearmRandomIdle();
}

// Turns the horse back to its starting yaw in 1.8 s, with the turn animation playing until the
// tween ends and the idle state takes over.
void P003Horse::ResetLookAt() {
    // Put back before the tween starts, since both its target and the next drag step are worked
    // out from this value.
    mRoleAngle = mOrginAngle;
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    Transform* t = GetTransform();
    // Tweens still on the transform are ended first, so that two rotations do not work against
    // each other.
    tweens.Kill(t, true);
    engine::Ref<P003Horse> self(this);
    // The shortest way matters because drags can add up to several turns: from 370 degrees back to
    // 0 the horse turns 10, not 370.
    tweens.Rotate(t, {0.0f, mRoleAngle, 0.0f}, kResetLookAtTime, engine::RotateMode::Shortest, true).OnComplete([self] {
        if (P003Horse* horse = self.Get()) {
            horse->PlayState(kIdleState, kResetLookAtBlend);
            horse->RearmRandomIdle();
        }
    });
    PlayState(kTurnState, kTurnBlend);
}

// ---- part colliders --------------------------------------------------------------------------

void P003Horse::RefreshMeshCollider(const std::string& name) {
    GameObject* part = QDUtils::FindGameObjectByNameInAllChildren(GetGameObject(), name);
    auto* skin = part ? part->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
    if (!skin) {
        engine::Debug::LogWarning("P003Horse: no skinned part \"" + name + "\" for the mesh collider");
        return;
    }
    auto* collider = part->GetComponent<engine::MeshCollider>();
    if (!collider) collider = part->AddComponent<engine::MeshCollider>();
    skin->BakeMesh(*backMesh);
    collider->SetSharedMesh(backMesh);
    collider->SetEnabled(true);
}

// Bakes the part's current pose into backMesh and returns its renderer, or null when there is
// none, in which case backMesh keeps its last shape.
engine::SkinnedMeshRenderer* P003Horse::BakePart(const std::string& partName) {
    GameObject* part = QDUtils::FindGameObjectByNameInAllChildren(GetGameObject(), partName);
    auto* skin = part ? part->GetComponentInChildren<engine::SkinnedMeshRenderer>(true) : nullptr;
    if (!skin) {
        engine::Debug::LogWarning("P003Horse: no skinned mesh below \"" + partName + "\"");
        return nullptr;
    }
    skin->BakeMesh(*backMesh);
    return skin;
}

// Refreshes a collider that exists at or below the renderer; without one only the bake takes
// place, and none is added.
void P003Horse::UpdatePartColliderMesh(const std::string& partName) {
    engine::SkinnedMeshRenderer* skin = BakePart(partName);
    if (!skin) return;
    if (auto* collider = skin->GetGameObject()->GetComponentInChildren<engine::MeshCollider>(true)) {
        collider->SetSharedMesh(backMesh);
        collider->SetEnabled(true);
    }
}

// Puts the collider on a child object of its own, named for example "Leg_Collider" for "Leg". Each
// call makes another holder, so pair it with one RemovePartCollider, which finds the holder by
// that name.
void P003Horse::EnablePartCollider(const std::string& partName) {
    engine::SkinnedMeshRenderer* skin = BakePart(partName);
    if (!skin) return;
    GameObject* holder = GameObject::Create(partName + kColliderSuffix, skin->GetTransform());
    Transform* t = holder->GetTransform();
    // With no offset, turn or scale of its own, the holder lines the baked shape up with the
    // renderer it came from.
    t->SetLocalPosition(Vector3::Zero());
    t->SetLocalRotation(engine::Quaternion::Identity());
    t->SetLocalScale(Vector3::One());
    holder->AddComponent<engine::MeshCollider>()->SetSharedMesh(backMesh);
}

void P003Horse::RemovePartCollider(const std::string& partName) {
    if (GameObject* holder = QDUtils::FindGameObjectByNameInAllChildren(GetGameObject(), partName + kColliderSuffix))
        engine::Object::Destroy(holder);
}

void P003Horse::ChangeSkin(int index) {
    GameObject* part = QDUtils::FindGameObjectByNameInAllChildren(GetGameObject(), "Horse");
    auto* skin = part ? part->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
    // The skin texture goes into the second material, so a renderer with fewer than two is left
    // alone.
    if (!skin || skin->GetMaterialCount() < 2) {
        engine::Debug::LogWarning("P003Horse: no skin material to change");
        return;
    }
    std::vector<engine::Material*> materials = skin->GetMaterials();
    // The index follows the prefix as it is: 2 gives "Horse_d_02". If no such texture loads, the
    // horse keeps the one it wears.
    const std::string path = kSkinTexturePrefix + std::to_string(index);
    if (auto tex = engine::Texture2D::Load(path)) materials[1]->SetMainTexture(engine::AssetRef<engine::Texture>(tex));
    else engine::Debug::LogWarning("P003Horse: no skin texture " + path);
}

}  // namespace NORVA
