// The training's tap nodes: the manager's draws and scheduling, the grading
// of single and double nodes, and their reports.
#include <algorithm>
#include <cmath>

#include "components/touch/NGUIEventDelegate.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Debug.h"
#include "engine/ui/UISprite.h"
#include "tests/minigames/care/p006_test_support.h"

namespace p006test {
namespace {

using engine::Debug;
using engine::GameObject;
using engine::LogLevel;
using NORVA::DoubleTouchNode;
using NORVA::SingleTouchNode;

// Answers an empty string for a null icon or one without a sprite component, so a broken node
// fails the name comparison instead of crashing the test.
std::string SpriteOf(const GameObject* icon) {
    auto* sprite = icon ? icon->GetComponent<engine::UISprite>() : nullptr;
    return sprite ? sprite->GetSpriteName() : std::string();
}

TEST_F(TouchNodeTest, TheDrawPicksSingleBelowThePercentageAndDoubleFromIt) {
    // A zero wait lets the scripted spawn come up within the two frames stepped below.
    mManager->spawnTouchNodeIntervalRange = {0.0f, 0.0f};
    struct Case {
        int single;
        int r;
        bool singleNode;
    };
    // The draw r gives a single node when r < percentage. At 70, r 69 is single and r 70 is
    // already double; at 0 even r 0 is double, and at 100 the draw 99 is still single.
    for (const Case c : {Case{70, 69, true}, Case{70, 70, false}, Case{0, 0, false}, Case{100, 99, true}}) {
        mManager->spawnSingleProbability = c.single;
        ScriptSpawn(0.5f, c.r);
        Steps(2);
        EXPECT_EQ(Singles().size(), c.singleNode ? 1u : 0u) << c.single << "% r " << c.r;
        EXPECT_EQ(Doubles().size(), c.singleNode ? 0u : 1u) << c.single << "% r " << c.r;
        // Switched off before the nodes are destroyed, because a destruction while the manager is
        // on schedules the next spawn, which would leak into the following case.
        mManager->SetTouchNodeManagerEnable(false);
        for (SingleTouchNode* n : Singles()) n->DestroyTouchNode();
        for (DoubleTouchNode* n : Doubles()) n->DestroyTouchNode();
        Steps(1);
    }
}

TEST_F(TouchNodeTest, TheWaitReachesBothEndsOfItsRange) {
    mManager->spawnTouchNodeIntervalRange = {0.7f, 1.0f};
    mManager->spawnSingleProbability = 100;
    for (const float unit : {0.0f, 1.0f}) {
        // The scripted unit value runs linearly over the range: 0 gives 0.7 s and 1 gives 1.0 s.
        // The node must be absent 0.05 s before that moment and present 0.02 s after it.
        const float wait = 0.7f + 0.3f * unit;
        ScriptSpawn(unit, 0);
        StepSeconds(wait - 0.05f);
        EXPECT_TRUE(Singles().empty()) << "wait " << wait;
        StepSeconds(0.07f);
        ASSERT_EQ(Singles().size(), 1u) << "wait " << wait;
        mManager->SetTouchNodeManagerEnable(false);
        Singles()[0]->DestroyTouchNode();
        Steps(1);
    }
}

TEST_F(TouchNodeTest, DoubleHalvesKeepOutOfTheMiddleFifth) {
    // w = 1000: half 0 within [-500, -100], half 1 within [100, 500], the ends included.
    mRandom.PushFloat(0.0f), mRandom.PushFloat(0.5f), mRandom.PushFloat(1.0f), mRandom.PushFloat(0.5f);
    // Of the four scripted floats the first and third place the halves in x. Half 0 lands at -500
    // + 400u and half 1 at 100 + 400u, so 0 and 1 give the outer ends, -500 and 500.
    DoubleTouchNode* outer = mManager->SpawnDoubleTouchNode(0);
    ASSERT_NE(outer, nullptr);
    EXPECT_NEAR(LocalX(outer->GetIcon(0)), -500.0f, 0.01f);
    EXPECT_NEAR(LocalX(outer->GetIcon(1)), 500.0f, 0.01f);
    // The same mapping with the values swapped: u = 1 puts half 0 at -100 and u = 0 puts half 1 at
    // 100, the inner ends beside the gap.
    mRandom.PushFloat(1.0f), mRandom.PushFloat(0.5f), mRandom.PushFloat(0.0f), mRandom.PushFloat(0.5f);
    DoubleTouchNode* inner = mManager->SpawnDoubleTouchNode(0);
    EXPECT_NEAR(LocalX(inner->GetIcon(0)), -100.0f, 0.01f);
    EXPECT_NEAR(LocalX(inner->GetIcon(1)), 100.0f, 0.01f);
    // The scripted floats are used up here, so these thirty nodes check the bounds on ordinary
    // draws, with 0.01 of slack for rounding.
    for (int i = 0; i < 30; ++i) {
        DoubleTouchNode* node = mManager->SpawnDoubleTouchNode(0);
        const float x0 = LocalX(node->GetIcon(0));
        const float x1 = LocalX(node->GetIcon(1));
        EXPECT_TRUE(x0 >= -500.01f && x0 <= -99.99f) << x0;
        EXPECT_TRUE(x1 >= 99.99f && x1 <= 500.01f) << x1;
    }
}

TEST_F(TouchNodeTest, TapsAreGradedByTheHaloAndAnUntappedIconIsAMiss) {
    struct Case {
        float tapAt;  // seconds after the node shows; < 0: no tap
        Grade grade;
    };
    // An early tap at 0.2 s meets a halo still far too large and is good; by 1.5 s it has come
    // close enough for perfect.
    for (const Case c : {Case{0.2f, Grade::eGood}, Case{1.5f, Grade::ePerfect}, Case{-1.0f, Grade::eMiss}}) {
        mReports.clear();
        SingleTouchNode* node = mManager->SpawnSingleTouchNode(0);
        ASSERT_NE(node, nullptr);
        GameObject* icon = node->GetIcon();
        if (c.tapAt >= 0.0f) {
            StepSeconds(c.tapAt);
            TapObject(icon);
        } else {
            // The miss falls between 3.45 s and 3.55 s after the show, so the two steps bracket
            // the end of the shrinking.
            StepSeconds(3.45f);
            EXPECT_TRUE(mReports.empty()) << "a miss before the halo has shrunk";
            StepSeconds(0.1f);
        }
        ASSERT_EQ(mReports.size(), 1u) << c.tapAt;
        EXPECT_EQ(mReports[0], std::make_pair(std::string("TouchIcon"), c.grade)) << c.tapAt;
        EXPECT_TRUE(Singles().empty()) << "the node stays after its report";
        Steps(1);
    }
}

TEST_F(TouchNodeTest, TheRatioIsClampedAndFourTenthsIsGood) {
    SingleTouchNode* node = mManager->SpawnSingleTouchNode(0);
    EXPECT_FLOAT_EQ(node->JudgeRatio(1.0f, 1.0f), 0.0f);
    // The expected values fit the absolute difference of the two sizes divided by 0.9 and capped
    // at 1: 0.36 / 0.9 = 0.4, while 2.0 / 0.9 is cut to 1. A halo smaller than the icon counts by
    // its distance too.
    EXPECT_NEAR(node->JudgeRatio(1.36f, 1.0f), 0.4f, 1e-5f);
    EXPECT_NEAR(node->JudgeRatio(0.9f, 1.0f), 0.1f / 0.9f, 1e-5f);
    EXPECT_FLOAT_EQ(node->JudgeRatio(3.0f, 1.0f), 1.0f);
    EXPECT_EQ(SingleTouchNode::GradeOf(0.4f), Grade::eGood);
    // The largest float below 0.4 is perfect, which pins the limit itself to the good side.
    EXPECT_EQ(SingleTouchNode::GradeOf(std::nextafter(0.4f, 0.0f)), Grade::ePerfect);
}

TEST_F(TouchNodeTest, TheStagePicksTheIconSpriteAndANameWithoutUnderscoreStays) {
    EXPECT_EQ(SingleTouchNode::StageSpriteName("touch_icon_0", 2), "touch_icon_2");
    // The text after the last underscore is replaced, so earlier underscores in the name survive.
    EXPECT_EQ(SingleTouchNode::StageSpriteName("a_b_1", 0), "a_b_0");
    EXPECT_EQ(SingleTouchNode::StageSpriteName("plain", 1), "plain");
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "\"plain\" has no \"_\""), 1);
    EXPECT_EQ(SpriteOf(mManager->SpawnSingleTouchNode(2)->GetIcon()), "touch_icon_2");
    DoubleTouchNode* dbl = mManager->SpawnDoubleTouchNode(1);
    EXPECT_EQ(SpriteOf(dbl->GetIcon(0)), "touch_icon_1");
    EXPECT_EQ(SpriteOf(dbl->GetIcon(1)), "touch_icon_1");
}

