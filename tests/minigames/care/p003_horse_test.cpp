// The bath horse: its set-up (colliders, twigs on the anchors, drag
// components), drag turning and the random idles.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "components/drag/DragObject.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "minigames/care/P003Horse.h"
#include "minigames/care/P003TreeBranch.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;
using engine::Player;
using engine::Vector2;
using engine::Vector3;
using NORVA::DragObject;
using NORVA::P003Horse;
using NORVA::P003TreeBranch;

namespace {

// Builds a bath horse from bare objects and checks what its component sets up and how it reacts to
// drags, releases and time. Adding the component does the set-up at once, so the anchors, animator
// and background must exist before it, and the data folder must be chosen by then. Drags are
// raised through the events of the drag components on the model and the background, both of which
// turn the same horse. CanRotateHorse gates the turning as well as the return to idle after a
// release, while a timer starts random idle poses from the idle state.
constexpr float kFrame = 1.0f / 60.0f;

// All states loop and there are no transitions, so a state lasts until code plays another one.
// That lets the tests read the playing state as the result of the horse's own calls.
engine::AnimatorControllerPtr HorseController() {
    nlohmann::json states = nlohmann::json::array();
    states.push_back({{"name", "aniIdle"}, {"length", 1.0}, {"loop", true}});
    for (const char* s : {"aniTurn", "aniIdle01", "aniSide"})
        states.push_back({{"name", s}, {"length", 1.0}, {"loop", true}});
    return engine::AnimatorController::FromJson(
        {{"layers", nlohmann::json::array({{{"states", states}, {"transitions", nlohmann::json::array()}}})}});
}

class P003HorseTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        mPreviousData = engine::Application::DataFolder();
        engine::Application::SetDataFolder(GAME_DATA_DIR);
        engine::Random::SetGlobal(&mRandom);
        engine::Debug::SetCapture(true);
    }
    // The base class tears down first, while the random source and data folder are still set. The
    // global pointer is then cleared because mRandom dies with the fixture.
    void TearDown() override {
        EngineTest::TearDown();
        engine::Random::SetGlobal(nullptr);
        engine::Application::SetDataFolder(mPreviousData);
    }

    // A horse model with `anchors` twig anchors (left 0, right 0, left 1, ...),
    // an own collider that the set-up must switch off, an animator, and the
    // background; then the component, as the page adds it.
    P003Horse* Build(int anchors, bool withBackground = true) {
        mModel = GameObject::Create("Horse");
        mModel->GetTransform()->SetLocalEulerAngles({0.0f, -125.0f, 0.0f});
        mModel->AddComponent<engine::Animator>()->SetController(HorseController());
        GameObject* body = GameObject::Create("Horse", mModel->GetTransform());
        mOwnCollider = body->AddComponent<engine::BoxCollider>();
        // Sides alternate, so an odd count gives one more on the left: 7 anchors make 4 left and 3
        // right.
        for (int i = 0; i < anchors; ++i) {
            const std::string name = (i % 2 == 0 ? "LeftTreePos_" : "RightTreePos_") + std::to_string(i / 2);
            GameObject::Create(name, body->GetTransform());
        }
        // The background has to be there before the component is added, since the set-up gives it
        // a drag component as well. Without it, the horse can be turned by its own drag only.
        if (withBackground) mBackground = GameObject::Create("BackGround");
        return mModel->AddComponent<P003Horse>();
    }
    // Searches the whole scene, so twigs of an earlier horse would be counted too unless the scene
    // is reset.
    static std::vector<P003TreeBranch*> Twigs() { return GameObject::FindObjectsOfType<P003TreeBranch>(); }
    bool Playing(P003Horse* horse, const std::string& state) const {
        return horse->OldAnimatorEntity() && horse->OldAnimatorEntity()->IsPlaying(state, 0);
    }

    engine::Random mRandom{20261227u};
    std::filesystem::path mPreviousData;
    GameObject* mModel = nullptr;
    GameObject* mBackground = nullptr;
    engine::BoxCollider* mOwnCollider = nullptr;
};

