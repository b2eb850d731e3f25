// The item cell: badges per state and their fades, the tap, the pull rule
// (axis, cross-movement limits, one click per pull), pulling a food icon out
// of the list and the three ways a pulled-out icon is released.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/ScrollItem.h"
#include "characters/ScrollItemTemplate.h"
#include "components/drag/DragObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIDragScrollView.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "fixtures/ui_fixture.h"
#include "framework/QDUtils.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;
using engine::Player;
using engine::Vector2;
using engine::Vector3;
using NORVA::DragObject;
using NORVA::QDUtils;
using NORVA::ScrollItem;
using NORVA::ScrollItemTemplate;
using State = NORVA::ScrollItem::State;

namespace {

constexpr const char* kCellPath = "UI/ItemList/ScrollItem";

// Records a cell's events in order.
struct CellLog {
    std::vector<std::string> names;
    std::vector<Vector3> moveEndPositions;
    // What the MoveEnd listener returns: true accepts the drop, false refuses it. It is read when
    // the event fires, so a test may set it after Attach().
    bool dropAnswer = false;

    // The listeners capture this log by address, so it must stay where it is for as long as the
    // cell can raise events. Having no MoveEnd listener is a separate case from having one that
    // refuses, hence the flag.
    void Attach(ScrollItem* item, bool withMoveEnd) {
        item->OnTouchBegin.Add([this](ScrollItem*) { names.push_back("TouchBegin"); });
        item->OnTouchEnd.Add([this](ScrollItem*) { names.push_back("TouchEnd"); });
        item->OnClick.Add([this](ScrollItem*) { names.push_back("Click"); });
        item->OnDragOut.Add([this](ScrollItem*) { names.push_back("DragOut"); });
        item->OnReturnBack.Add([this](ScrollItem*) { names.push_back("ReturnBack"); });
        item->OnMoving.Add([this](ScrollItem*, Vector3) { names.push_back("Moving"); });
        if (withMoveEnd)
            item->OnMoveEnd.Add([this](ScrollItem*, Vector3 p) {
                names.push_back("MoveEnd");
                moveEndPositions.push_back(p);
                return dropAnswer;
            });
    }
    int Count(const std::string& n) const {
        int c = 0;
        for (const auto& s : names) c += s == n;
        return c;
    }
};

// A "UI Root" (one pixel is one UI unit) holding "Box" (a panel) holding
// "Page" (a clipping scroll view) with one cell made from the bundled template.
struct CellRig {
    uitest::UIScene scene;
    GameObject* box = nullptr;
    GameObject* page = nullptr;
    ScrollItem* item = nullptr;
    CellLog log;

