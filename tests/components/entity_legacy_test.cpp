/*
 * Plays a clip of one second in frames of 0.125 s and checks how its end is reported. Entity
 * passes the clip's name and a running count to a callback, while QDAnimationEventDelegate calls a
 * method by name on another object. The fixture puts the clip and the Entity on one object and
 * collects the callback's reports as text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/entity/Entity.h"
#include "components/entity/QDAnimationEventDelegate.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Player.h"
#include "fixtures/EngineTest.h"

using namespace engine;
using namespace NORVA;

namespace {
constexpr float kDt = 0.125f;

// The delegate knows its target method just as a string, so the sink has to be an engine type with
// OnClipsDone registered in Reflect. The senders are kept for comparison by address.
class CompletionSink : public Script {
    ENGINE_TYPE(CompletionSink, Script)
public:
    std::vector<Object*> calls;
    void OnClipsDone(Object* sender) { calls.push_back(sender); }
};
ENGINE_IMPLEMENT_TYPE(CompletionSink)
void CompletionSink::Reflect(TypeBuilder<CompletionSink>& b) { b.Method("OnClipsDone", &CompletionSink::OnClipsDone); }

class EntityTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go = GameObject::Create("Horse");
        anim = go->AddComponent<Animation>();
        auto clip = std::make_shared<AnimationClip>("Gallop");
        clip->SetLength(1.0f);
        anim->AddClip(clip, "Gallop");
        entity = go->AddComponent<Entity>();
        // Name and count are joined, so "Gallop2" stands for the second completion of Gallop.
        entity->OnAnimationCompletedWithName.Add(
            [this](const std::string& name, Entity*, int loops) { reports.push_back(name + std::to_string(loops)); });
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Player::Step(kDt);
    }

    GameObject* go = nullptr;
    Animation* anim = nullptr;
    Entity* entity = nullptr;
    std::vector<std::string> reports;
};

TEST_F(EntityTest, OnceClipIsReportedThenOnEverySecondFrameOnceStopped) {
    EXPECT_FLOAT_EQ(entity->GetAnimationSchedule(), 1.0f);  // nothing plays
    entity->PlayAnimation("Gallop", 0.0f);
    Steps(7);
    EXPECT_TRUE(reports.empty());
    EXPECT_FLOAT_EQ(entity->GetAnimationSchedule(), 0.875f);
    Steps(1);  // the clip ends (stopped, time 0): complete
    EXPECT_EQ(reports, std::vector<std::string>({"Gallop1"}));
    Steps(1);  // re-armed
    EXPECT_EQ(reports.size(), 1u);
    Steps(1);
    EXPECT_EQ(reports, std::vector<std::string>({"Gallop1", "Gallop2"}));
    // Frame 11 re-arms and frame 12 reports, the same two-frame rhythm as before, although the
    // clip is not playing any more.
    Steps(2);
    EXPECT_EQ(reports.back(), "Gallop3");
}

TEST_F(EntityTest, LoopClipCountsPassesAndReArmsPastItsLength) {
    entity->PlayAnimation("Gallop", WrapMode::Loop, 0.0f);
    Steps(8);  // time 1.0: past 0.9
    EXPECT_EQ(reports, std::vector<std::string>({"Gallop1"}));
    Steps(1);  // past the length: back to 0
    EXPECT_FLOAT_EQ(anim->GetState("Gallop")->GetTime(), 0.0f);
    // Seven frames from 0 bring the time to 0.875, still below the 0.9 mark; the eighth reaches
    // 1.0 and reports. One pass thus takes nine frames, the ninth being the one that goes back to
    // 0.
    Steps(7);
    EXPECT_EQ(reports.size(), 1u);
    Steps(1);
    EXPECT_EQ(reports.back(), "Gallop2");
    EXPECT_TRUE(entity->IsPlaying("Gallop"));

    entity->SetAnimationSpeed(2.0f);
    EXPECT_FLOAT_EQ(anim->GetState("Gallop")->GetSpeed(), 2.0f);
    entity->StopAnimation();
    EXPECT_FALSE(entity->IsPlaying());
}

TEST_F(EntityTest, DelegateCallsTargetOnceEachTimePlayingEnds) {
    GameObject* listener = GameObject::Create("Listener");
    auto* sink = listener->AddComponent<CompletionSink>();
    auto* delegate = go->AddComponent<QDAnimationEventDelegate>();
    delegate->EventTarget = listener;
    delegate->OnAnyAnimationCompleteMethod = "OnClipsDone";
    anim->Play("Gallop");
    // The clip ends at the eighth frame; the four frames after it show that a stopped clip is not
    // reported again.
    Steps(12);
    ASSERT_EQ(sink->calls.size(), 1u);
    EXPECT_EQ(sink->calls[0], go);

    anim->Play("Gallop");
    Steps(2);
    delegate->PauseCheckOnce(0.25f);
    anim->Stop();  // cut off while paused: no call
    // Six frames last 0.75 s, well past the pause of 0.25 s, so an ending that was merely
    // postponed would show up here.
    Steps(6);
    EXPECT_FALSE(delegate->IsPauseCheck());
    EXPECT_EQ(sink->calls.size(), 1u);
}

}  // namespace
