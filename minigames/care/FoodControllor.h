#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Routine.h"

namespace NORVA {

// A food of the feeding game, made of pieces (its direct children) that
// vanish one by one as the horse eats it. Before its first frame every piece
// is hidden; CreateFood shows it at a place and StartToDisapear runs the
// eating sequence of its kind, timed by disappearOrMoveDuration:
//
// - Apple, Cake, Grape, Grass: entry i is the time at which piece i vanishes
//   (at most one piece a frame), the last entry ends the meal.
// - Lemon: piece 0 is bitten off at entry 0, the sound stops at entry 1; then
//   it flies off the horse's mouth and falls until it is 0.5 below the ground.
// - Pop: handed to "HorsepopPos_1" after entry 0 seconds, to "HorsepopPos_2"
//   after entry 1 more, gone after entry 2 more.
//
// Each kind loops its "P004:" sound while it is eaten.
class FoodControllor : public engine::Script {
    ENGINE_TYPE(FoodControllor, engine::Script)
public:
    static inline const std::string kLemonPieceName = "Lemon";
    static inline const std::string kMouthBoneName = "Bone022";
    static constexpr float kMoveFactor = 0.1f;
    static constexpr float kMoveArrival = 0.05f;
    static constexpr float kLemonPush = 100.0f;
    static constexpr float kLemonFloor = -0.5f;

    FoodControllor() = default;

    // Stops a sequence under way (and its sound) and shows the food at `pos`;
    // the key is not used.
    void CreateFood(const std::string& foodKey, engine::Vector3 pos, bool needToMove);
    // Back under the shared initial parent at `pos` with the first rotation, every piece shown.
    void ReSetFood(engine::Vector3 pos);
    // Runs the sequence of the key's kind (the text before its first "_"),
    // after starting the glide to TargetPos when NeedToMove is set.
    void StartToDisapear(const std::string& foodKey);
    void MoveToEatPos();
    // "004" to "009" for the kinds with a sound, else empty.
    static std::string GetSoundKey(const std::string& foodkey);

    // The parent the food objects had when they were set up (the last one set up wins).
    static inline engine::Ref<engine::Transform> initialParent;

    std::vector<engine::Ref<engine::GameObject>> modelPieces;
    engine::Vector3 originRotate;
    engine::Ref<engine::Transform> Horsepop01;
    engine::Ref<engine::Transform> Horsepop02;
    engine::Ref<engine::Transform> FoodPoint;
    bool NeedToMove = false;
    engine::Vector3 TargetPos;
    engine::Ref<engine::Rigidbody> rig;
    engine::Ref<engine::Transform> horse;
    std::vector<float> disappearOrMoveDuration;
    engine::Vector3 EatPosOffset;

protected:
    void Start() override;
    // A meal cut short by the food's end does not leave its looping sound on.
    void OnDestroy() override;

private:
    engine::Routine Move();
    engine::Routine DisappearApple();
    engine::Routine DisappearCake();
    engine::Routine DisappearGrape();
    engine::Routine DisappearGrass();
    engine::Routine DisappearLemon();
    engine::Routine DisappearPop();
    // The shared piece-by-piece meal with the kind's sound.
    engine::Routine DisappearPieces(std::string soundKey);
    // Whether the timing table has `count` entries; logs when it has not.
    bool HasEntries(size_t count, const char* sequence) const;
    void SetPieceActive(size_t index, bool active);
    // Makes the food a child of `parent` at its origin (nothing without one).
    void HandTo(engine::Transform* parent, const char* name);
    void PlayMealSound(const std::string& soundKey);
    void StopMealSound();

    // The looping sound of the sequence under way, empty when none plays.
    std::string mMealSound;
};

}  // namespace NORVA
