// The pause dialog and the photo freeze the race and let it go on as it was.
#include "tests/minigames/race/scene_test_support.h"

namespace racescenetest {
namespace {

class RacePauseTest : public RaceSceneTest {
protected:
    static bool Frozen() {
        return !PlayerRunning() && !Controller()->IsControllerEnable() && !Gauge()->IsReducing() && Race()->IsPaused();
    }
    static bool Racing() {
        return PlayerRunning() && Controller()->IsControllerEnable() && Gauge()->IsReducing() && !Race()->IsPaused();
    }
};

TEST_F(RacePauseTest, PauseDialogFreezesUntilResume) {
    OpenAndStart();
    ASSERT_TRUE(Racing());
    Click("PauseBtn");
    EXPECT_TRUE(Frozen());
    const float energy = Gauge()->GetCurEnergyValue();
    const float z = Player()->GetTransform()->GetPosition().z;
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(Gauge()->GetCurEnergyValue(), energy);
    EXPECT_FLOAT_EQ(Player()->GetTransform()->GetPosition().z, z);

    Click("Resume");
    Seconds(1.0f);  // the dialog hides, then the race goes on
    EXPECT_TRUE(Racing());
    EXPECT_LT(Gauge()->GetCurEnergyValue(), energy);
    EXPECT_GT(Player()->GetTransform()->GetPosition().z, z);
}

// A pause taken during the countdown gives back the countdown, not a race
// that has not started yet.
TEST_F(RacePauseTest, PauseDuringTheCountdown) {
    OpenScene();
    Seconds(1.0f);
    Click("PauseBtn");
    Seconds(4.0f);
    EXPECT_TRUE(Countdown()->ActiveSelf()) << "the countdown ran on under the pause";
    Click("Resume");
    Seconds(0.7f);
    EXPECT_TRUE(Countdown()->ActiveSelf());
    EXPECT_FALSE(Controller()->IsControllerEnable());
    EXPECT_FALSE(Gauge()->IsReducing());
    EXPECT_FLOAT_EQ(Gauge()->GetCurEnergyValue(), 100.0f);
    Seconds(2.0f);
    EXPECT_FALSE(Countdown()->ActiveSelf());
    EXPECT_TRUE(Racing());
}

TEST_F(RacePauseTest, PhotoFreezesAfterItIsShownUntilItCloses) {
    OpenAndStart();
    Click("CameraBtn");
    Seconds(0.15f + 0.1f);  // the photo is taken, the race still runs
    EXPECT_TRUE(Racing());
    Seconds(0.3f);
    ASSERT_TRUE(Frozen()) << "no photo on show?";

    // The pause dialog on top: closing the photo alone does not resume.
    Click("PauseBtn");
    Page()->OnNotifySnapshotClose();
    EXPECT_TRUE(Frozen());
    Click("Resume");
    Seconds(1.0f);
    EXPECT_TRUE(Racing());
}

TEST_F(RacePauseTest, APhotoClosedAtOnceNeverFreezesTheRace) {
    OpenAndStart();
    Page()->DoSnapshot();
    Seconds(0.1f);
    Page()->OnNotifySnapshotClose();
    Seconds(1.0f);
    EXPECT_TRUE(Racing());
}

}  // namespace
}  // namespace racescenetest
