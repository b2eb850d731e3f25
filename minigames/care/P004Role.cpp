/*
 * Lets the player turn the princess by dragging her. Start-up adds a trigger box and a drag
 * component to her own object, and the drag events then feed a running yaw kept in mRoleAngle.
 * Each move adds to that yaw and hands the sum to P002Horse::TurnTo, while ResetLookAt puts it
 * back to the yaw read at start-up.
 */
#include "minigames/care/P004Role.h"

#include "components/drag/DragObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Debug.h"
#include "framework/QDUtils.h"
#include "minigames/care/P002Horse.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(P004Role)

void P004Role::Reflect(engine::TypeBuilder<P004Role>& b) {
    b.Method("ResetLookAt", &P004Role::ResetLookAt);
    b.Copy(&P004Role::mRoleAngle);
    b.Copy(&P004Role::mOrginAngle);
}

P004Role* P004Role::Replace(engine::GameObject* go) { return PrincessRole::Replace<P004Role>(kDefaultRoleKey, go); }

void P004Role::SuperAwake() {
    // Set ahead of the base step, so BonesRoot is already in place when PrincessRole::SuperAwake
    // runs.
    BonesRoot = QDUtils::FindGameObjectByNameInAllChildren(GetGameObject(), "Bip001");
    PrincessRole::SuperAwake();
    // A model that already carries one keeps it rather than getting a second.
    AnimatorEntity* entity = GetComponent<AnimatorEntity>();
    if (!entity) entity = GetGameObject()->AddComponent<AnimatorEntity>();
    mAnimatorEntity = entity;
}

void P004Role::SuperStart() {
    PrincessRole::SuperStart();
    InitTouchEvent();
}

void P004Role::SuperDestroy() { PrincessRole::SuperDestroy(); }

void P004Role::InitTouchEvent() {
    engine::GameObject* go = GetGameObject();
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    // With the centre at 1.5, a height of 2.5 covers local y from 0.25 to 2.75, and the width
    // reaches 0.2 to either side.
    box->SetSize({0.4f, 2.5f, 0.4f});
    box->SetCenter({0.0f, 1.5f, 0.0f});
    auto* drag = go->AddComponent<DragObject>();
    drag->CanDragMove = false;
    drag->NoTouchEffect = true;
    drag->OnTouchBegin.Add(this, &P004Role::OnTouchSelfBegin);
    drag->OnTouchEnd.Add(this, &P004Role::OnTouchSelfEnd);
    drag->OnMoving.Add(this, &P004Role::OnMoveSelf);
    // Both angles start equal, so a ResetLookAt before any drag aims at the yaw she already has.
    mRoleAngle = mOrginAngle = GetTransform()->GetLocalEulerAngles().y;
}

bool P004Role::OnTouchSelfBegin(DragObject* /*sender*/) {
    mIsMoved = false;
    return false;
}

bool P004Role::OnTouchSelfEnd(DragObject* /*sender*/) { return true; }

bool P004Role::OnMoveSelf(DragObject* /*sender*/, engine::Vector2 delta) {
    mIsMoved = true;
    // The sum builds on the last target, not on the yaw the transform shows now, so a move that
    // arrives during a turn loses nothing. The clamp applies to each event on its own, and several
    // events can add up to more than one step's limit.
    mRoleAngle +=
        engine::Mathf::Clamp(delta.x, -P002Horse::kMaxDragStep, P002Horse::kMaxDragStep) * P002Horse::kDegreesPerUnit;
    P002Horse::TurnTo(GetTransform(), mRoleAngle, P002Horse::kTurnTime);
    return false;
}

void P004Role::ResetLookAt() {
    // The running yaw is reset as well, otherwise the next drag would continue from the angle she
    // had before the reset.
    mRoleAngle = mOrginAngle;
    P002Horse::TurnTo(GetTransform(), mRoleAngle, P002Horse::kResetTurnTime);
}

engine::Material* P004Role::GetEyelashMaterial() {
    // Looked up with find, since operator[] would insert an entry for a missing slot. A missing
    // slot, holder or renderer ends in the same warning and null as a material count of four or
    // less.
    auto it = mLocationMaterialsObject.find(E_DressUpType::Eyelash);
    engine::GameObject* holder = it != mLocationMaterialsObject.end() ? it->second.Get() : nullptr;
    engine::Renderer* renderer = holder ? holder->GetComponent<engine::Renderer>() : nullptr;
    if (renderer && renderer->GetMaterialCount() > kEyelashMaterialIndex) {
        return renderer->GetMaterials()[static_cast<size_t>(kEyelashMaterialIndex)];
    }
    engine::Debug::LogWarning("P004Role: the eyelash renderer has no material " +
                              std::to_string(kEyelashMaterialIndex));
    return nullptr;
}

}  // namespace NORVA
