/*
 * Drives popup dialogs through showing and hiding by advancing time in chosen amounts and sampling
 * scale, position, alpha and flags between them. Dialogs are built by hand from a body and a
 * backdrop, with either left out where a test needs the error path. The timings bracket the
 * completions: the body is still moving at 0.5 s and done by 0.7 s. Further tests cover
 * interrupted and delayed shows, the count of live popups, and the separate scale actions, which
 * work on plain objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dialogs_fixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Debug.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "shell/dialogs/PopupBoxBase.h"
#include "shell/dialogs/QDAction.h"

namespace {
using engine::GameObject;
using engine::Vector3;
using NORVA::PopupBoxBase;
using Mode = NORVA::PopupBoxBase::PopupMode;

// Builds dialogs whose parts can be left out one by one, and reads back the few values the tests
// sample.
class PopupTest : public dialogtest::DialogSceneTest {
protected:
    // A dialog object with the children the base looks for, built before the
    // component so that its awake step finds them.
    PopupBoxBase* MakeDialog(bool withContent = true, bool withMask = true, bool contentWidget = true) {
        GameObject* go = GameObject::Create("Dlg", mScene.root->GetTransform());
        if (withContent) {
            GameObject* c = GameObject::Create("content", go->GetTransform());
            // The resting place is off the origin, so a body that came back to zero instead of to
            // its own position would be caught.
            c->GetTransform()->SetLocalPosition(Vector3(10.0f, 20.0f, 0.0f));
            if (contentWidget) c->AddComponent<engine::UIWidget>();
        }
        if (withMask) GameObject::Create("mask", go->GetTransform())->AddComponent<engine::UISprite>();
        return go->AddComponent<PopupBoxBase>();
    }
    // Reads the mask's own flag rather than its state in the hierarchy, so the answer still means
    // something while the dialog around it is inactive.
    static bool MaskOn(PopupBoxBase* p) { return p->GetEventMask()->GetGameObject()->ActiveSelf(); }
    static bool Active(PopupBoxBase* p) { return p->GetGameObject()->ActiveSelf(); }
    static float Scale(PopupBoxBase* p) { return p->GetContent()->GetTransform()->GetLocalScale().x; }
};

TEST_F(PopupTest, AwakeHidesTheDialogAndBuildsTheInputMask) {
    PopupBoxBase* p = MakeDialog();
    EXPECT_FALSE(Active(p));
    ASSERT_NE(p->GetEventMask(), nullptr);
    GameObject* mask = p->GetEventMask()->GetGameObject();
    EXPECT_EQ(mask->GetName(), "PopupMenu Event Mask");
    EXPECT_EQ(mask->GetTransform()->GetParent(), p->GetTransform());
    EXPECT_EQ(p->GetEventMask()->GetDepth(), 999);
    // The mask is on by its own flag, although the dialog that holds it is hidden.
    EXPECT_TRUE(mask->ActiveSelf());
    EXPECT_FLOAT_EQ(p->GetMaskAlpha(), 0.45f);
    EXPECT_FALSE(p->IsShowed());
}

// Each mode sampled over a whole show and hide: the input mask is on exactly
// while a tween runs, the shown flag follows the completions, and the body
// and backdrop reach their values.
TEST_F(PopupTest, ModesOverTime) {
    struct Case {
        Mode mode;
        // Whether the body fades along with the backdrop. The mode that does not scale slides and
        // turns the body instead.
        bool alpha;
        bool scales;
    };
    const Case cases[] = {
        {Mode::ScaleOutback, false, true},
        {Mode::ScaleOutbackWithAlpha, true, true},
        {Mode::RotateMoveWithAlpha, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        PopupBoxBase* p = MakeDialog();
        engine::Transform* body = p->GetContent()->GetTransform();
        // Taken before the first show, as the reference for both the slide and the final drift
        // check.
        const Vector3 rest = body->GetLocalPosition();
        int showed = 0, hidden = 0;

        // The same dialog is shown and hidden twice, so values left over from the first round
        // would show up in the second. The callback counts are compared with the round: in round
        // 1, showed stays at 1 until the show completes and then becomes 2.
        for (int round = 0; round < 2; ++round) {
            p->Show([&] { ++showed; }, c.mode);
            EXPECT_TRUE(Active(p));
            EXPECT_TRUE(MaskOn(p));
            EXPECT_FALSE(p->IsShowed());
            if (c.scales) {
                EXPECT_FLOAT_EQ(Scale(p), 0.3f);
            }
            if (c.alpha) {
                EXPECT_FLOAT_EQ(p->GetContentWidget()->GetAlpha(), 0.0f);
            }
            if (!c.scales) {
                // The slide starts 220 below the resting place: for a rest y of 20 that is -200.
                EXPECT_NEAR(body->GetLocalPosition().y, rest.y - 220.0f, 1e-3f);
            }
            EXPECT_FLOAT_EQ(p->GetMask()->GetAlpha(), 0.0f);

            // Still short of completion: input stays blocked and the callback has not run yet.
            Advance(0.5f);
            EXPECT_TRUE(MaskOn(p));
            EXPECT_FALSE(p->IsShowed());
            EXPECT_EQ(showed, round);

            Advance(0.2f);  // 0.7 s
            EXPECT_FALSE(MaskOn(p));
            EXPECT_TRUE(p->IsShowed());
            EXPECT_EQ(showed, round + 1);
            if (c.scales) {
                EXPECT_NEAR(Scale(p), 1.0f, 1e-4f);
            }
            if (c.alpha) {
                EXPECT_FLOAT_EQ(p->GetContentWidget()->GetAlpha(), 1.0f);
            }
            if (!c.scales) {
                EXPECT_NEAR(body->GetLocalPosition().y, rest.y, 1e-3f);
                EXPECT_NEAR(body->GetLocalEulerAngles().z, 0.0f, 1e-3f);
            }
            // The backdrop fades for longer than the body moves. At 0.7 s the dialog already
            // counts as shown and takes input while the dimming is still on its way to 0.45.
            EXPECT_LT(p->GetMask()->GetAlpha(), 0.45f);

            Advance(0.35f);  // 1.05 s: the backdrop is fully dimmed
            EXPECT_NEAR(p->GetMask()->GetAlpha(), 0.45f, 1e-5f);

            // The false keeps the object alive after hiding, because the next round shows it
            // again.
            p->Hide([&] { ++hidden; }, false);
            EXPECT_TRUE(MaskOn(p));
            Advance(0.35f);
            // On the way out the backdrop is quicker than the body: it is clear by 0.35 s, while
            // the dialog stays active and counts as shown until the body finishes.
            EXPECT_FLOAT_EQ(p->GetMask()->GetAlpha(), 0.0f);
            EXPECT_TRUE(Active(p));
            EXPECT_TRUE(p->IsShowed());
            Advance(0.35f);  // 0.7 s into the hide
            EXPECT_FALSE(Active(p));
            EXPECT_FALSE(MaskOn(p));
            EXPECT_FALSE(p->IsShowed());
            EXPECT_EQ(hidden, round + 1);
            if (c.scales) {
                EXPECT_NEAR(Scale(p), 0.3f, 1e-4f);
            }
            if (c.alpha) {
                EXPECT_FLOAT_EQ(p->GetContentWidget()->GetAlpha(), 0.0f);
            }
            if (!c.scales) {
                EXPECT_NEAR(body->GetLocalPosition().y, rest.y - 220.0f, 1e-3f);
            }
        }
        // Two full rounds leave the body where it started (no drift).
        p->Show({}, c.mode);
        Advance(0.7f);
        EXPECT_NEAR(body->GetLocalPosition().y, rest.y, 1e-3f);
        EXPECT_NEAR(body->GetLocalPosition().x, rest.x, 1e-3f);
        engine::Object::DestroyImmediate(p->GetGameObject());
    }
}

TEST_F(PopupTest, HideDuringShowDropsTheShowAndDestroys) {
    PopupBoxBase* p = MakeDialog();
    // The Ref lets the test see the destruction; p itself must not be used after that.
    engine::Ref<GameObject> go(p->GetGameObject());
    bool showed = false, hidden = false;
    p->Show([&] { showed = true; }, Mode::ScaleOutbackWithAlpha);
    Advance(0.2f);
    const float midScale = Scale(p);
    // The hide starts 0.2 s into the show, and the true asks for the object to be destroyed once
    // the hide has finished.
    p->Hide([&] { hidden = true; }, true);
    EXPECT_EQ(Clips({"popup", "close"}), (std::vector<std::string>{"popup", "close"}));
    Advance(0.5f);  // 0.5 s into the hide
    ASSERT_TRUE(go.Get());
    EXPECT_TRUE(MaskOn(p));
    EXPECT_LT(Scale(p), midScale + 0.2f);
    Advance(0.15f);  // 0.65 s
    EXPECT_FALSE(go.Get());
    EXPECT_TRUE(hidden);
    // An extra second gives a show completion that was not dropped the time to fire, which would
    // set showed.
    Advance(1.0f);
    EXPECT_FALSE(showed);
}

TEST_F(PopupTest, DelayedShowWaitsHidden) {
    PopupBoxBase* p = MakeDialog();
    bool showed = false;
    p->Show(
        0.3f, [&] { showed = true; }, Mode::ScaleOutback);
    // 0.25 s is still inside the 0.3 s delay, so neither the dialog nor its sound may have
    // started.
    Advance(0.25f);
    EXPECT_FALSE(Active(p));
    EXPECT_TRUE(Clips({"popup"}).empty());
    // Now 0.35 s in total, just past the delay.
    Advance(0.1f);
    EXPECT_TRUE(Active(p));
    EXPECT_EQ(Clips({"popup"}).size(), 1u);
    EXPECT_EQ(p->GetPopupMode(), Mode::ScaleOutback);
    Advance(0.7f);
    EXPECT_TRUE(showed);
    EXPECT_TRUE(p->IsShowed());
}

TEST_F(PopupTest, DelayedShowOfADestroyedDialogDoesNothing) {
    PopupBoxBase* p = MakeDialog();
    p->Show(0.3f, {}, Mode::ScaleOutback);
    // Destroyed while the delayed show is still waiting. When its time comes it must neither touch
    // the dead dialog nor play the sound.
    engine::Object::Destroy(p->GetGameObject());
    Advance(1.0f);
    EXPECT_TRUE(Clips({"popup"}).empty());
}

TEST_F(PopupTest, PopupCountFollowsLiveDialogs) {
    // The counter is static, so the test compares with its starting value instead of assuming
    // zero.
    const int base = PopupBoxBase::PopupCount;
    PopupBoxBase* a = MakeDialog();
    PopupBoxBase* b = MakeDialog();
    EXPECT_EQ(PopupBoxBase::PopupCount, base + 2);
    engine::Object::Destroy(a->GetGameObject());
    // Destroy takes effect with the frame, so one step is needed before the count drops.
    // DestroyImmediate below lowers it at once.
    Advance(dialogtest::kDt);
    EXPECT_EQ(PopupBoxBase::PopupCount, base + 1);
    engine::Object::DestroyImmediate(b->GetGameObject());
    EXPECT_EQ(PopupBoxBase::PopupCount, base);

    // A popup that never woke is not counted either way.
    GameObject* parked = GameObject::Create("Parked");
    parked->SetActive(false);
    parked->AddComponent<PopupBoxBase>();
    EXPECT_EQ(PopupBoxBase::PopupCount, base);
    engine::Object::DestroyImmediate(parked);
    // If destruction lowered the count without a matching awake, this would read one less than
    // base.
    EXPECT_EQ(PopupBoxBase::PopupCount, base);
}

TEST_F(PopupTest, MissingChildrenAreReportedAndTheDialogStillCompletes) {
    PopupBoxBase* p = MakeDialog(false, false);
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, "Need a content in the gameobject!"), 1);
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, "Need a mask in the gameobject!"), 1);
    bool showed = false, hidden = false;
    p->Show([&] { showed = true; }, Mode::ScaleOutbackWithAlpha);
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, "Need ContentWidget!!!!"), 1);
    // With no body and no backdrop to animate, the show must still finish, call back and lift the
    // input mask; otherwise a caller waiting for it would hang.
    Advance(0.7f);
    EXPECT_TRUE(showed);
    EXPECT_FALSE(MaskOn(p));
    p->Hide([&] { hidden = true; }, true);
    Advance(0.7f);
    EXPECT_TRUE(hidden);

    PopupBoxBase* noWidget = MakeDialog(true, true, false);
    // Only the fade needs the widget. Without it the error is logged, and the show still
    // completes.
    noWidget->Show({}, Mode::RotateMoveWithAlpha);
    // Reported by the show and the hide of the first dialog, then by this show.
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, "Need ContentWidget!!!!"), 3);
    Advance(0.7f);
    EXPECT_TRUE(noWidget->IsShowed());
}

// The legacy show and hide scale actions.
TEST_F(PopupTest, ActionShowAndHideScaleTheObject) {
    using Type = NORVA::QDAction::DialogAnimationType;
    for (Type type : {Type::Scale, Type::ScaleEaseBack}) {
        GameObject* go = GameObject::Create("Box");
        // The starting scale is 2 rather than 1, to show that the actions work relative to it: the
        // show begins at 0.3 of it, which is 0.6, and ends back at 2.
        go->GetTransform()->SetLocalScale(Vector3(2.0f, 2.0f, 2.0f));
        go->SetActive(false);
        GameObject* seen = nullptr;
        NORVA::QDAction::ActionShowDialog(go, type, [&](GameObject* g) { seen = g; });
        EXPECT_TRUE(go->ActiveSelf());
        EXPECT_NEAR(go->GetTransform()->GetLocalScale().x, 0.6f, 1e-5f);
        Advance(0.7f);
        EXPECT_EQ(seen, go);
        EXPECT_NEAR(go->GetTransform()->GetLocalScale().x, 2.0f, 1e-4f);

        seen = nullptr;
        NORVA::QDAction::ActionHideDialog(go, type, [&](GameObject* g) {
            seen = g;
            // Checked inside the callback, because the object must already be inactive when the
            // caller hears of it.
            EXPECT_FALSE(g->ActiveSelf());
        });
        Advance(0.5f);
        EXPECT_EQ(seen, go);
        // The hide ends at a tenth of the starting scale: 2 times 0.1 is 0.2.
        EXPECT_NEAR(go->GetTransform()->GetLocalScale().x, 0.2f, 1e-4f);
    }
    // Null objects and unknown types are ignored.
    NORVA::QDAction::ActionShowDialog(nullptr, Type::Scale);
    GameObject* go = GameObject::Create("Other");
    bool called = false;
    // 7 is cast from outside the listed types. The call must leave the object active and never run
    // the callback.
    NORVA::QDAction::ActionHideDialog(go, static_cast<Type>(7), [&](GameObject*) { called = true; });
    Advance(1.0f);
    EXPECT_FALSE(called);
    EXPECT_TRUE(go->ActiveSelf());
}

}  // namespace
