#pragma once
#include <string>

#include "engine/ui/UIAtlas.h"

namespace engine {
class Component;
class GameObject;
class UIRoot;
class UIScrollView;
class UISprite;
}  // namespace engine

namespace NORVA {

// Small operations on the UI widget toolkit: the active UI root, buttons and
// sprites made in code, fades, tints and depth offsets of whole widget
// subtrees ("subtree": the object and all its descendants), and scroll-view
// hints. Fades, tints and the hint's timer run on the main tween engine with
// its default ease and take the widget colour as the tweened property.
class QDNGUITools {
public:
    static inline const std::string kUIRootName = "UI Root";

    // The UI root component of the scene object "UI Root", or null.
    static engine::UIRoot* GetActiveUIRoot();
    // The scene object "UI Root", or null.
    static engine::GameObject* GetActiveUIRootGameObject();

    // A child of `parent` named `spriteName` with a button, a sprite child of
    // that name and depth as the button's tween target, and a box collider of
    // the atlas sprite's size; with `onClickTarget`, a click calls
    // `onClickMethod` on it by name. Null for a null parent.
    static engine::GameObject* AddButton(engine::GameObject* parent, const engine::UIAtlasPtr& atlas,
                                         const std::string& spriteName, int depth, engine::Component* onClickTarget,
                                         const std::string& onClickMethod);
    // A pixel-perfect sprite child of `go`, named `spriteName`, at `depth`.
    static engine::UISprite* AddSprite(engine::GameObject* go, const engine::UIAtlasPtr& atlas,
                                       const std::string& spriteName, int depth);
    // A sprite under `toParent` with the source's atlas, sprite, width and
    // height, named the source's name plus "(Clone)".
    static engine::UISprite* CloneSprite(const engine::UISprite* fromSprite, engine::GameObject* toParent, int depth);

    // Fades every widget of the active subtree to transparent. With
    // `inactive`, `go` is deactivated when the fade of the first widget on the
    // first-child path from `go` ends (nothing is when that path has none).
    // An object that is not active itself is left alone with its subtree.
    static void FadeOutChildren(engine::GameObject* go, float time, bool stopAllAction, bool inactive);
    // The same with the object to deactivate given.
    static void FadeOutChildren(engine::GameObject* go, float time, bool stopAllAction, bool inactive,
                                engine::GameObject* toDeactivate);
    // With `active`, activates `go` first; then every widget of the active
    // subtree goes to alpha 0 and fades to alpha 1 (colour kept).
    static void FadeInChildren(engine::GameObject* go, float time, bool stopAllAction, bool active);
    // Every widget of the subtree, active or not, tweens to the colour.
    static void TintToChildren(engine::GameObject* go, float r, float g, float b, float a, float time);
    // Adds `offset` to the depth of every widget of the subtree.
    static void SetChildrenZOrder(engine::GameObject* go, int offset);

    // Shows that a list scrolls: the content jumps to its far end, stays there
    // for `delay` seconds (when above 0.001) and springs back to the start.
    static void ScrollViewAutoScroll(engine::UIScrollView* scrollView, float strength, float delay);
    // Springs the content by a fraction of its size, no further than its overflow.
    static void MoveScrollView(engine::UIScrollView* scrollView, float boundSizePercent, float strength);

    // Switches every sprite of the subtree whose sprite name `atlas` has to `atlas`.
    static void ChangeChildrenUISpriteAtlas(engine::GameObject* go, const engine::UIAtlasPtr& atlas);
};

}  // namespace NORVA
