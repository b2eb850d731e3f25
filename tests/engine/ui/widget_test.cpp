// Widget geometry, alpha through panels, the root's scale, colliders that
// follow widgets, progress bars and labels.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIBoxColliderHelper.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIMath.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/UIWidget.h"
#include "fixtures/EngineTest.h"

using namespace engine;

namespace {

// Puts the screen back after each test, since the root scale test changes its resolution and later
// tests should not inherit that.
class UIWidgetTest : public EngineTest {
protected:
    void SetUp() override { EngineTest::SetUp(); }
    void TearDown() override {
        EngineTest::TearDown();
        Screen::Reset();
    }
};

TEST_F(UIWidgetTest, CornersFollowPivotAndTransform) {
    // The bottom left corner is minus the pivot's fraction of the 100 x 50 size. TopRight is (1,
    // 1), giving (-100, -50); Center is (0.5, 0.5), giving (-50, -25).
    struct Case {
        UIPivot pivot;
        Vector2 bottomLeft;
    } cases[] = {
        {UIPivot::TopLeft, {0, -50}},  {UIPivot::Top, {-50, -50}},    {UIPivot::TopRight, {-100, -50}},
        {UIPivot::Left, {0, -25}},     {UIPivot::Center, {-50, -25}}, {UIPivot::Right, {-100, -25}},
        {UIPivot::BottomLeft, {0, 0}}, {UIPivot::Bottom, {-50, 0}},   {UIPivot::BottomRight, {-100, 0}},
    };
    GameObject* go = GameObject::Create("W");
    UIWidget* w = go->AddComponent<UIWidget>();
    w->SetDimensions(100, 50);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pivot));
        w->SetPivot(c.pivot);
        // Corners run clockwise from the bottom left: bottom left, top left, top right, bottom
        // right. The world corners use the same order.
        const auto lc = w->localCorners();
        const Vector3 bl(c.bottomLeft.x, c.bottomLeft.y, 0);
        EXPECT_EQ(lc[0], bl);
        EXPECT_EQ(lc[1], bl + Vector3(0, 50, 0));
        EXPECT_EQ(lc[2], bl + Vector3(100, 50, 0));
        EXPECT_EQ(lc[3], bl + Vector3(100, 0, 0));
        // Moves and scales the object to check the world corners. For TopLeft the top right corner
        // is (100, 0) locally, so it lands at (10, 20) + (200, 0) = (210, 20).
        go->GetTransform()->SetLocalPosition({10, 20, 0});
        go->GetTransform()->SetLocalScale({2, 2, 1});
        EXPECT_EQ(w->worldCorners()[2], Vector3(10, 20, 0) + (bl + Vector3(100, 50, 0)) * 2.0f);
        // Going back to the identity after a read shows that the corners just computed are not
        // kept, and gives the next pivot a clean start.
        go->GetTransform()->SetLocalPosition({0, 0, 0});
        go->GetTransform()->SetLocalScale({1, 1, 1});
        EXPECT_EQ(w->worldCorners()[0], bl) << "the cache follows the transform";
    }
}

TEST_F(UIWidgetTest, RelativeBoundsCoverActiveEnabledWidgets) {
    GameObject* root = GameObject::Create("Content");
    // Moves the content root away from the origin so that relative and absolute bounds differ.
    root->GetTransform()->SetPosition({100, 0, 0});
    auto add = [&](const char* name, Vector3 pos, int w, int h) {
        GameObject* go = GameObject::Create(name, root->GetTransform());
        go->GetTransform()->SetLocalPosition(pos);
        UIWidget* wd = go->AddComponent<UIWidget>();
        wd->SetDimensions(w, h);
        return wd;
    };
    // A spans -50 to 50 on both axes. B spans x 275 to 325 and y -125 to -75. The expected box
    // takes its left and top from A and its right and bottom from B.
    add("A", {0, 0, 0}, 100, 100);
    add("B", {300, -100, 0}, 50, 50);
    // This widget and the next lie far outside the others, so counting either one by mistake would
    // shift the bounds visibly. One is hidden by its object, the other by its component.
    add("Hidden", {-1000, 0, 0}, 10, 10)->GetGameObject()->SetActive(false);
    add("Off", {0, 1000, 0}, 10, 10)->SetEnabled(false);
    const Bounds b = UIMath::CalculateRelativeWidgetBounds(root->GetTransform());
    EXPECT_EQ(b.Min(), Vector3(-50, -125, 0));
    EXPECT_EQ(b.Max(), Vector3(325, 50, 0));
    // The last argument takes in the inactive and the disabled widget: -1000 less half a width of
    // 10 is -1005, and 1000 plus half a height is 1005.
    const Bounds all = UIMath::CalculateRelativeWidgetBounds(root->GetTransform(), root->GetTransform(), true);
    EXPECT_EQ(all.Min().x, -1005.0f);
    EXPECT_EQ(all.Max().y, 1005.0f);
    // The same box in world space, shifted by the root's x of 100: -50 + 100 = 50.
    const Bounds world = UIMath::CalculateAbsoluteWidgetBounds(root->GetTransform());
    EXPECT_EQ(world.Min(), Vector3(50, -125, 0));
}

