// The foods of the feeding scene: hidden until shown, eaten piece by piece
// on the frame clock with their sounds, the lemon flying off the horse's
// mouth and the pop handed from one mouth point to the next.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "framework/Common.h"
#include "minigames/care/FoodControllor.h"
#include "tests/engine/math/test_util.h"
#include "tests/minigames/care/p004_test_support.h"

using engine::GameObject;
using engine::Vector3;
using engine::testing::Near;
using NORVA::Common;
using NORVA::FoodControllor;
using namespace p004test;

namespace {

class P004FoodTest : public P004Test {
protected:
    FoodControllor* Food(const std::string& name) { return Find<FoodControllor>("Art/Foods/" + name); }
    static int Shown(const FoodControllor* food) {
        int n = 0;
        for (const auto& piece : food->modelPieces) n += piece.Get() && piece->ActiveSelf() ? 1 : 0;
        return n;
    }
};

struct PieceCase {
    const char* kind;
    const char* sound;
};

class P004PieceMealTest : public P004FoodTest, public ::testing::WithParamInterface<PieceCase> {};

// Piece i vanishes in the first frame whose summed frame time passes entry i,
// in order and one a frame; the kind's sound plays from the first bite until
// the last entry ends the meal.
TEST_P(P004PieceMealTest, PiecesVanishInOrderOnTheirTimesWithTheKindsSound) {
    const PieceCase c = GetParam();
    ASSERT_TRUE(LoadScene());
    FoodControllor* food = Food(std::string(c.kind) + "_01");
    ASSERT_NE(food, nullptr);
    const std::vector<float> table = food->disappearOrMoveDuration;
    ASSERT_EQ(table.size(), food->modelPieces.size());
    EXPECT_EQ(Shown(food), 0);  // invisible after set-up

    food->CreateFood(std::string(c.kind) + "_01", {1.0f, 0.0f, -4.9f}, false);
    EXPECT_EQ(Shown(food), static_cast<int>(table.size()));
    EXPECT_TRUE(Near(food->GetTransform()->GetPosition(), {1.0f, 0.0f, -4.9f}));
    food->StartToDisapear(std::string(c.kind) + "_02");

    const double start = engine::Time::TimeAsDouble();
    std::vector<double> goneAt;
    int frames = 0;
    while (engine::Time::TimeAsDouble() - start < table.back() + 0.5 && frames++ < 1000) {
        const int before = Shown(food);
        Steps(1);
        const int after = Shown(food);
        ASSERT_LE(before - after, 1) << "two pieces in one frame";
        const double t = engine::Time::TimeAsDouble() - start;
        if (after < before) {
            // The next piece in order went, and the sound started with the first.
            const size_t i = goneAt.size();
            EXPECT_FALSE(food->modelPieces[i]->ActiveSelf());
            if (i + 1 < food->modelPieces.size()) {
                EXPECT_TRUE(food->modelPieces[i + 1]->ActiveSelf());
            }
            goneAt.push_back(t);
            // The last piece goes with the end of the meal, which stops the sound.
            EXPECT_EQ(Common::IsPlaySoundEffect(c.sound), goneAt.size() < table.size()) << t;
        } else if (goneAt.empty()) {
            EXPECT_FALSE(Common::IsPlaySoundEffect(c.sound)) << t;
        }
        if (t < table.back() - 0.05 && !goneAt.empty()) {
            EXPECT_TRUE(Common::IsPlaySoundEffect(c.sound)) << t;
        }
    }
    ASSERT_EQ(goneAt.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_GT(goneAt[i], table[i] - 1e-4) << "piece " << i;
        EXPECT_LE(goneAt[i], table[i] + 2.0 * kFrame + 1e-4) << "piece " << i;
    }
    EXPECT_FALSE(Common::IsPlaySoundEffect(c.sound));
    EXPECT_EQ(Shown(food), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, P004PieceMealTest,
                         ::testing::Values(PieceCase{"Apple", "P004:005"}, PieceCase{"Cake", "P004:008"},
                                           PieceCase{"Grape", "P004:006"}, PieceCase{"Grass", "P004:004"}),
                         [](const auto& info) { return std::string(info.param.kind); });

// A frame long enough to pass several entries still takes one piece; the
// next frames take the rest one by one.
TEST_F(P004FoodTest, ALongFrameTakesOnePieceAtATime) {
    ASSERT_TRUE(LoadScene());
    FoodControllor* food = Food("Grass_01");
    ASSERT_NE(food, nullptr);
    food->CreateFood("Grass_01", {0.0f, 0.0f, -4.9f}, false);
    food->StartToDisapear("Grass_01");
    const int all = Shown(food);
    Steps(1);  // the sequence's first wait
    // A 0.95 s frame (past entries 0 to 2), through the time scale: frame time is capped at 1/3 s.
    engine::Time::SetTimeScale(3.0f);
    engine::Player::Step(0.95f / 3.0f);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(Shown(food), all - 1);
    Steps(1);
    EXPECT_EQ(Shown(food), all - 2);
    Steps(1);
    EXPECT_EQ(Shown(food), all - 3);
}

// A new CreateFood stops the meal under way with its sound and shows every piece again; the
// glide to TargetPos closes in a tenth of the way each frame.
TEST_F(P004FoodTest, CreateFoodStopsAMealAndTheGlideReachesItsTarget) {
    ASSERT_TRUE(LoadScene());
    FoodControllor* food = Food("Apple_01");
    ASSERT_NE(food, nullptr);
    food->CreateFood("Apple_01", {0.0f, 0.0f, -4.9f}, true);
    food->TargetPos = {2.0f, 0.0f, -4.9f};
    food->StartToDisapear("Apple_01");
    EXPECT_FALSE(food->NeedToMove);
    EXPECT_NEAR(food->GetTransform()->GetPosition().x, 0.2f, 1e-4f);  // the first step at once
    Steps(1);
    EXPECT_NEAR(food->GetTransform()->GetPosition().x, 0.38f, 1e-4f);
    StepSeconds(0.6f);
    EXPECT_LT(Shown(food), static_cast<int>(food->modelPieces.size()));
    food->CreateFood("Apple_01", {-1.0f, 0.0f, -4.9f}, false);
    StepSeconds(3.0f);
    EXPECT_EQ(Shown(food), static_cast<int>(food->modelPieces.size()));
    EXPECT_FALSE(Common::IsPlaySoundEffect("P004:005"));  // the cut meal's looping sound stopped with it
    EXPECT_NEAR(food->GetTransform()->GetPosition().x, -1.0f, 1e-4f);

    food->CreateFood("Apple_01", {0.0f, 0.0f, -4.9f}, true);
    food->MoveToEatPos();
    StepSeconds(2.0f);
    EXPECT_TRUE(Near(food->GetTransform()->GetPosition(), food->TargetPos));
}

// The lemon floats: its body has gravity off until it is spat out. Then piece
// 0 reappears at the mouth bone, the food is pushed away from the horse and
// falls to 0.5 below the ground, where it stops with gravity off again.
TEST_F(P004FoodTest, TheLemonFloatsUntilSpatOutAndStopsBelowTheGround) {
    ASSERT_TRUE(LoadScene());
    FoodControllor* lemon = Food("Lemon_01");
    ASSERT_NE(lemon, nullptr);
    engine::Rigidbody* body = lemon->rig.Get();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->GetUseGravity());
    ASSERT_NE(lemon->horse.Get(), nullptr);
    ASSERT_EQ(lemon->modelPieces.size(), 1u);
    const Vector3 at(-1.0f, 1.2f, -3.0f);
    lemon->CreateFood("Lemon_01", at, false);
    EXPECT_TRUE(Near(lemon->modelPieces[0]->GetTransform()->GetLocalPosition(), {0.0f, 0.15f, 0.0f}));
    StepSeconds(2.0f);
    EXPECT_TRUE(Near(lemon->GetTransform()->GetPosition(), at));  // no fall
    EXPECT_TRUE(Near(body->GetVelocity(), Vector3::Zero()));

    const std::vector<float>& table = lemon->disappearOrMoveDuration;
    lemon->StartToDisapear("Lemon_01");
    StepSeconds(table[0] - 0.05f);
    EXPECT_TRUE(lemon->modelPieces[0]->ActiveSelf());
    StepSeconds(0.1f);
    EXPECT_FALSE(lemon->modelPieces[0]->ActiveSelf());
    EXPECT_TRUE(Common::IsPlaySoundEffect("P004:007"));
    StepSeconds(table[1] - table[0] + 0.05f);
    EXPECT_FALSE(Common::IsPlaySoundEffect("P004:007"));
    EXPECT_TRUE(lemon->modelPieces[0]->ActiveSelf());
    EXPECT_TRUE(body->GetUseGravity());
    const Vector3 mouth = GameObject::Find("Art/Horse/Bone022")->GetTransform()->GetPosition();
    // Put at the mouth, then carried along by the food since.
    const Vector3 moved = lemon->GetTransform()->GetPosition() - at;
    EXPECT_TRUE(Near(lemon->modelPieces[0]->GetTransform()->GetPosition(), mouth + moved, 1e-3f));
    EXPECT_LT(body->GetVelocity().x, 0.0f);  // pushed away from the horse, which stands right of it

    StepSeconds(3.0f);
    EXPECT_LE(lemon->GetTransform()->GetPosition().y, FoodControllor::kLemonFloor);
    EXPECT_GT(lemon->GetTransform()->GetPosition().y, FoodControllor::kLemonFloor - 0.5f);
    EXPECT_FALSE(body->GetUseGravity());
    EXPECT_TRUE(Near(body->GetVelocity(), Vector3::Zero()));
    EXPECT_LT(lemon->GetTransform()->GetPosition().x, at.x);
}

// The pop goes to "HorsepopPos_1" after entry 0 seconds with its sound, to
// "HorsepopPos_2" after entry 1 more, and is gone after entry 2 more.
// ReSetFood takes it back under the parent the foods had.
TEST_F(P004FoodTest, ThePopIsHandedOnAndGone) {
    ASSERT_TRUE(LoadScene());
    FoodControllor* pop = Food("Pop_01");
    ASSERT_NE(pop, nullptr);
    ASSERT_NE(pop->Horsepop01.Get(), nullptr);
    ASSERT_NE(pop->Horsepop02.Get(), nullptr);
    engine::Transform* foods = GameObject::Find("Art/Foods")->GetTransform();
    EXPECT_EQ(FoodControllor::initialParent.Get(), foods);
    pop->CreateFood("Pop_01", {0.0f, 0.0f, -4.9f}, false);
    pop->StartToDisapear("Pop_01");
    const std::vector<float> t = pop->disappearOrMoveDuration;

    StepSeconds(t[0] - 0.05f);
    EXPECT_EQ(pop->GetTransform()->GetParent(), foods);
    StepSeconds(0.1f);
    EXPECT_EQ(pop->GetTransform()->GetParent(), pop->Horsepop01.Get());
    EXPECT_TRUE(Near(pop->GetTransform()->GetLocalPosition(), Vector3::Zero()));
    EXPECT_TRUE(Common::IsPlaySoundEffect("P004:009"));  // in its 3 s delay
    StepSeconds(t[1]);
    EXPECT_EQ(pop->GetTransform()->GetParent(), pop->Horsepop02.Get());
    EXPECT_TRUE(pop->modelPieces[0]->ActiveSelf());
    StepSeconds(t[2]);
    EXPECT_FALSE(pop->modelPieces[0]->ActiveSelf());
    EXPECT_FALSE(Common::IsPlaySoundEffect("P004:009"));

    pop->ReSetFood({2.0f, 0.0f, -4.9f});
    EXPECT_EQ(pop->GetTransform()->GetParent(), foods);
    EXPECT_TRUE(pop->modelPieces[0]->ActiveSelf());
}

// Timing tables too short for their sequence eat nothing and say why;
// a kind without a sequence starts nothing.
TEST_F(P004FoodTest, ShortTablesAndUnknownKindsEatNothing) {
    ASSERT_TRUE(LoadScene());
    engine::Debug::SetCapture(true);
    FoodControllor* pop = Food("Pop_01");
    pop->disappearOrMoveDuration = {0.1f};
    pop->CreateFood("Pop_01", {0.0f, 0.0f, -4.9f}, false);
    pop->StartToDisapear("Pop_01");
    FoodControllor* apple = Food("Apple_01");
    apple->disappearOrMoveDuration.clear();
    apple->CreateFood("Apple_01", {0.0f, 0.0f, -4.9f}, false);
    apple->StartToDisapear("Apple");
    apple->StartToDisapear("Melon_01");
    StepSeconds(2.0f);
    EXPECT_TRUE(pop->modelPieces[0]->ActiveSelf());
    EXPECT_EQ(Shown(apple), static_cast<int>(apple->modelPieces.size()));
    EXPECT_EQ(engine::Debug::CountContaining("timing entries"), 2);
    EXPECT_EQ(FoodControllor::GetSoundKey("Melon"), "");
    EXPECT_EQ(FoodControllor::GetSoundKey("Cake"), "008");
    engine::Debug::SetCapture(false);
}

}  // namespace
