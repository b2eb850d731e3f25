// Per-frame cost of the ripple surface with 10 ripples, and of the recycling
// grid list while it scrolls through 10 000 entries (with the allocations a
// frame makes, which should be none once the views exist).
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "components/fluid/NVFluidWave.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIWidget.h"
#include "shell/scroll/ScrollViewSwapper.h"

using namespace engine;

namespace {
constexpr int kLayer = 5;
constexpr float kDt = 1.0f / 60.0f;

// Adds all the ripples before the timed loop, so each iteration is one engine step over the same
// set of ten.
void BM_FluidWaveTenRipples(benchmark::State& state) {
    Player::ResetAll();
    GameObject* go = GameObject::Create("Liquid");
    auto* f = go->AddComponent<NORVA::NVFluidWave>();
    f->Duration = -1.0f;  // the ten ripples live for the whole run
    Player::Step(kDt);
    // Spreads the ripples along a slanted line: i = 0 lands at (-4.5, 0) and i = 9 at (4.5, 2.7),
    // so no two share a centre.
    for (int i = 0; i < 10; ++i) f->AddWaveInLocalPosition(Vector2(-4.5f + static_cast<float>(i), 0.3f * i));
    // One untimed step with the ripples present keeps the work of their first frame out of both
    // the timing and the allocation count.
    Player::Step(kDt);
    const long long before = benchalloc::Allocations();
    for (auto _ : state) Player::Step(kDt);
    state.counters["allocs/frame"] =
        static_cast<double>(benchalloc::Allocations() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    Player::ResetAll();
}
BENCHMARK(BM_FluidWaveTenRipples);

// An entry without data of its own; the list only needs 10 000 distinct objects to hand out.
class Entry : public Object {
    ENGINE_TYPE(Entry, Object)
};
ENGINE_IMPLEMENT_TYPE(Entry)
void Entry::Reflect(TypeBuilder<Entry>&) {}

class EntryView : public Behaviour {
    ENGINE_TYPE(EntryView, Behaviour)
public:
    // Borrowed pointer: the view keeps nothing alive, and the latest call to OnDataChanged
    // replaces it.
    Entry* shown = nullptr;
    void OnDataChanged(Entry* e) { shown = e; }
};
ENGINE_IMPLEMENT_TYPE(EntryView)
void EntryView::Reflect(TypeBuilder<EntryView>& b) { b.Method("OnDataChanged", &EntryView::OnDataChanged); }

void BM_GridListScroll10000(benchmark::State& state) {
    Player::ResetAll();
    Screen::SetResolution(1334, 750);
    GameObject* root = GameObject::Create("UI Root");
    root->SetLayer(kLayer);
    root->AddComponent<UIRoot>();
    GameObject* camGo = GameObject::Create("Camera", root->GetTransform());
    camGo->SetLayer(kLayer);
    Camera* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(1.0f);
    // 1 << 5 = 32 selects the one layer that the root, camera, scroll view and grid are all put
    // on.
    cam->SetCullingMask(1 << kLayer);
    camGo->AddComponent<UICamera>();
    GameObject* sv = GameObject::Create("Scroll", root->GetTransform());
    sv->SetLayer(kLayer);
    UIPanel* panel = sv->AddComponent<UIPanel>();
    panel->SetClipping(UIClipping::SoftClip);
    panel->SetBaseClipRegion(Vector4(0, 0, 600, 600));
    UIScrollView* scroll = sv->AddComponent<UIScrollView>();
    scroll->SetMovement(UIScrollMovement::Vertical);
    GameObject* grid = GameObject::Create("Grid", sv->GetTransform());
    grid->SetLayer(kLayer);
    // Six columns 100 apart starting at x = -250 end at x = 250, which centres them in the
    // 600-wide clip region.
    grid->GetTransform()->SetLocalPosition(Vector3(-250, 250, 0));
    auto* list = grid->AddComponent<NORVA::ScrollViewSwapper>();
    list->SetMaxColumn(6);
    list->SetCellWidth(100);
    list->SetCellHeight(100);
    list->OnCreateSubItem.Add([]() -> GameObject* {
        GameObject* v = GameObject::Create("View");
        v->AddComponent<UIWidget>()->SetDimensions(90, 90);
        v->AddComponent<EntryView>();
        return v;
    });
    for (int i = 0; i < 10000; ++i) list->Add(std::make_shared<Entry>());
    Player::Step(kDt);
    // Scroll down 37 units a frame; back to the top at the end of the content.
    const float contentHeight = 100.0f * (10000 / 6 + 1);
    float scrolled = 0.0f;
    auto scrollStep = [&] {
        // 10 000 entries in rows of six need 1666 full rows and one of four, so the content is 166
        // 700 high and the limit is 166 100. After 4489 moves scrolled is 166 093; another 37
        // would pass the limit, so the step becomes -166 093 and returns to the top.
        const float step = scrolled + 37.0f > contentHeight - 600.0f ? -scrolled : 37.0f;
        scroll->MoveRelative(Vector3(0, step, 0));
        // Must add the same step that was passed to the scroll view, or the jump back would miss
        // the top.
        scrolled += step;
        Player::Step(kDt);
    };
    // These steps cover 60 * 37 = 2220 units, about 22 rows.
    for (int i = 0; i < 60; ++i) scrollStep();  // the pool reaches its size
    const int views = list->BufferCount();
    const long long before = benchalloc::Allocations();
    for (auto _ : state) scrollStep();
    state.counters["allocs/frame"] =
        static_cast<double>(benchalloc::Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["views"] = views;
    // Growth of the pool during the timed loop; zero means scrolling got by on the views it
    // already had.
    state.counters["new views"] = list->BufferCount() - views;
    state.SetItemsProcessed(state.iterations());
    Player::ResetAll();
    Screen::Reset();
}
BENCHMARK(BM_GridListScroll10000);

}  // namespace

BENCHMARK_MAIN();
