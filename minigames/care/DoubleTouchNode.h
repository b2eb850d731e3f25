#pragma once
#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "minigames/care/TouchNodeManager.h"

namespace NORVA {

class NGUIEventDelegate;

// Two tap icons, one on each side, each in a shrinking halo and graded on its
// own like a single node's; "ChainLightning" joins them until either is
// tapped. A half that times out untapped reports a Miss, so a node always
// reports twice. The node goes when both halves are tapped, or when half 1's
// halo has shrunk.
//
// Template children: "Halo_0", "Halo_1", "TouchIcon_0", "TouchIcon_1" (sprite
// widgets with box colliders and NGUIEventDelegates) and "ChainLightning".
class DoubleTouchNode : public engine::Script {
    ENGINE_TYPE(DoubleTouchNode, engine::Script)
public:
    using E_TouchGrade = TouchNodeManager::E_TouchGrade;

    static inline const std::string kHaloPrefix = "Halo_";
    static inline const std::string kIconPrefix = "TouchIcon_";
    static inline const std::string kChainName = "ChainLightning";
    static constexpr float kUntapped = -1.0f;

    DoubleTouchNode() = default;
    ~DoubleTouchNode() override;

    void ShowNode(const engine::Vector3& position0, const engine::Vector3& position1, int stage);
    void HideNode();
    void Pause();
    void Resume();
    void OnTouchBegin(NGUIEventDelegate* sender);
    float JudgeRatio(float triggerScale, float referScale) const;
    void DestroyTouchNode();
    // Half 0's halo has shrunk: a Miss when it was never tapped; the node stays.
    void TouchNode0TimeUp();
    // Half 1's: a Miss when never tapped, then the node goes in any case.
    void TouchNode1TimeUp();

    // The half an icon name stands for ("TouchIcon_1" gives 1), or -1 when
    // the text after its last "_" is not 0 or 1.
    static int HalfIndexOf(const std::string& iconName);

    engine::Transform* GetHalo(int i) const { return mHalo[static_cast<size_t>(i)].Get(); }
    engine::GameObject* GetIcon(int i) const { return mIcon[static_cast<size_t>(i)].Get(); }
    float GetTouchScale(int i) const { return mTouchScale[static_cast<size_t>(i)]; }

    float haloDuration = 3.5f;
    float offsetScale = 0.3f;
    std::array<engine::Ref<engine::Transform>, 2> mHalo;
    std::array<engine::Ref<engine::GameObject>, 2> mIcon;
    std::array<float, 2> mTouchScale{kUntapped, kUntapped};
    engine::Ref<engine::GameObject> mChainLightning;
    TouchNodeManager::TouchNodeCallback onTouchNodeCallback;
    TouchNodeManager::TouchNodeCallback onTouchNodeDestroy;

protected:
    void Awake() override;

private:
    void ReportTimeUp(int half);
    void PlaceChain(const engine::Vector3& position0, const engine::Vector3& position1);
};

}  // namespace NORVA
