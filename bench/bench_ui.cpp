// Per-frame cost of a 500-widget UI: one touch dragging across the screen
// (hit tests, drag and drag-over notifications), and the same UI idle.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/ui/UIBoxColliderHelper.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

using namespace engine;

namespace {
constexpr int kLayer = 5;
constexpr float kDt = 1.0f / 60.0f;

// 5 panels of 100 buttons (10 x 10 sprites of 100 x 56 with colliders)
// side by side over a 1334 x 750 screen, one UI unit per pixel.
void BuildUI(int widgets) {
    // The panel positions and SweepPoint both assume this size, so the three must change together.
    Screen::SetResolution(1334, 750);
    GameObject* root = GameObject::Create("UI Root");
    root->SetLayer(kLayer);
    root->AddComponent<UIRoot>();
    GameObject* camGo = GameObject::Create("Camera", root->GetTransform());
    camGo->SetLayer(kLayer);
    Camera* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(1.0f);
    cam->SetNearClipPlane(-10.0f);
    cam->SetFarClipPlane(10.0f);
    // The mask has only bit 5 set (1 << 5 is 32), so every object built here is put on kLayer; one
    // left on another layer would be outside what this camera covers.
    cam->SetCullingMask(1 << kLayer);
    camGo->AddComponent<UICamera>();

    const int perPanel = 100;
    // The panel count rounds up: 250 widgets make three panels, the last with 50 buttons.
    for (int p = 0; p * perPanel < widgets; ++p) {
        GameObject* pg = GameObject::Create("Panel" + std::to_string(p), root->GetTransform());
        pg->SetLayer(kLayer);
        pg->AddComponent<UIPanel>()->SetDepth(p);
        // Panel centres lie 267 apart, about a fifth of 1334: -534, -267, 0, 267 and 534. A sixth
        // would be centred at 801, beyond the right edge at 667, so more than 500 widgets do not
        // fit on the screen.
        pg->GetTransform()->SetLocalPosition({-534.0f + 267.0f * static_cast<float>(p), 0.0f, 0.0f});
        for (int i = 0; i < perPanel && p * perPanel + i < widgets; ++i) {
            GameObject* go = GameObject::Create("Btn" + std::to_string(i), pg->GetTransform());
            go->SetLayer(kLayer);
            // The units digit of i picks the column and the tens digit the row: button 37 sits at
            // x = -112.5 + 175 = 62.5 and y = -337.5 + 225 = -112.5. Columns are 25 apart but
            // sprites 100 wide, so neighbours in a row overlap and a hit test has several
            // candidates to order.
            go->GetTransform()->SetLocalPosition(
                {-112.5f + 25.0f * static_cast<float>(i % 10), -337.5f + 75.0f * static_cast<float>(i / 10), 0.0f});
            UISprite* s = go->AddComponent<UISprite>();
            s->SetDimensions(100, 56);
            // Each button of a panel gets its own depth, so overlapping ones have a definite
            // order.
            s->SetDepth(i);
            UIBoxColliderHelper::AddWidgetCollider(go);
            go->AddComponent<UIButton>();
        }
    }
    // The first frame over the new objects runs here, outside the callers' timed loops.
    Player::Step(kDt);
}

Vector2 SweepPoint(int frame) {
    // Across the screen and back every 600 frames, wavering vertically.
    const float t = static_cast<float>(frame % 600) / 300.0f;
    // Folds t, which runs from 0 to just under 2, into a there-and-back path: frames 150 and 450
    // both give x = 0.5, the screen's middle at 667 pixels.
    const float x = t <= 1.0f ? t : 2.0f - t;
    return {20.0f + 1294.0f * x, 375.0f + 200.0f * std::sin(static_cast<float>(frame) * 0.05f)};
}

void BM_UIDragAcross(benchmark::State& state) {
    Player::ResetAll();
    BuildUI(static_cast<int>(state.range(0)));
    int frame = 0;
    // The touch goes down and gets a frame of its own before timing, so the timed frames hold only
    // the drag.
    Input::TouchDown(0, SweepPoint(frame));
    Player::Step(kDt);
    for (auto _ : state) {
        // The frame number is raised first, so the first timed move already differs from the point
        // where the touch went down.
        Input::TouchMove(0, SweepPoint(++frame));
        Player::Step(kDt);
    }
    Input::TouchUp(0, SweepPoint(frame));
    Player::Step(kDt);
    // One item is one frame, so the reported items per second are frames per second.
    state.SetItemsProcessed(state.iterations());
    Player::ResetAll();
    Screen::Reset();
}
BENCHMARK(BM_UIDragAcross)->Arg(500);

void BM_UIIdle(benchmark::State& state) {
    Player::ResetAll();
    BuildUI(static_cast<int>(state.range(0)));
    // No touch is fed, so the gap to BM_UIDragAcross is what the dragging adds.
    for (auto _ : state) Player::Step(kDt);
    state.SetItemsProcessed(state.iterations());
    Player::ResetAll();
    Screen::Reset();
}
BENCHMARK(BM_UIIdle)->Arg(500);

// One hit test (the ray cast and depth ordering) over the 500 colliders.
void BM_UIRaycast(benchmark::State& state) {
    Player::ResetAll();
    BuildUI(static_cast<int>(state.range(0)));
    int frame = 0;
    // No frame is stepped between tests, so this times the ray cast alone on the layout that
    // BuildUI left.
    for (auto _ : state) benchmark::DoNotOptimize(UICamera::Raycast(SweepPoint(++frame)));
    Player::ResetAll();
    Screen::Reset();
}
BENCHMARK(BM_UIRaycast)->Arg(500);
}  // namespace

BENCHMARK_MAIN();
