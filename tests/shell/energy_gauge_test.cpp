// The energy gauge (drain, animated changes, the empty event) and the
// counting label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/runtime/Player.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "shell/widgets/EnergyProgressBar.h"
#include "shell/widgets/JumpyNumber.h"
#include "fixtures/EngineTest.h"

namespace {

// Stands in for a particle system: counts "Play" and "Stop".
class ParticleProbe : public engine::Component {
    ENGINE_TYPE(ParticleProbe, engine::Component)
public:
    void Play() {
        ++plays;
        playing = true;
    }
    void Stop() {
        ++stops;
        playing = false;
    }
    // The counters show how often the gauge called, while the flag shows which call came last.
    int plays = 0;
    int stops = 0;
    bool playing = false;
};

// The probe's type is local to these tests, so the gauge can reach Play and Stop only by the names
// registered here. Renaming either one breaks the link.
ENGINE_IMPLEMENT_TYPE(ParticleProbe)
void ParticleProbe::Reflect(engine::TypeBuilder<ParticleProbe>& b) {
    b.Method("Play", &ParticleProbe::Play);
    b.Method("Stop", &ParticleProbe::Stop);
}

constexpr float kDt = 1.0f / 60.0f;

void StepFrames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) engine::Player::Step(dt);
}

class EnergyGaugeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* go = engine::GameObject::Create("EnergyProgressBar");
        auto* fg = engine::GameObject::Create("Foreground", go->GetTransform())->AddComponent<engine::UISprite>();
        mBar = go->AddComponent<engine::UIProgressBar>();
        mBar->SetForegroundWidget(fg);
        mThumb = engine::GameObject::Create("ThumbParticle", go->GetTransform())->AddComponent<ParticleProbe>();
        mEffect = engine::GameObject::Create("EffectParticle", go->GetTransform())->AddComponent<ParticleProbe>();
        // Added last, when the bar and both particle children already exist. The test never passes
        // them to the gauge, which has to find them itself, so the child names matter.
        mGauge = go->AddComponent<NORVA::EnergyProgressBar>();
        mGauge->changeFinish.Add([this] { ++mChangeFinished; });
        mGauge->energyFinish.Add([this] { ++mEnergyFinished; });
    }

    engine::UIProgressBar* mBar = nullptr;
    ParticleProbe* mThumb = nullptr;
    ParticleProbe* mEffect = nullptr;
    NORVA::EnergyProgressBar* mGauge = nullptr;
    int mChangeFinished = 0;
    int mEnergyFinished = 0;
};

TEST_F(EnergyGaugeTest, StartsFullNotDrainingAndDrainsAtItsSpeed) {
    EXPECT_FLOAT_EQ(mBar->GetValue(), 1.0f);
    EXPECT_FALSE(mGauge->IsReducing());
    // Half a second with the drain off must leave the energy at its full 100 units.
    StepFrames(30);
    EXPECT_FLOAT_EQ(mGauge->GetCurEnergyValue(), 100.0f);

    mGauge->energyReduceSpeed = 10.0f;
    mGauge->SetReduceProgressEnable(true);
    EXPECT_EQ(mThumb->plays, 1);
    StepFrames(60);  // one second
    EXPECT_NEAR(mGauge->GetCurEnergyValue(), 90.0f, 0.01f);
    EXPECT_EQ(mEffect->plays, 0);  // found, never driven
}

TEST_F(EnergyGaugeTest, DrainToEmptyRaisesEnergyFinishOnceAndStopsThumb) {
    mGauge->SetCurEnergyValue(0.5f);
    mGauge->SetReduceProgressEnable(true);
    engine::Player::Step(0.1f);  // drains 0.1 of the 0.5 units
    EXPECT_EQ(mEnergyFinished, 0);
    // At 100 units per second a 0.1 s frame asks for 10 units while about 0.4 remain, so the value
    // has to stop at zero instead of going negative.
    mGauge->energyReduceSpeed = 100.0f;
    engine::Player::Step(0.1f);  // drains 10 units
    EXPECT_FLOAT_EQ(mBar->GetValue(), 0.0f);
    EXPECT_EQ(mEnergyFinished, 1);
    EXPECT_FALSE(mGauge->IsReducing());
    EXPECT_FALSE(mThumb->playing);
    // The drain switched itself off at empty, so further frames at zero must not raise the event
    // again.
    StepFrames(30);
    EXPECT_EQ(mEnergyFinished, 1);

    mGauge->SetCurEnergyValue(20.0f);
    StepFrames(5);
    EXPECT_FLOAT_EQ(mGauge->GetCurEnergyValue(), 20.0f);  // stays off until switched on
}

