#include <nlohmann/json.hpp>

#include "engine/anim/SkeletonAnimation.h"
#include "hub_fixture.h"

using namespace hubtest;
using NORVA::MainScene;

namespace {

using HubMissingDataTest = HubTest;

// A hub scene without its map: every missing object is logged, and the
// timers, the tutorial and the race gate run without touching anything.
TEST_F(HubMissingDataTest, MissingObjectsAreLoggedAndSkipped) {
    engine::SceneManager::RegisterSceneJson("HubBare", nlohmann::json::parse(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "UI Root", "layer": "UI", "components": [{"type": "UIRoot"}], "children": [
            {"name": "Camera", "layer": "UI", "components": [{"type": "Camera", "orthographic": true},
                                                             {"type": "UICamera"}]},
            {"name": "Screen_TopLeft", "layer": "UI"}]},
        {"name": "Art", "children": [{"name": "BuildingRoot", "children": [{"name": "002"}]}]},
        {"name": "PBase", "components": [{"type": "MainScene"}]}
    ]})"));
    mHost.ready = true;
    engine::SceneManager::LoadScene("HubBare");
    RunSeconds(0.2);
    engine::GameObject* go = engine::GameObject::Find("PBase");
    MainScene* page = go ? go->GetComponent<MainScene>() : nullptr;
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsPageLoaded());
    EXPECT_GE(engine::Debug::CountContaining(engine::LogLevel::Error, "MainScene: no "), 8);
    EXPECT_EQ(page->mBuildingSkeletonList.size(), 7u);
    EXPECT_EQ(page->GetBuilding(6), nullptr);
    ASSERT_NE(page->GetBuilding(1), nullptr);  // "002" without its parts is still a building
    EXPECT_EQ(page->mBuildingSkeletonList[1].Get(), nullptr);

    RunSeconds(61.0);  // the package start finds no package
    page->ClickBuilding(MainScene::kRaceGateName);
    page->OnCoinsPackageClick(nullptr);
    page->ClickBuildingCallBack(nullptr);
    page->OnCoinsGetFreeRewardFinish();
    RunSeconds(1.0);
    EXPECT_TRUE(mRequests.empty());
}

}  // namespace