TEST_F(UIWidgetTest, FinalAlphaMultipliesThePanelChain) {
    GameObject* outer = GameObject::Create("Outer");
    outer->AddComponent<UIPanel>()->SetAlpha(0.5f);
    GameObject* inner = GameObject::Create("Inner", outer->GetTransform());
    UIPanel* innerPanel = inner->AddComponent<UIPanel>();
    innerPanel->SetAlpha(0.5f);
    GameObject* go = GameObject::Create("W", inner->GetTransform());
    UIWidget* w = go->AddComponent<UIWidget>();
    w->SetAlpha(0.5f);
    // The widget belongs to the nearest panel above it, while its alpha takes in both: 0.5 * 0.5 *
    // 0.5 = 0.125.
    EXPECT_EQ(w->panel(), innerPanel);
    EXPECT_FLOAT_EQ(w->finalAlpha(), 0.125f);
    // A disabled panel no longer owns the widget and drops out of the product, leaving 0.5 * 0.5 =
    // 0.25.
    innerPanel->SetEnabled(false);
    EXPECT_EQ(w->panel(), outer->GetComponent<UIPanel>()) << "the panel lookup follows panels coming and going";
    EXPECT_FLOAT_EQ(w->finalAlpha(), 0.25f);
}

TEST_F(UIWidgetTest, RootScaleAndPixelSizeAdjustment) {
    // The adjustment is UI units per screen pixel. Fixed size on a screen 1500 high gives 750 /
    // 1500 = 0.5. Pixel perfect keeps 1 until the height leaves its limits: 1536 / 2000 = 0.768
    // and 320 / 200 = 1.6.
    struct Case {
        UIRootScaling style;
        int screenW, screenH;
        bool fitWidth;
        float adjustment;
    } cases[] = {
        {UIRootScaling::FixedSize, 1334, 750, false, 1.0f},       {UIRootScaling::FixedSize, 2668, 1500, false, 0.5f},
        {UIRootScaling::FixedSize, 1000, 1000, true, 1.334f},      // 1334 units wide: 1334 tall on a square screen
        {UIRootScaling::PixelPerfect, 1000, 2000, false, 0.768f},  // clamped to the maximum of 1536
        {UIRootScaling::PixelPerfect, 400, 200, false, 1.6f},      // ... and the minimum of 320
        {UIRootScaling::PixelPerfect, 1334, 750, false, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenH);
        Screen::SetResolution(c.screenW, c.screenH);
        GameObject* go = GameObject::Create("UI Root");
        UIRoot* r = go->AddComponent<UIRoot>();
        r->SetScalingStyle(c.style);
        r->SetFitWidth(c.fitWidth);
        // No frame is stepped here, so the scale is brought up to date by hand.
        r->UpdateScale();
        EXPECT_NEAR(r->pixelSizeAdjustment(), c.adjustment, 1e-4f);
        // Adjustment times screen height is the height in UI units, and that height spans 2 world
        // units. At 750 units the scale is 2 / 750.
        const float s = 2.0f / (c.adjustment * static_cast<float>(c.screenH));
        EXPECT_NEAR(go->GetTransform()->GetLocalScale().x, s, 1e-6f);
        GameObject* child = GameObject::Create("Child", go->GetTransform());
        // The static lookup starts at any object below the root and gives the root's own value.
        EXPECT_NEAR(UIRoot::GetPixelSizeAdjustment(child), c.adjustment, 1e-4f);
        // Removes this root before the next case creates its own, so two never exist together.
        Object::DestroyImmediate(go);
    }
    // With no root above the object, the neutral factor 1 comes back.
    EXPECT_EQ(UIRoot::GetPixelSizeAdjustment(GameObject::Create("NoRoot")), 1.0f);
}