    // Sets up the player, in-memory preferences and the data folder before the scene and the cell
    // are made, so a test starts without saved preferences. The listeners go on after Generate(),
    // which means events raised during creation are not in the log.
    explicit CellRig(const std::string& key, Vector2 dragValue = Vector2(40.0f, 0.0f),
                     const ScrollItemTemplate* row = nullptr, bool withMoveEnd = false) {
        Player::ResetAll();
        engine::PlayerPrefs::OpenInMemory();
        engine::Application::SetDataFolder(GAME_DATA_DIR);
        scene = uitest::BuildUIScene();
        box = uitest::AddPanel(scene.root, "Box", 10)->GetGameObject();
        engine::UIPanel* pagePanel = uitest::AddPanel(box, "Page", 11);
        pagePanel->SetClipping(engine::UIClipping::SoftClip);
        pagePanel->SetBaseClipRegion(engine::Vector4(0.0f, 0.0f, 600.0f, 600.0f));
        page = pagePanel->GetGameObject();
        page->AddComponent<engine::UIScrollView>()->SetMovement(engine::UIScrollMovement::Vertical);
        item = ScrollItem::Generate(kCellPath, key, page->GetTransform(), Vector3::Zero(), dragValue);
        // Swaps the row but not the key, so a cell made as Grass can behave like a row that is not
        // in the catalogue. The cell keeps a bare pointer: the row must be declared before the rig
        // so that it outlives it.
        if (row) item->Template = row;
        log.Attach(item, withMoveEnd);
        uitest::Step();
    }
    // Asks the cell on every call instead of storing the icon, because CloneIcon() replaces it.
    // The position helper below goes through here and so follows the new icon.
    GameObject* IconGo() const { return item->GetIcon()->GetGameObject(); }
    DragObject* Drag() const { return item->GetIconDrag(); }
    Vector2 IconScreen() const { return uitest::ScreenOf(scene, IconGo()); }
    // Callers use the result without a null check, so the name has to exist below the cell.
    engine::UIWidget* Badge(const std::string& name) const {
        return QDUtils::FindComponent<engine::UIWidget>(item->GetGameObject(), name);
    }
    // Presses the icon and moves the finger by `by` pixels in one step.
    void Pull(Vector2 by) {
        // Taken before the press, since the pull may move the icon. The finger is left down, and a
        // test that needs the release must raise it itself, measuring from a point it stored
        // earlier.
        const Vector2 c = IconScreen();
        uitest::TouchDown(0, c);
        uitest::TouchMove(0, c + by);
    }
};

// Holds no rig of its own. Tests build theirs, and the table-driven ones build a new one per case,
// so an earlier pull leaves no cell state behind for the next.
class ItemCellTest : public EngineTest {
protected:
};

TEST_F(ItemCellTest, GenerateBindsTheRowAndStartsWithNoBadgeShown) {
    CellRig r("Grape", Vector2(-50.0f, 0.0f));
    EXPECT_EQ(r.item->key, "Grape");
    ASSERT_EQ(r.item->Template, ScrollItemTemplate::Tem("Grape"));
    EXPECT_EQ(r.item->GetDragValue().x, -50.0f);
    // The box is the parent of the page. It is where a pulled-out icon is moved to, outside the
    // clipping scroll view.
    EXPECT_EQ(r.item->GetBoxsRoot(), r.box->GetTransform());
    EXPECT_EQ(r.item->GetIcon()->GetSpriteName(), "Icon_Grape");
    EXPECT_EQ(r.item->GetCurState(), State::Normal);
    // The separator stays in the page.
    EXPECT_NE(QDUtils::FindGameObjectByName(r.page, "Split"), nullptr);
    EXPECT_EQ(QDUtils::FindGameObjectByName(r.item->GetGameObject(), "Split"), nullptr);
    EXPECT_TRUE(r.Drag()->IsSmoothMove);
    EXPECT_EQ(r.Drag()->TouchIncreaseZorder, 0);
    // Time for fades to finish, so that the zeros below are final values and not a passing state.
    uitest::Step(30);
    for (const char* name : {"New", "GetFree", "Selected", "Level", "LevelLab", "Cost", "CostLab"})
        EXPECT_EQ(r.Badge(name)->GetAlpha(), 0.0f) << name;
}

TEST_F(ItemCellTest, EachStateFadesInItsBadgeOnly) {
    struct Case {
        State state;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {State::Normal, {}},
        {State::Selected, {"Selected"}},
        {State::New, {"GetFree"}},
        {State::LevelLimit, {"Level", "LevelLab"}},
        {State::Costed, {"Cost", "CostLab"}},
    };
    const std::vector<std::string> all = {"New", "GetFree", "Selected", "Level", "LevelLab", "Cost", "CostLab"};
    // One row serves all the states: it has a price for CostLab and a level condition for
    // LevelLab. It must not be a paintbrush row, as the catalogue's Grass is, because those do not
    // show the selection mark and the Selected case would fail.
    const ScrollItemTemplate levelRow("Lv_Row", "Test", false, false, "Icon_Grass", "Icon_Grass", "", "", "", false,
                                      false, 120, "7");
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.state));
        CellRig r("Grass", Vector2(40.0f, 0.0f), &levelRow);
        // Come from another state and start half-way, so that every badge
        // has to fade one way or the other.
        r.item->SetCurState(k.state == State::New ? State::Normal : State::New);
        uitest::Step();
        // From 0.5 a badge that should appear has to rise and the others have to fall, so both
        // directions are visible in the same run.
        for (const std::string& n : all) r.Badge(n)->SetAlpha(0.5f);
        r.item->SetCurState(k.state);
        uitest::Step();  // the refresh starts the fades
        uitest::Step(8);
        for (const std::string& n : all) {
            const float a = r.Badge(n)->GetAlpha();
            EXPECT_GT(a, 0.0f) << n;
            EXPECT_LT(a, 1.0f) << n << " is still fading at 0.15 s";
        }
        // Lets the fades run out. The comparison is exact, so they have to land on 0 or 1 and not
        // merely come close.
        uitest::Step(12);
        for (const std::string& n : all) {
            const bool shown = std::find(k.shown.begin(), k.shown.end(), n) != k.shown.end();
            EXPECT_EQ(r.Badge(n)->GetAlpha(), shown ? 1.0f : 0.0f) << n;
        }
        // A badge already at its alpha starts no tween.
        engine::UIWidget* settled = r.Badge(k.shown.empty() ? "New" : k.shown.front());
        if (k.shown.empty()) ScrollItem::HideElement(settled);
        else ScrollItem::ShowElement(settled);
        EXPECT_FALSE(engine::TweenEngine::Main().IsTweening(settled));
        if (k.state == State::LevelLimit) {
            // The cast is unchecked and relies on LevelLab being a label. The row's condition "7"
            // is shown with the prefix added, while the price appears as the bare number.
            EXPECT_EQ(static_cast<engine::UILabel*>(r.Badge("LevelLab"))->GetText(), "Lv.7");
        }
        if (k.state == State::Costed) {
            EXPECT_EQ(static_cast<engine::UILabel*>(r.Badge("CostLab"))->GetText(), "120");
        }
    }
}

