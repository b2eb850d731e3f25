// The voice reminder of the horse dress-up page: 20 s after the list has
// arrived, then every 20.5 s while nothing is touched; an item touch stops it.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "framework/Common.h"
#include "framework/P004Timer.h"
#include "framework/sound/QDSound2D.h"
#include "tests/minigames/care/p002_test_support.h"

using engine::GameObject;
using NORVA::Common;
using namespace p002test;

namespace {

class P002ReminderTest : public P002Test {
protected:
    static int Reminder() { return Common::LastSoundId(NORVA::P002Scene::kSoundReminder); }
};

TEST_F(P002ReminderTest, RepeatsEveryTwentyAndAHalfSecondsUntilTouched) {
    NORVA::QDSound2D::audioClipPathPrefix = "Audio/";
    GameObject::Create("Sound")->AddComponent<NORVA::QDSound2D>();
    ASSERT_NE(LoadAndArrive(), nullptr);
    NORVA::P004Timer* timer = mPage->GetSoundTimer();
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->IsStart);
    EXPECT_FLOAT_EQ(timer->delayTime, 20.0f);

    StepSeconds(20.0f - timer->durationTime - 0.1f);
    EXPECT_EQ(Reminder(), -1);
    StepSeconds(0.2f);
    const int first = Reminder();
    EXPECT_NE(first, -1);

    StepSeconds(20.3f);
    EXPECT_EQ(Reminder(), first);
    StepSeconds(0.3f);
    const int second = Reminder();
    EXPECT_NE(second, first);

    // A finger on a cell (after the re-arm 0.5 s past the sound) stops the
    // countdown; a tab change arms it again.
    StepSeconds(1.0f);
    mPage->OnItemTouchBegin(nullptr);
    EXPECT_FALSE(timer->IsStart);
    StepSeconds(25.0f);
    EXPECT_EQ(Reminder(), second);
    mPage->OnTypeChange("Head");
    EXPECT_TRUE(timer->IsStart);
    EXPECT_FLOAT_EQ(timer->durationTime, 0.0f);
}

}  // namespace