TEST_F(EnergyGaugeTest, ChangeOnFullGaugeBeyondFullDoesNothing) {
    // 100 + 20 is limited to 100, which equals the current value, so no animation starts and no
    // finish event follows.
    mGauge->ChangeEnergy(20.0f);
    StepFrames(30);
    EXPECT_EQ(mChangeFinished, 0);
    EXPECT_FLOAT_EQ(mBar->GetValue(), 1.0f);
    EXPECT_FALSE(mGauge->IsReducing());
}

TEST_F(EnergyGaugeTest, ChangeAnimatesWithDrainPausedThenResumes) {
    mGauge->SetCurEnergyValue(50.0f);
    mGauge->SetReduceProgressEnable(true);
    mGauge->ChangeEnergy(-10.0f);
    EXPECT_FALSE(mGauge->IsReducing());
    // Three frames are 0.05 s, part of the way from 0.5 to 0.4, so the bar must lie strictly
    // between the two.
    StepFrames(3);
    EXPECT_LT(mBar->GetValue(), 0.5f);
    EXPECT_GT(mBar->GetValue(), 0.4f);
    EXPECT_EQ(mChangeFinished, 0);
    StepFrames(12);  // 0.25 s in all
    EXPECT_EQ(mChangeFinished, 1);
    EXPECT_TRUE(mGauge->IsReducing());
    // The drain may already have run for a few frames after the animation, so the value is about
    // 40 and the next check measures from this reading. At the default 1 unit per second, 60
    // frames take off 1 unit.
    const float atEnd = mGauge->GetCurEnergyValue();
    EXPECT_NEAR(atEnd, 40.0f, 0.1f);
    StepFrames(60);
    EXPECT_NEAR(mGauge->GetCurEnergyValue(), atEnd - 1.0f, 0.05f);
}

