#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "components/effects/RandomIdleController.h"
#include "components/entity/AnimatorEntity.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class BoxCollider;
class Mesh;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

namespace NORVA {

class DragObject;

// The horse of the bath page, added to it by the page. When added it
// switches the model's own colliders off and gives the horse one trigger box,
// sticks six twigs on random free anchors of its two flanks, lets a drag on
// the horse or on the background turn it (once the page allows it), and
// plays a random idle pose every 10, 12 or 14 s while it stands in "aniIdle".
// It also bakes the body part's current pose into the one collider mesh that
// the later steps' rays hit.
class P003Horse : public engine::Script {
    ENGINE_TYPE(P003Horse, engine::Script)
public:
    static inline const std::string kIdleState = "aniIdle";
    static inline const std::string kTurnState = "aniTurn";
    static inline const std::array<std::string, 2> RandomIdleArr{"aniIdle01", "aniSide"};
    static inline const std::string kLeftAnchorPrefix = "LeftTreePos_";
    static inline const std::string kRightAnchorPrefix = "RightTreePos_";
    static inline const std::string kTwigPrefab = "Entities/Items/Prefab/twig_0";
    static inline const std::string kTwigName = "TreeBranch";
    static inline const std::string kBackGroundName = "BackGround";
    static constexpr int kAnchorsPerFlank = 8;
    static constexpr int kTwigCount = 6;
    static inline const engine::Vector3 kBoxSize{1.0f, 1.0f, 2.2f};
    static inline const engine::Vector3 kBoxCenter{0.0f, 1.6f, 0.3f};
    // A drag step is clamped to this many UI units before it turns the horse.
    static constexpr float kMaxDragStep = 60.0f;
    static constexpr float kStopTurnDelay = 0.25f;

    P003Horse();
    ~P003Horse() override;

    // ---- set-up (run when the component is added) --------------------------------
    // Anchors "LeftTreePos_i" / "RightTreePos_i" (i = 0..7) below the horse,
    // left 0, right 0, left 1, ...; then six twigs on them.
    void InitTreeBranch();
    // Drag components on the horse and on "BackGround" that never move them.
    void InitDrag();
    // The idle timer, armed at once.
    void InitRandomIdle();
    // Places `count` twigs on random free anchors; nothing when `count` is at
    // least the number of free anchors or at most 0. A twig whose template
    // cannot be made is logged and neither placed nor counted.
    void RandomTreeBranchPos(int count);

    // ---- what the page calls -------------------------------------------------------
    void SetCollider(const engine::Vector3& size, const engine::Vector3& center);
    // The mesh collider of the body part `name`: the part's skinned mesh baked
    // in its current pose into backMesh.
    void RefreshMeshCollider(const std::string& name);
    // The idle timer fired.
    void RandomIdle();
    // Called by name after a turning drag: "aniIdle" and the idle timer re-armed.
    void StopTurn();
    // Arms the idle timer with 10, 12 or 14 s and enables it (the page's turns
    // and head shake re-arm it too).
    void RearmRandomIdle();
    // 2 x a random integer from 5 to 7.
    static float NextIdleInterval();

    // ---- drag turning ---------------------------------------------------------------
    bool OnTouchSelfBegin(DragObject* sender);
    bool OnSelfMoving(DragObject* sender, engine::Vector2 delta);
    bool OnTouchSelfEnd(DragObject* sender);

    // ---- further operations the bath steps do not call ------------------------------
    void ResetLookAt();
    void EnablePartCollider(const std::string& partName);
    void RemovePartCollider(const std::string& partName);
    void UpdatePartColliderMesh(const std::string& partName);
    void ChangeSkin(int index);

    // ---- state ------------------------------------------------------------------------
    AnimatorEntity* OldAnimatorEntity() const { return mOldAnimatorEntity.Get(); }
    RandomIdleController* GetRandomIdleController() const { return mRandomIdleController.Get(); }
    // The sum of the two twig counts.
    int mTreeBranchNumber() const { return mLeftTreeBranchNumber + mRightTreeBranchNumber; }
    engine::Mesh* GetBackMesh() const { return backMesh.get(); }

    float mRoleAngle = 0.0f;
    float mOrginAngle = 0.0f;
    // The twig anchors still free.
    std::vector<engine::Ref<engine::Transform>> TreeBranchList;
    engine::Ref<engine::BoxCollider> horseCollider;
    bool CanRotateHorse = false;
    int mLeftTreeBranchNumber = 0;
    int mRightTreeBranchNumber = 0;
    float RotateSpeed = 1.0f;

protected:
    void Awake() override;

private:
    bool PlayState(const std::string& name, float transition);
    // The skinned renderer on `part` or below it, baked into backMesh; null
    // (logged) when there is no such part or renderer.
    engine::SkinnedMeshRenderer* BakePart(const std::string& partName);

    std::shared_ptr<engine::Mesh> backMesh;
    engine::Ref<RandomIdleController> mRandomIdleController;
    engine::Ref<AnimatorEntity> mOldAnimatorEntity;
};

}  // namespace NORVA
