// Side-kept widgets (shown and hidden places for every side, slides, fades),
// the button element and the tool tray.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/drag/DragObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Player.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISprite.h"
#include "fixtures/AudioTestData.h"
#include "fixtures/ui_fixture.h"
#include "shell/widgets/ButtonElement.h"
#include "shell/widgets/KeepSideWidget.h"
#include "shell/widgets/TrayContainer.h"
#include "fixtures/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using NORVA::KeepSideWidget;
using Side = KeepSideWidget::Side;

constexpr float kDt = 1.0f / 60.0f;

// Rounds to the nearest whole number of frames: 0.2 s gives 12 steps. The added 0.5 matters
// because the cast truncates, so a quotient that float error leaves just under 12 would lose a
// frame.
void StepSeconds(float s) {
    for (int i = 0, n = static_cast<int>(s / kDt + 0.5f); i < n; ++i) engine::Player::Step(kDt);
}

// Builds a UI scene holding the nine parents, Screen_ plus the side name, that PlaceToSide moves a
// widget under. A test can place a widget on any side without further set-up.
class SideWidgetTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        mScene = uitest::BuildUIScene();
        // The range 0..8 covers every Side value the tests place a widget at. The layer set on the
        // parents matters too: MakeWidget sets none, so a widget found on the UI layer after
        // placing must have got it from being placed.
        for (int i = 0; i <= 8; ++i) {
            GameObject* a = GameObject::Create("Screen_" + KeepSideWidget::SideName(static_cast<Side>(i)),
                                               mScene.root->GetTransform());
            a->SetLayer(uitest::kUILayer);
        }
    }

    // A widget object whose one sprite (200 x 100) sits at (10, 20).
    KeepSideWidget* MakeWidget() {
        // The sprite is on a child and off centre on purpose, so that a placement that ignores the
        // centre of the content, or looks at the object alone, gives wrong numbers. The widget
        // itself has no UISprite, which the fade test relies on.
        GameObject* go = GameObject::Create("Widget");
        GameObject* child = GameObject::Create("Sprite", go->GetTransform());
        auto* sprite = child->AddComponent<engine::UISprite>();
        sprite->SetDimensions(200, 100);
        child->GetTransform()->SetLocalPosition(Vector3(10, 20, 0));
        return go->AddComponent<KeepSideWidget>();
    }

    // Drops z, as the places under test are two-dimensional.
    static Vector2 Local(const engine::Component* c) {
        const Vector3 p = c->GetTransform()->GetLocalPosition();
        return {p.x, p.y};
    }

    uitest::UIScene mScene;
    audiotest::AudioTestData mData;
};

// Placement is worked out from the bounds of the content, so that its edge meets the parent's
// origin, and the offset is added on top. Every place is absolute: the same widget goes through
// all sides, shown then hidden, and no earlier move may leak into the next numbers.
TEST_F(SideWidgetTest, ShownAndHiddenPlacesForEverySide) {
    // centre c = (10, 20), half-size e = (100, 50), offset (3, 4)
    struct Case {
        Side side;
        Vector2 shown, hidden;
    };
    // Shown at Left, x = 100 - 10 + 3 = 93; shown at Right, x = -100 - 10 + 3 = -107. Shown at
    // Bottom, y = 50 - 20 + 4 = 34; hidden there, y = -50 - 20 + 4 = -66. Corners hide vertically
    // only, so their x stays the same. Center has no hidden place of its own: both are (-10 + 3,
    // -20 + 4).
    const Case cases[] = {
        {Side::BottomLeft, {93, 34}, {93, -66}},      {Side::Left, {93, -16}, {-107, -16}},
        {Side::TopLeft, {93, -66}, {93, 34}},         {Side::Top, {-7, -66}, {-7, 34}},
        {Side::TopRight, {-107, -66}, {-107, 34}},    {Side::Right, {-107, -16}, {93, -16}},
        {Side::BottomRight, {-107, 34}, {-107, -66}}, {Side::Bottom, {-7, 34}, {-7, -66}},
        {Side::Center, {-7, -16}, {-7, -16}},
    };
    KeepSideWidget* w = MakeWidget();
    w->offset = Vector2(3, 4);
    for (const Case& c : cases) {
        const std::string name = KeepSideWidget::SideName(c.side);
        w->PlaceToSide(c.side, true);
        EXPECT_EQ(w->side, c.side);
        EXPECT_EQ(w->GetTransform()->GetParent()->GetGameObject()->GetName(), "Screen_" + name);
        EXPECT_EQ(w->GetGameObject()->GetLayer(), uitest::kUILayer);
        EXPECT_EQ(Local(w), c.shown) << name;
        w->PlaceToSide(c.side, false);
        EXPECT_EQ(Local(w), c.hidden) << name;
    }
    // A side outside 0..8 gives the offset alone.
    w->side = static_cast<Side>(12);
    // Neither the content's centre nor its size enters here, though the widget still has both, so
    // an unknown side falls through to a plain offset instead of a stale place.
    EXPECT_EQ(w->GetShowLocalPosition(), Vector2(3, 4));
    EXPECT_EQ(w->GetHideLocalPosition(), Vector2(3, 4));
}