TEST_F(P003HorseTest, SetUpBlocksOwnCollidersAndAddsTriggerBoxEntityAndIdleTimer) {
    P003Horse* horse = Build(16);
    EXPECT_FALSE(mOwnCollider->IsEnabled());
    engine::BoxCollider* box = horse->horseCollider.Get();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_EQ(box->GetSize(), Vector3(1.0f, 1.0f, 2.2f));
    EXPECT_EQ(box->GetCenter(), Vector3(0.0f, 1.6f, 0.3f));
    // The size comes first and the centre second; both are vectors, so swapped arguments would
    // still compile.
    horse->SetCollider({2.0f, 3.0f, 4.0f}, {0.0f, 2.0f, 0.3f});
    EXPECT_EQ(box->GetSize(), Vector3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(box->GetCenter(), Vector3(0.0f, 2.0f, 0.3f));

    ASSERT_NE(horse->OldAnimatorEntity(), nullptr);
    ASSERT_NE(horse->GetRandomIdleController(), nullptr);
    EXPECT_TRUE(horse->GetRandomIdleController()->GetIsEnable());
    // The interval is drawn from three whole numbers of seconds, which floats hold exactly, so an
    // exact lookup in the set works.
    EXPECT_EQ(std::set<float>({10.0f, 12.0f, 14.0f}).count(horse->GetRandomIdleController()->intervalTime), 1u);
    EXPECT_FLOAT_EQ(horse->mRoleAngle, horse->mOrginAngle);
    EXPECT_NE(mModel->GetComponent<DragObject>(), nullptr);
    EXPECT_NE(mBackground->GetComponent<DragObject>(), nullptr);
    // Turning starts out forbidden; whoever owns the horse has to allow it before a drag has any
    // effect.
    EXPECT_FALSE(horse->CanRotateHorse);
}

TEST_F(P003HorseTest, SixTwigsOnRandomAnchorsOnlyWhenMoreThanSixAnchors) {
    struct Case {
        int anchors;
        int placed;
    };
    // The counts 7 and 6 sit on either side of the limit: seven anchors take six twigs and leave
    // one free, while exactly six take none.
    for (const Case c : {Case{16, 6}, Case{7, 6}, Case{6, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.anchors);
        // The reset clears the horse and twigs of the previous case, and the random source is
        // installed again before the next set-up draws from it.
        Player::ResetAll();
        engine::Random::SetGlobal(&mRandom);
        P003Horse* horse = Build(c.anchors);
        const std::vector<P003TreeBranch*> twigs = Twigs();
        ASSERT_EQ(static_cast<int>(twigs.size()), c.placed);
        EXPECT_EQ(horse->mTreeBranchNumber(), c.placed);
        // TreeBranchList holds the anchors still free. An anchor leaves it when a twig is placed,
        // which keeps the same one from being drawn twice: 16 anchors leave 10.
        EXPECT_EQ(static_cast<int>(horse->TreeBranchList.size()), c.anchors - c.placed);
        int left = 0;
        std::set<engine::Transform*> anchorsUsed;
        for (P003TreeBranch* twig : twigs) {
            engine::Transform* anchor = twig->GetTransform()->GetParent();
            ASSERT_NE(anchor, nullptr);
            anchorsUsed.insert(anchor);
            EXPECT_EQ(twig->GetName(), "TreeBranch");
            // Finding the prefix at position 0 makes this a starts-with test, so the twig's side
            // must agree with its anchor's name.
            EXPECT_EQ(twig->IsLeftTreeBranch, anchor->GetName().rfind("LeftTreePos_", 0) == 0);
            left += twig->IsLeftTreeBranch;
            // A box twice the twig's shape.
            auto* box = twig->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_GT(box->GetSize().z, 0.8f);
            EXPECT_LT(box->GetSize().z, 1.0f);
            for (const engine::Ref<engine::Transform>& free : horse->TreeBranchList) EXPECT_NE(free.Get(), anchor);
        }
        EXPECT_EQ(static_cast<int>(anchorsUsed.size()), c.placed);
        EXPECT_EQ(horse->mLeftTreeBranchNumber, left);
        EXPECT_EQ(horse->mRightTreeBranchNumber, c.placed - left);
    }
}

TEST_F(P003HorseTest, MissingTwigTemplateLeavesNoCountAndTheAnchorFree) {
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / ("p003_horse_nodata_" + std::to_string(::getpid()));
    // The folder exists but holds no twig data, and it must be set before Build because the set-up
    // loads the twigs.
    std::filesystem::create_directories(empty / "resources");
    engine::Application::SetDataFolder(empty);
    P003Horse* horse = Build(16);
    EXPECT_EQ(horse->mTreeBranchNumber(), 0);
    EXPECT_EQ(horse->TreeBranchList.size(), 16u);
    EXPECT_TRUE(Twigs().empty());
    // Each of the six tries logs its failure. None may raise a count or use up an anchor, or the
    // step would wait for twigs that nobody can remove.
    EXPECT_GE(engine::Debug::CountContaining("no twig template"), 6);
    std::filesystem::remove_all(empty);
}

TEST_F(P003HorseTest, DragTurnsByClampedStepOverMinusFourTimesSpeed) {
    struct Case {
        const char* what;
        bool canRotate;
        float speed;
        float dx;
        float turn;
    };
    // The turn is the step limited to 60 either way, divided by -4 times the speed: 100 becomes 60
    // / -4 = -15, and 40 at speed 2 gives 40 / -8 = -5. Speed 0 would divide by zero and must turn
    // nothing.
    const Case cases[] = {
        {"right", true, 1.0f, 40.0f, -10.0f},
        {"clamped right", true, 1.0f, 100.0f, -15.0f},
        {"clamped left", true, 1.0f, -200.0f, 15.0f},
        {"double speed", true, 2.0f, 40.0f, -5.0f},
        {"speed 0 turns nothing", true, 0.0f, 40.0f, 0.0f},
        {"not allowed", false, 1.0f, 40.0f, 0.0f},
    };
    P003Horse* horse = Build(0);
    DragObject* drag = mModel->GetComponent<DragObject>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One horse serves all cases, so it is put back to idle and stepped once; otherwise
        // "aniTurn" from the case before would still be playing. The angle is not reset, hence the
        // comparison with its value before the drag.
        horse->OldAnimatorEntity()->PlayAnimation("aniIdle", 0.0f);
        Player::Step(kFrame);
        horse->CanRotateHorse = c.canRotate;
        horse->RotateSpeed = c.speed;
        const float before = horse->mRoleAngle;
        // Through the drag component's event, as a finger on the horse raises it.
        EXPECT_FALSE(drag->OnMoving.Invoke(drag, Vector2(c.dx, 3.0f)));
        EXPECT_FLOAT_EQ(horse->mRoleAngle, before + c.turn);
        // Directions are compared and not angles, because one rotation can be read back as
        // different numbers, such as -135 and 225.
        const Vector3 want = engine::Quaternion::Euler({0.0f, horse->mRoleAngle, 0.0f}) * Vector3::Forward();
        EXPECT_LT((mModel->GetTransform()->GetLocalRotation() * Vector3::Forward() - want).Magnitude(), 1e-4f);
        EXPECT_EQ(Playing(horse, "aniTurn"), c.turn != 0.0f);
    }
    // The background's drag turns the horse too.
    horse->CanRotateHorse = true;
    horse->RotateSpeed = 1.0f;
    const float before = horse->mRoleAngle;
    DragObject* bg = mBackground->GetComponent<DragObject>();
    bg->OnMoving.Invoke(bg, Vector2(-8.0f, 0.0f));
    EXPECT_FLOAT_EQ(horse->mRoleAngle, before + 2.0f);
    EXPECT_FALSE(bg->OnTouchBegin.Invoke(bg));
    EXPECT_TRUE(bg->OnTouchEnd.Invoke(bg));  // handled: nothing tweens back
}

TEST_F(P003HorseTest, ReleaseStopsTheTurnAQuarterSecondLaterOnlyWhenTurningIsAllowed) {
    P003Horse* horse = Build(0);
    DragObject* drag = mModel->GetComponent<DragObject>();
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        horse->CanRotateHorse = allowed;
        horse->OldAnimatorEntity()->PlayAnimation("aniTurn", 0.0f);
        // The idle timer is switched off by hand so that the release itself has to switch it on
        // again.
        horse->GetRandomIdleController()->SetIsEnable(false);
        EXPECT_TRUE(drag->OnTouchEnd.Invoke(drag));
        // The two checks close in on the delay of 0.25 s: 14 frames are 0.233 s and 16 are 0.267
        // s.
        for (int i = 0; i < 14; ++i) Player::Step(kFrame);  // 0.233 s
        EXPECT_TRUE(Playing(horse, "aniTurn"));
        EXPECT_FALSE(Playing(horse, "aniIdle"));
        for (int i = 0; i < 2; ++i) Player::Step(kFrame);
        EXPECT_EQ(Playing(horse, "aniIdle"), allowed);
        EXPECT_EQ(horse->GetRandomIdleController()->GetIsEnable(), allowed);
    }
}