// ---- double nodes -------------------------------------------------------------------------

TEST_F(TouchNodeTest, ADoubleNodeAlwaysReportsTwice) {
    struct Case {
        const char* name;
        std::vector<int> taps;  // halves tapped, 0.5 s apart
        std::vector<std::pair<std::string, Grade>> reports;
        float goneAfter;  // seconds from the show (0: at the last tap)
    };
    // Reports are compared in order. A tapped half reports at its tap and the other one at the
    // end, which is why "half 1 only" lists half 1 first.
    const std::vector<Case> cases = {
        {"both", {0, 1}, {{"TouchIcon_0", Grade::eGood}, {"TouchIcon_1", Grade::eGood}}, 0.0f},
        {"half 0 only", {0}, {{"TouchIcon_0", Grade::eGood}, {"TouchIcon_1", Grade::eMiss}}, 3.55f},
        {"half 1 only", {1}, {{"TouchIcon_1", Grade::eGood}, {"TouchIcon_0", Grade::eMiss}}, 3.55f},
        {"none", {}, {{"TouchIcon_0", Grade::eMiss}, {"TouchIcon_1", Grade::eMiss}}, 3.55f},
    };
    for (const Case& c : cases) {
        mReports.clear();
        DoubleTouchNode* node = mManager->SpawnDoubleTouchNode(0);
        ASSERT_NE(node, nullptr);
        // The node is destroyed during the case, so its life is asked through this reference; the
        // raw pointer must not be used once the reference answers null.
        engine::Ref<DoubleTouchNode> ref(node);
        float t = 0.0f;
        for (int half : c.taps) {
            StepSeconds(0.5f);
            // The tap itself takes two frames, and they count towards the halo's age.
            t += 0.5f + 2 * kFrame;
            TapObject(node->GetIcon(half));
            // Checked after the first tap alone: the second tap of "both" ends the node, and its
            // icons go with it.
            if (ref.Get() && half == c.taps.front()) {
                EXPECT_FALSE(node->GetIcon(half)->ActiveSelf()) << c.name;
                EXPECT_FALSE(node->mChainLightning.Get()->ActiveSelf()) << c.name << ": the chain stays after a tap";
            }
        }
        // Skipped for "both", whose node is already gone at the last tap. Otherwise this steps to
        // 3.45 s from the show and then on to 3.55 s.
        if (c.goneAfter > t) {
            StepSeconds(c.goneAfter - 0.1f - t);
            EXPECT_TRUE(ref.Get()) << c.name << ": gone before half 1's halo has shrunk";
            StepSeconds(0.1f);
        }
        Steps(1);
        EXPECT_FALSE(ref.Get()) << c.name;
        EXPECT_EQ(mReports, c.reports) << c.name;
        // Longer than a whole halo run, so a timer left over from the destroyed node would show up
        // as a third report.
        StepSeconds(4.0f);
        EXPECT_EQ(mReports.size(), 2u) << c.name << ": a report after the node went";
    }
}

