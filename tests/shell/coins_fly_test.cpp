/*
 * Checks two reward animations against the clock: coins that fly to a target and credit the
 * balance, and hearts that fly into a gauge and raise it. The tests start a flight, step fixed
 * frames and note when the balance, the gauge, the sounds and the callbacks change. Coins credit
 * at the first arrival and call back once after the last fade. A heart subscribes its callback to
 * the gauge, where it stays after the heart is gone and hears later changes too. Flights cut short
 * differ: coins still credit, while hearts do nothing.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/runtime/Debug.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "shell/coins/FlyCoins.h"
#include "shell/coins/FlyHeart.h"
#include "shell/coins/HeartProgressBar.h"
#include "shell/coins_test_support.h"

using engine::GameObject;
using engine::Player;
using engine::Ref;
using engine::Vector3;
using NORVA::FlyCoins;
using NORVA::FlyHeart;
using NORVA::HeartProgressBar;
using namespace coinstest;

namespace {

// Stands in for a particle system: counts the calls the gauge makes by name.
class HeartParticleProbe : public engine::Script {
    // Gives the probe an engine type, so that it can sit on a game object and be reached through
    // its registered methods.
    ENGINE_TYPE(HeartParticleProbe, engine::Script)
public:
    int plays = 0, stops = 0;
    void Play() { ++plays; }
    void Stop() { ++stops; }
};
ENGINE_IMPLEMENT_TYPE(HeartParticleProbe)
void HeartParticleProbe::Reflect(engine::TypeBuilder<HeartParticleProbe>& b) {
    // These strings are the link to the gauge and must match the names it calls. With another name
    // the counters would stay at 0.
    b.Method("Play", &HeartParticleProbe::Play);
    b.Method("Stop", &HeartParticleProbe::Stop);
}

// The two points differ in both x and y, so a flight that moves along one axis only cannot pass.
const Vector3 kOrigin{-1.0f, -0.5f, 0.0f};
const Vector3 kTarget{1.0f, 0.8f, 0.0f};

// ---- flying coins ----------------------------------------------------------------

class FlyCoinsTest : public CoinsTest {};

TEST_F(FlyCoinsTest, FiveCoinsCreditAtTheFirstArrivalAndCallBackAfterTheLastFade) {
    SetCoins(1000);
    const double t0 = Now();
    int calls = 0;
    double callAt = -1.0;
    // The callback holds references to local variables, so the test has to outlive the flight. It
    // does, running 2 seconds for a flight of about 1.2.
    FlyCoins* fc = FlyCoins::CreateCoins(kOrigin, kTarget, 50, {0.5f, 0.5f, 0.5f}, nullptr, [&] {
        ++calls;
        callAt = Now() - t0;
    });
    ASSERT_NE(fc, nullptr);
    // The flight object destroys itself at the end, so its disappearance is followed through a
    // Ref.
    const Ref<FlyCoins> ref(fc);
    EXPECT_EQ(fc->GetTransform()->GetParent(), mScene.root->GetTransform());
    EXPECT_EQ(fc->GetTransform()->GetPosition(), kOrigin);
    EXPECT_EQ(Coins(), 1000);
    std::vector<Ref<engine::UISprite>> sprites;
    // False leaves out inactive children, so the count covers only the coins that fly. They are
    // collected now because they are gone by the end.
    for (engine::UISprite* s : fc->GetComponentsInChildren<engine::UISprite>(false)) sprites.emplace_back(s);
    ASSERT_EQ(sprites.size(), 5u);  // the inactive sprite stays behind

    double creditAt = -1.0;
    bool checkedFirstCoin = false;
    while (Now() - t0 < 2.0) {
        Player::Step(kDt);
        // Notes only the first frame in which the balance differs, which gives the credit time to
        // within a frame.
        if (creditAt < 0.0 && Coins() != 1000) creditAt = Now() - t0;
        // At 1.0 seconds the flight object still exists, as it ends near 1.2, so the sprites may
        // be read. The flag keeps this to a single frame.
        if (!checkedFirstCoin && Now() - t0 >= 1.0) {
            // The first coin has arrived, shrunk and faded out; the last is still flying.
            checkedFirstCoin = true;
            engine::Transform* first = sprites[0]->GetTransform();
            EXPECT_NEAR(first->GetPosition().x, kTarget.x, 1e-4f);
            EXPECT_NEAR(first->GetPosition().y, kTarget.y, 1e-4f);
            EXPECT_NEAR(first->GetLocalScale().x, 0.5f, 1e-4f);
            // The fade ends with all four channels at zero, not just the alpha.
            EXPECT_EQ(sprites[0]->GetColor(), engine::Color(0, 0, 0, 0));
            EXPECT_GT(sprites[4]->GetColor().a, 0.0f);
            EXPECT_EQ(calls, 0);
        }
    }
    EXPECT_EQ(Coins(), 1050);
    // Times are seen only at frame ends, so two frames of tolerance are allowed.
    EXPECT_NEAR(creditAt, 0.5, 2 * kDt);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(callAt, 1.2, 2 * kDt);
    EXPECT_TRUE(ref.IsNull());

    const std::vector<double> sounds = Starts("Common_017");
    ASSERT_FALSE(sounds.empty());
    EXPECT_NEAR(sounds.front() - t0, 0.5, 2 * kDt);  // the first arrival always sounds
    EXPECT_LE(sounds.size(), 3u);
    // Arrivals closer together than 0.2 seconds share a sound. Five coins therefore give at most
    // three.
    for (size_t i = 1; i < sounds.size(); ++i) EXPECT_GE(sounds[i] - sounds[i - 1], 0.2 - 1e-6);
}

TEST_F(FlyCoinsTest, ZeroIsOnlyAPictureAndParentAndCallbackAreOptional) {
    SetCoins(300);
    GameObject* item = GameObject::Create("Item", mScene.root->GetTransform());
    int calls = 0;
    // An amount of 0 runs the whole flight and its callback but adds nothing. A given item becomes
    // the parent in place of the UI root.
    FlyCoins* fc = FlyCoins::CreateCoins(kOrigin, kTarget, 0, {0.5f, 0.5f, 0.5f}, item, [&] { ++calls; });
    ASSERT_NE(fc, nullptr);
    EXPECT_EQ(fc->GetTransform()->GetParent(), item->GetTransform());
    FlyCoins* silent = FlyCoins::CreateCoins(kOrigin, kTarget, 7, {1, 1, 1}, nullptr, nullptr);
    ASSERT_NE(silent, nullptr);
    StepSeconds(1.5);
    EXPECT_EQ(Coins(), 307);  // each flight credits its own amount, once
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Starts("Common_017").empty());
}

TEST_F(FlyCoinsTest, LeavingEarlyStillCreditsOnce) {
    struct Case {
        const char* what;
        double leaveAfter;
        bool bySceneChange;
    };
    const Case cases[] = {{"destroyed in flight", 0.3, false},
                          {"scene change in flight", 0.3, true},
                          {"destroyed after the first arrival", 0.7, false}};
    // Gives the scene change somewhere to go. The registration outlives scenes, so it is removed
    // at the end of the test.
    engine::SceneManager::RegisterScene("CoinsNextScene", [] { GameObject::Create("Empty"); });
    for (const Case& c : cases) {
        SetCoins(1000);
        int calls = 0;
        FlyCoins* fc = FlyCoins::CreateCoins(kOrigin, kTarget, 200, {1, 1, 1}, nullptr, [&] { ++calls; });
        const Ref<FlyCoins> ref(fc);
        StepSeconds(c.leaveAfter);
        if (c.bySceneChange) engine::SceneManager::LoadScene("CoinsNextScene");
        else engine::Object::Destroy(fc->GetGameObject());
        StepSeconds(2.0);
        EXPECT_TRUE(ref.IsNull()) << c.what;
        // Exactly one credit: 1000 would mean that the coins were lost and 1400 that they were
        // paid twice.
        EXPECT_EQ(Coins(), 1200) << c.what;
        // The callback belongs to a flight that ran to its end, so leaving early pays without
        // calling.
        EXPECT_EQ(calls, 0) << c.what;
        if (c.bySceneChange) break;  // the UI scene is gone
    }
    engine::SceneManager::UnregisterScene("CoinsNextScene");
}

TEST_F(FlyCoinsTest, TheCreditSaturatesAtTheTopOfTheRange) {
    // Only 10 below the largest int, so a plain addition of 200 would overflow.
    SetCoins(INT_MAX - 10);
    FlyCoins::CreateCoins(kOrigin, kTarget, 200, {1, 1, 1}, nullptr, nullptr);
    StepSeconds(2.0);
    EXPECT_EQ(Coins(), INT_MAX);
}

// ---- hearts and the gauge --------------------------------------------------------

class HeartTest : public CoinsTest {
protected:
    // The base builds the UI first, because the gauge is hung under its root.
    void SetUp() override {
        CoinsTest::SetUp();
        mGauge = MakeGauge();
    }
    void TearDown() override {
        // Scene registrations are global, and these would otherwise reach into later tests.
        for (const std::string& s : mScenes) engine::SceneManager::UnregisterScene(s);
        CoinsTest::TearDown();
    }
    // The gauge "HeartProgressBar" under "UI Root" with its two effects.
    static HeartProgressBar* MakeGauge() {
        GameObject* root = GameObject::Find("UI Root");
        GameObject* go = GameObject::Create("HeartProgressBar", root->GetTransform());
        // Placed away from the origin, so that a heart's destination can be told from a default of
        // zero.
        go->GetTransform()->SetPosition({0.5f, 0.9f, 0.0f});
        go->AddComponent<engine::UIProgressBar>();
        for (const char* name : {"EffectParticle", "ThumbParticle"})
            GameObject::Create(name, go->GetTransform())->AddComponent<HeartParticleProbe>();
        // Added last, so the bar and both effects are already there when the gauge looks for them.
        return go->AddComponent<HeartProgressBar>();
    }
    // Moves to a new scene of that name with a UI and a gauge.
    void EnterScene(const std::string& name) {
        mScenes.push_back(name);
        // The builder captures nothing and so does not depend on the fixture. The new gauge is
        // picked up from the scene afterwards.
        engine::SceneManager::RegisterScene(name, [] {
            uitest::BuildUIScene();
            MakeGauge();
        });
        engine::SceneManager::LoadScene(name);
        // The new scene is in place after this frame. The previous gauge is gone by then, so
        // mGauge is replaced.
        Player::Step(kDt);
        mGauge = GameObject::FindObjectOfType<HeartProgressBar>();
        ASSERT_NE(mGauge, nullptr);
    }
    HeartParticleProbe* Particle(const char* name) const {
        return mGauge->GetTransform()->Find(name)->GetGameObject()->GetComponent<HeartParticleProbe>();
    }

    HeartProgressBar* mGauge = nullptr;
    std::vector<std::string> mScenes;
};

TEST_F(HeartTest, HeartFliesIntoTheGaugeAndCallsBackAfterItIsGone) {
    EXPECT_EQ(mGauge->GetCurProgressBarValue(), 0.0f);
    const double t0 = Now();
    std::vector<float> values;
    double firstCall = -1.0;
    Ref<FlyHeart> ref;
    bool goneAtFirstCall = false;
    FlyHeart* heart = FlyHeart::CreateHeart(kOrigin, 0.13f, [&](float v) {
        if (firstCall < 0.0) {
            firstCall = Now() - t0;
            // The Ref is filled only after CreateHeart has returned. The check still works because
            // the callback comes more than a second later.
            goneAtFirstCall = ref.IsNull();
        }
        values.push_back(v);
    });
    ASSERT_NE(heart, nullptr);
    ref = heart;
    EXPECT_EQ(heart->GetTransform()->GetParent()->GetGameObject()->GetName(), "UI Root");
    EXPECT_EQ(heart->GetDestPos(), mGauge->GetTransform()->GetPosition());
    // Looked up before the flight, while the heart certainly exists, and used in the loop only as
    // long as it does.
    GameObject* heartSprite = heart->GetTransform()->Find("Heart")->GetGameObject();
    GameObject* trail = heartSprite->GetTransform()->Find("Trail")->GetGameObject();
    EXPECT_EQ(heartSprite->GetComponent<engine::UISprite>()->GetColor(), engine::Color(1, 1, 1, 0));
    EXPECT_FALSE(trail->ActiveSelf());

    double riseAt = -1.0;
    bool trailSeen = false;
    while (Now() - t0 < 2.5) {
        Player::Step(kDt);
        // The Ref guards the trail, which is destroyed together with the heart.
        if (!ref.IsNull()) trailSeen = trailSeen || trail->ActiveSelf();
        if (riseAt < 0.0 && mGauge->GetCurProgressBarValue() > 0.0f) riseAt = Now() - t0;
    }
    EXPECT_TRUE(trailSeen);
    // The sound comes at 1.1 seconds, the gauge starts to rise at 1.4, and the callback follows
    // when the rise of about 0.3 seconds is complete.
    EXPECT_NEAR(riseAt, 1.4, 3 * kDt);
    EXPECT_NEAR(firstCall, 1.7, 3 * kDt);
    EXPECT_TRUE(goneAtFirstCall);
    // One heart makes one call, with the value the gauge reached and not the amount added on the
    // way.
    ASSERT_EQ(values.size(), 1u);
    EXPECT_FLOAT_EQ(values[0], 0.13f);
    const std::vector<double> sounds = Starts("Particles_getheart");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NEAR(sounds[0] - t0, 1.1, 3 * kDt);
    EXPECT_EQ(Particle("EffectParticle")->plays, 1);
    EXPECT_EQ(Particle("ThumbParticle")->plays, 1);
    // The thumb effect is stopped again when the rise ends, while the other one is started and
    // left to run out.
    EXPECT_EQ(Particle("ThumbParticle")->stops, 1);
    EXPECT_EQ(Particle("EffectParticle")->stops, 0);

    // Still subscribed after the heart is gone: later changes reach the callback.
    mGauge->IncreaseValue(0.2f);
    StepSeconds(0.5);
    ASSERT_EQ(values.size(), 2u);
    // The callback receives the new total, 0.13 + 0.2.
    EXPECT_FLOAT_EQ(values[1], 0.33f);
}

TEST_F(HeartTest, IncreasePerSceneName) {
    struct Case {
        const char* scene;
        float increase;
        float target;
        bool logs;
    };
    // The scene name changes the step: in P006 0.1 becomes 0.3, and in P003 0.05 fills the gauge.
    // P0060 keeps 0.1, so the whole name must match and not just its beginning. The results stay
    // between 0 and 1, as -0.5 and 1.5 show.
    const Case cases[] = {{"Garden", 0.1f, 0.1f, false}, {"P006", 0.1f, 0.3f, false},   {"P003", 0.05f, 1.0f, true},
                          {"P006", -0.5f, 0.0f, false},  {"Garden", 1.5f, 1.0f, false}, {"P0060", 0.1f, 0.1f, false}};
    for (const Case& c : cases) {
        EnterScene(c.scene);
        // Starts the capture afresh, so the log count belongs to this case alone.
        engine::Debug::ClearCapture();
        int finished = 0;
        // Every case has a new gauge, so handlers from earlier cases do not add to this count.
        mGauge->changeFinish.Add([&] { ++finished; });
        mGauge->IncreaseValue(c.increase);
        EXPECT_FLOAT_EQ(mGauge->GetTargetValue(), c.target) << c.scene << " " << c.increase;
        EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Log, "here"), c.logs ? 1 : 0) << c.scene;
        // A little longer than the rise of about 0.3 seconds.
        StepSeconds(0.4);
        EXPECT_FLOAT_EQ(mGauge->GetCurProgressBarValue(), c.target) << c.scene;
        EXPECT_EQ(finished, c.target != 0.0f ? 1 : 0) << c.scene;  // no change, no event
    }
}

TEST_F(HeartTest, EighthHeartFillsTheGauge) {
    std::vector<float> last;
    for (int i = 0; i < 8; ++i) {
        FlyHeart::CreateHeart(kOrigin, 0.13f, [&](float v) { last.push_back(v); });
        // A heart needs about 1.7 seconds, so each one is finished before the next begins.
        StepSeconds(2.0);
        if (i == 6) {
            // Seven hearts give 7 x 0.13 = 0.91. The eighth would make 1.04, which is held at 1.
            EXPECT_NEAR(last.back(), 0.91f, 1e-5f);
        }
    }
    EXPECT_FLOAT_EQ(last.back(), 1.0f);
    // Every heart so far hears every change: 1 + 2 + ... + 8 calls.
    EXPECT_EQ(last.size(), 36u);

    // Full and idle: a further heart changes nothing and calls nobody.
    const size_t before = last.size();
    FlyHeart::CreateHeart(kOrigin, 0.13f, [&](float v) { last.push_back(v); });
    StepSeconds(2.0);
    // Even the new heart's own callback stays silent, since it depends on a change of the gauge.
    // Code that waits for it must not expect a call when the gauge is full.
    EXPECT_EQ(last.size(), before);
}

TEST_F(HeartTest, TwoHeartsCloseTogetherRaiseTwoEventsForEveryHeart) {
    int a = 0, b = 0, events = 0;
    mGauge->changeFinish.Add([&] { ++events; });
    FlyHeart::CreateHeart(kOrigin, 0.1f, [&](float) { ++a; });
    StepSeconds(0.1);
    // This heart arrives near 1.5 seconds, while the rise begun by the first at 1.4 is still
    // running. Both callbacks are subscribed by the time either rise ends, so each hears both
    // events.
    FlyHeart::CreateHeart(kOrigin, 0.1f, [&](float) { ++b; });
    StepSeconds(2.5);
    EXPECT_EQ(events, 2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    // The second step is added to the target of the first. Added to the value shown at that
    // moment, it would lose the part that had not yet risen.
    EXPECT_NEAR(mGauge->GetCurProgressBarValue(), 0.2f, 1e-5f);
}

TEST_F(HeartTest, ResetAndSceneChangeAreQuiet) {
    int events = 0, calls = 0;
    mGauge->changeFinish.Add([&] { ++events; });
    mGauge->IncreaseValue(0.4f);
    StepSeconds(0.5);
    ASSERT_EQ(events, 1);
    // Both values drop to zero within the call, with no rise to wait for. The count of events
    // stays at 1 even after half a second.
    mGauge->ResetProgressBar();
    EXPECT_EQ(mGauge->GetCurProgressBarValue(), 0.0f);
    EXPECT_EQ(mGauge->GetTargetValue(), 0.0f);
    StepSeconds(0.5);
    EXPECT_EQ(events, 1);

    // A heart whose scene goes mid-flight neither raises the gauge nor calls back.
    FlyHeart::CreateHeart(kOrigin, 0.2f, [&](float) { ++calls; });
    // At 0.6 seconds the heart is on its way, well before the gauge would rise at 1.4.
    StepSeconds(0.6);
    EnterScene("HeartNext");
    StepSeconds(2.0);
    EXPECT_EQ(calls, 0);
    // This is the gauge of the new scene: the heart's amount must not be carried over to it.
    EXPECT_EQ(mGauge->GetCurProgressBarValue(), 0.0f);
}

}  // namespace