TEST_F(UIWidgetTest, WidgetColliderFollowsTheWidget) {
    GameObject* go = GameObject::Create("Btn");
    UIWidget* w = go->AddComponent<UIWidget>();
    w->SetDimensions(80, 40);
    // Adds a trigger box that matches the widget, flat in z.
    BoxCollider* box = UIBoxColliderHelper::AddWidgetCollider(go);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_EQ(box->GetSize(), Vector3(80, 40, 0));
    // Neither this call nor the next touches the collider, and no frame is stepped, yet the box
    // follows. A bottom left pivot puts the widget's middle at half its size: (50, 30).
    w->SetPivot(UIPivot::BottomLeft);
    w->SetDimensions(100, 60);
    EXPECT_EQ(box->GetSize(), Vector3(100, 60, 0));
    EXPECT_EQ(box->GetCenter(), Vector3(50, 30, 0));

    // Without a widget of its own: the widgets below it.
    GameObject* group = GameObject::Create("Group");
    GameObject* child = GameObject::Create("Sprite", group->GetTransform());
    // The group's box is in the group's own space, so its centre shows this child's offset of 20.
    child->GetTransform()->SetLocalPosition({20, 0, 0});
    child->AddComponent<UISprite>()->SetDimensions(30, 10);
    BoxCollider* gb = UIBoxColliderHelper::AddWidgetCollider(group);
    EXPECT_EQ(gb->GetCenter(), Vector3(20, 0, 0));
    EXPECT_EQ(gb->GetSize(), Vector3(30, 10, 0));
    EXPECT_EQ(UIBoxColliderHelper::AddWidgetCollider(nullptr), nullptr);
}

TEST_F(UIWidgetTest, ProgressBarDrivesItsForegroundAndReportsChanges) {
    GameObject* go = GameObject::Create("HeartProgressBar");
    UIProgressBar* bar = go->AddComponent<UIProgressBar>();
    GameObject* fgGo = GameObject::Create("Foreground", go->GetTransform());
    UISprite* fg = fgGo->AddComponent<UISprite>();
    // The bar changes the width, so a left pivot keeps the left edge in place while the right edge
    // moves.
    fg->SetPivot(UIPivot::Left);
    fg->SetDimensions(200, 20);
    bar->SetForegroundWidget(fg);
    // Starts outside the bar's range of 0 to 1, so the first report cannot be mistaken for the
    // initial value.
    float seen = -1.0f;
    // The callback takes no argument and reads the bar that is reporting from
    // UIProgressBar::current.
    EventDelegate::Add(bar->onChange, [&] { seen = UIProgressBar::current->GetValue(); });

    // Each value differs from the one before, so each has a change to report. 0.25 gives a width
    // of 50, and 0 gives an empty foreground.
    for (float v : {0.25f, 0.0f, 1.0f}) {
        bar->SetValue(v);
        EXPECT_EQ(fg->GetWidth(), static_cast<int>(200 * v));
        EXPECT_EQ(seen, v);
    }
    // Values above 1 are clamped.
    bar->SetValue(7.0f);
    EXPECT_EQ(bar->GetValue(), 1.0f);

    // The last value was 1, so the width is 200 at this point. From here on the fill amount
    // carries the value and the width stays.
    fg->SetType(UISpriteType::Filled);
    bar->SetValue(0.4f);
    EXPECT_FLOAT_EQ(fg->GetFillAmount(), 0.4f);
    EXPECT_EQ(fg->GetWidth(), 200) << "a filled sprite keeps its size";

    // Five steps are the stops 0, 0.25, 0.5, 0.75 and 1. 0.6 * 4 = 2.4 goes to stop 2, which is
    // 0.5.
    bar->SetNumberOfSteps(5);
    bar->SetValue(0.6f);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.5f);
}

