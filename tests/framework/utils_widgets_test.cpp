/*
 * Exercises the static helpers of QDNGUITools on small scenes and checks what they leave behind on
 * widgets, buttons, atlases and scroll views. One fixture supplies a sprite atlas and coloured
 * widgets, and a fixture derived from it adds scroll views with a known overflow. Fades, tints and
 * springs finish over later steps, so those tests call the helper, advance the player in slices of
 * kDt past the duration and then read the result. Checks placed before any step pin down what a
 * helper does at once.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AppTestTypes.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Player.h"
#include "engine/ui/SpringPanel.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "framework/QDNGUITools.h"
#include "framework/QDUtils.h"
#include "fixtures/EngineTest.h"

using engine::Color;
using engine::GameObject;
using engine::UISprite;
using engine::UIWidget;
using engine::Vector3;
using NORVA::QDNGUITools;

namespace {

// At this step length a 0.2 s fade takes about 12 steps, so the waits below overshoot the
// durations rather than match them exactly.
constexpr float kDt = 1.0f / 60.0f;

class UtilsWidgetsTest : public EngineTest {
protected:
    // The two sprites have different sizes, 96 x 64 and 20 x 20, and tests read these back as
    // widget and collider sizes. Changing them here means changing those expectations too.
    void SetUp() override {
        EngineTest::SetUp();
        mAtlas = std::make_shared<engine::UIAtlas>("TestAtlas");
        engine::UISpriteData btn;
        btn.name = "btn_play";
        btn.width = 96;
        btn.height = 64;
        mAtlas->AddSprite(btn);
        engine::UISpriteData star;
        star.name = "star";
        star.width = 20;
        star.height = 20;
        mAtlas->AddSprite(star);
    }

    // Red, green and blue all differ, so a test can tell an alpha change from a change to the
    // whole colour. A null parent creates the object without a parent transform.
    static UIWidget* Widget(const char* name, GameObject* parent, float alpha = 1.0f) {
        GameObject* go = GameObject::Create(name, parent ? parent->GetTransform() : nullptr);
        auto* w = go->AddComponent<UIWidget>();
        w->SetColor(Color(0.2f, 0.4f, 0.6f, alpha));
        return w;
    }

    engine::UIAtlasPtr mAtlas;
};

// The object lookup goes by name alone, while the component lookup also needs a UIRoot on that
// object. The same object is therefore checked before and after the component is added.
TEST_F(UtilsWidgetsTest, UIRootIsFoundByName) {
    EXPECT_EQ(QDNGUITools::GetActiveUIRoot(), nullptr);
    EXPECT_EQ(QDNGUITools::GetActiveUIRootGameObject(), nullptr);
    GameObject* plain = GameObject::Create("UI Root");
    EXPECT_EQ(QDNGUITools::GetActiveUIRootGameObject(), plain);
    EXPECT_EQ(QDNGUITools::GetActiveUIRoot(), nullptr);
    auto* root = plain->AddComponent<engine::UIRoot>();
    EXPECT_EQ(QDNGUITools::GetActiveUIRoot(), root);
}

TEST_F(UtilsWidgetsTest, AddButtonBuildsSpriteColliderAndClickList) {
    GameObject* panel = GameObject::Create("Panel");
    panel->SetLayer(5);
    GameObject* target = GameObject::Create("Page");
    auto* receiver = target->AddComponent<apptest::NoticeReceiver>();

    // Both passes share one receiver. The pass without a target comes first and must leave the
    // click list empty, so its click reaches nobody.
    for (bool withTarget : {false, true}) {
        SCOPED_TRACE(withTarget);
        GameObject* b =
            QDNGUITools::AddButton(panel, mAtlas, "btn_play", 7, withTarget ? receiver : nullptr, "OnNotice");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetName(), "btn_play");
        EXPECT_TRUE(b->ActiveSelf());
        EXPECT_EQ(b->GetLayer(), 5);
        auto* button = b->GetComponent<engine::UIButton>();
        ASSERT_NE(button, nullptr);
        GameObject* spriteObj = NORVA::QDUtils::FindGameObjectByName(b, "btn_play");
        ASSERT_NE(spriteObj, nullptr);
        auto* sprite = spriteObj->GetComponent<UISprite>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->GetDepth(), 7);
        EXPECT_EQ(sprite->GetWidth(), 96);
        // The tween target has to be the very object that carries the sprite, not merely one of
        // the same name.
        EXPECT_EQ(button->GetTweenTarget(), spriteObj);
        auto* box = b->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        // The collider takes its size from the atlas entry, 96 x 64, with no thickness in z.
        EXPECT_EQ(box->GetSize(), Vector3(96, 64, 0));
        EXPECT_EQ(button->onClick.size(), withTarget ? 1u : 0u);
        button->OnClick();
    }
    // Two clicks were made in the loop, but only the button built with a target delivers, which
    // gives one notice in total.
    EXPECT_EQ(receiver->received.size(), 1u);
    EXPECT_EQ(QDNGUITools::AddButton(nullptr, mAtlas, "btn_play", 0, nullptr, ""), nullptr);
}

TEST_F(UtilsWidgetsTest, AddAndCloneSprite) {
    GameObject* parent = GameObject::Create("Parent");
    UISprite* s = QDNGUITools::AddSprite(parent, mAtlas, "star", 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetGameObject()->GetName(), "star");
    EXPECT_EQ(s->GetTransform()->GetParent(), parent->GetTransform());
    EXPECT_EQ(s->GetDepth(), 3);
    EXPECT_EQ(s->GetWidth(), 20);
    // Moves the size away from the atlas entry's 20 x 20. The clone's 50 x 40 can then only come
    // from the source sprite.
    s->SetDimensions(50, 40);

    GameObject* other = GameObject::Create("Other");
    UISprite* c = QDNGUITools::CloneSprite(s, other, 9);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetGameObject()->GetName(), "star(Clone)");
    EXPECT_EQ(c->GetAtlas(), mAtlas);
    EXPECT_EQ(c->GetSpriteName(), "star");
    EXPECT_EQ(c->GetDepth(), 9);
    EXPECT_EQ(c->GetWidth(), 50);
    EXPECT_EQ(c->GetHeight(), 40);
    EXPECT_EQ(QDNGUITools::CloneSprite(nullptr, other, 0), nullptr);
}

// Both flags are true and the wait is longer than the fade, so the unchanged alpha of 1 comes from
// the object being inactive at the time of the call.
TEST_F(UtilsWidgetsTest, FadeOutOfAnInactiveObjectDoesNothing) {
    UIWidget* w = Widget("Box", nullptr);
    GameObject* go = w->GetGameObject();
    go->SetActive(false);
    QDNGUITools::FadeOutChildren(go, 0.2f, true, true);
    engine::Player::StepSeconds(0.5f, kDt);
    EXPECT_FLOAT_EQ(w->GetColor().a, 1.0f);
    EXPECT_FALSE(go->ActiveSelf());
}

TEST_F(UtilsWidgetsTest, FadeOutDeactivatesThroughTheFirstWidgetOnTheFirstChildPath) {
    // Holder (no widget) -> [First (widget) -> [Deep (widget)], Second (widget)]
    GameObject* holder = GameObject::Create("Holder");
    UIWidget* first = Widget("First", holder);
    UIWidget* deep = Widget("Deep", first->GetGameObject());
    UIWidget* second = Widget("Second", holder);

    // Holder has no widget of its own, so its deactivation hangs on First, the widget reached by
    // way of the first child. All three widgets fade all the same, including the nested Deep.
    QDNGUITools::FadeOutChildren(holder, 0.2f, true, true);
    // Half of the 0.2 s fade: the alpha must still be above 0 and Holder still active. The next
    // 0.2 s brings the total to 0.3 s, past the end.
    engine::Player::StepSeconds(0.1f, kDt);
    EXPECT_TRUE(holder->ActiveSelf());
    EXPECT_GT(first->GetColor().a, 0.0f);
    engine::Player::StepSeconds(0.2f, kDt);
    EXPECT_FALSE(holder->ActiveSelf());
    for (UIWidget* w : {first, deep, second}) {
        EXPECT_FLOAT_EQ(w->GetColor().a, 0.0f);
        // Blue keeps its starting 0.6, which shows that the fade lowers alpha without darkening
        // the colour.
        EXPECT_FLOAT_EQ(w->GetColor().b, 0.6f);
    }
}

TEST_F(UtilsWidgetsTest, FadeOutWithoutWidgetOnTheFirstChildPathDeactivatesNothing) {
    // Holder -> [Empty (no widget, no children), Second (widget)]
    GameObject* holder = GameObject::Create("Holder");
    // Created before Second so that it is the first child. It offers no widget to carry the
    // deactivation, so Second still fades to 0 but Holder stays active.
    GameObject::Create("Empty", holder->GetTransform());
    UIWidget* second = Widget("Second", holder);
    QDNGUITools::FadeOutChildren(holder, 0.1f, false, true);
    engine::Player::StepSeconds(0.3f, kDt);
    EXPECT_FLOAT_EQ(second->GetColor().a, 0.0f);
    EXPECT_TRUE(holder->ActiveSelf());
}

TEST_F(UtilsWidgetsTest, FadeInSkipsInactiveObjects) {
    // Starting at 0.5 separates an untouched widget from one that was reset to 0 or faded up to 1.
    UIWidget* top = Widget("Top", nullptr, 0.5f);
    GameObject* go = top->GetGameObject();
    UIWidget* shown = Widget("Shown", go, 0.5f);
    UIWidget* hidden = Widget("Hidden", go, 0.5f);
    hidden->GetGameObject()->SetActive(false);
    go->SetActive(false);

    QDNGUITools::FadeInChildren(go, 0.2f, true, false);  // stays inactive: nothing
    engine::Player::StepSeconds(0.3f, kDt);
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_FLOAT_EQ(top->GetColor().a, 0.5f);

    // With the last flag true the root is activated and the alphas drop to 0 within the call
    // itself, before any step. The fade then climbs from 0 to 1, not from the old 0.5.
    QDNGUITools::FadeInChildren(go, 0.2f, true, true);
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_FLOAT_EQ(top->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(shown->GetColor().a, 0.0f);
    engine::Player::StepSeconds(0.3f, kDt);
    EXPECT_FLOAT_EQ(top->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(shown->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(shown->GetColor().r, 0.2f);
    // Hidden was switched off by itself, so activating its parent does not bring it into the fade.
    EXPECT_FLOAT_EQ(hidden->GetColor().a, 0.5f);
}

TEST_F(UtilsWidgetsTest, TintAndDepthReachInactiveWidgets) {
    UIWidget* top = Widget("Top", nullptr);
    UIWidget* hidden = Widget("Hidden", top->GetGameObject());
    hidden->SetDepth(4);
    hidden->GetGameObject()->SetActive(false);

    // The value is added to each widget's own depth, not assigned: Hidden goes from 4 to 14. This
    // keeps the relative order of the children.
    QDNGUITools::SetChildrenZOrder(top->GetGameObject(), 10);
    EXPECT_EQ(top->GetDepth(), 10);
    EXPECT_EQ(hidden->GetDepth(), 14);

    // The arguments are red, green, blue, alpha and then the duration in seconds. Alpha is tinted
    // as well, from 1 to 0.5.
    QDNGUITools::TintToChildren(top->GetGameObject(), 1, 0, 0, 0.5f, 0.2f);
    engine::Player::StepSeconds(0.3f, kDt);
    for (UIWidget* w : {top, hidden}) {
        EXPECT_FLOAT_EQ(w->GetColor().r, 1.0f);
        EXPECT_FLOAT_EQ(w->GetColor().g, 0.0f);
        EXPECT_FLOAT_EQ(w->GetColor().a, 0.5f);
    }
}

TEST_F(UtilsWidgetsTest, ChangeAtlasOnlyForSpritesItHas) {
    GameObject* parent = GameObject::Create("Parent");
    UISprite* star = QDNGUITools::AddSprite(parent, mAtlas, "star", 0);
    auto other = std::make_shared<engine::UIAtlas>("Other");
    UISprite* moon = QDNGUITools::AddSprite(parent, other, "moon", 0);
    auto next = std::make_shared<engine::UIAtlas>("Next");
    engine::UISpriteData d;
    d.name = "star";
    // The new atlas knows only "star", so the moon sprite must keep its old atlas instead of
    // pointing at one that lacks its name.
    next->AddSprite(d);

    QDNGUITools::ChangeChildrenUISpriteAtlas(parent, next);
    EXPECT_EQ(star->GetAtlas(), next);
    EXPECT_EQ(moon->GetAtlas(), other);
    // Nothing is asserted after this call; it only has to return normally for a null root.
    QDNGUITools::ChangeChildrenUISpriteAtlas(nullptr, next);
}

// A horizontal or vertical scroll view with a 300 x 200 window and one content
// widget of the given size whose near edge sits at the window's near edge.
class UtilsScrollHintTest : public UtilsWidgetsTest {
protected:
    engine::UIScrollView* MakeScrollView(engine::UIScrollMovement movement, int contentW, int contentH) {
        GameObject* go = GameObject::Create("Scroll");
        auto* panel = go->AddComponent<engine::UIPanel>();
        panel->SetClipping(engine::UIClipping::SoftClip);
        panel->SetBaseClipRegion(engine::Vector4(0, 0, 300, 200));
        panel->SetClipSoftness(engine::Vector2(0, 0));
        auto* sv = go->AddComponent<engine::UIScrollView>();
        sv->SetMovement(movement);
        UIWidget* content = Widget("Content", go);
        content->SetDimensions(contentW, contentH);
        // The window spans -150 to 150 in x and -100 to 100 in y. Content 900 wide is centred at x
        // = 300 and runs from -150 to 750, which leaves 600 hidden on the right. Content 800 high
        // is centred at y = -300 and leaves 600 hidden below.
        content->GetTransform()->SetLocalPosition(Vector3(-150.0f + contentW / 2.0f, 100.0f - contentH / 2.0f, 0.0f));
        return sv;
    }
    static float X(engine::UIScrollView* sv) { return sv->GetTransform()->GetLocalPosition().x; }
    static float Y(engine::UIScrollView* sv) { return sv->GetTransform()->GetLocalPosition().y; }
    // A view that never got a SpringPanel counts as not springing, the same as one whose spring is
    // disabled.
    static bool Springing(engine::UIScrollView* sv) {
        auto* spring = sv->GetComponent<engine::SpringPanel>();
        return spring && spring->IsEnabled();
    }
};

TEST_F(UtilsScrollHintTest, AutoScrollWaitsAtTheFarEndThenSpringsBack) {
    engine::UIScrollView* sv = MakeScrollView(engine::UIScrollMovement::Horizontal, 900, 200);
    engine::Player::Step(kDt);
    QDNGUITools::ScrollViewAutoScroll(sv, 8.0f, 0.5f);
    // The jump to the far end happens inside the call: 300 - 900 = -600. Horizontal views scroll
    // towards negative x, vertical ones towards positive y.
    EXPECT_NEAR(X(sv), -600.0f, 0.5f);
    EXPECT_FALSE(Springing(sv));
    engine::Player::StepSeconds(0.4f, kDt);
    EXPECT_NEAR(X(sv), -600.0f, 0.5f);
    // Brings the wait to 0.6 s, just past the 0.5 s delay, whereas the check at 0.4 s still found
    // the view resting at the far end.
    engine::Player::StepSeconds(0.2f, kDt);
    EXPECT_TRUE(Springing(sv));
    engine::Player::StepSeconds(3.0f, kDt);
    EXPECT_NEAR(X(sv), 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(sv->GetTransform()->GetLocalScale().x, 1.0f);
}

TEST_F(UtilsScrollHintTest, AutoScrollWithoutDelaySpringsAtOnce) {
    engine::UIScrollView* sv = MakeScrollView(engine::UIScrollMovement::Vertical, 300, 800);
    engine::Player::Step(kDt);
    // With so small a delay the spring is already enabled when the call returns, without a step in
    // between. The view itself is still at the far end, 800 - 200 = 600.
    QDNGUITools::ScrollViewAutoScroll(sv, 8.0f, 0.001f);
    EXPECT_NEAR(Y(sv), 600.0f, 0.5f);
    EXPECT_TRUE(Springing(sv));
    EXPECT_EQ(sv->GetComponent<engine::SpringPanel>()->GetTarget(), Vector3::Zero());
}

TEST_F(UtilsScrollHintTest, MoveScrollViewGoesAFractionNoFurtherThanTheOverflow) {
    struct Case {
        engine::UIScrollMovement movement;
        int w, h;
        float percent;
        Vector3 target;
    };
    // The fraction is of the content size, capped at the overflow. For 900 wide, 0.5 gives 450 but
    // 0.9 gives 810 and is cut to 600; for 800 high, 0.25 gives 200 and 1.0 is cut from 800 to
    // 600.
    const Case cases[] = {
        {engine::UIScrollMovement::Horizontal, 900, 200, 0.5f, {-450, 0, 0}},
        {engine::UIScrollMovement::Horizontal, 900, 200, 0.9f, {-600, 0, 0}},
        {engine::UIScrollMovement::Vertical, 300, 800, 0.25f, {0, 200, 0}},
        {engine::UIScrollMovement::Vertical, 300, 800, 1.0f, {0, 600, 0}},
        {engine::UIScrollMovement::Horizontal, 200, 200, 0.5f, {0, 0, 0}},  // fits: springs to where it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " " << c.percent);
        // Each case builds its own view, so the player is reset first to keep the cases
        // independent.
        engine::Player::ResetAll();
        engine::UIScrollView* sv = MakeScrollView(c.movement, c.w, c.h);
        engine::Player::Step(kDt);
        QDNGUITools::MoveScrollView(sv, c.percent, 8.0f);
        auto* spring = sv->GetComponent<engine::SpringPanel>();
        ASSERT_NE(spring, nullptr);
        // The spring's target is compared, not the position, so no steps are needed for the view
        // to arrive.
        EXPECT_NEAR(spring->GetTarget().x, c.target.x, 0.5f);
        EXPECT_NEAR(spring->GetTarget().y, c.target.y, 0.5f);
    }
    engine::Player::ResetAll();
    // The content overflows in both directions here, so the missing spring is due to the movement
    // mode and not to content that fits.
    engine::UIScrollView* free = MakeScrollView(engine::UIScrollMovement::Unrestricted, 900, 800);
    engine::Player::Step(kDt);
    QDNGUITools::MoveScrollView(free, 0.5f, 8.0f);
    EXPECT_EQ(free->GetComponent<engine::SpringPanel>(), nullptr);  // other modes: reset only
}

}  // namespace
