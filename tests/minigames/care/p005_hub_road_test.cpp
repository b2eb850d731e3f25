// The feeding scenes from the map hub: buildings "004" and "005" open "P004"
// and "P005" through the loading scene, and each leads back to the hub, by
// its "Map" button or the back key. "P005" has no page number: asking for it
// logs once and answers no page.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/runtime/Input.h"
#include "home/hub_fixture.h"
#include "minigames/care/P005Scene.h"

using namespace hubtest;

namespace {

class FeedingRoadTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        Progress()->DisenableFirstRunMiniGame();
        NORVA::PBase::SetSceneChangeHandler({});
        engine::SceneManager::SetBuildScenes({"Main", "LoadingScene", "LoadingBlankScene", "P004", "P005"});
    }
    static std::string Active() { return engine::SceneManager::GetActiveScene().name; }
    static void TapMapButton() {
        engine::GameObject* button = engine::GameObject::Find("UI Root/Screen_TopLeft/BackBtn");
        ASSERT_NE(button, nullptr);
        engine::GameObject* camGo = engine::GameObject::Find("UI Root/Camera");
        ASSERT_NE(camGo, nullptr);
        const engine::Vector3 p =
            camGo->GetComponent<engine::Camera>()->WorldToScreenPoint(button->GetTransform()->GetPosition());
        uitest::Tap(0, engine::Vector2(p.x, p.y));
    }
};

TEST_F(FeedingRoadTest, Building004OpensTheFeedingSceneAndItsMapButtonLeadsBack) {
    ASSERT_NE(Load(), nullptr);
    TapBuilding("004");
    RunSeconds(2.0);
    ASSERT_EQ(Active(), "P004");
    EXPECT_NE(engine::GameObject::Find("Art/Horse"), nullptr);
    RunSeconds(2.0);
    TapMapButton();
    RunSeconds(2.0);
    EXPECT_EQ(Active(), "Main");
}

TEST_F(FeedingRoadTest, Building005OpensThePageWithoutANumberAndTheBackKeyLeadsBack) {
    ASSERT_NE(Load(), nullptr);
    ShowLeftEnd();
    TapBuilding("005");
    RunSeconds(2.0);
    ASSERT_EQ(Active(), "P005");
    engine::GameObject* pageGo = engine::GameObject::Find("PBase");
    auto* page = pageGo ? pageGo->GetComponent<NORVA::P005Scene>() : nullptr;
    ASSERT_NE(page, nullptr);
    RunSeconds(2.0);
    EXPECT_TRUE(page->IsPageLoaded());
    EXPECT_EQ(page->GetPageNum(), NORVA::P005Scene::kNoPage);
    EXPECT_EQ(engine::Debug::CountContaining(NORVA::P005Scene::kNoPageError), 1);
    EXPECT_EQ(page->QueryCurrentPage(), "-1");
    page->OnClickCamera();

    engine::Input::TapKey(engine::KeyCode::Escape);
    RunSeconds(2.0);
    EXPECT_EQ(Active(), "Main");
    EXPECT_EQ(engine::Debug::CountContaining("sNextScene Main"), 1);  // one change, not two
}

}  // namespace
