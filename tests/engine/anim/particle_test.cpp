// Particle emission by whole counts: the fraction carries over, and a huge rate
// fills the system in one frame instead of counting particles one by one.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "tests/engine/scene/test_util.h"

using namespace engine;

namespace {

class ParticleTest : public scenetest::SceneFixture {};

TEST_F(ParticleTest, EmitsWholeParticlesCappedByTheRoomLeft) {
    struct Case {
        float rate;
        int maxParticles;
        std::vector<int> counts;  // after each frame of 1/60 s
    };
    const Case cases[] = {
        {90.0f, 1000, {1, 3, 4, 6}},  // 1.5 a frame: the half carries over
        {1e10f, 5000, {5000, 5000}},
        {std::numeric_limits<float>::infinity(), 100000, {100000, 100000}},
        {0.0f, 1000, {0, 0}},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Sparks");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->SetMaxParticles(c.maxParticles);
        ps->SetRateOverTime(c.rate);
        ASSERT_TRUE(ps->IsPlaying());
        for (size_t frame = 0; frame < c.counts.size(); ++frame) {
            ps->Advance(1.0f / 60.0f);
            EXPECT_EQ(ps->GetParticleCount(), c.counts[frame]) << c.rate << " frame " << frame;
        }
        Object::DestroyImmediate(go);
    }
}

}  // namespace