// Setting a state only marks the cell; drawing waits for a later step. That is why the flag is
// still up after two changes, and why the second one decides what is seen.
TEST_F(ItemCellTest, TwoChangesInOneFrameRedrawOnceForTheLastState) {
    CellRig r("Dress_02");
    r.item->SetCurState(State::New);
    r.item->SetCurState(State::Costed);
    EXPECT_TRUE(r.item->IsDirty());
    uitest::Step(25);
    EXPECT_EQ(r.Badge("GetFree")->GetAlpha(), 0.0f);
    EXPECT_EQ(r.Badge("Cost")->GetAlpha(), 1.0f);
    // Setting the same state again does not mark the cell dirty.
    r.item->SetCurState(State::Costed);
    EXPECT_FALSE(r.item->IsDirty());
}

TEST_F(ItemCellTest, PaintbrushRowNeverShowsTheSelectionMark) {
    CellRig r("Grass");
    r.item->SetCurState(State::Selected);
    uitest::Step(25);
    // The object itself is inactive, which is stronger than an alpha of 0. The Grass row comes
    // straight from the catalogue here, where Food rows are paintbrush rows.
    EXPECT_FALSE(r.Badge("Selected")->GetGameObject()->ActiveSelf());
}

// The order is part of the contract: a listener for Click can count on TouchEnd having come first.
// Compare the long pull further down, which clicks without any TouchEnd.
TEST_F(ItemCellTest, TapRaisesTouchBeginTouchEndThenClick) {
    CellRig r("Dress_01");
    uitest::Tap(0, r.IconScreen());
    EXPECT_EQ(r.log.names, (std::vector<std::string>{"TouchBegin", "TouchEnd", "Click"}));
    EXPECT_FALSE(r.item->GetItemIsMoved());
}

