// The bath page's gift bubbles: the draw of what they carry, the drift up the
// panel, the tap with its reward and flight, and the pool that reuses them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "characters/ScrollItemTemplate.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "fixtures/EngineTest.h"
#include "fixtures/ui_fixture.h"
#include "framework/progress/GameProgressData.h"
#include "minigames/care/P003GigtBubble.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Player;
using engine::Vector3;
using NORVA::GameProgressData;
using NORVA::P003GigtBubble;

namespace {

// Follows gift bubbles through their whole life: a draw decides the contents, creation takes a
// bubble from the pool or builds one, it drifts up the panel, and a tap pays the reward and sends
// it back to the pool. The fixture supplies the UI scene, the panel, the back button that rewards
// fly to, and a preferences folder of its own. Its random source is installed as the global one,
// so values queued by a test are consumed by gift draws and by a bubble's own motion alike. Time
// moves through explicit player steps, which lets the tests look just before and after a tween
// ends.
const std::array<std::string, 10> kFood{"Pop_01",   "Pop_02", "Pop_03", "Pop_04",  "Apple_01",
                                        "Apple_02", "Grape",  "Lemon",  "Cake_01", "Cake_02"};

// Fixture state that outlives a test lies in globals: the data folder, the random source and the
// open preferences. SetUp installs them and TearDown has to put them back.
class P003GigtBubbleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id in the name keeps test processes running side by side out of each other's
        // store. Clearing the folder first drops what an aborted run with the same id may have
        // left, which would upset the coin and food counts.
        mPrefs = fs::temp_directory_path() / ("p003_bubble_prefs_" + std::to_string(::getpid()));
        fs::remove_all(mPrefs);
        fs::create_directories(mPrefs);
        engine::PlayerPrefs::Open(mPrefs);
        mPreviousData = engine::Application::DataFolder();
        engine::Application::SetDataFolder(GAME_DATA_DIR);
        engine::Random::SetGlobal(&mRandom);
        engine::Debug::SetCapture(true);
        mUI = uitest::BuildUIScene();
        mPanel = NewPanel();
        mGoback = uitest::AddTouchWidget(mUI.root, "Goback", {-600.0f, 300.0f}, 80, 80, 20)->GetGameObject();
    }
    void TearDown() override {
        // The base class tears down while the random source, preferences and data folder are still
        // in place. The global random pointer must then be cleared, because it points at a member
        // of this fixture, and the store is closed before its folder is deleted.
        EngineTest::TearDown();
        engine::Random::SetGlobal(nullptr);
        engine::PlayerPrefs::Close();
        engine::Application::SetDataFolder(mPreviousData);
        fs::remove_all(mPrefs);
    }

    // Below the screen, as the page's panel lies: bubbles cross the screen
    // (750 units tall) from about 2 s to 11 s of their drift.
    GameObject* NewPanel() {
        GameObject* panel = uitest::AddPanel(mUI.root, "GiftBubblePanel", 9)->GetGameObject();
        panel->GetTransform()->SetLocalPosition({0.0f, -700.0f, 0.0f});
        return panel;
    }
    P003GigtBubble* Create(const std::string& icon, int number, bool coins, P003GigtBubble::OnBubbleExplode reward) {
        return P003GigtBubble::CreatGigtBubble(icon, number, coins, std::move(reward), mPanel);
    }
    // A real tap on the bubble through the UI camera.
    void Tap(P003GigtBubble* b) { uitest::Tap(0, uitest::ScreenOf(mUI, b->BubbleBack->GetGameObject())); }
    static void Seconds(float s) { Player::StepSeconds(s, 1.0f / 60.0f); }
    static float Y(const P003GigtBubble* b) { return b->GetTransform()->GetLocalPosition().y; }
    static float X(const P003GigtBubble* b) { return b->GetTransform()->GetLocalPosition().x; }

    // Queued values are handed out first and counted by PendingInts and PendingFloats; the fixed
    // seed makes the remaining draws repeat from run to run.
    engine::ScriptedRandom mRandom{777u};
    fs::path mPrefs;
    fs::path mPreviousData;
    uitest::UIScene mUI;
    GameObject* mPanel = nullptr;
    GameObject* mGoback = nullptr;
};

