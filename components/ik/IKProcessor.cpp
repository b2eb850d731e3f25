/*
 * Holds what the IK components share: their reflected settings, the choice of target point and the
 * solver call. LateUpdate reaches OnUpdateIK, which hands the bones and the point from GetTailPos
 * to the subclass's solver.
 */
#include "components/ik/IKProcessor.h"

#include "components/ik/JointRotationLimit.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/scene/JsonRef.h"

namespace NORVA::NVIK {

ENGINE_IMPLEMENT_TYPE(IKProcessor)

void IKProcessor::Reflect(engine::TypeBuilder<IKProcessor>& b) {
    b.Field("Weight", &IKProcessor::Weight);
    b.Field("IterationNum", &IKProcessor::IterationNum);
    b.Field("IKTailPos", &IKProcessor::IKTailPos);
    b.Field("IKTailTarget", &IKProcessor::IKTailTarget);
    // The integer 1 or the string "Position" selects Position; other integers and strings select
    // Transform, and other JSON types change nothing.
    b.Field("TargetType", &IKProcessor::TargetType, [](IKProcessor& p, const nlohmann::json& j) {
        if (j.is_number_integer()) p.TargetType = j.get<int>() == 1 ? IKTailType::Position : IKTailType::Transform;
        else if (j.is_string())
            p.TargetType = j.get<std::string>() == "Position" ? IKTailType::Position : IKTailType::Transform;
    });
    b.Field("Bones", &IKProcessor::Bones);
    b.Method("Play", &IKProcessor::Play);
    b.Method("Stop", &IKProcessor::Stop);
}

void IKProcessor::ResetBonesDefaultLocalRotation() {
    for (Bone& bone : Bones)
        if (engine::Transform* t = bone.Trans.Get())
            if (auto* limit = t->GetGameObject()->GetComponent<JointRotationLimit>()) limit->SetDefaultLocalRotation();
}

engine::Vector3 IKProcessor::GetTailPos() const {
    const engine::Transform* t = IKTailTarget.Get();
    // A missing target transform falls back to IKTailPos even when TargetType is Transform.
    if (TargetType == IKTailType::Position || !t) return IKTailPos;
    return t->GetPosition();
}

void IKProcessor::OnUpdateIK() {
    if (!mIsPlaying) return;
    // A subclass may return no solver, as IKLookAt does.
    if (IKSolver* solver = GetIKSolver()) solver->Update(Bones, Weight, GetTailPos(), IterationNum);
}

}  // namespace NORVA::NVIK