TEST_F(ItemCellTest, PullThresholdsByAxisAndCrossMovement) {
    // One pull and what it must raise. The drag value picks the axis, the direction and the
    // distance to pass; the other component of the pull is the cross movement. A tap-only row
    // answers with a click and a draggable one with DragOut.
    struct Case {
        const char* key;  // Dress_01: tap-only row; Grass: draggable food
        Vector2 dragValue;
        Vector2 pull;  // pixels, one UI unit each
        int clicks;
        int dragOuts;
    };
    // With {40, 0}, a pull of {60, 24} passes 40 along x and stays under 25 across, so it clicks;
    // at 25 it does not. With {0, 0} the axis is y: {20, 0} moves 0 along it, which is enough, and
    // 20 across, so it clicks, while 30 across is too much. For Grass the limit is 25 + 5 = 30, so
    // 29 still passes. The values sit right at the edges, and a change from "below" to "at most"
    // would fail here.
    const Case cases[] = {
        // Tap-only row, pull axis x: the cross movement must stay below 25.
        {"Dress_01", {40, 0}, {60, 24}, 1, 0},
        {"Dress_01", {40, 0}, {60, 25}, 0, 0},
        {"Dress_01", {40, 0}, {30, 0}, 0, 0},    // not past the drag value
        {"Dress_01", {40, 0}, {0, 60}, 0, 0},    // along the other axis: a scroll
        {"Dress_01", {-40, 0}, {-60, 0}, 1, 0},  // a negative value pulls the other way
        {"Dress_01", {-40, 0}, {60, 0}, 0, 0},
        // Pull axis y when x is 0.
        {"Dress_01", {0, 40}, {24, 60}, 1, 0},
        {"Dress_01", {0, 40}, {60, 0}, 0, 0},
        // A zero drag value: axis y, any movement is past it.
        {"Dress_01", {0, 0}, {20, 0}, 1, 0},
        {"Dress_01", {0, 0}, {30, 0}, 0, 0},
        // Draggable rows tolerate 5 more units across.
        {"Grass", {40, 0}, {60, 29}, 0, 1},
        {"Grass", {40, 0}, {60, 30}, 0, 0},
        {"Grass", {40, 0}, {30, 0}, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.key << " value (" << k.dragValue.x << ", " << k.dragValue.y << ") pull ("
                                        << k.pull.x << ", " << k.pull.y << ")");
        CellRig r(k.key, k.dragValue);
        r.Pull(k.pull);
        // Holds for the rejected pulls too: the finger has moved, whether or not the pull led to
        // anything.
        EXPECT_TRUE(r.item->GetItemIsMoved());
        EXPECT_EQ(r.log.Count("Click"), k.clicks);
        EXPECT_EQ(r.log.Count("DragOut"), k.dragOuts);
    }
}

TEST_F(ItemCellTest, LongPullClicksOnceAndReleasesTheTouch) {
    CellRig r("Dress_01");
    const Vector2 c = r.IconScreen();
    uitest::TouchDown(0, c);
    uitest::Step(3);  // part of the press effect has grown the icon
    // The finger goes from 20 to 160 units in eight moves. The drag value is the rig's default of
    // 40, so it is passed by the third move, at 60, and the moves after that must not click again.
    for (int i = 1; i <= 8; ++i) uitest::TouchMove(0, c + Vector2(20.0f * i, 2.0f));
    uitest::TouchUp(0, c + Vector2(160.0f, 2.0f));
    uitest::Step(30);
    // There is no TouchEnd, although the finger is lifted: the cell gave up the touch when it
    // clicked, so the later release no longer reaches it.
    EXPECT_EQ(r.log.names, (std::vector<std::string>{"TouchBegin", "Click"}));
    EXPECT_EQ(r.Drag()->GetTouchID(), DragObject::kNoTouch);
    // The icon is back at its pressed size and the press effect no longer runs.
    const Vector3 s = r.IconGo()->GetTransform()->GetLocalScale();
    EXPECT_FLOAT_EQ(s.x, 1.0f);
    EXPECT_FLOAT_EQ(s.y, 1.0f);
    // The list's hold was released with the touch.
    EXPECT_FALSE(r.page->GetComponent<engine::UIScrollView>()->IsPressed());
}

