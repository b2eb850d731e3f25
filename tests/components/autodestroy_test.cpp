/*
 * Steps the engine's clock in fixed small steps and checks which objects are still alive at given
 * times. The first test puts the timer component on an object directly, with several delays. The
 * second goes through Common::ShowParticles, which makes an object from a template, may time it
 * and may play its sound. Both hold objects by Ref, because a bare pointer can't be used once the
 * timer has destroyed its object.
 */
#include <gtest/gtest.h>

#include "components/effects/QDAutoDestroy.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "fixtures/AudioTestData.h"
#include "framework/Common.h"
#include "framework/sound/QDSound2D.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;
using engine::Player;
using engine::Ref;
using engine::Time;
using NORVA::Common;
using NORVA::QDAutoDestroy;

namespace {

// A power of two, so adding steps up brings no rounding error.
constexpr float kDt = 1.0f / 32.0f;

void StepTo(double seconds) {
    while (Time::GetTime() < seconds - 1e-9) Player::Step(kDt);
}

class AutoDestroyTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::OpenInMemory();
    }
};

// The object goes Delay + 0.01 seconds after its first frame (scaled time).
TEST_F(AutoDestroyTest, DestroysAfterItsDelay) {
    struct Case {
        float delay;  // < 0: keep the default of 2
        double aliveAt, goneAt;
    };
    // For a delay of 0.5 the object is due at 0.51 after its first frame; the checks fall at 0.5
    // and 0.625. The zero delay is given two steps.
    const Case cases[] = {{-1.0f, 2.0, 2.1}, {0.5f, 0.5, 0.6}, {0.0f, 0.0, 0.0625}};
    for (const Case& c : cases) {
        // StepTo counts from the clock's zero, so each case has to start the clock again.
        Player::ResetAll();
        GameObject* go = GameObject::Create("Effect");
        auto* d = go->AddComponent<QDAutoDestroy>();
        if (c.delay >= 0.0f) d->Delay = c.delay;  // set before the first frame: the one used
        Ref<GameObject> ref(go);
        StepTo(c.aliveAt);
        EXPECT_TRUE(ref.Get()) << c.delay;
        StepTo(c.goneAt);
        EXPECT_FALSE(ref.Get()) << c.delay;
    }
}

TEST_F(AutoDestroyTest, ShowParticlesMakesTheTemplateTimesItAndPlaysItsSound) {
    audiotest::AudioTestData data(R"({"Audio/Particles_end": 1.0})");
    data.Write("resources/Particles/p006/end.json",
               R"({"object": {"name": "end", "components": [{"type": "ParticleSystem"}]}})");
    data.Write("resources/Particles/p006/nosound.json",
               R"({"object": {"name": "nosound", "components": [{"type": "ParticleSystem"}]}})");
    data.Write("resources/Particles/p006/plain.json", R"({"object": {"name": "plain"}})");
    GameObject::Create("_NVLibraryHost_")->AddComponent<NORVA::QDSound2D>();
    NORVA::QDSound2D::audioClipPathPrefix = "Audio/";
    GameObject* parent = GameObject::Create("Parent");

    // The answer is the new object's particle system.
    engine::ParticleSystem* timedFx = Common::ShowParticles("Particles/p006/end", parent, 5.0f, true);
    ASSERT_NE(timedFx, nullptr);
    GameObject* timed = timedFx->GetGameObject();
    EXPECT_EQ(timed->GetName(), "end(Clone)");
    EXPECT_EQ(timed->GetTransform()->GetParent(), parent->GetTransform());
    ASSERT_NE(timed->GetComponent<QDAutoDestroy>(), nullptr);
    EXPECT_FLOAT_EQ(timed->GetComponent<QDAutoDestroy>()->Delay, 5.0f);
    EXPECT_EQ(engine::AudioMixer::CountStarts("Particles_end"), 1);
    EXPECT_GT(Common::LastSoundId("Particles:end"), 0);

    engine::ParticleSystem* keptFx = Common::ShowParticles("Particles/p006/end", nullptr, 0.0f, false);
    // Zero and negative delays both mean that the object stays.
    engine::ParticleSystem* keptTooFx = Common::ShowParticles("Particles/p006/end", nullptr, -1.0f, false);
    ASSERT_NE(keptFx, nullptr);
    ASSERT_NE(keptTooFx, nullptr);
    GameObject* kept = keptFx->GetGameObject();
    EXPECT_EQ(kept->GetTransform()->GetParent(), nullptr);
    EXPECT_EQ(kept->GetComponent<QDAutoDestroy>(), nullptr);
    // Still one start, from the first call: passing false played nothing.
    EXPECT_EQ(engine::AudioMixer::CountStarts("Particles_end"), 1);

    // A template without a sound row only logs the missing key.
    ASSERT_NE(Common::ShowParticles("Particles/p006/nosound", nullptr, 0.0f, true), nullptr);
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Warning, "not found SoundEffect key:Particles:nosound"),
              1);

    // A template without a particle system is still made and timed, but answers none.
    EXPECT_EQ(Common::ShowParticles("Particles/p006/plain", parent, 1.0f, false), nullptr);
    // The call answered null, so the object has to be found by name under its parent.
    engine::Transform* plain = parent->GetTransform()->Find("plain(Clone)");
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain->GetGameObject()->GetComponent<QDAutoDestroy>(), nullptr);

    // Taken before any step, while the pointers are still good. The checks at 4.90625 and 5.21875
    // lie on either side of the 5 second delay.
    Ref<GameObject> timedRef(timed), keptRef(kept), keptTooRef(keptTooFx->GetGameObject());
    StepTo(4.9);
    EXPECT_TRUE(timedRef.Get());
    StepTo(5.2);
    EXPECT_FALSE(timedRef.Get());
    StepTo(10.0);
    EXPECT_TRUE(keptRef.Get());
    EXPECT_TRUE(keptTooRef.Get());

    // A template that doesn't exist also answers null.
    EXPECT_EQ(Common::ShowParticles("Particles/none", nullptr, 1.0f, true), nullptr);
}

}  // namespace
