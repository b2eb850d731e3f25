// The recycling grid list: layout, binding and recycling of item views, the
// two messages, animated removal with its input mask, and parking.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIWidget.h"
#include "engine/scene/SceneLoader.h"
#include "fixtures/EngineTest.h"
#include "fixtures/ui_fixture.h"
#include "shell/scroll/ScrollViewSwapper.h"

using namespace engine;
using NORVA::ScrollViewSwapper;

namespace {

// The owner's data for one entry.
class Entry : public engine::Object {
    ENGINE_TYPE(Entry, engine::Object)
public:
    explicit Entry(int i = 0) : id(i) {}
    int id;
};
ENGINE_IMPLEMENT_TYPE(Entry)
void Entry::Reflect(engine::TypeBuilder<Entry>&) {}

class OtherData : public engine::Object {
    ENGINE_TYPE(OtherData, engine::Object)
};
ENGINE_IMPLEMENT_TYPE(OtherData)
void OtherData::Reflect(engine::TypeBuilder<OtherData>&) {}

// An item view that records the messages it gets.
class ItemView : public engine::Behaviour {
    ENGINE_TYPE(ItemView, engine::Behaviour)
public:
    std::vector<std::string> calls;
    int shown = -1;
    void OnDataEnter(int times) { calls.push_back("Enter(" + std::to_string(times) + ")"); }
    void OnDataChanged(Entry* e) {
        shown = e ? e->id : -1;
        calls.push_back("Changed(" + std::to_string(shown) + ")");
    }
};
ENGINE_IMPLEMENT_TYPE(ItemView)
void ItemView::Reflect(engine::TypeBuilder<ItemView>& b) {
    b.Method("OnDataEnter", &ItemView::OnDataEnter);
    b.Method("OnDataChanged", &ItemView::OnDataChanged);
}

class SwapperTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Debug::SetCapture(true);
        Debug::ClearCapture();
        scene = uitest::BuildUIScene();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Screen::Reset();
    }
    // A 400 x 300 window at the screen centre; the grid's origin (the first
    // cell's centre) sits 50 in from its top-left corner, cells 100 x 100,
    // four to a row: three rows and a half-cell margin are in view.
    ScrollViewSwapper* MakeList(UIScrollMovement movement, int entries, int columns = 4) {
        GameObject* go = GameObject::Create("Scroll", scene.root->GetTransform());
        go->SetLayer(uitest::kUILayer);
        UIPanel* panel = go->AddComponent<UIPanel>();
        panel->SetClipping(UIClipping::SoftClip);
        panel->SetBaseClipRegion(Vector4(0, 0, 400, 300));
        panel->SetClipSoftness(Vector2(0, 0));
        scroll = go->AddComponent<UIScrollView>();
        scroll->SetMovement(movement);
        GameObject* content = GameObject::Create("Grid", go->GetTransform());
        content->SetLayer(uitest::kUILayer);
        content->GetTransform()->SetLocalPosition(Vector3(-150, 100, 0));
        auto* s = content->AddComponent<ScrollViewSwapper>();
        s->SetMaxColumn(columns);
        s->SetCellWidth(100);
        s->SetCellHeight(100);
        s->OnCreateSubItem.Add([this]() -> GameObject* {
            ++made;
            GameObject* v = GameObject::Create("View");
            v->AddComponent<ItemView>();
            v->AddComponent<UIWidget>()->SetDimensions(90, 90);
            return v;
        });
        for (int i = 0; i < entries; ++i) Add(s, i);
        return s;
    }
    std::shared_ptr<Entry> Add(ScrollViewSwapper* s, int id) {
        auto e = std::make_shared<Entry>(id);
        datas.push_back(e);
        s->Add(e);
        return e;
    }
    static ItemView* ViewOf(const ScrollViewSwapper* s, int entry) {
        const ScrollViewSwapper::BufferInfo* b = s->DataAt(entry).Buffer;
        return b && b->Trans ? b->Trans->GetGameObject()->GetComponent<ItemView>() : nullptr;
    }
    static int BoundCount(const ScrollViewSwapper* s) {
        int n = 0;
        for (int i = 0; i < s->BufferCount(); ++i) n += s->BufferAt(i).DataRef ? 1 : 0;
        return n;
    }
    // The invariant: an entry's view is a view exactly when that view shows it.
    static void ExpectConsistent(const ScrollViewSwapper* s) {
        for (int i = 0; i < s->DataCount(); ++i)
            if (const auto* b = s->DataAt(i).Buffer) {
                EXPECT_EQ(b->DataRef, &s->DataAt(i));
            }
        for (int i = 0; i < s->BufferCount(); ++i)
            if (const auto* d = s->BufferAt(i).DataRef) {
                EXPECT_EQ(d->Buffer, &s->BufferAt(i));
            }
    }
    void ScrollBy(float dy) { scroll->MoveRelative(Vector3(0, dy, 0)); }

    uitest::UIScene scene;
    UIScrollView* scroll = nullptr;
    std::vector<std::shared_ptr<Entry>> datas;
    int made = 0;
};