TEST_F(EnergyGaugeTest, SecondChangeJumpsToFirstTargetAndFinishesOnce) {
    mGauge->SetCurEnergyValue(50.0f);
    mGauge->ChangeEnergy(20.0f);  // draining off: jumps to the set-up target 0 first
    EXPECT_FLOAT_EQ(mBar->GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(mGauge->GetWillProgressValue(), 0.7f);
    StepFrames(3);
    const float midway = mBar->GetValue();
    // The lower bound keeps the next target, midway - 0.1, above zero, so limiting at empty cannot
    // distort the result.
    ASSERT_GT(midway, 0.1f);
    ASSERT_LT(midway, 0.7f);
    // With midway at 0.3, say, the bar jumps to 0.7 and then moves down to 0.2. The interrupted
    // first change reports no finish of its own, hence the count of 1 below.
    mGauge->ChangeEnergy(-10.0f);             // the target comes from the value now ...
    EXPECT_FLOAT_EQ(mBar->GetValue(), 0.7f);  // ... but the animation from the first target
    EXPECT_NEAR(mGauge->GetWillProgressValue(), midway - 0.1f, 1e-5f);
    StepFrames(20);
    EXPECT_EQ(mChangeFinished, 1);
    // 20 frames are 0.33 s and the animation takes about 0.2 s. The remaining 0.13 s of drain
    // removes about 0.13 units, or 0.0013 of the bar, which fits the tolerance.
    EXPECT_NEAR(mBar->GetValue(), midway - 0.1f, 0.002f);  // draining again since the end
    EXPECT_TRUE(mGauge->IsReducing());                     // left on although it was off before
}

TEST_F(EnergyGaugeTest, ChangeToZeroRaisesEmptyOnlyThroughTheResumedDrain) {
    mGauge->SetReduceProgressEnable(true);
    // Far more than the gauge holds, so the target is limited to zero.
    mGauge->ChangeEnergy(-500.0f);
    int frames = 0;
    // The bound of 30 frames ends the loop if the change never finishes. Before each step the
    // empty event must still be unraised.
    while (mChangeFinished == 0 && frames < 30) {
        EXPECT_EQ(mEnergyFinished, 0);
        StepFrames(1);
        ++frames;
    }
    // The animation lasts 0.2 s, or 12 frames; the tolerance accepts 10 to 14.
    EXPECT_NEAR(frames * kDt, 0.2f, 2.5f * kDt);
    EXPECT_FLOAT_EQ(mBar->GetValue(), 0.0f);
    StepFrames(1);
    EXPECT_EQ(mEnergyFinished, 1);
    EXPECT_FALSE(mGauge->IsReducing());
}

TEST_F(EnergyGaugeTest, ZeroFullValueIsSafe) {
    // Turning units into a share of the bar would divide by zero here. Both setters and two
    // draining frames must still end in exactly one empty event.
    mGauge->fullEnergyValue = 0.0f;
    mGauge->ChangeEnergy(10.0f);
    mGauge->SetCurEnergyValue(10.0f);
    mGauge->SetReduceProgressEnable(true);
    StepFrames(2);
    EXPECT_EQ(mEnergyFinished, 1);
}

// ---- Counting label ----------------------------------------------------------

TEST(JumpyNumberSteps, StepSequences) {
    struct Case {
        int from, to;
        float factor;
        std::vector<int> expected;  // the first values reached
    };
    // Each step is the factor times the remaining distance, cut to a whole number but at least 1:
    // 0.2 of 1000 is 200, 0.2 of 800 is 160, giving 360, and 0.2 of 512 is 102, giving 590. In the
    // last case the distance exceeds an int; half of 4294967295 cuts to 2147483647, which takes
    // the lowest int to -1.
    const Case cases[] = {
        {0, 1000, 0.2f, {200, 360, 488, 590, 672}},
        {0, 3, 0.2f, {1, 2, 3}},
        {0, -7, 0.2f, {-1, -2, -3, -4, -5, -6, -7}},
        {0, 10, 2.0f, {10}},  // a step never passes the target
        {5, 5, 0.2f, {5}},
        {-2147483647 - 1, 2147483647, 0.5f, {-1, 1073741823}},
    };
    for (const Case& c : cases) {
        int v = c.from;
        std::vector<int> got;
        for (size_t i = 0; i < c.expected.size(); ++i)
            got.push_back(v = NORVA::JumpyNumber::NextValue(v, c.to, c.factor));
        EXPECT_EQ(got, c.expected) << c.from << " -> " << c.to;
    }
}

class JumpyNumberTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* go = engine::GameObject::Create("Score");
        mLabel = go->AddComponent<engine::UILabel>();
        // A marker the counter itself would not write, so a test can tell an untouched label from
        // an updated one.
        mLabel->SetText("start");
        mNumber = go->AddComponent<NORVA::JumpyNumber>();
        mNumber->PrefixStr = "x";
        mNumber->SuffixStr = " pts";
    }

    // Label texts seen, one entry per change, over `frames` frames of 0.05 s.
    std::vector<std::string> Run(int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            engine::Player::Step(0.05f);
            // Until something is recorded the text is compared with the marker, later with the
            // last entry. A test that calls this after earlier output must therefore put "start"
            // back first.
            if (seen.empty() ? mLabel->GetText() != "start" : seen.back() != mLabel->GetText())
                seen.push_back(mLabel->GetText());
        }
        return seen;
    }

    engine::UILabel* mLabel = nullptr;
    NORVA::JumpyNumber* mNumber = nullptr;
};

TEST_F(JumpyNumberTest, CountsWithPrefixAndSuffixOneStepPerTick) {
    mNumber->ResultValue = 3;
    engine::Player::Step(0.05f);
    engine::Player::Step(0.05f);  // 0.1 s: not yet more than TickTime
    EXPECT_EQ(mLabel->GetText(), "start");
    engine::Player::Step(0.05f);
    EXPECT_EQ(mLabel->GetText(), "x1 pts");
    mLabel->SetText("start");
    // A full second is far longer than the two steps left need, so the list also shows that
    // nothing is written past the target.
    EXPECT_EQ(Run(20), (std::vector<std::string>{"x2 pts", "x3 pts"}));
}

TEST_F(JumpyNumberTest, CountsDownToNegativeTarget) {
    mNumber->ResultValue = -7;
    const std::vector<std::string> seen = Run(60);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "x-7 pts");
    // Seven entries mean that every value from -1 to -7 was shown, one unit at a time, since a
    // larger step would leave a gap.
    EXPECT_EQ(seen.size(), 7u);
}

TEST_F(JumpyNumberTest, SetCurValueAtTargetWritesOnceAndStops) {
    mNumber->ResultValue = 10;
    mNumber->SetCurValue(10);
    // No frame has been stepped yet, so SetCurValue itself must write the text.
    EXPECT_EQ(mLabel->GetText(), "x10 pts");
    mLabel->SetText("start");
    // With the value already at its target, a second of frames must leave the marker in place.
    EXPECT_TRUE(Run(20).empty());
    mNumber->ResultValue = 12;  // a new target is followed
    EXPECT_EQ(Run(20), (std::vector<std::string>{"x11 pts", "x12 pts"}));
}

}  // namespace