TEST_F(TouchNodeTest, ADoubleIconWithoutAHalfNumberIgnoresTheTap) {
    DoubleTouchNode* node = mManager->SpawnDoubleTouchNode(0);
    GameObject* icon = node->GetIcon(1);
    icon->SetName("TouchIcon_x");
    // Called directly with the renamed icon's delegate. A name without a valid half must neither
    // report nor switch off the collider, so the icon stays tappable.
    node->OnTouchBegin(icon->GetComponent<NORVA::NGUIEventDelegate>());
    EXPECT_TRUE(mReports.empty());
    EXPECT_TRUE(icon->GetComponent<engine::BoxCollider>()->IsEnabled());
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "\"TouchIcon_x\" names no half"), 1);
    EXPECT_EQ(DoubleTouchNode::HalfIndexOf("TouchIcon"), -1);
    // Just 0 and 1 are halves; a number beyond them answers -1 like a missing one.
    EXPECT_EQ(DoubleTouchNode::HalfIndexOf("TouchIcon_2"), -1);
    EXPECT_EQ(DoubleTouchNode::HalfIndexOf("TouchIcon_1"), 1);
}

// ---- the manager ----------------------------------------------------------------------------

TEST_F(TouchNodeTest, SwitchedOffTheLiveNodeStillReportsAndNothingFollows) {
    mManager->spawnSingleProbability = 100;
    ScriptSpawn(0.0f, 0);
    StepSeconds(1.05f);
    ASSERT_EQ(Singles().size(), 1u);
    mManager->SetTouchNodeManagerEnable(false);
    EXPECT_EQ(Singles().size(), 1u) << "switching off took the live node";
    // The tap ends the node while the manager is off, so its report arrives but no new spawn may
    // be pending.
    TapObject(Singles()[0]->GetIcon());
    ASSERT_EQ(mReports.size(), 1u);
    EXPECT_FALSE(mManager->HasPendingSpawn());
    StepSeconds(3.0f);
    EXPECT_TRUE(Singles().empty());
}