// Apple_01 is a draggable row, and in the Normal state a pull would take its icon out. In the
// Costed state the same pull asks for a click instead, and the icon keeps its place in the cell
// and cannot be dragged.
TEST_F(ItemCellTest, CostedFoodPullIsAClickAndStaysInTheList) {
    CellRig r("Apple_01");
    r.item->SetCurState(State::Costed);
    uitest::Step();
    r.Pull(Vector2(60.0f, 0.0f));
    // A second, longer movement within the same touch, to show that it adds neither another click
    // nor a DragOut.
    uitest::TouchMove(0, r.IconScreen() + Vector2(120.0f, 0.0f));
    uitest::TouchUp(0, r.IconScreen() + Vector2(120.0f, 0.0f));
    EXPECT_EQ(r.log.names, (std::vector<std::string>{"TouchBegin", "Click"}));
    EXPECT_EQ(r.IconGo()->GetTransform()->GetParent(), r.item->GetTransform());
    EXPECT_FALSE(r.Drag()->CanDragMove);
}

TEST_F(ItemCellTest, FoodPullOutLeavesTheListWithDragAndCollisionIcons) {
    // Three different sprites make it possible to tell which one is showing: Icon_Grass in the
    // list, Icon_Apple while dragged and Icon_Grape for the collision icon. The collision icon's
    // text joins a sprite name and a local position with a bar.
    ScrollItemTemplate row("Food_T", "Food", true, true, "Icon_Grass", "Icon_Apple", "", "(5, 6, 0)",
                           "Icon_Grape|(10, 20, 0)", false, false, 0, "");
    CellRig r("Grass", Vector2(40.0f, 0.0f), &row);
    // Added by hand before the pull. The collision point reported later has to be the row's (5, 6,
    // 0) in the icon's own space.
    GameObject::Create("Collision", r.IconGo()->GetTransform());
    const Vector2 c = r.IconScreen();
    r.Pull(Vector2(60.0f, 0.0f));
    EXPECT_EQ(r.log.names, (std::vector<std::string>{"TouchBegin", "DragOut"}));
    EXPECT_EQ(r.IconGo()->GetTransform()->GetParent(), r.box->GetTransform());
    EXPECT_TRUE(r.Drag()->CanDragMove);
    // The icon's link to the scroll view is off while it is out, and the list's hold is released,
    // so the finger moves the icon without scrolling the list as well.
    EXPECT_FALSE(r.IconGo()->GetComponent<engine::UIDragScrollView>()->IsEnabled());
    EXPECT_FALSE(r.page->GetComponent<engine::UIScrollView>()->IsPressed());
    EXPECT_EQ(r.item->GetIcon()->GetSpriteName(), "Icon_Apple");
    // The glide target is the point under the finger, in the box's space.
    const Vector3 target = r.Drag()->GetRealPos();
    // Subtracting 667 and 375 takes a screen pixel to the box's space, whose origin lies at that
    // pixel. No scaling is needed, as one pixel is one unit. Only x has the 60 added, because the
    // pull was level.
    EXPECT_NEAR(target.x, c.x + 60.0f - 667.0f, 0.5f);
    EXPECT_NEAR(target.y, c.y - 375.0f, 0.5f);

    GameObject* ci = QDUtils::FindGameObjectByName(r.IconGo(), "collisionIcon");
    ASSERT_NE(ci, nullptr);
    EXPECT_TRUE(ci->ActiveSelf());
    auto* cs = ci->GetComponent<engine::UISprite>();
    EXPECT_EQ(cs->GetSpriteName(), "Icon_Grape");
    EXPECT_EQ(cs->GetDepth(), 2);
    EXPECT_EQ(ci->GetTransform()->GetLocalPosition(), Vector3(10.0f, 20.0f, 0.0f));

    // Further movement follows the finger and reports the collision point.
    uitest::TouchMove(0, c + Vector2(100.0f, 0.0f));
    // The pull that took the icon out raised DragOut alone; Moving starts with the next movement.
    EXPECT_EQ(r.log.Count("Moving"), 1);
    // Worked out after the move from the icon's current transform, since the point travels with
    // the icon and is given in world space.
    const Vector3 expected = r.IconGo()->GetTransform()->TransformPoint(Vector3(5.0f, 6.0f, 0.0f));
    const Vector3 cp = r.item->GetCollisionPos();
    EXPECT_NEAR(cp.x, expected.x, 1e-5f);
    EXPECT_NEAR(cp.y, expected.y, 1e-5f);
}

