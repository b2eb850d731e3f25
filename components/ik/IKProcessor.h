#pragma once
#include <vector>

#include "components/ik/Bone.h"
#include "components/ik/IKSolver.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace NORVA::NVIK {

enum class IKTailType { Transform = 0, Position = 1 };

// Base of the IK components: a chain of bones bent toward a target after
// each frame's animation. Off until Play.
class IKProcessor : public engine::Script {
    ENGINE_TYPE(IKProcessor, engine::Script)
public:
    float Weight = 1.0f;
    int IterationNum = 1;
    engine::Vector3 IKTailPos{0.0f, 0.0f, 0.0f};
    engine::Ref<engine::Transform> IKTailTarget;
    IKTailType TargetType = IKTailType::Transform;
    std::vector<Bone> Bones;

    virtual void Play() { mIsPlaying = true; }
    virtual void Stop() { mIsPlaying = false; }
    bool IsPlaying() const { return mIsPlaying; }
    void ResetBonesDefaultLocalRotation();
    virtual IKSolver* GetIKSolver() = 0;
    virtual void OnUpdateIK();

protected:
    void Awake() override { mIsPlaying = false; }
    void LateUpdate() override { OnUpdateIK(); }
    engine::Vector3 GetTailPos() const;

    bool mIsPlaying = true;
};

}  // namespace NORVA::NVIK
