// Scroll views: dragging past the bounds springs back on release, drag
// amounts, and the spring that moves a panel.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/ui/SpringPanel.h"
#include "engine/ui/UIDragScrollView.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIWidget.h"
#include "fixtures/ui_fixture.h"
#include "fixtures/EngineTest.h"

using namespace engine;

namespace {

class UIScrollViewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = uitest::BuildUIScene();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Screen::Reset();
    }
    // A window of 400 x 300 at the screen centre with `count` items of
    // 300 x 100 (vertical: stacked downwards from y = 100, 100 apart;
    // horizontal: side by side from x = -100, 300 apart).
    UIScrollView* MakeView(UIScrollMovement movement, int count) {
        GameObject* go = GameObject::Create("Scroll", scene.root->GetTransform());
        go->SetLayer(uitest::kUILayer);
        UIPanel* panel = go->AddComponent<UIPanel>();
        panel->SetClipping(UIClipping::SoftClip);
        panel->SetBaseClipRegion(Vector4(0, 0, 400, 300));
        panel->SetClipSoftness(Vector2(0, 0));
        UIScrollView* sv = go->AddComponent<UIScrollView>();
        sv->SetMovement(movement);
        sv->SetDragEffect(UIDragEffect::MomentumAndSpring);
        for (int i = 0; i < count; ++i) {
            const Vector2 pos = movement == UIScrollMovement::Vertical ? Vector2(0, 100.0f - 100.0f * i)
                                                                       : Vector2(-100.0f + 300.0f * i, 0);
            UIWidget* w = uitest::AddTouchWidget(go, "Item" + std::to_string(i), pos, 300, 100, 1);
            w->GetGameObject()->AddComponent<UIDragScrollView>();
        }
        return sv;
    }
    static bool SpringRunning(UIScrollView* sv) {
        const SpringPanel* sp = sv->GetComponent<SpringPanel>();
        return sp && sp->IsEnabled();
    }
    static void StepUntilAtRest(UIScrollView* sv) {
        for (int i = 0; i < 600 && (SpringRunning(sv) || sv->currentMomentum().SqrMagnitude() > 0.0f); ++i)
            uitest::Step();
    }

    uitest::UIScene scene;
};

TEST_F(UIScrollViewTest, DraggedPastItsBoundsSpringsBackAfterRelease) {
    struct Case {
        float dragPixels;  // + up, - down
        float heldOffset;  // content displacement while held (the first step only starts the drag)
        float restY;       // where the content comes to rest
    } cases[] = {
        {-200.0f, -160.0f, 0.0f},  // pulled down past the top: back to the top
        {500.0f, 400.0f, 300.0f},  // pushed up past the bottom: back to the bottom end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dragPixels);
        UIScrollView* sv = MakeView(UIScrollMovement::Vertical, 6);  // content y in [-450, 150]
        Transform* t = sv->GetTransform();
        UIPanel* panel = sv->panel();
        int started = 0, finished = 0, stopped = 0;
        sv->onDragStarted.Add([&] { ++started; });
        sv->onDragFinished.Add([&] { ++finished; });
        sv->onStoppedMoving.Add([&] { ++stopped; });

        const Vector2 from(667, 375);
        uitest::TouchDown(0, from);
        for (int i = 1; i <= 5; ++i) uitest::TouchMove(0, from + Vector2(0, c.dragPixels * i / 5.0f));
        // Nothing holds the content back while the finger is down.
        EXPECT_NEAR(t->GetLocalPosition().y, c.heldOffset, 0.01f);
        EXPECT_NEAR(panel->GetClipOffset().y, -c.heldOffset, 0.01f) << "the window stays put";
        EXPECT_EQ(t->GetLocalPosition().x, 0.0f) << "vertical only";

        uitest::TouchUp(0, from + Vector2(0, c.dragPixels));
        EXPECT_TRUE(SpringRunning(sv));
        StepUntilAtRest(sv);
        EXPECT_FALSE(SpringRunning(sv));
        EXPECT_NEAR(t->GetLocalPosition().y, c.restY, 0.2f);
        // At rest the content covers the window exactly at one end.
        const Bounds b = sv->bounds();
        const auto clip = panel->worldCorners();
        const float top = t->TransformPoint(b.Max()).y, bottom = t->TransformPoint(b.Min()).y;
        EXPECT_GE(top, clip[1].y - 1e-3f);
        EXPECT_LE(bottom, clip[0].y + 1e-3f);
        EXPECT_TRUE(std::fabs(top - clip[1].y) < 1e-3f || std::fabs(bottom - clip[0].y) < 1e-3f);
        EXPECT_EQ(started, 1);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(stopped, 1);
        Object::DestroyImmediate(sv->GetGameObject());
        uitest::Step(30);
    }
}

TEST_F(UIScrollViewTest, DragAmountPlacesTheContentAndResetReturnsToTheStart) {
    UIScrollView* sv = MakeView(UIScrollMovement::Horizontal, 4);  // content x in [-250, 950]
    const Bounds b = sv->bounds();
    ASSERT_NEAR(b.Size().x, 1200.0f, 1e-3f);
    for (float x : {0.0f, 0.25f, 1.0f}) {
        SCOPED_TRACE(x);
        sv->SetDragAmount(x, 0.0f);
        EXPECT_NEAR(sv->GetDragAmount().x, x, 1e-4f);
        // The window's left edge in content space moves over the overhang.
        const Vector4 clip = sv->panel()->finalClipRegion();
        EXPECT_NEAR(clip.x - 200.0f, -250.0f + x * (1200.0f - 400.0f), 1e-2f);
        EXPECT_NEAR(sv->GetTransform()->GetLocalPosition().x, -clip.x, 1e-2f) << "content moved the other way";
    }
    sv->ResetPosition();
    EXPECT_NEAR(sv->GetDragAmount().x, 0.0f, 1e-4f);
    EXPECT_FALSE(sv->RestrictWithinBounds(true)) << "the start is within bounds";
}

TEST_F(UIScrollViewTest, SpringPanelMovesThePanelAndItsClipOffset) {
    GameObject* go = uitest::AddPanel(scene.root, "Panel", 0)->GetGameObject();
    go->GetComponent<UIPanel>()->SetClipping(UIClipping::SoftClip);
    int finished = 0;
    SpringPanel* sp = SpringPanel::Begin(go, Vector3(0, 100, 0), 10.0f);
    ASSERT_NE(sp, nullptr);
    sp->onFinished = [&] {
        ++finished;
        EXPECT_EQ(SpringPanel::current.Get(), sp);
    };
    uitest::Step();
    const float first = go->GetTransform()->GetLocalPosition().y;
    EXPECT_NEAR(first, 100.0f * (1.0f - std::exp(-10.0f / 60.0f)), 1e-3f);
    for (int i = 0; i < 600 && sp->IsEnabled(); ++i) uitest::Step();
    EXPECT_FALSE(sp->IsEnabled());
    EXPECT_EQ(go->GetTransform()->GetLocalPosition(), Vector3(0, 100, 0));
    EXPECT_NEAR(go->GetComponent<UIPanel>()->GetClipOffset().y, -100.0f, 1e-3f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(SpringPanel::current.Get(), nullptr);
}

}  // namespace
