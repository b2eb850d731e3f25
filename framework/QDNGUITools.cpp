/*
 * Builds buttons and sprites in code and changes whole widget subtrees or scroll views through
 * static helpers that keep no state of their own. The fades walk the children recursively and skip
 * inactive branches, while tint, depth and atlas changes collect the components in one call that
 * includes inactive objects. Work that ends later, such as a deactivation or a spring back, holds
 * its object through a handle and checks it again when it runs.
 */
#include "framework/QDNGUITools.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/EventDelegate.h"
#include "engine/ui/SpringPanel.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"

namespace NORVA {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::TweenEngine;
using engine::UIWidget;
using engine::Vector3;

namespace {

engine::Tween TweenWidgetColor(UIWidget* w, const Color& to, float time) {
    return TweenEngine::Main().To(w, &UIWidget::GetColor, &UIWidget::SetColor, to, time);
}

// The children of `go` as handles: fading may not change them, but a
// completion run by a zero-length tween could.
std::vector<Ref<GameObject>> ChildrenOf(const GameObject* go) {
    std::vector<Ref<GameObject>> out;
    for (Transform* t : go->GetTransform()->Children()) out.emplace_back(t->GetGameObject());
    return out;
}

void FadeIn(GameObject* go, float time, bool stopAllAction) {
    if (!go || !go->ActiveSelf()) return;
    if (UIWidget* w = go->GetComponent<UIWidget>()) {
        // Killing comes before the new tween is made; the other way round it would stop the new
        // fade as well.
        if (stopAllAction) TweenEngine::Main().Kill(w);
        Color c = w->GetColor();
        c.a = 0.0f;
        w->SetColor(c);
        c.a = 1.0f;
        TweenWidgetColor(w, c, time);
    }
    // A child destroyed in the meantime gives null here, which the check at the top of FadeIn
    // absorbs.
    for (auto& child : ChildrenOf(go)) FadeIn(child.Get(), time, stopAllAction);
}

}  // namespace

GameObject* QDNGUITools::GetActiveUIRootGameObject() { return GameObject::Find(kUIRootName); }

engine::UIRoot* QDNGUITools::GetActiveUIRoot() {
    GameObject* go = GetActiveUIRootGameObject();
    return go ? go->GetComponent<engine::UIRoot>() : nullptr;
}

GameObject* QDNGUITools::AddButton(GameObject* parent, const engine::UIAtlasPtr& atlas, const std::string& spriteName,
                                   int depth, engine::Component* onClickTarget, const std::string& onClickMethod) {
    if (!parent) return nullptr;
    GameObject* child = engine::UIFactory::AddChild(parent, spriteName);
    // The child stays inactive until the button, sprite and collider are all in place, so it is
    // never active half built.
    child->SetActive(false);
    auto* button = child->AddComponent<engine::UIButton>();
    engine::UISprite* sprite = AddSprite(child, atlas, spriteName, depth);
    if (sprite) button->SetTweenTarget(sprite->GetGameObject());
    auto* box = child->AddComponent<engine::BoxCollider>();
    const engine::UISpriteData* data = atlas ? atlas->GetSprite(spriteName) : nullptr;
    // A 120 by 48 atlas sprite gives a box of (120, 48, 0). Without an atlas or a matching sprite
    // the box has zero size.
    box->SetSize(data ? Vector3(static_cast<float>(data->width), static_cast<float>(data->height), 0.0f)
                      : Vector3::Zero());
    child->SetActive(true);
    if (onClickTarget) engine::EventDelegate::Add(button->onClick, onClickTarget, onClickMethod);
    return child;
}

engine::UISprite* QDNGUITools::AddSprite(GameObject* go, const engine::UIAtlasPtr& atlas, const std::string& spriteName,
                                         int depth) {
    if (!go) return nullptr;
    engine::UISprite* sprite = engine::UIFactory::AddSprite(go, atlas, spriteName, depth);
    if (!sprite) return nullptr;
    sprite->SetDepth(depth);
    sprite->GetGameObject()->SetName(spriteName);
    sprite->MakePixelPerfect();
    return sprite;
}

engine::UISprite* QDNGUITools::CloneSprite(const engine::UISprite* fromSprite, GameObject* toParent, int depth) {
    if (!fromSprite || !toParent) return nullptr;
    engine::UISprite* sprite = AddSprite(toParent, fromSprite->GetAtlas(), fromSprite->GetSpriteName(), depth);
    if (!sprite) return nullptr;
    sprite->GetGameObject()->SetName(fromSprite->GetName() + "(Clone)");
    // Has to follow AddSprite, whose MakePixelPerfect sets a size of its own; a source stretched
    // to 300 by 40 stays that size in the clone.
    sprite->SetDimensions(fromSprite->GetWidth(), fromSprite->GetHeight());
    return sprite;
}

void QDNGUITools::FadeOutChildren(GameObject* go, float time, bool stopAllAction, bool inactive) {
    FadeOutChildren(go, time, stopAllAction, inactive, go);
}

// Passes the deactivation request down the recursion until one widget takes it. That widget's
// tween carries the completion, and the rest of the subtree only fades.
void QDNGUITools::FadeOutChildren(GameObject* go, float time, bool stopAllAction, bool inactive,
                                  GameObject* toDeactivate) {
    if (!go || !go->ActiveSelf()) return;
    if (UIWidget* w = go->GetComponent<UIWidget>()) {
        if (stopAllAction) TweenEngine::Main().Kill(w);
        Color c = w->GetColor();
        c.a = 0.0f;
        engine::Tween t = TweenWidgetColor(w, c, time);
        if (inactive && toDeactivate) {
            // The object may be destroyed while the fade runs, so the completion keeps a handle
            // instead of the raw pointer.
            Ref<GameObject> target(toDeactivate);
            t.OnComplete([target] {
                if (GameObject* o = target.Get()) o->SetActive(false);
            });
        }
        // The request is used up at this widget, so no descendant attaches a second deactivation.
        inactive = false;
    }
    for (auto& child : ChildrenOf(go)) {
        FadeOutChildren(child.Get(), time, stopAllAction, inactive, toDeactivate);
        // Only the first child inherits the request. If `go` has no widget but two active children
        // with widgets, the first child's fade deactivates the target and the second child just
        // fades.
        inactive = false;
    }
}

void QDNGUITools::FadeInChildren(GameObject* go, float time, bool stopAllAction, bool active) {
    if (!go) return;
    // Must come before FadeIn, which returns at once for an inactive object. Without `active`, an
    // inactive `go` therefore stays untouched.
    if (active) go->SetActive(true);
    FadeIn(go, time, stopAllAction);
}

void QDNGUITools::TintToChildren(GameObject* go, float r, float g, float b, float a, float time) {
    if (!go) return;
    for (UIWidget* w : go->GetComponentsInChildren<UIWidget>(true)) {
        // Running tweens of the widget are dropped unconditionally here, so an earlier fade cannot
        // compete with the tint for the same colour.
        TweenEngine::Main().Kill(w);
        TweenWidgetColor(w, Color(r, g, b, a), time);
    }
}

void QDNGUITools::SetChildrenZOrder(GameObject* go, int offset) {
    if (!go) return;
    // The offset is relative, so the stacking inside the subtree is kept: depths 3 and 5 with
    // offset 10 become 13 and 15.
    for (UIWidget* w : go->GetComponentsInChildren<UIWidget>(true)) w->SetDepth(w->GetDepth() + offset);
}

void QDNGUITools::ScrollViewAutoScroll(engine::UIScrollView* scrollView, float strength, float delay) {
    if (!scrollView) return;
    scrollView->ResetPosition();
    Transform* t = scrollView->GetTransform();
    // Read after the reset and before the move, so it is the position that the spring returns to.
    const Vector3 start = t->GetLocalPosition();
    const Vector3 size = scrollView->bounds().Size();
    switch (scrollView->GetMovement()) {
        // Moving by the full content size overshoots on purpose, and RestrictWithinBounds then
        // pulls the content back to its far end. With content 1000 wide in a view of 400, the move
        // is 1000 to the left and the far end lies at 600.
        case engine::UIScrollMovement::Horizontal: scrollView->MoveRelative(Vector3(-size.x, 0.0f, 0.0f)); break;
        case engine::UIScrollMovement::Vertical: scrollView->MoveRelative(Vector3(0.0f, size.y, 0.0f)); break;
        // Other movement kinds get the position reset but no hint.
        default: return;
    }
    scrollView->RestrictWithinBounds(true);

    Ref<GameObject> view(scrollView->GetGameObject());
    auto springBack = [view, start, strength] {
        if (GameObject* go = view.Get()) engine::SpringPanel::Begin(go, start, strength);
    };
    if (delay > 0.001f) {
        // A scale tween to the current scale: a timer that changes nothing.
        TweenEngine::Main().Kill(t);
        TweenEngine::Main().Scale(t, t->GetLocalScale(), delay).OnComplete(springBack);
    } else {
        springBack();
    }
}

void QDNGUITools::MoveScrollView(engine::UIScrollView* scrollView, float boundSizePercent, float strength) {
    if (!scrollView) return;
    scrollView->ResetPosition();
    Vector3 p = scrollView->GetTransform()->GetLocalPosition();
    const Vector3 content = scrollView->bounds().Size();
    engine::UIPanel* panel = scrollView->panel();
    // Without a panel the view counts as zero, so the whole content size is taken as overflow.
    const engine::Vector2 view = panel ? panel->GetViewSize() : engine::Vector2::Zero();
    switch (scrollView->GetMovement()) {
        case engine::UIScrollMovement::Vertical: {
            float overflow = content.y - view.y;
            // With content 1000 and view 400 the overflow is 600: a fraction of 0.3 moves by 300,
            // while 0.8 would be 800 and is held at 600. Content that fits leaves p at the reset
            // position.
            if (overflow > 0.0f) p.y += std::min(overflow, content.y * boundSizePercent);
            break;
        }
        case engine::UIScrollMovement::Horizontal: {
            float overflow = content.x - view.x;
            // The mirror image of the vertical case, since content scrolls to the left: for the
            // same sizes and 0.3, max(-600, -300) gives -300.
            if (overflow > 0.0f) p.x += std::max(-overflow, -content.x * boundSizePercent);
            break;
        }
        default: return;
    }
    engine::SpringPanel::Begin(scrollView->GetGameObject(), p, strength);
}

void QDNGUITools::ChangeChildrenUISpriteAtlas(GameObject* go, const engine::UIAtlasPtr& atlas) {
    if (!go || !atlas) return;
    // Sprites whose name the new atlas lacks keep their old atlas, so they do not lose their
    // picture.
    for (engine::UISprite* s : go->GetComponentsInChildren<engine::UISprite>(true))
        if (atlas->HasSprite(s->GetSpriteName())) s->SetAtlas(atlas);
}

}  // namespace NORVA