TEST_F(UIWidgetTest, LabelSizeFollowsItsText) {
    GameObject* go = GameObject::Create("Label");
    UILabel* l = go->AddComponent<UILabel>();
    l->SetFontSize(20);
    // Lets the label take its size from the text, so no dimensions are set here. Five letters at
    // half the font size each are 5 * 10 = 50 wide, and one line is 20 high.
    l->SetOverflow(UILabelOverflow::ResizeFreely);
    l->SetText("Hello");
    EXPECT_EQ(l->GetWidth(), 50);
    EXPECT_EQ(l->GetHeight(), 20);
    // The wider line decides: three characters at the full 20 make 60, against 20 for "ab". Two
    // lines make 40 high.
    l->SetText("ab\n\xE4\xBD\xA0\xE5\xA5\xBD\xE5\x90\x97");  // three wide characters on the second line
    EXPECT_EQ(l->GetWidth(), 60);
    EXPECT_EQ(l->GetHeight(), 40);
}

TEST_F(UIWidgetTest, TweensDriveAlphaColourAndValue) {
    GameObject* go = GameObject::Create("W");
    UIWidget* w = go->AddComponent<UIWidget>();
    w->SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
    // The panel and the bar share the widget's object, so three tweens run side by side on one
    // object, each driving a different component.
    UIPanel* panel = go->AddComponent<UIPanel>();
    UIProgressBar* bar = go->AddComponent<UIProgressBar>();
    bar->SetValue(0.0f);
    UITweens::Alpha(w, 0.0f, 0.5f);
    UITweens::PanelAlpha(panel, 0.5f, 0.5f);
    UITweens::Value(bar, 1.0f, 0.5f);
    // Runs past the 0.5 second duration, so the checks see end values and do not depend on easing
    // or on the exact last frame.
    Player::StepSeconds(0.6f, 1.0f / 60.0f);
    EXPECT_EQ(w->GetColor(), Color(0.2f, 0.4f, 0.6f, 0.0f)) << "only the alpha moved";
    EXPECT_FLOAT_EQ(panel->GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(bar->GetValue(), 1.0f);
    // Unlike the alpha tween, this one moves all four channels, so the alpha also returns from 0
    // to 1.
    UITweens::ColorTo(w, Color(1, 0, 0, 1), 0.2f);
    Player::StepSeconds(0.3f, 1.0f / 60.0f);
    EXPECT_EQ(w->GetColor(), Color(1, 0, 0, 1));
    // A null target gives back an inactive tween instead of failing.
    EXPECT_FALSE(UITweens::Alpha(nullptr, 1.0f, 1.0f).IsActive());
}

}  // namespace

using UIWidgetListTest = EngineTest;

// Switches widgets off and on at both ends of a list of two, where a removal or a second
// registration could disturb the other entry.
TEST_F(UIWidgetListTest, AWidgetHiddenAndShownAgainIsListedOnceMore) {
    auto* a = GameObject::Create("a")->AddComponent<UIWidget>();
    auto* b = GameObject::Create("b")->AddComponent<UIWidget>();
    // Counts entries instead of searching for one, so a duplicate shows up as well as a missing
    // widget.
    auto listed = [](UIWidget* w) {
        const auto& l = UIWidget::List();
        return std::count(l.begin(), l.end(), w);
    };
    b->GetGameObject()->SetActive(false);  // the last one in the list
    EXPECT_EQ(listed(b), 0);
    b->GetGameObject()->SetActive(true);
    EXPECT_EQ(listed(b), 1);
    // Now the earlier widget goes through the same cycle. The last check makes sure that taking it
    // out and putting it back neither lost nor doubled the other one.
    a->GetGameObject()->SetActive(false);
    a->GetGameObject()->SetActive(true);
    EXPECT_EQ(listed(a), 1);
    EXPECT_EQ(listed(b), 1);
}