// With no listener or a refusing one the icon has to end up as it was before the press. Only an
// accepting listener leaves it outside the list.
TEST_F(ItemCellTest, ReleasePathsOfAPulledOutIcon) {
    enum class Listener { None, Refuses, Accepts };
    for (Listener l : {Listener::None, Listener::Refuses, Listener::Accepts}) {
        SCOPED_TRACE(static_cast<int>(l));
        ScrollItemTemplate row("Food_T", "Food", true, true, "Icon_Grass", "Icon_Apple", "", "", "Icon_Grape|(1, 2, 0)",
                               false, false, 0, "");
        CellRig r("Grass", Vector2(40.0f, 0.0f), &row, l != Listener::None);
        r.log.dropAnswer = l == Listener::Accepts;
        // Local to the cell, which is still the icon's parent here. It can be compared at the end
        // only because a returned icon is a child of the cell again.
        const Vector3 pressedAt = r.IconGo()->GetTransform()->GetLocalPosition();
        const Vector2 c = r.IconScreen();
        r.Pull(Vector2(60.0f, 0.0f));
        uitest::TouchMove(0, c + Vector2(150.0f, 40.0f));
        uitest::TouchUp(0, c + Vector2(150.0f, 40.0f));
        // Gives the return movement time to finish before the position and the parent are read.
        uitest::Step(40);

        auto* collider = r.IconGo()->GetComponent<engine::Collider>();
        GameObject* ci = QDUtils::FindGameObjectByName(r.IconGo(), "collisionIcon");
        ASSERT_NE(ci, nullptr);
        // A refused drop still reports its end once; what differs is the answer.
        EXPECT_EQ(r.log.Count("MoveEnd"), l == Listener::None ? 0 : 1);
        // These two hold for all three endings: dragging is off again and the link to the scroll
        // view is back on.
        EXPECT_FALSE(r.Drag()->CanDragMove);
        EXPECT_TRUE(r.IconGo()->GetComponent<engine::UIDragScrollView>()->IsEnabled());
        // ReturnBack is raised on the accepting path alone; the two endings that bring the icon
        // back to its cell do not raise it. The accepted icon also keeps its drag sprite and
        // collision icon, while a returned one goes back to the list sprite and hides the other.
        if (l == Listener::Accepts) {
            // Left at the drop point above the list, untouchable, at scale 1.
            EXPECT_EQ(r.log.Count("ReturnBack"), 1);
            EXPECT_EQ(r.IconGo()->GetTransform()->GetParent(), r.box->GetTransform());
            EXPECT_FALSE(collider->IsEnabled());
            EXPECT_EQ(r.IconGo()->GetTransform()->GetLocalScale(), Vector3::One());
            EXPECT_EQ(r.item->GetIcon()->GetSpriteName(), "Icon_Apple");
            EXPECT_TRUE(ci->ActiveSelf());
        } else {
            // Back in the cell where it was pressed, restored.
            EXPECT_EQ(r.log.Count("ReturnBack"), 0);
            EXPECT_EQ(r.IconGo()->GetTransform()->GetParent(), r.item->GetTransform());
            const Vector3 p = r.IconGo()->GetTransform()->GetLocalPosition();
            EXPECT_NEAR(p.x, pressedAt.x, 1e-3f);
            EXPECT_NEAR(p.y, pressedAt.y, 1e-3f);
            EXPECT_TRUE(collider->IsEnabled());
            EXPECT_EQ(r.item->GetIcon()->GetSpriteName(), "Icon_Grass");
            EXPECT_FALSE(ci->ActiveSelf());
        }
    }
}

