// Next on the princess dress-up page: the slots touched in the visit go back
// to their defaults, the completion particles come on after 1 s, one
// completed dress-up is counted and the title page is requested 5 s later;
// a second tap on Next does nothing.
#include "engine/render/Camera.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIWidget.h"
#include "home/levelmanager.h"
#include "tests/minigames/care/p001_test_support.h"

namespace p001test {
namespace {

class P001NextTest : public P001Test {
protected:
    void WearTwoItems() {
        Click("Dress", "Dress_05");
        Seconds(0.5f);
        Click("Shoes", "Shoes_02");
        Seconds(0.5f);
        ASSERT_TRUE(NextShown());
    }
    static engine::GameObject* CompletionParticles() {
        return engine::GameObject::Find("Art")->GetTransform()->Find("TaskCompleteParticles")->GetGameObject();
    }
};

TEST_F(P001NextTest, NextResetsTouchedSlotsCountsOnceAndLeavesAfterFiveSeconds) {
    NORVA::GameProgressData::Instance()->SetDress("1001", "Crown", "Crown_03");
    OpenScene();
    WearTwoItems();

    Page()->OnClickNextBtn();
    EXPECT_EQ(Saved("Dress"), "");
    EXPECT_EQ(Saved("Shoes"), "");
    EXPECT_EQ(Role()->QueryDress("Dress"), "Dress_01");
    EXPECT_EQ(Saved("Crown"), "Crown_03");  // untouched in this visit
    EXPECT_EQ(engine::PlayerPrefs::GetInt("countvalue", 0), 1);

    Seconds(0.5f);
    Page()->OnClickNextBtn();  // the second tap is ignored
    EXPECT_EQ(engine::PlayerPrefs::GetInt("countvalue", 0), 1);
    EXPECT_FALSE(CompletionParticles()->ActiveSelf());
    Seconds(0.6f);
    EXPECT_TRUE(CompletionParticles()->ActiveSelf());

    Seconds(3.8f);  // 4.9 s after the first tap
    EXPECT_TRUE(mSceneRequests.empty());
    Seconds(0.2f);
    EXPECT_EQ(mSceneRequests, (std::vector<std::string>{"MainPage"}));
    Seconds(1.0f);  // the ignored tap scheduled nothing
    EXPECT_EQ(mSceneRequests.size(), 1u);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("countvalue", 0), 1);
}

TEST_F(P001NextTest, NextButtonClickRunsThePagesNext) {
    OpenScene();
    WearTwoItems();
    auto* button = NextButton()->GetComponent<engine::UIButton>();
    ASSERT_NE(button, nullptr);
    engine::EventDelegate::Execute(button->onClick);
    engine::EventDelegate::Execute(button->onClick);
    EXPECT_TRUE(Page()->IsNextClicked());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("countvalue", 0), 1);
    Seconds(5.1f);
    EXPECT_EQ(mSceneRequests, (std::vector<std::string>{"MainPage"}));
}

TEST_F(P001NextTest, SceneWithoutLevelmanagerStillCountsTheDressUp) {
    engine::PlayerPrefs::SetInt("countvalue", 3);
    OpenScene();
    engine::Object::DestroyImmediate(engine::GameObject::Find("levelmanager"));
    ASSERT_EQ(NORVA::levelmanager::GetInstance(), nullptr);
    WearTwoItems();
    Page()->OnClickNextBtn();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("countvalue", 0), 4);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("progresscount", 0), 1);
    Seconds(5.1f);
    EXPECT_EQ(mSceneRequests, (std::vector<std::string>{"MainPage"}));
}

// Next starts the screenshot flash set up in the scene: after 1 s the black
// screen fades in, 0.5 s later the scene's cameras give way to the
// screenshot camera and panel, the completion particles go and the black
// screen is gone.
TEST_F(P001NextTest, NextPlaysTheScreenshotFlash) {
    OpenScene();
    WearTwoItems();
    engine::GameObject* art = engine::GameObject::Find("Art");
    auto camera = [&](const char* path) { return engine::GameObject::Find(path)->GetComponent<engine::Camera>(); };
    engine::Camera* mainCamera = camera("Art/Main Camera");
    engine::Camera* uiCamera = camera("UI Root/Camera");
    engine::Camera* shotCamera = camera("Art/Screenshot Camera");
    engine::GameObject* panel = art->GetTransform()->Find("ScreenShotPanel")->GetGameObject();
    engine::GameObject* black =
        engine::GameObject::Find("UI Root")->GetTransform()->Find("WhiteScreen")->GetGameObject();
    ASSERT_TRUE(mainCamera && uiCamera && shotCamera && panel && black);
    EXPECT_FALSE(shotCamera->IsEnabled());
    EXPECT_FALSE(black->ActiveSelf());

    Page()->OnClickNextBtn();
    Seconds(1.4f);
    EXPECT_TRUE(black->ActiveSelf());
    const engine::Color c = black->GetComponent<engine::UIWidget>()->GetColor();
    EXPECT_NEAR(c.a, 0.4f, 0.05f);
    EXPECT_FLOAT_EQ(c.r + c.g + c.b, 0.0f);
    EXPECT_TRUE(mainCamera->IsEnabled());
    EXPECT_FALSE(panel->ActiveSelf());

    Seconds(0.2f);
    EXPECT_FALSE(mainCamera->IsEnabled());
    EXPECT_FALSE(uiCamera->IsEnabled());
    EXPECT_TRUE(shotCamera->IsEnabled());
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(CompletionParticles()->ActiveSelf());
    EXPECT_FALSE(black->ActiveSelf());
}

}  // namespace
}  // namespace p001test
