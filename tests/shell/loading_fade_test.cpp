// The loading scene's overlay fades, and the framework's fade-based scene show.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneManager.h"
#include "framework/QDScreenFade.h"
#include "loading_test_support.h"
#include "shell/loading/LoadingCameraFade.h"
#include "shell/loading/LoadingFade01.h"
#include "shell/loading/QDLoadingScene.h"
#include "shell/loading/QDUtilsSceneShow.h"

namespace loadingtest {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Player;
using engine::SceneManager;
using engine::Vector3;

class LoadingFadeTest : public LoadingFixture {};

// FadeIn is given 5.0 s, so a fade that used its argument would still be running when the callback
// is checked at 1.05 s. FadeOut is checked only for its clip and for having called back by 1.05 s.
TEST_F(LoadingFadeTest, PageFadeScalesTheLoadingObjectOverOneSecondAndPlaysItsClip) {
    GameObject* root = GameObject::Create("Root");
    // The page sits two levels below the root, so Create has to search the whole subtree for the
    // name "Loading", not just the direct children.
    GameObject* page = GameObject::Create("Loading", GameObject::Create("Panel", root->GetTransform())->GetTransform());
    // Starting from zero scale makes the growth visible: the later checks need x below 1 at 0.9 s
    // and exactly 1 after the end.
    page->GetTransform()->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    auto* animation = page->AddComponent<engine::Animation>();
    // The fade picks its clips by these names, "open" for FadeIn and "close" for FadeOut, so both
    // must be on the page's Animation.
    for (const char* clip : {"open", "close"}) animation->AddClip(std::make_shared<engine::AnimationClip>(clip), clip);

    NORVA::LoadingFade01* fade = NORVA::LoadingFade01::Create(root);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->GetLoadingPage(), page);
    int done = 0;
    fade->FadeIn(5.0f, [&] { ++done; });  // the duration does not change the one second
    ASSERT_NE(animation->PlayingClip(), nullptr);
    EXPECT_EQ(animation->PlayingClip()->GetName(), "open");
    // 0.9 s and then 0.15 s more bracket the one-second end: no callback yet at 0.9 s, exactly one
    // at 1.05 s.
    Player::StepSeconds(0.9f, kDt);
    EXPECT_EQ(done, 0);
    EXPECT_LT(page->GetTransform()->GetLocalScale().x, 1.0f);
    Player::StepSeconds(0.15f, kDt);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(page->GetTransform()->GetLocalScale(), Vector3(1.0f, 1.0f, 1.0f));

    fade->FadeOut(0.1f, [&] { ++done; });
    EXPECT_EQ(animation->PlayingClip()->GetName(), "close");
    Player::StepSeconds(1.05f, kDt);
    EXPECT_EQ(done, 2);

    // Without a "Loading" object there is nothing to fade, and no call back.
    NORVA::LoadingFade01* bare = NORVA::LoadingFade01::Create(GameObject::Create("Bare"));
    // The wait of 1.2 s is longer than a full fade, so a late callback would still raise the
    // counter above 2.
    bare->FadeIn(1.0f, [&] { ++done; });
    Player::StepSeconds(1.2f, kDt);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(NORVA::LoadingFade01::Create(nullptr), nullptr);
}

// Covers both directions of the camera fade. Create looks below the given object for a camera and
// puts the component on the camera's own object; with no camera there it returns null.
TEST_F(LoadingFadeTest, CameraFadeTweensItsWhiteMaterialAndCoversWhenDone) {
    GameObject* root = GameObject::Create("Root");
    GameObject* camera = GameObject::Create("Camera", GameObject::Create("Rig", root->GetTransform())->GetTransform());
    camera->AddComponent<engine::Camera>();
    EXPECT_EQ(NORVA::LoadingCameraFade::Create(GameObject::Create("NoCamera")), nullptr);

    NORVA::LoadingCameraFade* fade = NORVA::LoadingCameraFade::Create(root);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->GetGameObject(), camera);
    engine::Material* mat = fade->GetMaterial();
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->GetShader(), engine::Shader::Find("NVShader/Color"));
    // White with zero alpha: the overlay starts out invisible, and the fades checked below move
    // the alpha.
    EXPECT_EQ(mat->GetColor(), Color(1.0f, 1.0f, 1.0f, 0.0f));

    int done = 0;
    fade->FadeIn(0.5f, [&] { ++done; });  // over twice the duration
    // FadeIn(0.5) takes 2 * 0.5 = 1.0 s, so it is unfinished at 0.9 s and done at 1.05 s.
    // IsCovered turns true only with the end of the fade, not while the alpha is rising.
    Player::StepSeconds(0.9f, kDt);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(fade->IsCovered());
    Player::StepSeconds(0.15f, kDt);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(fade->IsCovered());
    EXPECT_FLOAT_EQ(mat->GetColor().a, 1.0f);

    fade->FadeOut(0.5f, [&] { ++done; });
    EXPECT_FALSE(fade->IsCovered());  // uncovered at once
    // FadeOut runs for the plain duration: 0.55 s is enough for 0.5 s, where a doubled one would
    // need 1.0 s.
    Player::StepSeconds(0.55f, kDt);
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(mat->GetColor().a, 0.0f);
}

