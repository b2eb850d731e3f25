/*
 * Runs the effect and animation event components through counted frames of 0.125 s and checks what
 * they have done by then: emission started or ended, an object switched off or destroyed, a
 * callback raised. The components are added to fresh objects and set up through their public
 * fields before the first frame. Failures that the components only report in the log are checked
 * by counting captured error messages, which the fixture's set-up makes possible. The receiver's
 * handlers are called partly by name with SendMessage and partly directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "components/entity/AniEventReceiver.h"
#include "components/effects/ParticleControl.h"
#include "components/effects/QDAutoDestroy.h"
#include "components/effects/QDAutoInactive.h"
#include "components/effects/RandomIdleController.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "fixtures/EngineTest.h"

using namespace engine;
using namespace NORVA;

namespace {
constexpr float kDt = 0.125f;

class EffectTest : public EngineTest {
protected:
    // The capture is emptied after the base set-up, so CountContaining sees just the messages
    // logged from here on and can be compared with an exact number.
    void SetUp() override {
        EngineTest::SetUp();
        Debug::SetCapture(true);
        Debug::ClearCapture();
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) Player::Step(kDt);
    }
};

TEST_F(EffectTest, ParticleControlStates) {
    struct Case {
        float delay, emit;
        int frames;
        ParticleState state;
        bool emitting;
    };
    // With a delay of 0.25 s and an emission of 0.5 s, two frames only reach the delay and still
    // wait; the third frame emits, the seventh still does and the eighth is finished.
    const Case cases[] = {
        {0.0f, 0.0f, 1, ParticleState::ParticleStateEmitting, true},    // defaults: at once
        {0.0f, 0.0f, 100, ParticleState::ParticleStateEmitting, true},  // and for ever
        {0.25f, 0.5f, 2, ParticleState::ParticleStateStart, false},     // still waiting
        {0.25f, 0.5f, 3, ParticleState::ParticleStateEmitting, true},
        {0.25f, 0.5f, 7, ParticleState::ParticleStateEmitting, true},
        {0.25f, 0.5f, 8, ParticleState::ParticleStateFinish, false},     // emitted its time
        {0.0f, 0.005f, 50, ParticleState::ParticleStateEmitting, true},  // below 0.01: until stopped
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Sparkle");
        ParticleSystem* ps = go->AddComponent<ParticleSystem>();
        auto* pc = go->AddComponent<ParticleControl>();
        EXPECT_FALSE(ps->GetEmissionEnabled());  // off until the delay has passed
        // Keeps the object alive in the row that reaches Finish, because pc, ps and go are all
        // used after the steps.
        pc->IsAutoDestroy = false;
        pc->StartDelayTime = c.delay;
        pc->EmitTime = c.emit;
        Steps(c.frames);
        EXPECT_EQ(pc->GetState(), c.state) << c.delay << "/" << c.emit << " after " << c.frames;
        EXPECT_EQ(ps->GetEmissionEnabled(), c.emitting) << c.delay << "/" << c.emit << " after " << c.frames;
        Object::DestroyImmediate(go);
    }
}

TEST_F(EffectTest, ParticleControlStopResumeAndAutoDestroy) {
    GameObject* go = GameObject::Create("Sparkle");
    ParticleSystem* ps = go->AddComponent<ParticleSystem>();
    auto* pc = go->AddComponent<ParticleControl>();
    pc->IsAutoDestroy = false;
    pc->Emit(0.005f);
    pc->Stop();
    EXPECT_FALSE(ps->GetEmissionEnabled());
    // Resume switches emission back on but leaves the state at Finish, so the state alone does not
    // tell whether particles are being emitted.
    pc->Resume();
    EXPECT_TRUE(ps->GetEmissionEnabled());
    EXPECT_EQ(pc->GetState(), ParticleState::ParticleStateFinish);

    // A Ref turns empty when its object is destroyed, so it can be asked afterwards. IsAutoDestroy
    // is left at its default here: one frame after Stop the object still exists, and after three
    // (0.375 s, past the 0.25 s delay) it is gone.
    Ref<GameObject> doomed = GameObject::Create("Puff");
    doomed->AddComponent<ParticleSystem>();
    auto* pc2 = doomed->AddComponent<ParticleControl>();
    pc2->DestoryDelay = 0.25f;
    pc2->Stop();
    Steps(1);
    EXPECT_TRUE(doomed.Get());
    Steps(2);
    EXPECT_FALSE(doomed.Get());
    EXPECT_EQ(ParticleControl::Generate(go, Vector3::Zero(), "NoSuchEffect"), nullptr);
}

TEST_F(EffectTest, RandomIdleControllerCountsFixedStepsPerFrame) {
    // A frame is four of these fixed steps long, but the controller adds one fixed step per frame.
    // Four frames therefore only reach the interval of 0.125 s, and the fifth fires.
    Time::SetFixedDeltaTime(0.03125f);
    GameObject* go = GameObject::Create("Idle");
    auto* idle = go->AddComponent<RandomIdleController>();
    idle->intervalTime = 0.125f;  // four fixed steps
    int fired = 0;
    idle->OnTrigger.Add([&] { ++fired; });
    idle->SetIsEnable(true);
    Steps(3);
    // Without the restart the three frames already counted would make the next four fire too
    // early, as 3 + 4 is more than 5.
    idle->SetIsEnable(true);  // restarts from 0
    Steps(4);
    EXPECT_EQ(fired, 0);
    Steps(1);
    EXPECT_EQ(fired, 1);  // fired even with an empty sound key
    EXPECT_FALSE(idle->GetIsEnable());
    // Firing has switched the controller off, so further frames add nothing until it is enabled
    // again.
    Steps(10);
    EXPECT_EQ(fired, 1);
}

TEST_F(EffectTest, AutoInactiveDeactivatesAfterEachActivation) {
    GameObject* go = GameObject::Create("Tip");
    auto* inactive = go->AddComponent<QDAutoInactive>();
    inactive->SetDelay(0.25f);
    Steps(1);
    EXPECT_TRUE(go->ActiveSelf());
    Steps(2);
    EXPECT_FALSE(go->ActiveSelf());
    // Activating the object again starts a new full delay, so three more frames switch it off once
    // more.
    go->SetActive(true);
    Steps(3);
    EXPECT_FALSE(go->ActiveSelf());
}

TEST(AniEventReceiverTime, SecondsAndFramesToSeconds) {
    struct Case {
        float in, out;
    };
    // The two decimals are a frame number at 60 frames per second, not a fraction: 2.30 is 2 +
    // 30/60 = 2.5 and 0.59 is 59/60 = 0.98333.
    const Case cases[] = {{2.30f, 2.5f}, {1.15f, 1.25f}, {0.0f, 0.0f}, {3.0f, 3.0f}, {0.59f, 0.98333f}, {0.06f, 0.1f}};
    for (const Case& c : cases) EXPECT_NEAR(AniEventReceiver::EventTimeToSeconds(c.in), c.out, 1e-4f) << c.in;
}

TEST_F(EffectTest, FollowTargetKeepsTheFirstOriginalParentAndItsWorldPose) {
    GameObject* horse = GameObject::Create("Horse");
    GameObject* boneA = GameObject::Create("BoneA", horse->GetTransform());
    GameObject* boneB = GameObject::Create("BoneB", boneA->GetTransform());
    boneA->GetTransform()->SetLocalPosition(Vector3(1, 2, 3));
    boneB->GetTransform()->SetLocalPosition(Vector3(0, 5, 0));
    GameObject* holder = GameObject::Create("Holder");
    GameObject* brush = GameObject::Create("Brush", holder->GetTransform());
    brush->GetTransform()->SetPosition(Vector3(4, 4, 4));
    auto* clips = brush->AddComponent<Animation>();
    auto clip = std::make_shared<AnimationClip>("Sway");
    clip->SetLength(5.0f);
    clips->SetClip(clip);
    clips->Play();

    auto* receiver = horse->AddComponent<AniEventReceiver>();
    receiver->FollowTarget = brush;
    EXPECT_EQ(receiver->BehaviourTarget.Get(), horse);
    horse->SendMessage("AER_ChangeFollowTargetParent", std::string("BoneA"));
    EXPECT_FALSE(clips->IsPlaying());
    // A second move with no restore in between must not replace the remembered parent, or the
    // restore below would end at BoneA. The brush also keeps its world height of 4, though BoneB
    // sits at (1, 7, 3) from the horse.
    horse->SendMessage("AER_ChangeFollowTargetParent", std::string("BoneB"));
    EXPECT_EQ(brush->GetTransform()->GetParent(), boneB->GetTransform());
    EXPECT_NEAR(brush->GetTransform()->GetPosition().y, 4.0f, 1e-4f);

    // The argument is seconds and frames, so the clip resumes at 2.5 s, which its length of 5 s
    // leaves room for.
    horse->SendMessage("AER_RestoreFollowTargetParent", 2.30f);
    EXPECT_EQ(brush->GetTransform()->GetParent(), holder->GetTransform());  // not BoneA
    EXPECT_NEAR(brush->GetTransform()->GetPosition().x, 4.0f, 1e-4f);
    EXPECT_TRUE(clips->IsPlaying());
    EXPECT_NEAR(clips->GetDefaultState()->GetTime(), 2.5f, 1e-4f);

    // The first restore has used up the remembered parent, so there is nothing to go back to.
    horse->SendMessage("AER_RestoreFollowTargetParent", 1.0f);  // only logs
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "FollowTarget 或者 FollowTargetOriginParent 为空"), 1);
    receiver->AER_ChangeFollowTargetParent("Nowhere");
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "BehaviourTarget 下没有找到 Nowhere结点"), 1);
    EXPECT_EQ(brush->GetTransform()->GetParent(), holder->GetTransform());
}

TEST_F(EffectTest, StopEffectFadesSystemsAndAlwaysRaisesTheEvent) {
    GameObject* horse = GameObject::Create("Horse");
    auto* receiver = horse->AddComponent<AniEventReceiver>();
    int stops = 0;
    // The event belongs to the class and not to one receiver, so the listener is told which object
    // stopped.
    AniEventReceiver::OnEffectStop.Add([&](GameObject* target) {
        EXPECT_EQ(target, horse);
        ++stops;
    });
    receiver->AER_StopEffect();  // no particle systems yet
    EXPECT_EQ(stops, 1);

    GameObject* fx = GameObject::Create("Fx", horse->GetTransform());
    ParticleSystem* ps = fx->AddComponent<ParticleSystem>();
    receiver->AER_StopEffect();
    EXPECT_EQ(stops, 2);
    // The start colour is already transparent when the call returns, while the object itself stays
    // for another 5 s under the QDAutoDestroy added to it.
    EXPECT_FLOAT_EQ(ps->GetStartColor().a, 0.0f);
    ASSERT_NE(fx->GetComponent<QDAutoDestroy>(), nullptr);
    EXPECT_FLOAT_EQ(fx->GetComponent<QDAutoDestroy>()->Delay, 5.0f);

    receiver->AER_PlayEffect("NoSuchEffect");
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "[NoSuchEffect]"), 1);

    std::string action;
    AniEventReceiver::OnAction.Add([&](const std::string& s) { action = s; });
    horse->SendMessage("AER_Action", std::string("wave"));
    EXPECT_EQ(action, "wave");
    EXPECT_EQ(AniEventReceiver::Query("Horse").size(), 1u);
}

}  // namespace
