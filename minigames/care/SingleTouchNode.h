#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenTypes.h"
#include "minigames/care/TouchNodeManager.h"

namespace NORVA {

class NGUIEventDelegate;

// One tap icon in a halo that shrinks from 3 to 0.9 over `haloDuration`. A
// tap is graded by how near the halo's scale is to 1 (Perfect below a ratio
// of 0.4, else Good); an icon still untapped when the halo has shrunk is a
// Miss. Either way the node then destroys itself and says so.
//
// Template children: "Halo" and "TouchIcon" (a sprite widget with a box
// collider and an NGUIEventDelegate); the icon's sprite name ends in "_" and
// the stage number.
class SingleTouchNode : public engine::Script {
    ENGINE_TYPE(SingleTouchNode, engine::Script)
public:
    using E_TouchGrade = TouchNodeManager::E_TouchGrade;

    static inline const std::string kHaloName = "Halo";
    static inline const std::string kIconName = "TouchIcon";
    static constexpr float kHaloStartScale = 3.0f;
    static constexpr float kHaloEndScale = 0.9f;
    static constexpr float kReferScale = 1.0f;
    static constexpr float kPerfectRatio = 0.4f;

    SingleTouchNode() = default;
    ~SingleTouchNode() override;

    // Places the node, picks the stage's icon and starts the halo.
    void ShowNode(const engine::Vector3& position, int stage);
    // Inactive, halo at scale zero.
    void HideNode();
    void Pause();
    void Resume();
    void OnTouchBegin(NGUIEventDelegate* sender);
    float JudgeRatio(float triggerScale, float referScale) const;
    // Grade of a ratio: Perfect below 0.4, else Good.
    static E_TouchGrade GradeOf(float ratio);
    // Stops the halo, deactivates and destroys the node, then raises the
    // destruction notice.
    void DestroyTouchNode();

    // The icon sprite name for a stage: the name cut after its last "_" with
    // the stage appended; a name without "_" is kept, with a warning.
    static std::string StageSpriteName(const std::string& current, int stage);
    // The grading ratio: |trigger - refer| / offsetScale / 3, clamped to 0..1.
    static float Ratio(float triggerScale, float referScale, float offsetScale);
    // Scale (3, 3, 1), then a shrink to 0.9 over `duration` (out-cubic) and
    // `timeUp`, as one sequence whose target is the halo, so that killing,
    // pausing and resuming the halo's tweens reach it.
    static void StartHalo(engine::Transform* halo, float duration, engine::TweenCallback timeUp);

    engine::Transform* GetHalo() const { return mHalo.Get(); }
    engine::GameObject* GetIcon() const { return mIcon.Get(); }

    float haloDuration = 3.5f;
    float offsetScale = 0.3f;
    engine::Ref<engine::Transform> mHalo;
    engine::Ref<engine::GameObject> mIcon;
    TouchNodeManager::TouchNodeCallback onTouchNodeCallback;
    TouchNodeManager::TouchNodeCallback onTouchNodeDestroy;

protected:
    void Awake() override;

private:
    void OnHaloTimeUp();
};

}  // namespace NORVA
