#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/scene/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(Canvas)

namespace {
std::vector<Canvas*> s_canvases;   // enabled canvases, in the order they were enabled
std::vector<Canvas*> s_roots;      // the root canvases, rebuilt when asked
std::vector<Graphic*> s_graphics;  // the draw order, rebuilt when asked
Ref<Button> s_pressed;             // the button the primary pointer went down on

// The enabled root canvases by ascending sorting order, then the order they
// were enabled in; built in a kept list, so that a touch or a drawn frame
// allocates nothing.
const std::vector<Canvas*>& Roots() {
    s_roots.clear();
    for (Canvas* c : s_canvases)
        if (c->IsActiveAndEnabled() && c->IsRoot())
            s_roots.insert(
                std::upper_bound(s_roots.begin(), s_roots.end(), c,
                                 [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; }),
                c);
    return s_roots;
}

// Every active, enabled graphic of the root canvases, back to front.
const std::vector<Graphic*>& DrawOrder() {
    s_graphics.clear();
    for (Canvas* canvas : Roots()) {
        canvas->GetTransform()->VisitSubtree([](Transform* t) {
            GameObject* go = t->GetGameObject();
            if (!go->ActiveInHierarchy()) return false;
            for (Component* c : go->GetAllComponents())
                if (auto* g = dynamic_cast<Graphic*>(c); g && g->IsEnabled()) s_graphics.push_back(g);
            return true;
        });
    }
    return s_graphics;
}

// The front-most raycast target under a pixel, or null.
Graphic* HitTest(const Vector2& pixel) {
    const std::vector<Graphic*>& order = DrawOrder();
    for (size_t i = order.size(); i-- > 0;)
        if (order[i]->raycastTarget && order[i]->GetScreenRect().Contains(pixel)) return order[i];
    return nullptr;
}

Button* ButtonOf(Graphic* g) { return g ? g->GetGameObject()->GetComponentInParent<Button>() : nullptr; }

// Primary pointer: a press on a button and a release over the same button click it.
void DispatchPointer() {
    if (s_canvases.empty()) return;
    const Vector3 m = Input::MousePosition();
    const Vector2 pixel(m.x, m.y);
    if (Input::GetMouseButtonDown(0)) s_pressed = Ref<Button>(ButtonOf(HitTest(pixel)));
    if (Input::GetMouseButtonUp(0)) {
        Button* pressed = s_pressed.Get();
        s_pressed.Reset();
        if (pressed && ButtonOf(HitTest(pixel)) == pressed) pressed->Click();
    }
}
}  // namespace

void Canvas::Reflect(TypeBuilder<Canvas>& b) {
    b.Field("referenceResolution", &Canvas::referenceResolution);
    b.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    b.Field("sortingOrder", &Canvas::sortingOrder);
}

// A canvas destroyed without its disable moment leaves no stale entry.
Canvas::~Canvas() { std::erase(s_canvases, this); }

void Canvas::OnEnable() {
    if (std::find(s_canvases.begin(), s_canvases.end(), this) == s_canvases.end()) s_canvases.push_back(this);
}

void Canvas::OnDisable() { std::erase(s_canvases, this); }

bool Canvas::IsRoot() const {
    for (Transform* t = GetTransform()->GetParent(); t; t = t->GetParent())
        if (t->GetGameObject()->GetComponent<Canvas>()) return false;
    return true;
}

float Canvas::GetScaleFactor() const {
    for (Transform* t = GetTransform()->GetParent(); t; t = t->GetParent())
        if (auto* c = t->GetGameObject()->GetComponent<Canvas>()) return c->GetScaleFactor();
    if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f)) return 1.0f;
    const float w = std::log2(static_cast<float>(Screen::Width()) / referenceResolution.x);
    const float h = std::log2(static_cast<float>(Screen::Height()) / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(w + (h - w) * m);
}

Rect Canvas::GetScreenRect() const {
    return Rect(0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

std::vector<Canvas*> Canvas::RootCanvases() { return Roots(); }

void Canvas::DrawAll(RenderTexture& target) {
    if (s_canvases.empty()) return;
    const Rect clip(0.0f, 0.0f, static_cast<float>(target.GetWidth()), static_cast<float>(target.GetHeight()));
    for (Graphic* g : DrawOrder()) g->Draw(target, clip);
}

ENGINE_ON_LINK(Canvas) {
    Rasterizer::SetOverlayPass([](RenderTexture& screen) { Canvas::DrawAll(screen); });
    Player::AddHook(
        FramePhase::FrameStart, [] { DispatchPointer(); }, 100);
    Player::AddResetHandler([] { s_pressed.Reset(); });
    // A tap on a canvas object lands on its rectangle's centre.
    InputScript::AddScreenPositionSource([](const GameObject* go) -> std::optional<Vector2> {
        const auto* rt = go->GetComponent<RectTransform>();
        if (!rt || !rt->GetCanvas()) return std::nullopt;
        return rt->GetScreenRect().Center();
    });
}

}  // namespace engine
