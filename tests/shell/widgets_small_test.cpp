/*
 * Tests small UI components by building each one in a live scene, driving it through its public
 * calls and stepping the clock. The pattern is build, advance so that start-up and click binding
 * happen, act, then check; immediate effects are checked straight after the call, deferred or
 * tweened ones only after another advance. The fixtures form a chain: the dialog scene supplies
 * the UI root and the clock, a tab fixture adds a builder and a matching check, and a world camera
 * fixture adds a perspective camera found by its tag. Expected values are mostly computed from the
 * same camera, text table or unit conversion as the component uses, so they follow those sources
 * instead of repeating their results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogs_fixture.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "framework/QDUtils.h"
#include "framework/StringsTemplate.h"
#include "shell/widgets/ButtonEffect.h"
#include "shell/widgets/LabelAdapter.h"
#include "shell/widgets/Pointer.h"
#include "shell/widgets/QDClickEffect.h"
#include "shell/widgets/QDNGUIFollow3D.h"
#include "shell/widgets/QDNGUIScaleToScreenWidth.h"
#include "shell/scroll/ScrollCheckBox.h"

namespace {
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using NORVA::ScrollCheckBox;

// Adds nothing to its base; it gives these tests their suite name and serves as the root for the
// tab and world camera fixtures below. mScene and Advance come from the base.
class WidgetTest : public dialogtest::DialogSceneTest {};

// ---- LabelAdapter ------------------------------------------------------------

TEST_F(WidgetTest, LabelAdapterKeys) {
    struct Case {
        std::string key;
        std::string text;  // expected label text
        int keyLogs;
        int warnings;
    };
    // Looked up before the loop, so whatever the lookup logs is wiped by ClearCapture and can't
    // disturb the counts per case.
    const std::string known = NORVA::StringsTemplate::GetText("SceneTipContent_P001");
    const Case cases[] = {
        {"SceneTipContent_P001", known, 1, 0},
        {"NoSuchTextKey", "before", 1, 1},  // a missing key leaves the label as it was
        {"", "before", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The capture collects across cases. Without this the second case would also count the key
        // log of the first and see 2 instead of 1.
        engine::Debug::ClearCapture();
        GameObject* go = GameObject::Create("Label", mScene.root->GetTransform());
        auto* label = go->AddComponent<engine::UILabel>();
        label->SetText("before");
        auto* adapter = go->AddComponent<NORVA::LabelAdapter>();
        // The key is assigned after AddComponent, yet the label must end up showing its text. This
        // holds only as long as the adapter reads the key on the first advance and not while it is
        // being added.
        adapter->stringKey = c.key;
        Advance(dialogtest::kDt);  // Reset runs before the first frame
        EXPECT_EQ(label->GetText(), c.text);
        EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Log, "LabelAdapter key:"), c.keyLogs);
        EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Warning, "LabelAdapter"), c.warnings);
    }
}

// Calling Reset with a key stores the key and changes the label at once, with no frame in between.
// An empty key leaves the current text alone. On an object without a label the call must neither
// crash nor log anything that names the adapter.
TEST_F(WidgetTest, LabelAdapterResetWithKeyAndWithoutLabel) {
    GameObject* go = GameObject::Create("Label", mScene.root->GetTransform());
    auto* label = go->AddComponent<engine::UILabel>();
    auto* adapter = go->AddComponent<NORVA::LabelAdapter>();
    adapter->Reset("SceneTipContent_P006");
    EXPECT_EQ(adapter->stringKey, "SceneTipContent_P006");
    EXPECT_EQ(label->GetText(), NORVA::StringsTemplate::GetText("SceneTipContent_P006"));
    adapter->Reset("");
    EXPECT_EQ(label->GetText(), NORVA::StringsTemplate::GetText("SceneTipContent_P006"));

    engine::Debug::ClearCapture();
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<NORVA::LabelAdapter>()->Reset("SceneTipContent_P006");
    EXPECT_EQ(engine::Debug::CountContaining("LabelAdapter"), 0);
}

// ---- ScrollCheckBox ------------------------------------------------------------

class TabTest : public WidgetTest {
protected:
    // Plain pointers into the scene, which owns the objects. They dangle once the tab is
    // destroyed, so a test that destroys one must not touch its Tab afterwards.
    struct Tab {
        ScrollCheckBox* box = nullptr;
        GameObject* on = nullptr;
        GameObject* off = nullptr;
        GameObject* page = nullptr;
    };
    // Builds a tab with its two button children and its page. The page hangs under the scene root,
    // not under the tab, so deactivating the tab object doesn't hide the page by itself. Pass
    // pagePanel as false for a page that has nothing to fade.
    Tab MakeTab(GameObject* parent, const std::string& name, bool selected, bool pagePanel = true) {
        Tab t;
        GameObject* go = GameObject::Create(name, parent->GetTransform());
        t.on = GameObject::Create("On", go->GetTransform());
        t.on->AddComponent<engine::UIButton>();
        t.off = GameObject::Create("Off", go->GetTransform());
        t.off->AddComponent<engine::UIButton>();
        t.page = GameObject::Create(name + "Page", mScene.root->GetTransform());
        if (pagePanel) t.page->AddComponent<engine::UIPanel>();
        t.box = go->AddComponent<ScrollCheckBox>();
        t.box->SelectedButton = t.on->GetComponent<engine::UIButton>();
        t.box->UnSelectedButton = t.off->GetComponent<engine::UIButton>();
        t.box->TargetPage = t.page;
        // Comes after the parenting and the wiring because selecting acts at once on the tabs
        // already under the parent. Creation order therefore matters: a tab made selected takes
        // the selection from an active one made earlier in the same strip.
        if (selected) t.box->SetIsSelected(true);
        return t;
    }
    // The selected flag changes immediately, but the three active states follow in the next
    // update. Call this only after an Advance, or a tab that has just been switched fails here.
    static void ExpectShows(const Tab& t, bool selected) {
        EXPECT_EQ(t.box->GetIsSelected(), selected);
        EXPECT_EQ(t.on->ActiveSelf(), selected);
        EXPECT_EQ(t.off->ActiveSelf(), !selected);
        EXPECT_EQ(t.page->ActiveSelf(), selected);
    }
};

TEST_F(TabTest, ClickingAnUnselectedTabRaisesThenSelectsAndDeselectsTheActiveSubtree) {
    GameObject* strip = GameObject::Create("Strip", mScene.root->GetTransform());
    Tab a = MakeTab(strip, "A", true);
    Tab b = MakeTab(strip, "B", false);
    Advance(dialogtest::kDt);  // binds the clicks; the first refresh shows each state
    ExpectShows(a, true);
    ExpectShows(b, false);

    // Stores the selected state as it was during the callback. Reading it from the tab after the
    // click would give true and hide the order of the two steps.
    std::vector<std::pair<ScrollCheckBox*, bool>> raised;
    b.box->OnClick.Add([&](ScrollCheckBox* t) { raised.emplace_back(t, t->GetIsSelected()); });
    // Calls the button's click handler directly in place of real input. It reaches the tab only
    // because the earlier Advance has bound it.
    b.off->GetComponent<engine::UIButton>()->OnClick();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].first, b.box);
    EXPECT_FALSE(raised[0].second);  // raised before the selection
    EXPECT_TRUE(b.box->GetIsSelected());
    EXPECT_FALSE(a.box->GetIsSelected());
    EXPECT_TRUE(a.on->ActiveSelf());  // the look changes in the next update
    Advance(dialogtest::kDt);
    ExpectShows(a, false);
    ExpectShows(b, true);
}

// Exclusive selection isn't symmetric. A tab's reach starts at its own parent: Strip for A, which
// includes Group and the nested tab, but only Group for the nested tab. So A and the nested tab
// can both be selected at the end.
TEST_F(TabTest, SelectionReachesTheParentsWholeActiveSubtree) {
    GameObject* strip = GameObject::Create("Strip", mScene.root->GetTransform());
    Tab a = MakeTab(strip, "A", false);
    GameObject* group = GameObject::Create("Group", strip->GetTransform());
    Tab nested = MakeTab(group, "Nested", true);
    Tab outside = MakeTab(mScene.root, "Outside", true);
    a.box->SetIsSelected(true);
    EXPECT_FALSE(nested.box->GetIsSelected());  // below A's parent, one level deeper
    EXPECT_TRUE(outside.box->GetIsSelected());  // not below A's parent
    // The nested tab's parent is Group: A is outside its reach.
    nested.box->SetIsSelected(true);
    EXPECT_TRUE(a.box->GetIsSelected());
}

TEST_F(TabTest, InactiveTabsKeepTheirSelection) {
    GameObject* strip = GameObject::Create("Strip", mScene.root->GetTransform());
    Tab a = MakeTab(strip, "A", false);
    Tab parked = MakeTab(strip, "Parked", true);
    // Deactivated before A is selected, since only the active part of the subtree is searched. The
    // order is the point of the test: the parked tab keeps its flag and two siblings are then
    // selected at once.
    parked.box->GetGameObject()->SetActive(false);
    a.box->SetIsSelected(true);
    EXPECT_TRUE(parked.box->GetIsSelected());
}

TEST_F(TabTest, ClickingTheSelectedTabOnlyRaises) {
    GameObject* strip = GameObject::Create("Strip", mScene.root->GetTransform());
    Tab a = MakeTab(strip, "A", true);
    Tab b = MakeTab(strip, "B", false);
    // Besides binding the clicks, this clears the dirty mark that creating A as selected left
    // behind. The IsDirty checks below can then only see marks made by the click or the setters.
    Advance(dialogtest::kDt);
    int raised = 0;
    a.box->OnClick.Add([&](ScrollCheckBox*) { ++raised; });
    a.on->GetComponent<engine::UIButton>()->OnClick();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(a.box->GetIsSelected());
    EXPECT_FALSE(a.box->IsDirty());
    // Setting the current value touches nothing.
    b.box->SetIsSelected(false);
    a.box->SetIsSelected(true);
    EXPECT_FALSE(a.box->IsDirty());
    EXPECT_FALSE(b.box->IsDirty());
}

// A page fades only if it has a panel whose alpha is below 1 when its tab is selected. The fade
// runs on the main tween engine with the panel as its key, which is how the test asks whether one
// is running.
TEST_F(TabTest, PageFadesInUnlessAlreadyOpaque) {
    GameObject* strip = GameObject::Create("Strip", mScene.root->GetTransform());
    Tab a = MakeTab(strip, "A", true);
    Tab b = MakeTab(strip, "B", false);
    Tab plain = MakeTab(strip, "Plain", false, false);
    Advance(dialogtest::kDt);
    ExpectShows(plain, false);
    auto* panelA = a.page->GetComponent<engine::UIPanel>();
    auto* panelB = b.page->GetComponent<engine::UIPanel>();
    EXPECT_FALSE(engine::TweenEngine::Main().IsTweening(panelA));  // alpha 1: no fade

    // Set while the page is still hidden, so the coming selection finds alpha 0 and has something
    // to fade.
    panelB->SetAlpha(0.0f);
    b.box->SetIsSelected(true);
    Advance(dialogtest::kDt);
    ExpectShows(b, true);
    EXPECT_TRUE(engine::TweenEngine::Main().IsTweening(panelB));
    // About half of the 0.3 s fade, so alpha must lie strictly between its ends.
    Advance(0.15f);
    EXPECT_GT(panelB->GetAlpha(), 0.0f);
    EXPECT_LT(panelB->GetAlpha(), 1.0f);
    // Deselecting during the fade stops it and hides the page.
    a.box->SetIsSelected(true);
    Advance(dialogtest::kDt);
    ExpectShows(b, false);
    EXPECT_FALSE(engine::TweenEngine::Main().IsTweening(panelB));
    const float stopped = panelB->GetAlpha();
    // As long as a whole fade: a tween that had survived the deselection would have reached 1 by
    // now, so an unchanged alpha proves it was stopped and not just hidden.
    Advance(0.3f);
    EXPECT_FLOAT_EQ(panelB->GetAlpha(), stopped);

    // Selecting it again fades from there to 1 over 0.3 s.
    b.box->SetIsSelected(true);
    // Slightly more than 0.3 s, because the fade begins only in the update after the selection.
    Advance(0.35f);
    EXPECT_FLOAT_EQ(panelB->GetAlpha(), 1.0f);

    // A page without a panel is simply shown.
    plain.box->SetIsSelected(true);
    Advance(dialogtest::kDt);
    ExpectShows(plain, true);
}

// The tab raises OnClick before it selects itself, so a listener can destroy it in the middle of
// the click. The rest of the click must then be dropped: A keeps its selection. Only A is checked
// afterwards because the pointer to B's box is dead, and the last Advance shows that the next
// frame copes with the loss.
TEST_F(TabTest, AListenerThatDestroysTheTabIsSafe) {
    GameObject* strip = GameObject::Create("Strip", mScene.root->GetTransform());
    Tab a = MakeTab(strip, "A", true);
    Tab b = MakeTab(strip, "B", false);
    Advance(dialogtest::kDt);
    b.box->OnClick.Add([&](ScrollCheckBox* t) { engine::Object::DestroyImmediate(t->GetGameObject()); });
    b.off->GetComponent<engine::UIButton>()->OnClick();
    EXPECT_TRUE(a.box->GetIsSelected());
    Advance(dialogtest::kDt);
}

// ---- ButtonEffect, QDClickEffect -------------------------------------------------

TEST_F(WidgetTest, ButtonEffectBouncesAndSounds) {
    struct Case {
        bool anim, sound;
    };
    // The two flags are independent: each is switched off once while the other stays on, so
    // neither effect may rely on the other.
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
        // Sounds logged by an earlier case would otherwise count in the last one, which expects
        // none.
        engine::AudioMixer::ClearLog();
        GameObject* go = GameObject::Create("Btn", mScene.root->GetTransform());
        auto* button = go->AddComponent<engine::UIButton>();
        auto* effect = go->AddComponent<NORVA::ButtonEffect>();
        effect->NeedAnimation = c.anim;
        effect->NeedSoundEffect = c.sound;
        Advance(dialogtest::kDt);  // binds the click
        button->OnClick();
        // Fetched after the click, because the test never adds a player itself. With NeedAnimation
        // false there must be no such component at all.
        auto* anim = go->GetComponent<engine::Animation>();
        EXPECT_EQ(anim != nullptr, c.anim);
        if (anim) {
            // The clip is looked up by the name of a cloned object, suffix included, so a change
            // in how the clip is copied or named breaks this line.
            ASSERT_NE(anim->GetClip("Button(Clone)"), nullptr);
            EXPECT_EQ(anim->GetClip(), anim->GetClip("Button(Clone)"));
            EXPECT_TRUE(anim->IsPlaying());
            Advance(0.1f);
            EXPECT_GT(go->GetTransform()->GetLocalScale().x, 1.05f);
            // Brings the total to 0.4 s, by which time the bounce must have ended with the scale
            // back at 1. A remainder would add up over repeated clicks.
            Advance(0.3f);
            EXPECT_FALSE(anim->IsPlaying());
            EXPECT_NEAR(go->GetTransform()->GetLocalScale().x, 1.0f, 1e-5f);
            button->OnClick();  // plays again from the start with the same player
            EXPECT_TRUE(anim->IsPlaying());
            EXPECT_EQ(go->GetComponents<engine::Animation>().size(), 1u);
        }
        // Only whether the sound was played is checked, not how often, since the animated cases
        // click twice and the other one once.
        EXPECT_EQ(Clips({"button"}).empty(), !c.sound);
    }
}

// Pressing sets the darker colour at once; releasing or starting a drag tweens back to white. The
// checks place the end of that tween between 0.1 s, where red is still below 1, and 0.25 s, where
// it is fully white.
TEST_F(WidgetTest, ClickEffectTintsOnPressAndFadesBack) {
    GameObject* go = GameObject::Create("Btn", mScene.root->GetTransform());
    auto* widget = go->AddComponent<engine::UIWidget>();
    auto* tint = go->AddComponent<NORVA::QDClickEffect>();
    const engine::Color down(0.75f, 0.75f, 0.75f, 1.0f);

    tint->OnDragStart();  // already off: nothing
    EXPECT_FALSE(engine::TweenEngine::Main().IsTweening(widget));
    // Goes through the lookup by name, so the method must stay reachable as "OnPress" with a bool
    // argument. Direct calls alone wouldn't notice a rename.
    tint->CallMethod("OnPress", true);  // as the event camera delivers it
    EXPECT_TRUE(tint->IsPressEffectOn());
    EXPECT_EQ(widget->GetColor(), down);
    tint->OnPress(false);
    EXPECT_FALSE(tint->IsPressEffectOn());
    Advance(0.1f);
    EXPECT_GT(widget->GetColor().r, 0.75f);
    EXPECT_LT(widget->GetColor().r, 1.0f);
    // A press during the release tween replaces it at once.
    tint->OnPress(true);
    EXPECT_EQ(widget->GetColor(), down);
    // Longer than the release tween. Had the second press not cancelled it, the colour would have
    // gone back to white by now.
    Advance(0.3f);
    EXPECT_EQ(widget->GetColor(), down);
    tint->OnDragStart();
    Advance(0.25f);
    EXPECT_EQ(widget->GetColor(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

// ---- QDNGUIScaleToScreenWidth ------------------------------------------------------

TEST_F(WidgetTest, ScaleToScreenWidth) {
    struct Case {
        int w, h;
        float s;
    };
    // The expected scales compare the screen with a 4:3 shape. In landscape it is w / (4/3 * h),
    // so 1024x768 gives 1 and 2560x1440 about 1.333. In portrait it is 4/3 * w / h, so 1080x1920
    // gives 1440 / 1920 = 0.75 and 768x1024 gives 1 again.
    const Case cases[] = {
        {1080, 1920, 0.75f}, {2560, 1440, 2560.0f / (1.3333334f * 1440.0f)}, {1024, 768, 1.0f}, {768, 1024, 1.0f}};
    for (const Case& c : cases) {
        // Must come before the component's first frame, when the scale is worked out from the
        // current resolution.
        engine::Screen::SetResolution(c.w, c.h);
        GameObject* go = GameObject::Create("Scaled");
        go->AddComponent<NORVA::QDNGUIScaleToScreenWidth>();
        Advance(dialogtest::kDt);
        EXPECT_NEAR(go->GetTransform()->GetLocalScale().x, c.s, 1e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR(go->GetTransform()->GetLocalScale().y, c.s, 1e-5f);
        // The depth scale is expected to be exactly 0, not c.s as for the other two axes.
        EXPECT_EQ(go->GetTransform()->GetLocalScale().z, 0.0f);
    }
}

// ---- QDNGUIFollow3D and Pointer over a 3D camera ------------------------------------

class WorldCameraTest : public WidgetTest {
protected:
    void SetUp() override {
        // Runs first because it prepares the scene to which the camera is then added.
        WidgetTest::SetUp();
        GameObject* camGo = GameObject::Create("Main Camera");
        // The components are never handed this camera. The tag is how they find it, as the
        // GetMainCamera check in the pointer test shows.
        camGo->SetTag("MainCamera");
        mMain = camGo->AddComponent<engine::Camera>();
        mMain->SetFieldOfView(60.0f);
        mMain->SetNearClipPlane(0.1f);
        mMain->SetFarClipPlane(100.0f);
        mMain->SetCullingMask(1);
    }
    // Drops the depth, so a point behind the camera can't be told from one in front. Use it only
    // for targets in view.
    Vector2 MainScreen(const Vector3& world) const {
        const Vector3 s = mMain->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Set in SetUp before each test body and owned by the camera's game object, not by the
    // fixture.
    engine::Camera* mMain = nullptr;
};

TEST_F(WorldCameraTest, FollowKeepsTheWidgetOverTheTarget) {
    GameObject* target = GameObject::Create("Horse");
    target->GetTransform()->SetPosition(Vector3(1.0f, 0.5f, 10.0f));
    GameObject* ui = GameObject::Create("Tag", mScene.root->GetTransform());
    auto* follow = ui->AddComponent<NORVA::QDNGUIFollow3D>();
    follow->Follow3DTransform = target->GetTransform();
    Advance(dialogtest::kDt);
    // The widget is measured through the UI camera and the target through the world camera. Screen
    // pixels are the one space they share, so both are compared there.
    Vector2 seen = uitest::ScreenOf(mScene, ui);
    Vector2 want = MainScreen(target->GetTransform()->GetPosition());
    EXPECT_NEAR(seen.x, want.x, 0.05f);
    EXPECT_NEAR(seen.y, want.y, 0.05f);

    target->GetTransform()->SetPosition(Vector3(-2.0f, -1.0f, 8.0f));
    Advance(dialogtest::kDt);
    seen = uitest::ScreenOf(mScene, ui);
    want = MainScreen(target->GetTransform()->GetPosition());
    EXPECT_NEAR(seen.x, want.x, 0.05f);
    EXPECT_NEAR(seen.y, want.y, 0.05f);

    // A collider takes precedence: the top centre of its bounds.
    auto* box = target->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(1.0f, 2.0f, 1.0f));
    follow->Follow3DCollider = box;
    // Updates the position without waiting for a frame, so the check sees the effect of the
    // collider alone.
    follow->Refresh();
    seen = uitest::ScreenOf(mScene, ui);
    // The box is 2 high and centred on the object, so its top lies 1 above the object's position.
    want = MainScreen(target->GetTransform()->GetPosition() + Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(seen.x, want.x, 0.05f);
    EXPECT_NEAR(seen.y, want.y, 0.05f);

    // With neither, it stays where it is.
    follow->Follow3DCollider = nullptr;
    follow->Follow3DTransform = nullptr;
    const Vector3 before = ui->GetTransform()->GetPosition();
    Advance(dialogtest::kDt);
    EXPECT_EQ(ui->GetTransform()->GetPosition(), before);
}

TEST_F(WorldCameraTest, PointerShowsAtTheEdgeForOffScreenTargets) {
    GameObject* target = GameObject::Create("Goal");
    target->GetTransform()->SetPosition(Vector3(0.0f, 0.0f, 10.0f));
    NORVA::Pointer* arrow = NORVA::Pointer::Create(target->GetTransform());
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->GetMainCamera(), mMain);
    auto* widget = arrow->GetComponent<engine::UIWidget>();
    // The arrow starts out invisible, so a target already in view never causes a flash.
    EXPECT_FLOAT_EQ(widget->GetAlpha(), 0.0f);
    // The whole screen around the centre, in UI units.
    const Vector2 size = NORVA::QDUtils::Pixel2Ngui(Vector2(1334.0f, 750.0f));
    EXPECT_NEAR(arrow->GetRightTop().x, size.x / 2, 1e-3f);
    EXPECT_NEAR(arrow->GetLeftBottom().y, -size.y / 2, 1e-3f);

    Advance(0.5f);
    EXPECT_FALSE(arrow->IsShowed());
    EXPECT_FLOAT_EQ(widget->GetAlpha(), 0.0f);

    // Far to the right: clamped to the right edge less half its width, pointing right.
    target->GetTransform()->SetPosition(Vector3(100.0f, 0.0f, 10.0f));
    // Long enough for the fade-in to finish, as the exact alpha of 1 below requires.
    Advance(0.35f);
    EXPECT_TRUE(arrow->IsShowed());
    EXPECT_FLOAT_EQ(widget->GetAlpha(), 1.0f);
    const Vector3 at = arrow->GetTransform()->GetLocalPosition();
    // The arrow is placed by its centre, so it stops half its width before the edge and stays
    // wholly inside the region.
    EXPECT_NEAR(at.x, arrow->GetRightTop().x - widget->GetWidth() / 2.0f, 1e-3f);
    EXPECT_NEAR(arrow->GetTransform()->GetLocalEulerAngles().z, 0.0f, 0.5f);

    // Behind the camera: still shown, placed on the region's edge.
    target->GetTransform()->SetPosition(Vector3(0.0f, 5.0f, -10.0f));
    // One frame is enough, since the arrow is already shown and its position, unlike its alpha,
    // isn't eased.
    Advance(dialogtest::kDt);
    EXPECT_TRUE(arrow->IsShowed());
    EXPECT_NEAR(arrow->GetTransform()->GetLocalPosition().y, arrow->GetRightTop().y - widget->GetHeight() / 2.0f,
                1e-3f);

    // Back in view: fades out.
    target->GetTransform()->SetPosition(Vector3(0.0f, 0.0f, 10.0f));
    Advance(0.35f);
    EXPECT_FALSE(arrow->IsShowed());
    EXPECT_FLOAT_EQ(widget->GetAlpha(), 0.0f);
}

TEST_F(WorldCameraTest, PointerTargetOnTheRegionEdgeCountsAsOnScreen) {
    GameObject* target = GameObject::Create("Goal");
    target->GetTransform()->SetPosition(Vector3(1.5f, 0.7f, 10.0f));
    NORVA::Pointer* arrow = NORVA::Pointer::Create(target->GetTransform());
    Vector3 px = mMain->WorldToScreenPoint(target->GetTransform()->GetPosition());
    // Moves the origin from the screen corner to its centre, because the region limits are
    // measured from the centre.
    px.x -= static_cast<float>(engine::Screen::Width() / 2);
    px.y -= static_cast<float>(engine::Screen::Height() / 2);
    const Vector3 p = NORVA::QDUtils::Pixel2Ngui(px);
    // A region whose top-right corner is exactly the target's point.
    arrow->SetLimitRegion(Vector2(0.0f, 0.0f), Vector2(2.0f * p.x, 2.0f * p.y));
    ASSERT_EQ(arrow->GetRightTop().x, p.x);
    Advance(0.1f);
    EXPECT_FALSE(arrow->IsShowed());
    // Narrower by 0.01 in all, so the right edge moves in by 0.005 and the unchanged target now
    // lies just outside.
    arrow->SetLimitRegion(Vector2(0.0f, 0.0f), Vector2(2.0f * p.x - 0.01f, 2.0f * p.y));
    Advance(dialogtest::kDt);
    EXPECT_TRUE(arrow->IsShowed());
}

// A missing target is allowed: the arrow is created and simply stays hidden. A missing UI root is
// not, and Create reports it by returning null. The root is destroyed last because nothing can be
// built under it afterwards.
TEST_F(WorldCameraTest, PointerWithoutTargetOrRootIsSafe) {
    NORVA::Pointer* arrow = NORVA::Pointer::Create(nullptr);
    ASSERT_NE(arrow, nullptr);
    Advance(0.1f);
    EXPECT_FALSE(arrow->IsShowed());
    engine::Object::DestroyImmediate(mScene.root);
    EXPECT_EQ(NORVA::Pointer::Create(nullptr), nullptr);
}

}  // namespace
