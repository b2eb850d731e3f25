#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "hub_fixture.h"

using namespace hubtest;

namespace {

class HubJingleTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        Progress()->DisenableFirstRunMiniGame();
    }
    // Start times of the "Home:001" clips so far.
    static std::vector<double> JingleStarts() {
        std::vector<double> out;
        for (const engine::AudioLogEntry& e : engine::AudioMixer::Log())
            if (e.clipName.rfind("princess_00", 0) == 0) out.push_back(e.startTime);
        return out;
    }
};

// 1 s after the loaded step, then every 10 s, until the page is left.
TEST_F(HubJingleTest, PlaysOneSecondAfterLoadThenEveryTenSeconds) {
    ASSERT_NE(Load(), nullptr);
    const double loadedBy = engine::Time::RealtimeAsDouble();
    RunSeconds(0.6);
    EXPECT_TRUE(JingleStarts().empty());
    RunSeconds(30.5);
    const std::vector<double> starts = JingleStarts();
    ASSERT_EQ(starts.size(), 4u);
    // The loaded step ran within the 0.2 s Load() played.
    EXPECT_GE(starts[0], loadedBy + 0.8 - 1e-3);
    EXPECT_LE(starts[0], loadedBy + 1.0 + 1e-3);
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 10.0, kFrame + 1e-3);

    engine::SceneManager::RegisterScene("HubJingleElsewhere", [] {});
    engine::SceneManager::LoadScene("HubJingleElsewhere");
    RunSeconds(25.0);
    EXPECT_EQ(JingleStarts().size(), 4u);
}

}  // namespace