TEST_F(TouchNodeTest, SwitchedOnAgainWhileANodeLivesTwoNodesLive) {
    mManager->spawnSingleProbability = 100;
    ScriptSpawn(0.0f, 0);
    StepSeconds(1.05f);
    mManager->SetTouchNodeManagerEnable(false);
    mManager->SetTouchNodeManagerEnable(true);  // a second spawn while the first node lives
    mManager->SetTouchNodeManagerEnable(true);  // a switch-on while on does nothing
    StepSeconds(1.05f);
    // Two and not three: the repeated switch-on must not schedule another spawn.
    ASSERT_EQ(Singles().size(), 2u);
    TapObject(Singles()[0]->GetIcon());
    EXPECT_TRUE(mManager->HasPendingSpawn()) << "the destruction scheduled nothing";
    StepSeconds(1.05f);
    // The untapped node is still younger than its 3.5 s or so of shrinking, so it remains beside
    // the one the tap scheduled.
    EXPECT_EQ(Singles().size(), 2u);
}

TEST_F(TouchNodeTest, AStageChangeReachesOnlyLaterSpawns) {
    mManager->spawnSingleProbability = 100;
    ScriptSpawn(0.0f, 0);  // scheduled at stage 0
    // The stage is fixed when a spawn is scheduled, not when the node appears, so the waiting node
    // still shows stage 0.
    mManager->SetStage(1);
    StepSeconds(1.05f);
    ASSERT_EQ(Singles().size(), 1u);
    EXPECT_EQ(SpriteOf(Singles()[0]->GetIcon()), "touch_icon_0");
    // Scripted before the tap, because the destruction it causes draws the next wait and then the
    // node kind at once.
    mRandom.PushFloat(0.0f);
    mRandom.PushInt(0);
    TapObject(Singles()[0]->GetIcon());
    StepSeconds(1.05f);
    ASSERT_EQ(Singles().size(), 1u);
    EXPECT_EQ(SpriteOf(Singles()[0]->GetIcon()), "touch_icon_1");
}

TEST_F(TouchNodeTest, PausedHalosHoldTheirScaleAndTheMissComesLater) {
    SingleTouchNode* single = mManager->SpawnSingleTouchNode(0);
    DoubleTouchNode* dbl = mManager->SpawnDoubleTouchNode(0);
    StepSeconds(1.0f);
    mManager->Pause();
    const float s = single->GetHalo()->GetLocalScale().x;
    const float d = dbl->GetHalo(1)->GetLocalScale().x;
    // The pause must add nothing to the halos' age: 4.4 s pass before the empty check below, which
    // would be past the miss if the paused second counted.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(single->GetHalo()->GetLocalScale().x, s);
    EXPECT_FLOAT_EQ(dbl->GetHalo(1)->GetLocalScale().x, d);
    mManager->Resume();
    StepSeconds(2.4f);  // 3.4 s of shrinking
    EXPECT_TRUE(mReports.empty());
    StepSeconds(0.2f);
    // One report comes from the single node and two from the double one.
    EXPECT_EQ(mReports.size(), 3u);
}

}  // namespace
}  // namespace p006test