// The sprite is on the widget's own object and centred on it, so only the half-size (100, 50)
// counts. Shown, the box hangs below the top edge at y = -50; hidden, it sits just above it at y =
// 50.
TEST_F(SideWidgetTest, CentredWidgetAtTopLeft) {
    GameObject* go = GameObject::Create("Box");
    go->AddComponent<engine::UISprite>()->SetDimensions(200, 100);
    auto* w = go->AddComponent<KeepSideWidget>();
    w->PlaceToSide(Side::TopLeft, true);
    EXPECT_EQ(Local(w), Vector2(100, -50));
    w->PlaceToSide(Side::TopLeft, false);
    EXPECT_EQ(Local(w), Vector2(100, 50));
}

// Both fields are set after AddComponent but before the first step, and one step is enough for
// them to take effect. Hidden at Right with no offset gives x = 100 - 10 = 90 and y = -20.
TEST_F(SideWidgetTest, AutoPlaceHidesAtItsSideBeforeFirstFrame) {
    KeepSideWidget* w = MakeWidget();
    w->autoPlaceMove = true;
    w->side = Side::Right;
    engine::Player::Step(kDt);
    EXPECT_EQ(w->GetTransform()->GetParent()->GetGameObject()->GetName(), "Screen_Right");
    EXPECT_EQ(Local(w), Vector2(90, -20));
}

// A widget runs one slide at a time. Starting another stops the first where it stands and drops
// its callback, so code that waits for a MoveIn callback must not count on it once a MoveOut has
// begun.
TEST_F(SideWidgetTest, SlideReplacesSlideInProgress) {
    KeepSideWidget* w = MakeWidget();
    w->PlaceToSide(Side::Bottom, false);
    int inCalls = 0, outCalls = 0;
    w->MoveIn(
        0.5f, engine::Ease::Linear,
        [&](KeepSideWidget* s) {
            EXPECT_EQ(s, w);
            ++inCalls;
        },
        0.0f);
    StepSeconds(0.2f);
    const Vector2 midway = Local(w);
    // The hidden place at Bottom is y = -50 - 20 = -70, so anything above that shows the slide had
    // really started before it is replaced.
    EXPECT_GT(midway.y, -70.0f);
    // The last argument is the delay. 0.1 s is longer than the 0.05 s stepped next, so the check
    // after it falls inside the wait.
    w->MoveOut(
        0.5f, engine::Ease::Linear, [&](KeepSideWidget*) { ++outCalls; }, 0.1f);
    StepSeconds(0.05f);
    EXPECT_EQ(Local(w), midway);  // stopped where it was, waiting for the delay
    // Covers the remaining 0.05 s of delay and the 0.5 s slide with room to spare. It also passes
    // the moment the first slide would have ended, so a callback left over from it would be
    // counted.
    StepSeconds(1.0f);
    EXPECT_EQ(inCalls, 0);
    EXPECT_EQ(outCalls, 1);
    EXPECT_EQ(Local(w), w->GetHideLocalPosition());
}