TEST_F(SwapperTest, SettersClampAndDefaultsMakeOneStrip) {
    GameObject* go = GameObject::Create("Grid");
    auto* s = go->AddComponent<ScrollViewSwapper>();
    EXPECT_EQ(s->MaxColumn(), 512);
    EXPECT_EQ(s->CellWidth(), 128.0f);
    for (int v : {0, -3}) {
        s->SetMaxColumn(v);
        EXPECT_EQ(s->MaxColumn(), 1);
    }
    s->SetCellWidth(0.5f);
    EXPECT_EQ(s->CellWidth(), 1.0f);
    s->SetCellHeight(-2.0f);
    EXPECT_EQ(s->CellHeight(), 1.0f);

    // Defaults: the first 512 entries lie in one row.
    s->SetMaxColumn(512);
    s->SetCellWidth(128);
    s->SetCellHeight(128);
    for (int i = 0; i < 513; ++i) s->Add(std::make_shared<Entry>(i));
    s->ExecuteImmediate();  // no scroll view: laid out, nothing bound
    EXPECT_EQ(s->DataAt(511).Position, Vector2(128.0f * 511, 0.0f));
    EXPECT_EQ(s->DataAt(512).Position, Vector2(0.0f, -128.0f));
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, ""), 0);
}

TEST_F(SwapperTest, SettingsAreBoundByNameInSceneData) {
    const auto doc = nlohmann::json::parse(R"({"objects": [{"name": "Grid", "components": [
        {"type": "ScrollViewSwapper", "MaxColumn": 0, "CellWidth": 64, "CellHeight": 0.5}]}]})");
    const std::vector<GameObject*> roots = SceneLoader::Build(doc, "test");
    ASSERT_EQ(roots.size(), 1u);
    auto* s = roots[0]->GetComponent<ScrollViewSwapper>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->MaxColumn(), 1);
    EXPECT_EQ(s->CellWidth(), 64.0f);
    EXPECT_EQ(s->CellHeight(), 1.0f);
}

TEST_F(SwapperTest, BindsTheVisibleCellsNextFrameWithBothMessages) {
    ScrollViewSwapper* s = MakeList(UIScrollMovement::Vertical, 40);
    EXPECT_EQ(s->BufferCount(), 0) << "nothing before the next update";
    uitest::Step();
    // Rows 0 to 2 (the third is at the half-cell margin), four columns.
    EXPECT_EQ(made, 12);
    EXPECT_EQ(BoundCount(s), 12);
    ExpectConsistent(s);
    ItemView* v5 = ViewOf(s, 5);
    ASSERT_NE(v5, nullptr);
    EXPECT_EQ(v5->calls, (std::vector<std::string>{"Enter(1)", "Changed(5)"}));
    EXPECT_EQ(v5->GetTransform()->GetLocalPosition(), Vector3(100, -100, 0));
    EXPECT_EQ(ViewOf(s, 12), nullptr);

    // The bound widget spans the whole grid: 4 x 10 cells.
    UIWidget* bound = s->BoundWidget();
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->GetGameObject()->GetName(), "_BoundWidget");
    EXPECT_EQ(bound->GetWidth(), 400);
    EXPECT_EQ(bound->GetHeight(), 1000);
    EXPECT_EQ(bound->GetTransform()->GetLocalPosition(), Vector3(150, -450, 0));

    // An added entry waits for the next update unless executed at once; any
    // dirty change sends both messages again to every view then bound.
    scroll->SetDragAmount(0, 0.5f);
    Add(s, 40);
    s->ExecuteImmediate();
    EXPECT_EQ(scroll->GetDragAmount().y, 0.0f) << "a dirty change scrolls back to the start";
    EXPECT_EQ(ViewOf(s, 5)->calls.back(), "Changed(5)");
    EXPECT_EQ(s->DataAt(5).ShowTimes, 2);
    EXPECT_EQ(made, 12) << "the views were reused";
    ExpectConsistent(s);
}

