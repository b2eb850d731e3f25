// The dust step on a 64 x 64 dust layer: erasing along the brush's path, the
// share that turns the horse once and ends the step, the dust puff.
#include <cmath>

#include "components/drag/DragObject.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "minigames/care/P003Horse.h"
#include "shell/widgets/TrayContainer.h"
#include "tests/minigames/care/p003_test_support.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace p003test {
namespace {

constexpr int kSize = 64;

class P003DustTest : public P003Test {
protected:
    void SetUp() override {
        P003Test::SetUp();
        ASSERT_NE(LoadAndArrive(), nullptr);
        FinishCurrentAndAdvance();
        StepSeconds(1.1f);
        ASSERT_EQ(mPage->GetCurState(), State::Dust);
        mDust = mPage->GetHorseDust();
        ASSERT_NE(mDust, nullptr);
        mDust->Reinitialize(kSize, kSize);
        mDust->Fill(Color(0.6f, 0.5f, 0.3f, 1.0f));
        // Thresholds far away unless a test sets them.
        mPage->AreaRate = Vector2(100.0f, 200.0f);
    }
    float Alpha(int x, int y) const { return mDust->GetPixel(x, y).a; }
    int Cleared() const {
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) n += Alpha(x, y) <= 0.001f;
        return n;
    }
    void Rub(float x, float y) { mPage->RubDust({x, y}, Vector3(0, 1.6f, 0), Tool(State::Dust)); }
    float Yaw() const { return mPage->GetHorse()->GetTransform()->GetLocalEulerAngles().y; }

    engine::Texture2D* mDust = nullptr;
};

TEST_F(P003DustTest, FirstMoveOnlyRecordsTheBrushPoint) {
    Rub(20, 20);
    EXPECT_EQ(mPage->GetLastUV(), Vector2(20, 20));
    EXPECT_EQ(mPage->GetPointCount(), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(20, 20), 1.0f);
}

TEST_F(P003DustTest, AxisAlignedStrokesEraseNothing) {
    Rub(20, 20);
    Rub(40, 20);  // dy = 0: nothing, and no division by it
    EXPECT_EQ(mPage->GetPointCount(), 0.0f);
    Rub(40, 40);  // dx = 0: an empty column range
    EXPECT_EQ(mPage->GetPointCount(), 0.0f);
    EXPECT_EQ(mPage->GetLastUV(), Vector2(40, 40));
}

TEST_F(P003DustTest, DiagonalStrokeLowersAlphaAlongItsPath) {
    mPage->BrushBlock = 4;
    Rub(20, 20);
    Rub(30, 30);
    EXPECT_NEAR(Alpha(25, 25), 0.7f, 0.01f);
    EXPECT_FLOAT_EQ(Alpha(25, 40), 1.0f);  // beyond the brush
    EXPECT_GT(mPage->GetPointCount(), 0.0f);
    EXPECT_EQ(mDust->GetPixel(25, 25).r, Color(0.6f, 0.5f, 0.3f, 1).r);  // colour kept
}

TEST_F(P003DustTest, PixelIsCountedOnEachOfItsFourVisits) {
    mPage->BrushBlock = 3;
    Rub(10, 10);
    float counted = 0.0f;
    for (int visit = 1; visit <= 5; ++visit) {
        const float before = mPage->GetPointCount();
        Rub(visit % 2 ? 14.0f : 10.0f, visit % 2 ? 14.0f : 10.0f);
        counted = mPage->GetPointCount() - before;
        if (visit <= 4) {
            EXPECT_GT(counted, 0.0f) << visit;
        }
    }
    EXPECT_EQ(counted, 0.0f);  // the fifth visit finds it clear
    EXPECT_LE(Alpha(12, 12), 0.001f);
}

TEST_F(P003DustTest, StrokeOverTheSeamWrapsToTheFarEdge) {
    mPage->BrushBlock = 4;
    Rub(2, 20);
    Rub(-3, 25);  // left of column 0: wraps to the right edge
    EXPECT_LT(Alpha(kSize - 1, 22), 1.0f);
    Rub(3, -2);  // below row 0 too
    EXPECT_LT(Alpha(1, kSize - 1), 1.0f);
}

TEST_F(P003DustTest, PuffOnlyAboveTwoHundredPixels) {
    engine::ParticleSystem* puff = mPage->GetEffect("dust");
    ASSERT_NE(puff, nullptr);
    mPage->BrushBlock = 2;
    Rub(10, 10);
    Rub(12, 12);
    EXPECT_FALSE(puff->IsPlaying());
    mPage->BrushBlock = 20;
    Rub(30, 40);
    EXPECT_TRUE(puff->IsPlaying());
    StepSeconds(0.3f);  // moved to the hit point, then stopped
    EXPECT_FALSE(puff->IsPlaying());
}

TEST_F(P003DustTest, HorseTurnsBackOnceAndTheStepEndsWithTheFade) {
    const float area = kSize * kSize;
    mPage->AreaRate = Vector2(200.0f / area, 3000.0f / area);
    mPage->GetHorse()->GetTransform()->SetLocalEulerAngles({0, 125, 0});  // as the twigs left it
    Rub(10, 10);
    Rub(20, 30);
    ASSERT_TRUE(mPage->GetIsDustTurned());
    StepSeconds(2.0f);
    EXPECT_NEAR(Yaw(), 235.0f, 0.5f);
    // Past the threshold again: no second turn.
    mPage->GetHorse()->GetTransform()->SetLocalEulerAngles({0, 90, 0});
    for (int i = 0; i < 12 && !Tray(State::Dust)->mIsFinish; ++i) {
        Rub(i % 2 ? 50.0f : 14.0f, i % 2 ? 14.0f : 50.0f);
        mPage->DustAtHits({}, nullptr);
    }
    StepSeconds(2.0f);
    EXPECT_NEAR(Yaw(), 90.0f, 0.5f);
    ASSERT_TRUE(Tray(State::Dust)->mIsFinish);
    // The rest of the layer fades over 3 s.
    engine::Material* skin = mPage->GetHorseSkinMaterial();
    EXPECT_GT(skin->GetFloat("_Lerp"), 0.0f);
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(skin->GetFloat("_Lerp"), 0.0f);
}

}  // namespace
}  // namespace p003test
