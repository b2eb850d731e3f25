#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Script.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace NORVA {

class SingleTouchNode;
class DoubleTouchNode;

// The training scene's node spawner: while switched on it places one tap node
// at a time at a random spot of a rectangle centred on its object, after a
// random wait, and relays every grade the nodes report to its subscriber.
// A node's destruction schedules the next one while the manager is on;
// switching off only stops the pending spawn, a live node stays.
class TouchNodeManager : public engine::Script {
    ENGINE_TYPE(TouchNodeManager, engine::Script)
public:
    enum class E_TouchNode : int { eSingleNode = 0, eDoubleNode = 1, eTypeCount = 2 };
    enum class E_TouchGrade : int { ePerfect = 0, eGood = 1, eMiss = 2, eDestroy = 3, eTypeCount = 4 };
    // (tapped or missed icon, or null for a destruction notice; grade)
    using TouchNodeCallback = engine::Event<void(engine::GameObject* touchNode, E_TouchGrade grade)>;

    static inline const std::string kSingleNodePrefab = "Entities/P006/Prefab/SingleTouchNode";
    static inline const std::string kDoubleNodePrefab = "Entities/P006/Prefab/DoubleTouchNode";
    // A double node's halves keep out of the middle fifth of the width.
    static constexpr float kDoubleGapFraction = 0.1f;

    TouchNodeManager() = default;
    ~TouchNodeManager() override;

    // Nothing when unchanged; on schedules a spawn, off stops the pending one.
    void SetTouchNodeManagerEnable(bool enable);
    bool GetTouchNodeManagerEnable() const { return mTouchNodeManagerEnable; }
    int GetStage() const { return mStage; }
    void SetStage(int stage) { mStage = stage; }

    // The halo tweens of every active node under the manager; the pending
    // spawn wait is not paused.
    void Pause();
    void Resume();

    // Draws the wait and the node type and starts the timed spawn with the
    // current stage.
    void DelaySpawnTouchNodeDispose();
    void SpawnTouchNode(float delay, E_TouchNode type, int stage);
    SingleTouchNode* SpawnSingleTouchNode(int stage);
    DoubleTouchNode* SpawnDoubleTouchNode(int stage);
    // A uniform point of the rectangle in the manager's local space, as a world position.
    engine::Vector3 randomPosByContainer(float left, float right, float bottom, float top);

    void OnTouchNodeCallback(engine::GameObject* touchNode, E_TouchGrade grade);
    void OnTouchNodeDestroy(engine::GameObject* touchNode, E_TouchGrade grade);

    bool HasPendingSpawn() const;

    // ---- settings -------------------------------------------------------------
    engine::Vector2 containerSize{0.0f, 0.0f};
    engine::Vector2 spawnTouchNodeIntervalRange{1.0f, 1.0f};
    int spawnSingleProbability = 80;
    // Kept for the level table; the draw reads only the single percentage.
    int spawnDoubleProbability = 20;

    float mContainerLeftX = 0.0f;
    float mContainerRightX = 0.0f;
    float mContainerTopY = 0.0f;
    float mContainerBottomY = 0.0f;
    bool mTouchNodeManagerEnable = false;
    engine::Tween mSpawnTouchNodeIenumeratro;
    int mStage = 0;

    TouchNodeCallback onTouchNodeCallback;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::GameObject* InstantiateNode(const std::string& path);
    void StopPendingSpawn();
    template <typename Node>
    void SetNodesPaused(bool paused);
};

}  // namespace NORVA