TEST_F(SwapperTest, ScrollingTenThousandEntriesMakesNoViewAfterTheFirstScreen) {
    ScrollViewSwapper* s = MakeList(UIScrollMovement::Vertical, 10000);
    uitest::Step();
    const int firstScreen = made;
    for (int i = 0; i < 400; ++i) {
        ScrollBy(37.0f);
        uitest::Step();
    }
    EXPECT_LE(made, firstScreen + 4) << "at most one more row of margin";
    const int afterScroll = made;
    for (int i = 0; i < 400; ++i) {
        ScrollBy(37.0f);
        uitest::Step();
    }
    EXPECT_EQ(made, afterScroll);
    ExpectConsistent(s);
    // The entries in view are bound, each to the view standing in its cell.
    int visible = 0;
    for (int i = 0; i < s->DataCount(); ++i) {
        if (!s->DataAt(i).Buffer) continue;
        ++visible;
        const Vector3 p = s->DataAt(i).Buffer->Trans->GetLocalPosition();
        EXPECT_EQ(Vector2(p.x, p.y), s->DataAt(i).Position);
    }
    EXPECT_GE(visible, 12);
    EXPECT_LE(visible, s->BufferCount());
}

TEST_F(SwapperTest, RemovalFadesSlidesBlocksInputAndFadesIn) {
    ScrollViewSwapper* s = MakeList(UIScrollMovement::Vertical, 20);
    uitest::Step();
    ItemView* removed = ViewOf(s, 1);
    ItemView* follower = ViewOf(s, 2);
    const Ref<GameObject> removedGo(removed->GetGameObject());
    s->Remove(datas[1].get());
    EXPECT_TRUE(s->IsRemoving());
    GameObject* mask = s->EventMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetName(), "ScrollView-Swapper-Event-Mask");
    EXPECT_EQ(mask->GetTransform()->GetParent()->GetGameObject(), scene.root);
    EXPECT_TRUE(mask->ActiveSelf());
    EXPECT_EQ(mask->GetComponent<UIPanel>()->GetDepth(), 999);
    EXPECT_EQ(s->DataCount(), 19);
    EXPECT_EQ(s->BufferCount(), 11) << "the removed view left the pool";

    // Input blocked: a dirty change meanwhile waits.
    Add(s, 99);
    // 0.3 s slide: entry 2 (now 1) reaches cell 1.
    for (int i = 0; i < 19; ++i) uitest::Step();
    EXPECT_NEAR(follower->GetTransform()->GetLocalPosition().x, 100.0f, 1e-3f);
    EXPECT_FALSE(removedGo) << "the faded view was destroyed";
    EXPECT_TRUE(s->IsRemoving());
    // OnMovingCompleted after 0.35 s binds the cell that came into view and
    // fades it in; input returns 0.15 s later.
    for (int i = 0; i < 3; ++i) uitest::Step();
    ItemView* newcomer = ViewOf(s, 11);
    ASSERT_NE(newcomer, nullptr);
    EXPECT_EQ(newcomer->shown, 12);
    EXPECT_TRUE(mask->ActiveSelf());
    for (int i = 0; i < 10; ++i) uitest::Step();
    EXPECT_FALSE(s->IsRemoving());
    EXPECT_FALSE(mask->ActiveSelf());
    EXPECT_NEAR(newcomer->GetTransform()->GetLocalScale().x, 1.0f, 1e-4f);
    uitest::Step();
    EXPECT_EQ(s->DataCount(), 20) << "the waiting change is applied";
    ExpectConsistent(s);
}

TEST_F(SwapperTest, RemovalEdgeCases) {
    ScrollViewSwapper* s = MakeList(UIScrollMovement::Vertical, 30);
    uitest::Step();
    // A data object shared by two entries: only the first goes.
    auto shared = std::make_shared<Entry>(77);
    s->Add(shared);
    s->Add(shared);
    uitest::Step();
    // Beyond the visible cells: nothing moves, no mask, free views parked.
    s->Remove(shared.get());
    EXPECT_FALSE(s->IsRemoving());
    EXPECT_EQ(s->DataCount(), 31);
    EXPECT_EQ(s->DataAt(30).ItemData.get(), shared.get());
    EXPECT_EQ(s->EventMask(), nullptr) << "input never blocked";
    // No match: nothing animated.
    auto stranger = std::make_shared<Entry>(-1);
    s->Remove(stranger.get());
    EXPECT_FALSE(s->IsRemoving());

    // RemoveList leaves the caller's list as it is.
    std::vector<std::shared_ptr<Entry>> list{datas[28], datas[29]};
    s->RemoveList(list);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(s->DataCount(), 29);

    // A second removal asked during an animation waits for the first to end.
    s->Remove(datas[0].get());
    ASSERT_TRUE(s->IsRemoving());
    s->Remove(datas[3].get());
    EXPECT_EQ(s->DataCount(), 28);
    for (int i = 0; i < 31; ++i) uitest::Step();  // first removal done at 0.5 s
    EXPECT_EQ(s->DataCount(), 27);
    EXPECT_TRUE(s->IsRemoving()) << "the second runs on its own timers";
    EXPECT_TRUE(s->EventMask()->ActiveSelf());
    for (int i = 0; i < 40; ++i) uitest::Step();
    EXPECT_FALSE(s->IsRemoving());
    EXPECT_FALSE(s->EventMask()->ActiveSelf());
    ExpectConsistent(s);
}