TEST_F(SideWidgetTest, FadesRunBesideEachOther) {
    GameObject* go = GameObject::Create("Box");
    auto* sprite = go->AddComponent<engine::UISprite>();
    auto* w = go->AddComponent<KeepSideWidget>();
    sprite->SetAlpha(0.0f);
    int done = 0;
    w->FadeIn(0.2f, engine::Ease::Linear, [&](KeepSideWidget*) { ++done; });
    // Half of the 0.2 s fade, so alpha should be near 0.5. The wide bounds leave room for a frame
    // more or less.
    StepSeconds(0.1f);
    EXPECT_GT(sprite->GetAlpha(), 0.2f);
    EXPECT_LT(sprite->GetAlpha(), 0.8f);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(sprite->GetAlpha(), 1.0f);
    EXPECT_EQ(done, 1);
    // A null callback is accepted; the fade still runs to its end.
    w->FadeOut(0.2f, engine::Ease::Linear, nullptr);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(sprite->GetAlpha(), 0.0f);

    // Without a widget on the object itself nothing happens.
    KeepSideWidget* bare = MakeWidget();
    // The sprite of this widget is on a child, which the fade does not look for. The callback is
    // not called either, so a caller cannot use it as a sure sign that time has passed.
    bare->FadeIn(0.1f, engine::Ease::Linear, [&](KeepSideWidget*) { ++done; });
    StepSeconds(0.2f);
    EXPECT_EQ(done, 1);
}

TEST_F(SideWidgetTest, ButtonElementCallsItsCallbackAndSwitchesTouch) {
    // The template keeps the sprite and button on a child called Face, so GetButton has to find
    // the button below the root object.
    mData.Write("resources/UI/Test/Btn.json",
                R"({"object": {"name": "Btn", "children": [{"name": "Face", "components": [
                   {"type": "UISprite", "width": 80, "height": 40}, {"type": "UIButton"}]}]}})");
    int clicks = 0;
    NORVA::ButtonElement* e = NORVA::ButtonElement::Create("UI/Test/Btn", Side::BottomRight, [&] { ++clicks; });
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->GetButton(), nullptr);
    EXPECT_EQ(e->GetTransform()->GetParent()->GetGameObject()->GetName(), "Screen_BottomRight");
    // This is the hidden place, not the shown one: the half-size is (40, 20), and BottomRight
    // shown would give y = 20. A button made for a side therefore starts out of view and has to be
    // moved in.
    EXPECT_EQ(Local(e), Vector2(-40, -20));
    e->GetButton()->OnClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(e->GetCanTouch());
    e->SetCanTouch(false);
    EXPECT_FALSE(e->GetCanTouch());

    GameObject* holder = GameObject::Create("Holder");
    holder->SetLayer(3);
    NORVA::ButtonElement* f = NORVA::ButtonElement::Create("UI/Test/Btn", holder, nullptr);
    ASSERT_NE(f, nullptr);
    // This overload puts the button directly under the given holder, without going through a
    // Screen_ object.
    EXPECT_EQ(f->GetTransform()->GetParent(), holder->GetTransform());
    f->GetButton()->OnClick();  // no callback: nothing
    EXPECT_EQ(clicks, 1);
}

// ---- Tray ---------------------------------------------------------------------