TEST_F(P003GigtBubbleTest, TenThousandSeededDrawsAreSeventyEmptyTwentySevenCoinsThreeFood) {
    engine::Random random(4242u);
    int empty = 0, coins = 0, food = 0;
    std::set<int> amounts;
    std::set<std::string> keys;
    for (int i = 0; i < 10000; ++i) {
        // The expected shares are 70% empty and 30% gifts, of which nine in ten are coins: 0.3 *
        // 0.9 = 27% and 0.3 * 0.1 = 3%. The margins are a little over three standard deviations,
        // for example sqrt(10000 * 0.7 * 0.3) = 46 against 150.
        const NORVA::GiftBubbleDraw d = NORVA::DrawGiftBubble(random, kFood);
        if (!d.reward) {
            ++empty;
            EXPECT_TRUE(d.icon.empty() && d.amount == 0 && !d.isCoins);
        } else if (d.isCoins) {
            ++coins;
            EXPECT_EQ(d.icon, "Icon_Gold");
            amounts.insert(d.amount);
        } else {
            ++food;
            EXPECT_EQ(d.amount, 1);
            ASSERT_NE(NORVA::ScrollItemTemplate::Tem(d.foodKey), nullptr);
            EXPECT_EQ(d.icon, NORVA::ScrollItemTemplate::Tem(d.foodKey)->Icon);
            keys.insert(d.foodKey);
        }
    }
    EXPECT_NEAR(empty, 7000, 150);
    EXPECT_NEAR(coins, 2700, 150);
    EXPECT_NEAR(food, 300, 60);
    EXPECT_EQ(amounts, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(keys.size(), 10u);

    // The rewards go into the progress store.
    engine::ScriptedRandom scripted;
    // A gift takes three integers: whether there is one, coins or food, and which. The 6 picks
    // index 6 of kFood, "Grape"; the 3 gives 5 coins, as amounts start at 2.
    for (uint32_t raw : {1u, 0u, 6u, 2u, 5u, 3u}) scripted.PushInt(raw);  // food "Grape", then 5 coins
    const NORVA::GiftBubbleDraw grape = NORVA::DrawGiftBubble(scripted, kFood);
    const NORVA::GiftBubbleDraw five = NORVA::DrawGiftBubble(scripted, kFood);
    ASSERT_EQ(grape.foodKey, "Grape");
    ASSERT_EQ(five.amount, 5);
    GameProgressData* progress = GameProgressData::Instance();
    const int before = progress->GetCoins();
    grape.reward();
    five.reward();
    EXPECT_EQ(progress->GetFood("Grape"), 1);
    EXPECT_EQ(progress->GetCoins(), before + 5);
}

TEST_F(P003GigtBubbleTest, DriftsUpItsLaneAndARewardFlightEndsInThePoolForReuse) {
    int rewards = 0;
    P003GigtBubble* b = Create("Icon_Gold", 5, true, [&rewards] { ++rewards; });
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetTransform()->GetParent(), mPanel->GetTransform());
    EXPECT_GE(b->OriginX, -500.0f);
    EXPECT_LT(b->OriginX, 500.0f);
    EXPECT_EQ(b->GetTransform()->GetLocalPosition(), Vector3(b->OriginX, -50.0f, 0.0f));
    EXPECT_EQ(b->GiftCountLab->GetText(), "5");
    EXPECT_EQ(b->GiftIcon->GetSpriteName(), "Icon_Gold");

    Seconds(7.0f);  // halfway, linearly
    // The drift covers -50 to 1400 in 14 s, so at 7 s y is -50 + 1450 / 2 = 675. It moves about
    // 1.7 units a frame, and the margin of 3 allows less than two frames of error.
    EXPECT_NEAR(Y(b), 675.0f, 3.0f);
    EXPECT_LE(std::fabs(X(b) - b->OriginX), 80.0f);
    const float scale = b->BubbleBack->GetTransform()->GetLocalScale().x;
    EXPECT_GE(scale, 0.8f - 1e-3f);
    EXPECT_LE(scale, 1.4f + 1e-3f);

    Tap(b);
    // The reward is paid at the tap, before the flight starts, so leaving during the flight cannot
    // lose it.
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(b->HasExploded);
    EXPECT_FLOAT_EQ(b->BubbleBack->GetAlpha(), 0.0f);
    ASSERT_TRUE(b->Boom.Get());
    EXPECT_EQ(b->Boom->GetTransform()->GetParent(), nullptr);  // the burst stays where it popped
    EXPECT_TRUE(b->Boom->IsPlaying());
    const float yAtTap = Y(b);
    Seconds(1.05f);  // the flight to the back button
    EXPECT_EQ(b->GetTransform()->GetPosition(), mGoback->GetTransform()->GetPosition());
    EXPECT_NE(Y(b), yAtTap);
    // The bubble must stay out of the pool until its icon has faded; pooled earlier, it could be
    // handed out again while still flying.
    EXPECT_TRUE(P003GigtBubble::BubbleQueue().empty());
    Seconds(0.25f);  // the icon fade
    EXPECT_FLOAT_EQ(b->GiftIcon->GetAlpha(), 0.0f);
    ASSERT_EQ(P003GigtBubble::BubbleQueue().size(), 1u);
    // A drift or wander tween still running after the pop would pull the pooled bubble off the
    // button during this second.
    Seconds(1.0f);
    EXPECT_EQ(b->GetTransform()->GetPosition(), mGoback->GetTransform()->GetPosition());  // no tween left

    const float lane = b->OriginX;
    P003GigtBubble* again = Create("Icon_Cake", 1, false, [&rewards] { rewards += 10; });
    EXPECT_EQ(again, b);
    EXPECT_TRUE(P003GigtBubble::BubbleQueue().empty());
    EXPECT_FALSE(b->HasExploded);
    EXPECT_NE(b->OriginX, lane);
    EXPECT_EQ(b->GetTransform()->GetLocalPosition(), Vector3(b->OriginX, -50.0f, 0.0f));
    EXPECT_FLOAT_EQ(b->GiftIcon->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(b->BubbleBack->GetAlpha(), 1.0f);
    EXPECT_EQ(b->GiftIcon->GetSpriteName(), "Icon_Cake");
    EXPECT_EQ(b->GiftCountLab->GetText(), "1");
    // The burst was detached at the pop, so reuse has to attach it again and move it back to the
    // centre, or the next pop would show at the old place.
    EXPECT_EQ(b->Boom->GetTransform()->GetParent(), b->GetTransform());
    EXPECT_EQ(b->Boom->GetTransform()->GetLocalPosition(), Vector3::Zero());
    Seconds(1.0f);
    EXPECT_GT(Y(b), 40.0f);  // drifting again
}

TEST_F(P003GigtBubbleTest, EmptyBubblePopsIntoThePoolAndAGiftIsSavedAtTheFirstTapOnly) {
    P003GigtBubble* empty = Create("", 0, false, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GiftCountLab->GetText(), "");
    EXPECT_EQ(empty->GiftIcon->GetSpriteName(), "");
    EXPECT_FALSE(empty->GiftIcon->IsEnabled());
    const int coins = GameProgressData::Instance()->GetCoins();
    // After 4 s the bubble is at y = -50 + 4 * 103.6 = 364, which the panel's -700 turns into
    // -336: just above the lower screen edge at -375, so the tap can reach it.
    Seconds(4.0f);
    const Vector3 where = empty->GetTransform()->GetPosition();
    Tap(empty);
    EXPECT_TRUE(empty->HasExploded);
    EXPECT_FLOAT_EQ(empty->BubbleBack->GetAlpha(), 0.0f);
    EXPECT_TRUE(empty->Boom->IsPlaying());
    EXPECT_EQ(P003GigtBubble::BubbleQueue().size(), 1u);  // at once, no flight
    Seconds(1.0f);
    EXPECT_EQ(empty->GetTransform()->GetPosition(), where);

    // These values are queued right before the draw because a drifting bubble takes integers from
    // the same source; a frame in between could use them up.
    for (uint32_t raw : {0u, 4u, 8u}) mRandom.PushInt(raw);  // a gift of 10 coins
    NORVA::GiftBubbleDraw draw = NORVA::DrawGiftBubble(engine::Random::Global(), kFood);
    ASSERT_EQ(draw.amount, 10);
    P003GigtBubble* gift = Create(draw.icon, draw.amount, draw.isCoins, draw.reward);
    EXPECT_EQ(gift, empty);  // the pooled one
    EXPECT_TRUE(gift->GiftIcon->IsEnabled());
    Seconds(4.0f);
    Tap(gift);
    EXPECT_EQ(GameProgressData::Instance()->GetCoins(), coins + 10);
    // HasExploded is already set, so neither a direct call nor another tap may pay the coins
    // again.
    gift->Explode(nullptr);  // a second tap on the popped bubble
    Tap(gift);
    EXPECT_EQ(GameProgressData::Instance()->GetCoins(), coins + 10);
    // Saved at the tap: a store opened afresh has it.
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(mPrefs);
    EXPECT_EQ(GameProgressData::Instance()->GetCoins(), coins + 10);
}

TEST_F(P003GigtBubbleTest, ABubbleAtTheTopKeepsItsGiftAndThePoolNeverOffersAnEarlierVisitsBubble) {
    int rewards = 0;
    P003GigtBubble* b = Create("Icon_Gold", 3, true, [&rewards] { ++rewards; });
    // Just past the 14 s of the drift the bubble enters the pool untapped, still holding its
    // reward.
    Seconds(14.1f);
    EXPECT_NEAR(Y(b), 1400.0f, 1e-3f);
    ASSERT_EQ(P003GigtBubble::BubbleQueue().size(), 1u);
    Seconds(2.0f);
    EXPECT_NEAR(Y(b), 1400.0f, 1e-3f);  // it waits there unchanged
    b->Explode(nullptr);
    EXPECT_EQ(rewards, 1);
    Seconds(1.5f);
    // A second entry for the same bubble would let two creations return one object.
    EXPECT_EQ(P003GigtBubble::BubbleQueue().size(), 1u);  // pooled once, not twice

    // The scene goes, the pool keeps a dead entry: a new bubble is made.
    GameObject::Destroy(mPanel);
    Player::StepFrames(1, 1.0f / 60.0f);
    mPanel = NewPanel();
    P003GigtBubble* fresh = Create("", 0, false, nullptr);
    ASSERT_NE(fresh, nullptr);
    // The parent is checked and not the address, since a new object may get the address of the
    // destroyed one. Further down, comparing addresses is sound because the old bubble is still
    // alive.
    EXPECT_EQ(fresh->GetTransform()->GetParent(), mPanel->GetTransform());

    // The page's end replaces the pool: a live bubble waiting in it is not reused.
    Seconds(4.0f);
    Tap(fresh);
    ASSERT_EQ(P003GigtBubble::BubbleQueue().size(), 1u);
    P003GigtBubble::ResetBubbleQueue();
    EXPECT_TRUE(P003GigtBubble::BubbleQueue().empty());
    P003GigtBubble* next = Create("", 0, false, nullptr);
    EXPECT_NE(next, fresh);
}

TEST_F(P003GigtBubbleTest, AZeroLengthStepRestartsAtTheNextFrameNotWithinIt) {
    // Under a plain parent of scale 0.8 a scale draw of 0.8 has no length; a
    // wander draw of 0 from the lane's own x neither.
    GameObject* holder = GameObject::Create("Holder", mPanel->GetTransform());
    holder->GetTransform()->SetLocalScale({0.8f, 0.8f, 0.8f});
    holder->GetTransform()->SetParent(nullptr, true);
    // The scale is set again after the move out of the panel, so that the holder has a local scale
    // of 0.8 with no parent above it.
    holder->GetTransform()->SetLocalScale({0.8f, 0.8f, 0.8f});
    // Integers count up from the low end of their range: the lane is -500 + 600 = 100, and a
    // wander of -80 + 80 = 0 leaves x where it is. The float 0.0 gives the smallest scale, 0.8.
    mRandom.PushInt(600u);  // lane 100
    for (int i = 0; i < 5; ++i) {
        mRandom.PushInt(80u);    // wander 0
        mRandom.PushFloat(0.0);  // scale 0.8
    }
    P003GigtBubble* b = P003GigtBubble::CreatGigtBubble("", 0, false, nullptr, holder);
    ASSERT_NE(b, nullptr);
    // Six integers and five floats were queued. Creation takes the lane and the first wander and
    // scale, which leaves four of each.
    EXPECT_EQ(mRandom.PendingInts(), 4u);
    EXPECT_EQ(mRandom.PendingFloats(), 4u);
    // One pair may go per frame. Restarting a finished step of no length within the same frame
    // would drain the queue at once, and with endless such draws would never return.
    for (size_t left = 3; left > 0; --left) {
        Player::StepFrames(1, 1.0f / 60.0f);
        EXPECT_EQ(mRandom.PendingInts(), left);
        EXPECT_EQ(mRandom.PendingFloats(), left);
    }
    EXPECT_FLOAT_EQ(X(b), 100.0f);
}

TEST_F(P003GigtBubbleTest, MissingParentOrBackButtonIsLoggedAndSkipped) {
    // Without a parent the bubble goes under the object named "Screen_Bottom"; if that is absent
    // too, the result is null and one line is logged.
    EXPECT_EQ(P003GigtBubble::CreatGigtBubble("", 0, false, nullptr, nullptr), nullptr);
    EXPECT_EQ(engine::Debug::CountContaining("no \"Screen_Bottom\""), 1);
    GameObject* bottom = GameObject::Create("Screen_Bottom", mUI.root->GetTransform());
    P003GigtBubble* b = P003GigtBubble::CreatGigtBubble("", 0, false, nullptr, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetTransform()->GetParent(), bottom->GetTransform());

    GameObject::Destroy(mGoback);
    int rewards = 0;
    P003GigtBubble* gift = Create("Icon_Gold", 2, true, [&rewards] { ++rewards; });
    Seconds(4.0f);
    const Vector3 where = gift->GetTransform()->GetPosition();
    Tap(gift);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(engine::Debug::CountContaining("no \"Goback\""), 1);
    // With no button to fly to, the icon fades where it is, so 0.3 s is enough here instead of the
    // 1.3 s of a full flight.
    Seconds(0.3f);
    EXPECT_EQ(gift->GetTransform()->GetPosition(), where);
    EXPECT_FLOAT_EQ(gift->GiftIcon->GetAlpha(), 0.0f);
    EXPECT_EQ(P003GigtBubble::BubbleQueue().size(), 1u);
}

}  // namespace
