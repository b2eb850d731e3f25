// The voice reminder of the princess dress-up page: 20 s after the list has
// arrived, then every 20.5 s while nothing is touched; a finger on an item
// stops it, lifting the finger and a tab change arm it again.
#include "tests/minigames/care/p001_test_support.h"

namespace p001test {
namespace {

class P001ReminderTest : public P001Test {
protected:
    static int Reminders() {
        return engine::AudioMixer::CountStarts("princess_021") + engine::AudioMixer::CountStarts("princess_022") +
               engine::AudioMixer::CountStarts("princess_023");
    }
};

TEST_F(P001ReminderTest, PlaysAfterTwentySecondsThenEveryTwentyAndAHalf) {
    OpenScene();  // returns in the frame the list arrived
    Seconds(19.9f);
    EXPECT_EQ(Reminders(), 0);
    Seconds(0.2f);
    EXPECT_EQ(Reminders(), 1);
    Seconds(20.2f);  // 40.3 s
    EXPECT_EQ(Reminders(), 1);
    Seconds(0.3f);  // 40.6 s
    EXPECT_EQ(Reminders(), 2);
    Seconds(20.5f);
    EXPECT_EQ(Reminders(), 3);
}

TEST_F(P001ReminderTest, FingerOnAnItemStopsItAndLiftingItRearms) {
    OpenScene();
    NORVA::ScrollItem* cell = Cell("Dress", "Dress_05");
    Seconds(10.0f);
    cell->OnTouchBegin.Invoke(cell);
    Seconds(15.0f);  // 25 s: the first countdown would have run out
    EXPECT_EQ(Reminders(), 0);
    cell->OnTouchEnd.Invoke(cell);
    Seconds(19.9f);
    EXPECT_EQ(Reminders(), 0);
    Seconds(0.2f);
    EXPECT_EQ(Reminders(), 1);
}

TEST_F(P001ReminderTest, TabChangeRearms) {
    OpenScene();
    Seconds(15.0f);
    const std::string other = List()->GetCurItemType() == "Hair" ? "Shoes" : "Hair";
    List()->SetItemType(other);
    Seconds(19.9f);
    EXPECT_EQ(Reminders(), 0);
    Seconds(0.2f);
    EXPECT_EQ(Reminders(), 1);
}

}  // namespace
}  // namespace p001test