class TrayTest : public SideWidgetTest {
protected:
    // Builds the hierarchy by the names ControlRoot, BgRoot and finger. The creation order of the
    // tools sets their index: sponge is 0 and brush is 1.
    void SetUp() override {
        SideWidgetTest::SetUp();
        GameObject* go = GameObject::Create("Tray");
        GameObject* control = GameObject::Create("ControlRoot", go->GetTransform());
        for (const char* name : {"sponge", "brush"}) {
            GameObject* tool = GameObject::Create(name, control->GetTransform());
            tool->AddComponent<engine::UISprite>()->SetDimensions(60, 60);
        }
        GameObject* bg = GameObject::Create("BgRoot", go->GetTransform());
        bg->AddComponent<engine::UISprite>()->SetDimensions(300, 120);
        mFinger = GameObject::Create("finger", bg->GetTransform());
        mFinger->GetTransform()->SetLocalPosition(Vector3(20, 0, 0));
        // Must come last. The tray collects its tools and hides itself while it is being added,
        // before any frame is stepped, so children created after this line are not set up as
        // tools.
        mTray = go->AddComponent<NORVA::TrayContainer>();
    }

    NORVA::DragObject* Tool(int i) const { return mTray->mControlItems[i].Get()->GetComponent<NORVA::DragObject>(); }
    // A missing collider and a disabled one both count as off, so a true result proves that the
    // collider exists and is enabled.
    bool ColliderOn(int i) const {
        auto* c = mTray->mControlItems[i].Get()->GetComponent<engine::Collider>();
        return c && c->IsEnabled();
    }

    NORVA::TrayContainer* mTray = nullptr;
    GameObject* mFinger = nullptr;
};

// No frame is stepped here, so all of this must already hold when AddComponent returns. The tools
// get their drag objects from the tray, as the fixture adds only sprites.
TEST_F(TrayTest, CreatedHiddenWithUntouchableTools) {
    ASSERT_EQ(mTray->mControlItems.size(), 2u);
    EXPECT_FALSE(mTray->mIsFinish);
    EXPECT_EQ(mTray->GetTransform()->GetParent()->GetGameObject()->GetName(), "Screen_BottomRight");
    ASSERT_NE(mTray->mSideWidget.Get(), nullptr);
    EXPECT_EQ(Local(mTray), mTray->mSideWidget.Get()->GetHideLocalPosition());
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(Tool(i), nullptr);
        EXPECT_TRUE(Tool(i)->IsSmoothMove);
        EXPECT_TRUE(Tool(i)->NoTouchEffect);
        EXPECT_FALSE(ColliderOn(i));
    }
    EXPECT_FALSE(mFinger->ActiveSelf());
}

// Touch is allowed only while the tray stands still in view: on after the slide in has ended, off
// before the slide out starts. With the 0.1 s delay the slide is still running at 0.5 s and over
// by 0.7 s.
TEST_F(TrayTest, CollidersSwitchOnOnlyWhenSlideInEnds) {
    int inDone = 0, outDone = 0;
    mTray->MoveIn([&] { ++inDone; }, 0.1f);
    StepSeconds(0.5f);
    EXPECT_FALSE(ColliderOn(0));
    EXPECT_EQ(inDone, 0);
    StepSeconds(0.2f);
    EXPECT_TRUE(ColliderOn(0));
    EXPECT_TRUE(ColliderOn(1));
    EXPECT_EQ(inDone, 1);
    EXPECT_EQ(Local(mTray), mTray->mSideWidget.Get()->GetShowLocalPosition());

    mTray->MoveOut([&] { ++outDone; }, 0.0f);
    EXPECT_FALSE(ColliderOn(0));  // at once
    StepSeconds(0.6f);
    EXPECT_EQ(outDone, 1);
    EXPECT_EQ(Local(mTray), mTray->mSideWidget.Get()->GetHideLocalPosition());
}

// Switching the colliders on hangs on the end of the slide in. When MoveOut replaces that slide,
// neither the switch nor the caller's callback may come later. In all 1.2 s pass, well beyond the
// time the first slide needed.
TEST_F(TrayTest, MoveOutDuringMoveInCancelsTheSwitchOn) {
    int inDone = 0;
    mTray->MoveIn([&] { ++inDone; }, 0.0f);
    StepSeconds(0.2f);
    mTray->MoveOut(nullptr, 0.0f);
    StepSeconds(1.0f);
    EXPECT_EQ(inDone, 0);
    EXPECT_FALSE(ColliderOn(0));
    EXPECT_FALSE(ColliderOn(1));
}