// Adds a scene to show and a record of loaded scene names to the loading fixture. Cases compare
// that record with the exact sequence of loads they expect.
class SceneShowTest : public LoadingFixture {
protected:
    void SetUp() override {
        LoadingFixture::SetUp();
        // The build entry lists the name and RegisterScene supplies the contents; an object with
        // the scene's own name lets a test find out whether it was loaded.
        AddBuildEntry("ShowTarget");
        SceneManager::RegisterScene("ShowTarget", [] { GameObject::Create("ShowTarget"); });
        mToken = SceneManager::SceneLoaded().Add(
            [this](engine::Scene s, engine::LoadSceneMode) { loaded.push_back(s.name); });
        // ToSceneName is static and outlives a test, so a name left by an earlier case is dropped
        // here.
        NORVA::QDLoadingScene::ToSceneName.clear();
    }
    void TearDown() override {
        // The handler captures this fixture, so it has to go before the fixture does, and before
        // the base teardown.
        SceneManager::SceneLoaded().Remove(mToken);
        LoadingFixture::TearDown();
    }
    // Steps until the show is over; false if it never ends.
    bool RunShow() {
        // The limit of 300 frames is 5 s at 60 frames a second, far longer than the 0.2 s shows
        // used here.
        for (int i = 0; i < 300 && Show().IsShowing(); ++i) Step();
        Step();  // the released fade goes at the end of its frame
        return !Show().IsShowing();
    }
    static NORVA::QDUtilsSceneShow& Show() { return NORVA::QDUtilsSceneShow::SharedInstance(); }
    static int FadeObjects() {
        return static_cast<int>(GameObject::FindObjectsOfType<NORVA::QDScreenFade>(true).size());
    }

    std::vector<std::string> loaded;
    int mToken = 0;
};

// Runs three overloads of ShowScene through the same checks: the fade object survives the load, a
// second request is ignored, the loads come in the expected order and the fade is gone at the end.
TEST_F(SceneShowTest, CoversLoadsThenUncoversAndReleases) {
    struct Case {
        const char* name;
        std::function<void()> show;
        std::vector<std::string> loads;
        bool pageStays;  // the page of the start survives (additive show)
    };
    // Only the "release first" show passes through QDLoadingScene before its target. Only the
    // additive one leaves PageA alive.
    const Case cases[] = {
        {"replace", [] { Show().ShowScene("ShowTarget", 0.2f, 0.0f, false); }, {"ShowTarget"}, false},
        {"release first",
         [] { Show().ShowScene("ShowTarget", Color::Red(), 0.2f, 0.1f, true); },
         {"QDLoadingScene", "ShowTarget"},
         false},
        {"additive",
         [] { Show().ShowScene("ShowTarget", 0.2f, 0.0f, Color::Black(), nullptr, 0.0f, true, false); },
         {"ShowTarget"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh fixture. The framework has already called SetUp once and will
        // call TearDown after the body, so this pair keeps the calls balanced.
        TearDown();
        SetUp();
        Open("PageA");
        // Opening PageA is a load as well and would otherwise stand first in the list.
        loaded.clear();
        c.show();
        ASSERT_TRUE(Show().IsShowing());
        EXPECT_TRUE(Show().m_fade->GetGameObject()->IsKeptAcrossLoads());
        // The show time is split between covering and uncovering: 0.2 / 2 = 0.1 s each.
        EXPECT_FLOAT_EQ(Show().m_fade->m_fadeTime, 0.1f);  // half the show time
        // One show at a time: this one is ignored.
        Show().ShowScene("PageB", 0.2f, 0.0f, false);
        // The target of the running show must stay in place; the name of the refused request must
        // not overwrite it.
        EXPECT_EQ(Show().m_showSceneName, "ShowTarget");

        ASSERT_TRUE(RunShow());
        EXPECT_EQ(loaded, c.loads);
        EXPECT_EQ(FadeObjects(), 0);
        EXPECT_EQ(GameObject::Find("PageA") != nullptr, c.pageStays);
        EXPECT_NE(GameObject::Find("ShowTarget"), nullptr);
    }
}

// A picture that cannot be found must stop the show before it starts, and hiding without a running
// show must leave no trace.
TEST_F(SceneShowTest, MissingPictureOrNothingToHideDoesNothing) {
    Open("PageA");
    loaded.clear();
    Show().ShowScene("ShowTarget", "UI/Textures/NoSuchPicture", 0.2f, 0.0f, false);
    EXPECT_FALSE(Show().IsShowing());
    Show().HideSceneLoading(nullptr);
    // 30 frames are half a second, longer than the 0.2 s show time, so a show started by mistake
    // would have loaded its scene by now.
    Step(30);
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(FadeObjects(), 0);
}

}  // namespace
}  // namespace loadingtest
