// The perfume spray's 5-second timer and its progress ring.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/ui/UISprite.h"
#include "minigames/care/P003Perfume.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;
using engine::Player;
using NORVA::P003Perfume;

namespace {

// One step is 1/60 s, so a timer that adds up frame time can end up to a frame late, and the
// checks below keep clear of the exact 5 s mark.
constexpr float kFrame = 1.0f / 60.0f;

class P003PerfumeTest : public EngineTest {
protected:
    // The ring is made before the component is added, because the component has looked for it by
    // the time this returns. With withRing false mRing stays null, so RingShown and the fill
    // checks can't be used.
    void Build(bool withRing = true) {
        GameObject* spray = GameObject::Create("Spray");
        if (withRing) {
            GameObject* ring = GameObject::Create("TimeProgress", spray->GetTransform());
            mRing = ring->AddComponent<engine::UISprite>();
            // Hidden at first, so a shown ring later proves that SetPerfumeEnable showed it.
            ring->SetActive(false);
        }
        mPerfume = spray->AddComponent<P003Perfume>();
        mPerfume->OnPerfumeFinish.Add([this](P003Perfume* p) { mFinished.push_back(p); });
    }
    static void Seconds(float s) { Player::StepSeconds(s, kFrame); }
    bool RingShown() const { return mRing->GetGameObject()->ActiveSelf(); }

    P003Perfume* mPerfume = nullptr;
    engine::UISprite* mRing = nullptr;
    // One entry for each finish event, so the size counts how often the timer ran out.
    std::vector<P003Perfume*> mFinished;
};

TEST_F(P003PerfumeTest, OnEmptiesTheRingInFiveSecondsAndFinishesOnceStayingOn) {
    Build();
    EXPECT_EQ(mPerfume->GetTimeProgress(), mRing->GetGameObject());
    mPerfume->SetPerfumeEnable(true);
    EXPECT_TRUE(RingShown());
    EXPECT_FLOAT_EQ(mRing->GetFillAmount(), 1.0f);
    Seconds(2.5f);
    // Half of the 5 s is gone: 1 - 2.5 / 5 = 0.5. The 0.02 allowed is 0.1 s, or six frames.
    EXPECT_NEAR(mRing->GetFillAmount(), 0.5f, 0.02f);
    mPerfume->SetPerfumeEnable(true);  // already on: nothing restarts
    Seconds(2.4f);
    EXPECT_TRUE(mFinished.empty());
    // 2.5 + 2.4 + 0.2 = 5.1 s since the first enable. Had the second enable restarted the timer,
    // only 2.6 s would have passed and the list would still be empty.
    Seconds(0.2f);
    ASSERT_EQ(mFinished.size(), 1u);
    EXPECT_EQ(mFinished[0], mPerfume);
    EXPECT_FLOAT_EQ(mRing->GetFillAmount(), 0.0f);
    EXPECT_TRUE(mPerfume->mIsRuning);
    Seconds(6.0f);
    EXPECT_EQ(mFinished.size(), 1u);
    mPerfume->SetPerfumeEnable(false);
    EXPECT_FALSE(mPerfume->mIsRuning);
    EXPECT_FALSE(RingShown());
    EXPECT_FLOAT_EQ(mRing->GetFillAmount(), 1.0f);
}

TEST_F(P003PerfumeTest, LiftingBeforeTheEndResetsTheRingAndTheNextContactNeedsFiveSeconds) {
    Build();
    mPerfume->SetPerfumeEnable(true);
    Seconds(4.0f);
    mPerfume->SetPerfumeEnable(false);
    EXPECT_FALSE(RingShown());
    EXPECT_FLOAT_EQ(mRing->GetFillAmount(), 1.0f);
    // 4 + 3 = 7 s since contact began, so a timer that ran on after the lift would have finished
    // by now.
    Seconds(3.0f);
    EXPECT_TRUE(mFinished.empty());
    mPerfume->SetPerfumeEnable(true);
    EXPECT_FLOAT_EQ(mRing->GetFillAmount(), 1.0f);
    Seconds(4.9f);
    EXPECT_TRUE(mFinished.empty());
    Seconds(0.2f);
    EXPECT_EQ(mFinished.size(), 1u);
}

TEST_F(P003PerfumeTest, WithoutARingTheTimerStillRunsAndIsLogged) {
    // Capture has to be on before Build, which is when the message is logged.
    engine::Debug::SetCapture(true);
    Build(false);
    EXPECT_EQ(engine::Debug::CountContaining("no \"TimeProgress\""), 1);
    mPerfume->SetPerfumeEnable(true);
    Seconds(5.1f);
    EXPECT_EQ(mFinished.size(), 1u);
}

}  // namespace
