// The bath page: set-up from the shipped scene, the step machine on a stepped
// clock, the step hearts with Next, and a missing dust picture.
#include <cmath>

#include "components/drag/DragObject.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/platform/MobileAdsService.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "minigames/care/P003GigtBubble.h"
#include "minigames/care/P003Horse.h"
#include "minigames/care/P003Perfume.h"
#include "shell/widgets/TrayContainer.h"
#include "tests/minigames/care/p003_test_support.h"

using engine::GameObject;
using NORVA::P003Scene;

namespace p003test {
namespace {

const char* const kChangeClip = "pony_005";  // "P003:005"

class P003SceneTest : public P003Test {};

TEST_F(P003SceneTest, SetUpFindsTheSceneAndDirtiesTheHorse) {
    ASSERT_NE(LoadScene(), nullptr);
    EXPECT_EQ(mPage->GetCurState(), State::Tree);
    ASSERT_NE(mPage->GetHorse(), nullptr);
    EXPECT_FLOAT_EQ(mPage->GetHorse()->RotateSpeed, 1.0f);
    for (int n = 0; n < 6; ++n) EXPECT_NE(Tray(static_cast<State>(n)), nullptr) << n;
    for (const char* e : {"fog", "finish", "dust", "water", "blower"}) EXPECT_NE(mPage->GetEffect(e), nullptr) << e;
    // The skin's second material shows the writable dust copy fully.
    engine::Material* skin = mPage->GetHorseSkinMaterial();
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(mPage->GetHorseDust(), nullptr);
    EXPECT_EQ(skin->GetTexture("_Water"), mPage->GetHorseDust());
    EXPECT_FLOAT_EQ(skin->GetFloat("_Lerp"), 1.0f);
    EXPECT_EQ(mPage->GetHorseDust()->GetWidth(), mPage->GetHorseDust()->GetHeight());
    // Starts at -125 degrees, where drag turning starts from too (no jump at the first drag).
    EXPECT_NEAR(mPage->GetHorse()->GetTransform()->GetLocalEulerAngles().y, 235.0f, 0.01f);
    EXPECT_NEAR(std::fmod(mPage->GetHorse()->mRoleAngle + 360.0f, 360.0f), 235.0f, 0.01f);
    EXPECT_FALSE(Logged("P003Scene:"));
}

TEST_F(P003SceneTest, StepMachineRunsTheTraysInTurn) {
    ASSERT_NE(LoadScene(), nullptr);
    // The first tray: 2 s delay and a 0.5 s slide, no change sound.
    StepSeconds(2.45f);
    EXPECT_FALSE(ToolTouchable(State::Tree));
    StepSeconds(0.1f);
    EXPECT_TRUE(ToolTouchable(State::Tree));
    EXPECT_EQ(Plays(kChangeClip), 0);
    EXPECT_FALSE(mPage->GetHorse()->CanRotateHorse);

    for (int n = 1; n <= 5; ++n) {
        const State from = static_cast<State>(n - 1), to = static_cast<State>(n);
        FinishCurrentAndAdvance();
        // The old tray's tools stop at once; 0.5 s out, then 0.5 s in.
        EXPECT_FALSE(ToolTouchable(from)) << n;
        EXPECT_EQ(Plays(kChangeClip), n);
        StepSeconds(0.45f);
        EXPECT_EQ(mPage->GetCurState(), from) << n;
        StepSeconds(0.1f);
        EXPECT_EQ(mPage->GetCurState(), to) << n;
        EXPECT_FALSE(ToolTouchable(to)) << n;
        StepSeconds(0.5f);
        EXPECT_TRUE(ToolTouchable(to)) << n;
        EXPECT_EQ(mPage->GetHorse()->CanRotateHorse, n >= 2) << n;
    }
    // After the perfume only its tray slides out; the step stays.
    FinishCurrentAndAdvance();
    EXPECT_FALSE(ToolTouchable(State::Perfume));
    StepSeconds(1.5f);
    EXPECT_EQ(mPage->GetCurState(), State::Perfume);
    EXPECT_EQ(Plays(kChangeClip), 5);
}

TEST_F(P003SceneTest, GiftBubblesRunFromTheFoamTrayUntilTheRinseEnds) {
    ASSERT_NE(LoadAndArrive(), nullptr);
    auto bubbles = [] { return static_cast<int>(GameObject::FindObjectsOfType<NORVA::P003GigtBubble>().size()); };
    FinishCurrentAndAdvance();
    StepSeconds(1.1f);
    FinishCurrentAndAdvance();
    StepSeconds(1.0f);
    EXPECT_EQ(mPage->GetCurState(), State::Bubble);
    EXPECT_EQ(bubbles(), 0);
    StepSeconds(1.05f);  // first after 1 s
    EXPECT_EQ(bubbles(), 1);
    StepSeconds(2.0f);  // then every 2 s
    EXPECT_EQ(bubbles(), 2);
    // The rinse ends when no blob is left: no more bubbles after that.
    FinishCurrentAndAdvance();
    StepSeconds(1.1f);
    mPage->WaterAtHits({});
    EXPECT_TRUE(Tray(State::Water)->mIsFinish);
    const int made = bubbles();
    StepSeconds(6.0f);
    EXPECT_EQ(bubbles(), made);
}

TEST_F(P003SceneTest, FirstStepHeartShowsNextAndNextLeavesForThePrincess) {
    ASSERT_NE(LoadAndArrive(), nullptr);
    GameObject* next =
        GameObject::Find("UI Root")->GetTransform()->Find("Screen_TopRight/NextSceneBtn")->GetGameObject();
    EXPECT_FALSE(next->ActiveSelf());
    // No twigs: the first move ends the step.
    mPage->GetHorse()->mLeftTreeBranchNumber = 0;
    mPage->GetHorse()->mRightTreeBranchNumber = 0;
    mPage->TwigsAtHits({}, nullptr);
    EXPECT_TRUE(Tray(State::Tree)->mIsFinish);
    EXPECT_TRUE(mPage->GetEffect("finish")->IsPlaying());
    StepSeconds(3.0f);  // the heart's flight and the gauge
    EXPECT_TRUE(next->ActiveSelf());

    const int shown = engine::MobileAdsService::ShowCount(engine::MobileAdsService::AdKind::Interstitial);
    mPage->OnClickNextBtn();
    ASSERT_EQ(mRequests.size(), 1u);
    EXPECT_EQ(mRequests[0], "P001 via LoadingScene");
    EXPECT_EQ(engine::MobileAdsService::ShowCount(engine::MobileAdsService::AdKind::Interstitial), shown + 1);
}

TEST_F(P003SceneTest, PerfumeTimerGivesItsHeartOnce) {
    ASSERT_NE(LoadAndArrive(), nullptr);
    for (int n = 0; n < 5; ++n) {
        FinishCurrentAndAdvance();
        StepSeconds(1.1f);
    }
    ASSERT_EQ(mPage->GetCurState(), State::Perfume);
    NORVA::P003Perfume* perfume = Tool(State::Perfume)->GetGameObject()->GetComponent<NORVA::P003Perfume>();
    ASSERT_NE(perfume, nullptr);
    const int finishes = Plays("Particles_finish");
    perfume->SetPerfumeEnable(true);
    StepSeconds(5.1f);
    EXPECT_TRUE(Tray(State::Perfume)->mIsFinish);
    EXPECT_EQ(Plays("Particles_finish"), finishes + 1);
    // The timer run again: no second heart.
    perfume->SetPerfumeEnable(false);
    perfume->SetPerfumeEnable(true);
    StepSeconds(5.1f);
    EXPECT_EQ(Plays("Particles_finish"), finishes + 1);
}

TEST_F(P003SceneTest, MissingDustPictureIsLoggedAndCountsAsClean) {
    UseDataWithout("resources/Entities/Character/Texture/Horse_d_dirty.png");
    ASSERT_NE(LoadAndArrive(), nullptr);
    EXPECT_TRUE(Logged("no dust texture"));
    EXPECT_EQ(mPage->GetHorseDust(), nullptr);
    FinishCurrentAndAdvance();
    StepSeconds(1.1f);
    ASSERT_EQ(mPage->GetCurState(), State::Dust);
    // The first move ends the step, like the no-twig rule.
    mPage->DustAtHits({}, nullptr);
    EXPECT_TRUE(Tray(State::Dust)->mIsFinish);
}

}  // namespace
}  // namespace p003test
