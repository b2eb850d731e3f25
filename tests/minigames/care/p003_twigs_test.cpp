// The twig step: near-flank twigs first, the last of them turns the horse
// and sends the brush back; far-flank twigs after; no twigs at all.
#include <vector>

#include "components/drag/DragObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Input.h"
#include "engine/ui/UICamera.h"
#include "minigames/care/P003Horse.h"
#include "minigames/care/P003TreeBranch.h"
#include "shell/widgets/TrayContainer.h"
#include "tests/minigames/care/p003_test_support.h"

using engine::GameObject;
using NORVA::P003TreeBranch;

namespace p003test {
namespace {

class P003TwigsTest : public P003Test {
protected:
    // If the page fails to load, the assertion leaves SetUp early and the test body is not run.
    void SetUp() override {
        P003Test::SetUp();
        ASSERT_NE(LoadAndArrive(), nullptr);
        mHorse = mPage->GetHorse();
        // The placed twigs are replaced by a known set.
        for (P003TreeBranch* t : GameObject::FindObjectsOfType<P003TreeBranch>())
            GameObject::DestroyImmediate(t->GetGameObject());
        // The step goes by these two counts, not by the twigs in the scene, so they have to match
        // the emptied horse before Twig adds to them.
        mHorse->mLeftTreeBranchNumber = mHorse->mRightTreeBranchNumber = 0;
    }
    // Adds a twig and raises the count of its side, as the two must agree. The collider is what
    // Touch later hands over as the thing hit.
    P003TreeBranch* Twig(bool left) {
        GameObject* go = GameObject::Create("TreeBranch", mHorse->GetTransform());
        go->GetTransform()->SetLocalPosition({left ? -0.4f : 0.4f, 1.6f, 0});
        go->AddComponent<engine::BoxCollider>();
        auto* twig = go->AddComponent<P003TreeBranch>();
        twig->IsLeftTreeBranch = left;
        (left ? mHorse->mLeftTreeBranchNumber : mHorse->mRightTreeBranchNumber)++;
        return twig;
    }
    // Hands the page a made-up hit, with no pointer or ray involved. Without a tool there is no
    // brush to send back.
    void Touch(P003TreeBranch* twig, NORVA::DragObject* tool = nullptr) {
        auto* collider = twig->GetGameObject()->GetComponent<engine::Collider>();
        mPage->TwigsAtHits({Hit(collider, twig->GetTransform()->GetPosition())}, tool);
    }
    // Angles read from 0 to 360 here, so the starting -125 degrees shows as 235.
    float Yaw() const { return mHorse->GetTransform()->GetLocalEulerAngles().y; }

    NORVA::P003Horse* mHorse = nullptr;
};

TEST_F(P003TwigsTest, AllNearTwigsTurnTheHorseAndEndTheStepInTheLastMove) {
    std::vector<P003TreeBranch*> twigs;
    for (int i = 0; i < 6; ++i) twigs.push_back(Twig(true));
    for (int i = 0; i < 5; ++i) Touch(twigs[static_cast<size_t>(i)]);
    // 6 - 5 = 1: each touch takes one twig off the count at once, before any frame runs.
    EXPECT_EQ(mHorse->mLeftTreeBranchNumber, 1);
    EXPECT_TRUE(twigs[0]->FallEnable);
    EXPECT_FALSE(Tray(State::Tree)->mIsFinish);
    Touch(twigs[5]);
    // The step is done inside the last touch, while the turn still needs the frames stepped below
    // to go from 235 to 125 degrees.
    EXPECT_TRUE(Tray(State::Tree)->mIsFinish);
    StepSeconds(2.0f);
    EXPECT_NEAR(Yaw(), 125.0f, 0.5f);
}

TEST_F(P003TwigsTest, AllFarTwigsGoAtOnceWithoutTurning) {
    std::vector<P003TreeBranch*> twigs;
    for (int i = 0; i < 6; ++i) twigs.push_back(Twig(false));
    for (P003TreeBranch* t : twigs) Touch(t);
    EXPECT_EQ(mHorse->mRightTreeBranchNumber, 0);
    EXPECT_TRUE(Tray(State::Tree)->mIsFinish);
    StepSeconds(2.0f);
    // With no near twig to pick, nothing starts a turn and the horse keeps its first angle.
    EXPECT_NEAR(Yaw(), 235.0f, 0.5f);
}

TEST_F(P003TwigsTest, FarTwigWaitsWhileNearTwigsRemain) {
    P003TreeBranch* nearTwig = Twig(true);
    P003TreeBranch* farTwig = Twig(false);
    Touch(farTwig);
    EXPECT_FALSE(farTwig->FallEnable);
    EXPECT_EQ(mHorse->mRightTreeBranchNumber, 1);
    // Only the first twig of the hits is handled.
    mPage->TwigsAtHits({Hit(farTwig->GetGameObject()->GetComponent<engine::Collider>(), {}),
                        Hit(nearTwig->GetGameObject()->GetComponent<engine::Collider>(), {})},
                       nullptr);
    // The far twig comes first in the list and is refused, and the near one behind it is not
    // tried, so the near count stays at 1.
    EXPECT_EQ(mHorse->mLeftTreeBranchNumber, 1);
    Touch(nearTwig);
    // No frame has run since the near twig went, so the far one can be picked as soon as the near
    // count is 0, without waiting for the turn.
    Touch(farTwig);
    EXPECT_TRUE(farTwig->FallEnable);
    EXPECT_TRUE(Tray(State::Tree)->mIsFinish);
}

TEST_F(P003TwigsTest, NoTwigsEndTheStepAtTheFirstMove) {
    mPage->TwigsAtHits({}, nullptr);
    EXPECT_TRUE(Tray(State::Tree)->mIsFinish);
}

TEST_F(P003TwigsTest, LastNearTwigSendsTheBrushBackInsideTheMove) {
    P003TreeBranch* nearTwig = Twig(true);
    // Keeps the step open, so what sends the brush back is the last near twig and not the end of
    // the step.
    Twig(false);
    NORVA::DragObject* brush = Tool(State::Tree);
    ASSERT_NE(brush, nullptr);
    ASSERT_TRUE(ToolTouchable(State::Tree));
    // Pick the brush up and drag it.
    engine::Camera* ui = engine::UICamera::FindCameraForLayer(brush->GetGameObject()->GetLayer());
    ASSERT_NE(ui, nullptr);
    // Touches are given in screen points, so the brush's place is projected through the camera
    // that draws its layer.
    const engine::Vector3 at = ui->WorldToScreenPoint(brush->GetTransform()->GetPosition());
    engine::Input::TouchDown(0, {at.x, at.y});
    Steps(1);
    engine::Input::TouchMove(0, {at.x - 40, at.y + 40});
    Steps(1);
    // Makes sure the drag really began; otherwise the check for no touch after the pick would pass
    // without proving anything.
    ASSERT_NE(brush->GetTouchID(), NORVA::DragObject::kNoTouch);
    Touch(nearTwig, brush);
    // No frame lies between the pick and this check, so the brush was let go within the call, with
    // the finger still down.
    EXPECT_EQ(brush->GetTouchID(), NORVA::DragObject::kNoTouch);
    EXPECT_FALSE(brush->IsGoback());             // gliding back
    EXPECT_FALSE(Tray(State::Tree)->mIsFinish);  // one far twig left
    engine::Input::TouchUp(0, {at.x - 40, at.y + 40});
    // Thirty frames, or 0.5 s, are enough for the glide to end.
    Steps(30);
    EXPECT_TRUE(brush->IsGoback());
}

}  // namespace
}  // namespace p003test
