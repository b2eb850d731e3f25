/*
 * Keeps a chain of timed spawns going: switching on draws a wait and a node type, the delayed call
 * creates the node under this object, and the node's destruction notice draws the next wait. The
 * enable flag decides whether the chain continues, and the tween handle stands for the one wait
 * that can still be cancelled. Grades take a separate path, passed straight from the node to this
 * manager's own subscribers. Awake derives the rectangle's edges from containerSize, so the size
 * has to be set before then.
 */
#include "minigames/care/TouchNodeManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/runtime/Debug.h"
#include "engine/tween/TweenEngine.h"
#include "framework/QDUtils.h"
#include "minigames/care/DoubleTouchNode.h"
#include "minigames/care/SingleTouchNode.h"

namespace NORVA {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(TouchNodeManager)

void TouchNodeManager::Reflect(engine::TypeBuilder<TouchNodeManager>& b) {
    b.Field("containerSize", &TouchNodeManager::containerSize);
    b.Field("spawnTouchNodeIntervalRange", &TouchNodeManager::spawnTouchNodeIntervalRange);
    b.Field("spawnSingleProbability", &TouchNodeManager::spawnSingleProbability);
    b.Field("spawnDoubleProbability", &TouchNodeManager::spawnDoubleProbability);
    b.Method("Pause", &TouchNodeManager::Pause);
    b.Method("Resume", &TouchNodeManager::Resume);
    b.Method("DelaySpawnTouchNodeDispose", &TouchNodeManager::DelaySpawnTouchNodeDispose);
}

TouchNodeManager::~TouchNodeManager() = default;

// The rectangle is centred on the local origin: a width of 10 gives edges at -5 and 5. The edges
// are computed here once and are not refreshed if containerSize changes later.
void TouchNodeManager::Awake() {
    mContainerLeftX = -containerSize.x * 0.5f;
    mContainerRightX = containerSize.x * 0.5f;
    mContainerTopY = containerSize.y * 0.5f;
    mContainerBottomY = -containerSize.y * 0.5f;
}

// Cancels the wait so that no spawn is left scheduled for a destroyed manager.
void TouchNodeManager::OnDestroy() { StopPendingSpawn(); }

void TouchNodeManager::SetTouchNodeManagerEnable(bool enable) {
    // Without this check, enabling twice would start a second wait alongside the first.
    if (enable == mTouchNodeManagerEnable) return;
    mTouchNodeManagerEnable = enable;
    if (enable) DelaySpawnTouchNodeDispose();
    else StopPendingSpawn();
}

void TouchNodeManager::StopPendingSpawn() {
    if (mSpawnTouchNodeIenumeratro.IsActive()) mSpawnTouchNodeIenumeratro.Kill();
    // The handle is reset to an empty tween after the kill, so HasPendingSpawn has no old wait to
    // report.
    mSpawnTouchNodeIenumeratro = engine::Tween();
}

bool TouchNodeManager::HasPendingSpawn() const { return mSpawnTouchNodeIenumeratro.IsActive(); }

void TouchNodeManager::DelaySpawnTouchNodeDispose() {
    // Both ends of the wait can be drawn; r runs from 0 to 99.
    const float delay = engine::Random::RangeFloat(spawnTouchNodeIntervalRange.x, spawnTouchNodeIntervalRange.y);
    const int r = engine::Random::RangeInt(0, 100);
    // With the default of 80, draws 0 to 79 give a single node and 80 to 99 a double one. At 0
    // every node is double, and at 100 or more every node is single.
    const E_TouchNode type = r < spawnSingleProbability ? E_TouchNode::eSingleNode : E_TouchNode::eDoubleNode;
    SpawnTouchNode(delay, type, mStage);
}

// The stage is captured when the wait starts, so a SetStage call during the wait takes effect from
// the next scheduled spawn.
void TouchNodeManager::SpawnTouchNode(float delay, E_TouchNode type, int stage) {
    const Ref<TouchNodeManager> self(this);
    mSpawnTouchNodeIenumeratro = engine::TweenEngine::Main().DelayedCall(delay, [self, type, stage] {
        TouchNodeManager* manager = self.Get();
        if (!manager) return;
        // The wait is over, so the handle is cleared before the node is created and no longer
        // counts as a pending spawn.
        manager->mSpawnTouchNodeIenumeratro = engine::Tween();
        if (type == E_TouchNode::eDoubleNode) manager->SpawnDoubleTouchNode(stage);
        else manager->SpawnSingleTouchNode(stage);
    });
    mSpawnTouchNodeIenumeratro.SetTarget(this);
}

GameObject* TouchNodeManager::InstantiateNode(const std::string& path) {
    GameObject* go = QDUtils::InstantiatePrefab(path, GetGameObject(), true);
    if (!go) engine::Debug::LogError("TouchNodeManager: no node template \"" + path + "\"");
    return go;
}

// Returns null when the template or its SingleTouchNode component is missing. The manager
// subscribes right after ShowNode; the node's grade and destruction notice come later, from a tap
// or from the halo running out.
SingleTouchNode* TouchNodeManager::SpawnSingleTouchNode(int stage) {
    GameObject* go = InstantiateNode(kSingleNodePrefab);
    SingleTouchNode* node = go ? go->GetComponent<SingleTouchNode>() : nullptr;
    if (!node) return nullptr;
    node->ShowNode(randomPosByContainer(mContainerLeftX, mContainerRightX, mContainerBottomY, mContainerTopY), stage);
    node->onTouchNodeCallback.Add(this, &TouchNodeManager::OnTouchNodeCallback);
    node->onTouchNodeDestroy.Add(this, &TouchNodeManager::OnTouchNodeDestroy);
    return node;
}

DoubleTouchNode* TouchNodeManager::SpawnDoubleTouchNode(int stage) {
    GameObject* go = InstantiateNode(kDoubleNodePrefab);
    DoubleTouchNode* node = go ? go->GetComponent<DoubleTouchNode>() : nullptr;
    if (!node) return nullptr;
    // For a width of 10 the gap is 1, so the first half lands between -5 and -1 and the second
    // between 1 and 5. The halves therefore stay at least 2 apart in local x, whatever heights are
    // drawn.
    const float gap = containerSize.x * kDoubleGapFraction;
    const Vector3 position0 = randomPosByContainer(mContainerLeftX, -gap, mContainerBottomY, mContainerTopY);
    const Vector3 position1 = randomPosByContainer(gap, mContainerRightX, mContainerBottomY, mContainerTopY);
    node->ShowNode(position0, position1, stage);
    node->onTouchNodeCallback.Add(this, &TouchNodeManager::OnTouchNodeCallback);
    node->onTouchNodeDestroy.Add(this, &TouchNodeManager::OnTouchNodeDestroy);
    return node;
}

Vector3 TouchNodeManager::randomPosByContainer(float left, float right, float bottom, float top) {
    const float x = engine::Random::RangeFloat(left, right);
    const float y = engine::Random::RangeFloat(bottom, top);
    // The point is drawn in local space and then transformed, so the spawn area follows the
    // manager's position, rotation and scale.
    return GetTransform()->TransformPoint(Vector3(x, y, 0.0f));
}

void TouchNodeManager::OnTouchNodeCallback(GameObject* touchNode, E_TouchGrade grade) {
    if (!onTouchNodeCallback.Empty()) onTouchNodeCallback.Invoke(touchNode, grade);
}

void TouchNodeManager::OnTouchNodeDestroy(GameObject*, E_TouchGrade) {
    // The flag is checked here because a live node outlasts switching off, and its end must not
    // restart the chain.
    if (mTouchNodeManagerEnable) DelaySpawnTouchNodeDispose();
}

template <typename Node>
void TouchNodeManager::SetNodesPaused(bool paused) {
    // The false argument leaves inactive nodes out, so a node that has already hidden itself is
    // not touched.
    for (Node* node : GetGameObject()->GetComponentsInChildren<Node>(false)) {
        if (paused) node->Pause();
        else node->Resume();
    }
}

void TouchNodeManager::Pause() {
    SetNodesPaused<SingleTouchNode>(true);
    SetNodesPaused<DoubleTouchNode>(true);
}

void TouchNodeManager::Resume() {
    SetNodesPaused<SingleTouchNode>(false);
    SetNodesPaused<DoubleTouchNode>(false);
}

}  // namespace NORVA