TEST_F(TrayTest, RelaysToolEventsWithTheirResults) {
    NORVA::DragObject* tool = Tool(1);
    EXPECT_FALSE(tool->OnTouchEnd.Invoke(tool));  // nobody listens: not handled
    std::vector<std::string> seen;
    // The four listeners return a mix of false and true, so a relay that gave back a fixed value
    // would fail one of the checks. The sender passed on is the tool itself, not the tray.
    mTray->OnTouchBegin.Add([&](NORVA::DragObject* s) {
        seen.push_back("begin " + s->GetGameObject()->GetName());
        return false;
    });
    mTray->OnTouchEnd.Add([&](NORVA::DragObject* s) {
        seen.push_back("end " + s->GetGameObject()->GetName());
        return true;
    });
    mTray->OnMoving.Add([&](NORVA::DragObject*, Vector2 d) {
        seen.push_back("move " + std::to_string(int(d.x)));
        return true;
    });
    mTray->OnGoBack.Add([&](NORVA::DragObject*) {
        seen.push_back("back");
        return false;
    });
    EXPECT_FALSE(tool->OnTouchBegin.Invoke(tool));
    EXPECT_TRUE(tool->OnTouchEnd.Invoke(tool));
    EXPECT_TRUE(tool->OnMoving.Invoke(tool, Vector2(7, 0)));
    EXPECT_FALSE(tool->OnGoBack.Invoke(tool));
    EXPECT_EQ(seen, (std::vector<std::string>{"begin brush", "end brush", "move 7", "back"}));

    // A tool added later gets no drag object.
    GameObject* late = GameObject::Create("late", mTray->mControlRoot.Get()->GetTransform());
    // The collider starts disabled so that a tray which walked its children again, instead of
    // using the list made at creation, would switch it on and be noticed.
    late->AddComponent<engine::BoxCollider>()->SetEnabled(false);
    mTray->SetColliderEnable(true);
    EXPECT_EQ(late->GetComponent<NORVA::DragObject>(), nullptr);
    EXPECT_FALSE(late->GetComponent<engine::Collider>()->IsEnabled());
    EXPECT_TRUE(ColliderOn(0));
}

TEST_F(TrayTest, FingerHintLoopsTowardsTargetAndStops) {
    mScene.camera->GetGameObject()->SetTag("MainCamera");
    GameObject* target = GameObject::Create("Target");
    target->GetTransform()->SetPosition(Vector3(0.3f, -0.2f, 0.0f));
    mTray->mTargetFingerPosObj = target;
    // Taken before the hint starts, as the finger must be back here once it is switched off.
    const Vector3 origin = mFinger->GetTransform()->GetPosition();

    mTray->SetFingerTipEnable(true, 3.0f);
    StepSeconds(2.5f);
    EXPECT_FALSE(mFinger->ActiveSelf());  // waiting the interval
    // Now 4 s in, that is 1 s past the 3 s interval, so the finger is visible and has left its
    // start.
    StepSeconds(1.5f);
    EXPECT_TRUE(mFinger->ActiveSelf());
    const Vector3 moving = mFinger->GetTransform()->GetPosition();
    EXPECT_NE(moving, origin);
    // One cycle is 3 + 8.4 s; the loop keeps going.
    StepSeconds(11.4f);
    // The clock stands at 15.4 s, the same point of the second cycle, so a hint that played only
    // once would have no tween left.
    EXPECT_TRUE(engine::TweenEngine::Main().IsTweening(mFinger));

    // Switching off acts at once, as no frame is stepped before the checks; the interval passed
    // along does not delay it.
    mTray->SetFingerTipEnable(false, 5.0f);
    EXPECT_FALSE(mFinger->ActiveSelf());
    EXPECT_FALSE(engine::TweenEngine::Main().IsTweening(mFinger));
    EXPECT_NEAR((mFinger->GetTransform()->GetPosition() - origin).Magnitude(), 0.0f, 1e-4f);
}

}  // namespace
