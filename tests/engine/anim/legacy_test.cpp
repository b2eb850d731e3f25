/*
 * Tests the clip player and the particle emitter by stepping the engine in fixed frames and
 * comparing their state after exact frame counts. The animation fixture puts an Animation and a
 * ClipEventSink on one object; clips come from MakeClip, are added under a name and advance with
 * Player::Step. Clip events reach the sink, which writes to the shared list s_hits, so a test
 * reads there what fired and in which order. SetUp has to empty that list because it outlives a
 * single test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/runtime/Player.h"
#include "fixtures/EngineTest.h"

using namespace engine;

namespace {
std::vector<std::string> s_hits;

class ClipEventSink : public Script {
    ENGINE_TYPE(ClipEventSink, Script)
public:
    void OnHit(int n) { s_hits.push_back("hit" + std::to_string(n)); }
    void OnLand() { s_hits.push_back("land"); }
};
ENGINE_IMPLEMENT_TYPE(ClipEventSink)
void ClipEventSink::Reflect(TypeBuilder<ClipEventSink>& b) {
    // Clip events name their handler by these strings, so an event's functionName has to match one
    // of them exactly.
    b.Method("OnHit", &ClipEventSink::OnHit);
    b.Method("OnLand", &ClipEventSink::OnLand);
}

// An eighth of a second is exact in binary, so eight steps make exactly 1.0, the length of the
// clips used here.
constexpr float kDt = 0.125f;

AnimationClipPtr MakeClip(const std::string& name, float length, bool loop) {
    auto c = std::make_shared<AnimationClip>(name);
    c->SetLength(length);
    c->SetLoop(loop);
    return c;
}

class LegacyAnimationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        s_hits.clear();
        go = GameObject::Create("Pony");
        go->AddComponent<ClipEventSink>();
        anim = go->AddComponent<Animation>();
    }
    GameObject* go = nullptr;
    Animation* anim = nullptr;
};

TEST_F(LegacyAnimationTest, WrapModes) {
    struct Case {
        WrapMode mode;
        int frames;
        bool playing;
        float time;
    };
    // With a length of 1.0, frame 7 ends at 0.875 and frame 8 at 1.0, where Once is over. Twelve
    // frames give 1.5: the other modes play on, and GetTime reports the running time, not one
    // folded back into the clip.
    const Case cases[] = {
        {WrapMode::Once, 7, true, 0.875f},        {WrapMode::Once, 8, false, 0.0f},  // stops and rewinds
        {WrapMode::Loop, 12, true, 1.5f},         {WrapMode::PingPong, 12, true, 1.5f},
        {WrapMode::ClampForever, 12, true, 1.5f},
    };
    for (const Case& c : cases) {
        // The cases share one name and their expected times count from zero, so no time may carry
        // over from the case before.
        anim->AddClip(MakeClip("Trot", 1.0f, false), "Trot");
        anim->GetState("Trot")->SetWrapMode(c.mode);
        ASSERT_TRUE(anim->Play("Trot"));
        for (int i = 0; i < c.frames; ++i) Player::Step(kDt);
        EXPECT_EQ(anim->IsPlaying("Trot"), c.playing) << static_cast<int>(c.mode);
        EXPECT_FLOAT_EQ(anim->GetState("Trot")->GetTime(), c.time) << static_cast<int>(c.mode);
    }
    // The last case leaves the running time at 1.5, and SampleTime maps it into the clip.
    // Ping-pong runs back from the end: 2.0 - 1.5 = 0.5.
    EXPECT_FLOAT_EQ(anim->GetState("Trot")->SampleTime(), 1.0f);  // clamped
    anim->GetState("Trot")->SetWrapMode(WrapMode::PingPong);
    EXPECT_FLOAT_EQ(anim->GetState("Trot")->SampleTime(), 0.5f);
}

TEST_F(LegacyAnimationTest, CrossFadeStopAndSpeed) {
    anim->AddClip(MakeClip("Idle", 1.0f, true), "Idle");
    anim->AddClip(MakeClip("Jump", 1.0f, false), "Jump");
    EXPECT_FALSE(anim->CrossFade("Nope", 0.2f));
    anim->Play("Idle");
    // The fade takes two steps of 0.125, and both clips count as playing until it is over.
    anim->CrossFade("Jump", 0.25f);
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    EXPECT_TRUE(anim->IsPlaying("Jump"));
    Player::Step(kDt);
    Player::Step(kDt);
    EXPECT_FALSE(anim->IsPlaying("Idle"));  // faded out
    EXPECT_STREQ(anim->PlayingClip()->GetName().c_str(), "Jump");
    anim->GetState("Jump")->SetSpeed(2.0f);
    Player::Step(kDt);
    // Two steps at normal speed gave 0.25; one at double speed adds 0.125 * 2.
    EXPECT_FLOAT_EQ(anim->GetState("Jump")->GetTime(), 0.5f);
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(anim->GetState("Jump")->GetTime(), 0.0f);
}

TEST_F(LegacyAnimationTest, ClipEventsCallMethodsByNameAtTheirTime) {
    AnimationClipPtr clip = MakeClip("Kick", 1.0f, true);
    AnimationEvent hit;
    hit.time = 0.25f;
    hit.functionName = "OnHit";
    hit.intParameter = 7;
    hit.argument = AnimationEvent::Argument::Int;
    AnimationEvent land;
    land.time = 0.75f;
    land.functionName = "OnLand";
    AnimationEvent nobody;
    nobody.time = 0.5f;
    nobody.functionName = "NoSuchMethod";
    // The events go in out of time order but must fire by time, and the one without a matching
    // method must not hold up those after it.
    clip->AddEvent(land);
    clip->AddEvent(hit);
    clip->AddEvent(nobody);
    anim->AddClip(clip, "Kick");
    anim->Play("Kick");
    Player::Step(kDt);
    EXPECT_TRUE(s_hits.empty());
    Player::Step(kDt);  // 0.25
    EXPECT_EQ(s_hits, std::vector<std::string>({"hit7"}));
    for (int i = 0; i < 8; ++i) Player::Step(kDt);  // to 1.25: land, then hit of the next pass
    EXPECT_EQ(s_hits, std::vector<std::string>({"hit7", "land", "hit7"}));
}

using ParticleSystemTest = EngineTest;

TEST_F(ParticleSystemTest, PlayStopWithChildrenAndCount) {
    GameObject* root = GameObject::Create("Fx");
    GameObject* child = GameObject::Create("Spark", root->GetTransform());
    ParticleSystem* a = root->AddComponent<ParticleSystem>();
    ParticleSystem* b = child->AddComponent<ParticleSystem>();
    EXPECT_TRUE(a->IsPlaying());  // plays on awake
    a->Stop(true);
    EXPECT_FALSE(b->IsPlaying());
    a->SetLoop(false);
    a->SetDuration(0.5f);
    a->SetRateOverTime(8.0f);
    a->SetStartLifetime(0.25f);
    a->Play(true);
    EXPECT_TRUE(b->IsPlaying());
    // Eight a second for 0.125 s is one particle. Emission then goes off so that no new one hides
    // its death after two more steps, its 0.25 s lifetime.
    Player::Step(0.125f);
    EXPECT_EQ(a->GetParticleCount(), 1);
    a->SetEmissionEnabled(false);
    Player::Step(0.125f);
    Player::Step(0.125f);
    EXPECT_EQ(a->GetParticleCount(), 0);  // lived out
    // The fourth step reaches the parent's duration of 0.5; the child kept its own settings and
    // plays on.
    Player::Step(0.125f);
    EXPECT_FALSE(a->IsPlaying());  // duration over, not looping
    EXPECT_TRUE(b->IsPlaying());
}

}  // namespace