TEST_F(SwapperTest, WithoutUIRootTheMaskIsReportedOnceAndInputStaysOpen) {
    ScrollViewSwapper* s = MakeList(UIScrollMovement::Vertical, 20);
    uitest::Step();
    scene.root->SetName("Root Elsewhere");
    s->Remove(datas[0].get());
    EXPECT_TRUE(s->IsRemoving());
    EXPECT_EQ(s->EventMask(), nullptr);
    for (int i = 0; i < 40; ++i) uitest::Step();
    s->Remove(datas[1].get());
    for (int i = 0; i < 40; ++i) uitest::Step();
    EXPECT_FALSE(s->IsRemoving());
    EXPECT_EQ(s->DataCount(), 18);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "UI Root"), 1);
}

TEST_F(SwapperTest, HorizontalParkingClearingAndTheBoundWidget) {
    ScrollViewSwapper* s = MakeList(UIScrollMovement::Horizontal, 2, 512);
    uitest::Step();
    // Shorter than the panel: the bound widget is as wide as the panel.
    ASSERT_NE(s->BoundWidget(), nullptr);
    EXPECT_EQ(s->BoundWidget()->GetWidth(), 400);
    EXPECT_EQ(s->BoundWidget()->GetHeight(), 100);
    EXPECT_EQ(s->BufferCount(), 2);
    // ClearData keeps the views unbound where they were.
    const Vector3 where = s->BufferAt(1).Trans->GetLocalPosition();
    s->ClearData();
    uitest::Step();
    EXPECT_EQ(s->BoundWidget(), nullptr) << "an empty list loses it";
    EXPECT_EQ(s->BufferCount(), 2);
    EXPECT_EQ(s->BufferAt(1).Trans->GetLocalPosition(), where);
    // A removal parks free views across the scrolling direction.
    auto e = Add(s, 5);
    uitest::Step();
    s->Remove(nullptr);
    EXPECT_EQ(s->BufferAt(1).Trans->GetLocalPosition(), Vector3(0, 99999, 0));
    // ClearAll destroys them.
    const Ref<Transform> view(s->BufferAt(0).Trans.Get());
    s->ClearAll();
    uitest::Step();
    EXPECT_EQ(s->BufferCount(), 0);
    EXPECT_FALSE(view);
}

TEST_F(SwapperTest, QueryMakerWarningAndMissingReceiver) {
    ScrollViewSwapper* s = MakeList(UIScrollMovement::Vertical, 3);
    s->Add(std::make_shared<OtherData>());
    s->Add(nullptr);
    const auto all = s->GetDataList<Entry>();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "InvalidCastException"), 1);
    NORVA::ED_1Param_Return<bool, std::shared_ptr<Entry>> odd;
    odd.Add([](std::shared_ptr<Entry> e) { return e->id % 2 == 1; });
    const auto picked = s->Query<Entry>(odd);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0]->id, 1);

    // Without a maker: empty stand-in views, each made with the warning, and
    // each bind reports the missing "OnDataChanged" receiver.
    GameObject* go = GameObject::Create("Bare", scroll->GetTransform());
    go->GetTransform()->SetLocalPosition(Vector3(-150, 100, 0));
    auto* bare = go->AddComponent<ScrollViewSwapper>();
    bare->SetCellWidth(100);
    bare->SetCellHeight(100);
    bare->Add(std::make_shared<Entry>(1));
    bare->Add(std::make_shared<Entry>(2));
    Debug::ClearCapture();
    uitest::Step();
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "OnCreateSubItem"), 2);
    EXPECT_EQ(bare->BufferAt(0).Trans->GetGameObject()->GetName(), "SubItem-Invalid");
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "OnDataChanged"), 2);

    // The mask goes with the swapper.
    bare->Remove(bare->DataAt(0).ItemData.get());
    const Ref<GameObject> mask(bare->EventMask());
    ASSERT_TRUE(mask);
    Object::Destroy(go);
    uitest::Step();
    EXPECT_FALSE(mask);
}

}  // namespace
