/*
 * Creates child objects that carry widgets, by default one depth above what the parent's subtree
 * already holds. AddSprite builds on AddWidget, which picks the depth before the child exists and
 * then creates it with AddChild.
 */
#include "engine/ui/UIFactory.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"

namespace engine {
namespace {
void MaxDepth(const Transform* t, int& best, bool& any, int level) {
    if (level > 256) return;
    for (Component* c : t->GetGameObject()->GetAllComponents())
        if (auto* w = dynamic_cast<UIWidget*>(c)) {
            // The first widget replaces best outright, so a subtree holding only depth -5 reports
            // -5, not the starting 0, and the next depth is -4.
            best = any ? std::max(best, w->GetDepth()) : w->GetDepth();
            any = true;
        }
    for (const Transform* ch : t->Children()) MaxDepth(ch, best, any, level + 1);
}
}  // namespace

GameObject* UIFactory::AddChild(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name, parent ? parent->GetTransform() : nullptr);
    if (parent) go->SetLayer(parent->GetLayer());
    return go;
}

int UIFactory::CalculateNextDepth(const GameObject* go) {
    if (!go) return 0;
    int best = 0;
    bool any = false;
    MaxDepth(go->GetTransform(), best, any, 0);
    return any ? best + 1 : 0;
}

UISprite* UIFactory::AddSprite(GameObject* parent, const UIAtlasPtr& atlas, const std::string& spriteName, int depth) {
    UISprite* s = AddWidget<UISprite>(parent, depth);
    if (!s) return nullptr;
    s->GetGameObject()->SetName(spriteName);
    s->SetAtlas(atlas);
    s->SetSpriteName(spriteName);
    s->MakePixelPerfect();
    return s;
}

}  // namespace engine
