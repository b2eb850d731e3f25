#pragma once
#include <climits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UIAtlas.h"

namespace engine {

class UISprite;
class UIWidget;

// Building widget hierarchies in code.
class UIFactory {
public:
    static constexpr int kNextDepth = INT_MIN;

    // A child of `parent` on the parent's layer with an identity local pose.
    static GameObject* AddChild(GameObject* parent, const std::string& name = "GameObject");
    // One more than the highest widget depth in the subtree (0 without widgets).
    static int CalculateNextDepth(const GameObject* go);
    // A child object carrying a new widget of type T (named after the type)
    // with the given depth (kNextDepth: CalculateNextDepth of the parent).
    template <typename T>
    static T* AddWidget(GameObject* parent, int depth = kNextDepth);
    // A child sprite of `atlas`/`spriteName`, named after the sprite, pixel-perfect.
    static UISprite* AddSprite(GameObject* parent, const UIAtlasPtr& atlas, const std::string& spriteName,
                               int depth = kNextDepth);
};

template <typename T>
T* UIFactory::AddWidget(GameObject* parent, int depth) {
    const int d = depth == kNextDepth ? CalculateNextDepth(parent) : depth;
    GameObject* go = AddChild(parent, T::StaticType().name);
    T* w = go->AddComponent<T>();
    if (w) w->SetDepth(d);
    return w;
}

}  // namespace engine
