#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace NORVA {

using ED_Void = engine::Event<void()>;
using ED_Void_S = engine::Event<void(const std::string&)>;
using ED_Void_Go = engine::Event<void(engine::GameObject*)>;

// Receives the calls of animation events (methods named AER_...) and turns
// them into game actions on BehaviourTarget (its own object by default):
// clips, particle effects, a follower handed to a bone and back, sounds, and
// the process-wide OnFinish / OnAction / OnEffectStop events.
class AniEventReceiver : public engine::Script {
    ENGINE_TYPE(AniEventReceiver, engine::Script)
public:
    AniEventReceiver() = default;

    engine::Ref<engine::GameObject> BehaviourTarget;
    engine::Ref<engine::GameObject> FollowTarget;
    engine::Ref<engine::Transform> FollowTargetOriginParent;

    static ED_Void OnFinish;
    static ED_Void_S OnAction;
    static ED_Void_Go OnEffectStop;
    // Drops every listener of the three events (a player reset does it).
    static void ClearListeners();

    void AER_PlayAnimation(const std::string& animationName);
    void AER_StopAnimation();
    void AER_PlayEffect(const std::string& name);
    void AER_StopEffect();
    void AER_ChangeFollowTargetParent(const std::string& parentName);
    void AER_RestoreFollowTargetParent(float timeInfo);
    void AER_PlaySound(const std::string& soundKey);
    void AER_StopSound(const std::string& soundKey);
    void AER_Finish();
    void AER_Action(const std::string& param);

    // Seconds from a "seconds.frames" moment (frames at 60 a second, two
    // digits): 2.30 is 2.5 seconds.
    static float EventTimeToSeconds(float timeInfo);

    static std::vector<AniEventReceiver*> Query(const std::string& rootName);
    static void Replay(const std::string& rootName);

protected:
    void Awake() override;
};

}  // namespace NORVA