TEST_F(ItemCellTest, DropPositionIsTheOffsetPointUnderTheFinger) {
    ScrollItemTemplate row("Food_T", "Food", true, true, "Icon_Grass", "Icon_Grass", "(0, -30, 0)", "", "", false,
                           false, 0, "");
    CellRig r("Grass", Vector2(40.0f, 0.0f), &row);
    // Added before the pull, as a child of the icon, to go with the row's offset of (0, -30, 0).
    GameObject::Create("Offset", r.IconGo()->GetTransform());
    const Vector2 c = r.IconScreen();
    r.Pull(Vector2(60.0f, 0.0f));
    // The icon glides so that its "Offset" point (30 below its centre, at the
    // icon's pressed scale) is under the finger.
    const float scale = r.IconGo()->GetTransform()->GetLocalScale().y;
    const Vector3 target = r.Drag()->GetRealPos();
    EXPECT_NEAR(target.x, c.x + 60.0f - 667.0f, 0.5f);
    // For the offset point to be under the finger, the icon's centre has to be 30 * scale above
    // it, so the term is added although the offset is negative. At scale 1 that is 30 units. The
    // scale is read after the pull because the icon may have grown under the press.
    EXPECT_NEAR(target.y, c.y - 375.0f + 30.0f * scale, 0.5f);
}

}  // namespace

namespace {

TEST_F(ItemCellTest, CloneIconTakesOverTheTouchesAndGrowsIn) {
    CellRig r("Dress_01");
    engine::UISprite* old = r.item->GetIcon();
    old->SetDepth(9);  // the copy takes the depth the icon had when the cell was made
    engine::UISprite* copy = r.item->CloneIcon(true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(r.item->GetIcon(), copy);
    EXPECT_EQ(copy->GetGameObject()->GetName(), "Icon");
    EXPECT_EQ(copy->GetTransform()->GetParent(), r.item->GetTransform());
    EXPECT_EQ(copy->GetDepth(), r.item->originDepth);
    EXPECT_EQ(copy->GetSpriteName(), old->GetSpriteName());
    // The copy starts at size zero and reaches full size within the steps below, so a tap on it
    // has to wait until it has grown.
    EXPECT_EQ(copy->GetTransform()->GetLocalScale().x, 0.0f);
    uitest::Step(25);
    EXPECT_EQ(copy->GetTransform()->GetLocalScale(), Vector3::One());
    // The link to the scroll view moves over: the old icon loses its component and the copy gets
    // one for the same list, which keeps the list scrollable from the new icon.
    EXPECT_EQ(old->GetGameObject()->GetComponent<engine::UIDragScrollView>(), nullptr);
    auto* fwd = copy->GetGameObject()->GetComponent<engine::UIDragScrollView>();
    ASSERT_NE(fwd, nullptr);
    EXPECT_EQ(fwd->GetScrollView(), r.page->GetComponent<engine::UIScrollView>());
    // With the old icon hidden, the tap can only land on the copy, so the logged events prove that
    // the cell now listens to it.
    old->GetGameObject()->SetActive(false);
    uitest::Tap(0, r.IconScreen());
    EXPECT_EQ(r.log.names, (std::vector<std::string>{"TouchBegin", "TouchEnd", "Click"}));

    // A plain copy beside its source, renamed, with the source's collider.
    engine::UISprite* plain = ScrollItem::CloneSprite(copy, nullptr, true, false);
    EXPECT_EQ(plain->GetGameObject()->GetName(), "Icon(Clone)");
    EXPECT_EQ(plain->GetTransform()->GetParent(), r.item->GetTransform());
    auto* box = plain->GetGameObject()->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetSize(), Vector3(110.0f, 110.0f, 0.0f));
}

}  // namespace