TEST_F(P003HorseTest, RandomIdlesStartOnlyFromIdleAndAlwaysRearm) {
    P003Horse* horse = Build(0);
    NORVA::RandomIdleController* idle = horse->GetRandomIdleController();
    const float interval = idle->intervalTime;
    // The timer fires from "aniIdle" (it counts a fixed step a frame): one of the two idle poses.
    const int frames = static_cast<int>(interval / engine::Time::FixedDeltaTime()) + 2;
    for (int i = 0; i < frames; ++i) Player::Step(kFrame);
    EXPECT_TRUE(Playing(horse, "aniIdle01") || Playing(horse, "aniSide"));
    EXPECT_TRUE(idle->GetIsEnable());
    // The timer has started over: without that it would stand near the interval, which is at least
    // 10 s.
    EXPECT_LT(idle->GetCurrentTime(), 1.0f);

    horse->OldAnimatorEntity()->PlayAnimation("aniTurn", 0.0f);
    Player::Step(kFrame);
    // Called directly in the middle of a turn, it must leave the turn alone yet arm the timer
    // again; otherwise one badly timed call would end the random idles for good.
    horse->RandomIdle();
    Player::Step(kFrame);
    EXPECT_TRUE(Playing(horse, "aniTurn"));
    EXPECT_TRUE(idle->GetIsEnable());
}

TEST_F(P003HorseTest, MeshColliderOfTheBodyPartTakesTheBakedPose) {
    P003Horse* horse = Build(0);
    GameObject* body = mModel->GetTransform()->Find("Horse")->GetGameObject();
    // The skin is added after the set-up, so the collider's mesh has to come from the refresh
    // call. The quad's four vertices make the baked copy easy to recognise.
    auto* skin = body->AddComponent<engine::SkinnedMeshRenderer>();
    skin->SetSharedMesh(engine::Mesh::Quad(2.0f, 1.0f));
    horse->RefreshMeshCollider("Horse");
    auto* collider = body->GetComponent<engine::MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->IsEnabled());
    EXPECT_EQ(collider->GetSharedMesh(), horse->GetBackMesh());
    EXPECT_EQ(horse->GetBackMesh()->GetVertexCount(), 4);
    // A part that is not there is logged, nothing else.
    horse->RefreshMeshCollider("Wing");
    EXPECT_EQ(engine::Debug::CountContaining("no skinned part \"Wing\""), 1);
}

}  // namespace
