// Anchors keep their object at a side of the screen.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/ui/UIAnchor.h"
#include "fixtures/ui_fixture.h"
#include "fixtures/EngineTest.h"

using namespace engine;

namespace {

class UIAnchorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = uitest::BuildUIScene(1000, 500);
    }
    // The screen is shared by the whole program, so it is reset to keep one test's resolution out
    // of the next.
    void TearDown() override {
        EngineTest::TearDown();
        Screen::Reset();
    }
    uitest::UIScene scene;
};

TEST_F(UIAnchorTest, PlacesItsObjectAtTheScreenSide) {
    using Side = UIAnchor::Side;
    // The expected pixel is the side's point plus the pixel offset plus the relative offset times
    // the screen size, counted from the lower left. TopRight with -0.1 gives 1000 - 100 = 900;
    // Bottom with 0.5 gives 0 + 250.
    struct Case {
        Side side;
        Vector2 pixelOffset;
        Vector2 relativeOffset;
        Vector2 expectedPixel;
    } cases[] = {
        {Side::BottomLeft, {0, 0}, {0, 0}, {0, 0}},       {Side::Left, {0, 0}, {0, 0}, {0, 250}},
        {Side::TopLeft, {10, -20}, {0, 0}, {10, 480}},    {Side::Top, {0, 0}, {0, 0}, {500, 500}},
        {Side::TopRight, {0, 0}, {-0.1f, 0}, {900, 500}}, {Side::Right, {0, 0}, {0, 0}, {1000, 250}},
        {Side::BottomRight, {0, 90}, {0, 0}, {1000, 90}}, {Side::Bottom, {0, 0}, {0, 0.5f}, {500, 250}},
        {Side::Center, {0, 0}, {0, 0}, {500, 250}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.side));
        GameObject* go = GameObject::Create("Screen_Anchor", scene.root->GetTransform());
        go->SetLayer(uitest::kUILayer);
        // A depth other than zero shows whether placing the object overwrites z.
        go->GetTransform()->SetLocalPosition({0, 0, 3});
        UIAnchor* a = go->AddComponent<UIAnchor>();
        a->SetSide(c.side);
        a->SetPixelOffset(c.pixelOffset);
        a->SetRelativeOffset(c.relativeOffset);
        // The anchor does its placing during a frame, so the settings show only after a step.
        uitest::Step();
        const Vector2 px = uitest::ScreenOf(scene, go);
        EXPECT_NEAR(px.x, c.expectedPixel.x, 1e-2f);
        EXPECT_NEAR(px.y, c.expectedPixel.y, 1e-2f);
        EXPECT_NEAR(go->GetTransform()->GetLocalPosition().z, 3.0f, 1e-3f) << "depth kept";
        Object::DestroyImmediate(go);
    }
}

TEST_F(UIAnchorTest, FollowsScreenAndOffsetChanges) {
    GameObject* go = GameObject::Create("Screen_TopRight", scene.root->GetTransform());
    go->SetLayer(uitest::kUILayer);
    UIAnchor* a = go->AddComponent<UIAnchor>();
    a->SetSide(UIAnchor::Side::TopRight);
    uitest::Step();
    // Taken after the first step, since placing the object changes its transform.
    const uint32_t stamp = go->GetTransform()->ChangeStamp();
    uitest::Step(3);
    EXPECT_EQ(go->GetTransform()->ChangeStamp(), stamp) << "nothing changed: the object is not touched";

    // The anchor must notice the new size without being told and move to the new corner.
    Screen::SetResolution(800, 600);
    uitest::Step();
    Vector2 px = uitest::ScreenOf(scene, go);
    EXPECT_NEAR(px.x, 800.0f, 1e-2f);
    EXPECT_NEAR(px.y, 600.0f, 1e-2f);

    // Counted from the corner of the resized screen: 800 - 50 = 750 and 600 - 60 = 540.
    a->SetPixelOffset({-50, -60});
    uitest::Step();
    px = uitest::ScreenOf(scene, go);
    EXPECT_NEAR(px.x, 750.0f, 1e-2f);
    EXPECT_NEAR(px.y, 540.0f, 1e-2f);
}

}  // namespace
