#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "framework/DirtyObject.h"

namespace NORVA {

class DragObject;
class ScrollItemTemplate;

// One cell of an item list: an item's icon and the badge of the cell's state
// (selected, new, price, level). Touches on the icon become item events: a
// tap, a pull along the list's pull axis that counts as a tap, or, for rows
// that may be dragged, pulling the icon out of the list onto the scene with a
// drop test on release. The owning list sets the state; the badges are
// redrawn once in the frame after a change.
class ScrollItem : public DirtyObject {
    ENGINE_TYPE(ScrollItem, DirtyObject)
public:
    enum class State : int32_t { Normal = 0, Selected = 1, New = 2, LevelLimit = 3, Costed = 6 };

    using EventNormal = engine::Event<void(ScrollItem* item)>;
    using EventMoving = engine::Event<void(ScrollItem* item, engine::Vector3 collisionPos)>;
    // True when a listener accepts the drop.
    using EventCollision = engine::Event<bool(ScrollItem* item, engine::Vector3 collisionPos)>;

    // Length of a badge fade.
    static constexpr float kFadeDuration = 0.3f;
    // Extra cross movement a draggable row tolerates before a pull is a scroll.
    static constexpr float kDragRowExtraDistance = 5.0f;

    ScrollItem() = default;

    // Instantiates the cell template at `prefabPath` under `parent` (layer
    // copied) at `localPos`, adds the cell component and binds it to the
    // catalogue row of `dressKey`. Null when the template cannot be made.
    static ScrollItem* Generate(const std::string& prefabPath, const std::string& dressKey, engine::Transform* parent,
                                const engine::Vector3& localPos, const engine::Vector2& dragValue);

    State GetCurState() const { return mCurState; }
    // Marks the cell dirty only when the state changes.
    void SetCurState(State state);
    bool GetItemIsMoved() const { return mIsMoved; }

    // Fade a badge to alpha 1 / 0 over kFadeDuration (nothing when already there).
    static void ShowElement(engine::UIWidget* element);
    static void HideElement(engine::UIWidget* element);

    // World offset from the icon's drag point ("Offset" child) to the icon.
    engine::Vector3 GetOffsetPos();
    // World position reported while dragging and on release.
    engine::Vector3 GetCollisionPos();

    // Handlers bound to the icon's drag component; true: handled.
    bool OnIconTouchBegin(DragObject* sender);
    bool OnIconMoving(DragObject* sender, engine::Vector2 delta);
    bool OnIconTouchEnd(DragObject* sender);
    bool OnIconGoback(DragObject* sender);

    // A copy of the icon in the cell at the icon's original depth. With
    // `createEvent` the copy becomes the cell's touchable icon: it takes over
    // the list forwarding and the touch handlers and grows in from scale 0.
    engine::UISprite* CloneIcon(bool createEvent);
    // A new sprite like `source` under `parent` (beside `source` when null),
    // named as the source (plus "(Clone)" unless `useSameName`), with a box
    // collider like the source's when `cloneCollider`.
    static engine::UISprite* CloneSprite(const engine::UISprite* source, engine::GameObject* parent, bool cloneCollider,
                                         bool useSameName);
    // Moves `node` under `parent` (nothing when it is there already); its
    // sprite takes `depth`.
    static void AddChildToAnotherParent(engine::GameObject* node, engine::GameObject* parent, bool worldPosStay,
                                        int depth);

    void OnDoRefresh() override;

    engine::UISprite* GetIcon() const { return mIcon.Get(); }
    DragObject* GetIconDrag() const;
    engine::Transform* GetBoxsRoot() const { return mBoxsRoot.Get(); }
    engine::Vector2 GetDragValue() const { return mDragValue; }
    void SetDragValue(const engine::Vector2& v) { mDragValue = v; }

    // The catalogue row of this cell; shared with the table, not owned.
    const ScrollItemTemplate* Template = nullptr;
    float moveMinDistance = 25.0f;
    int index = -1;
    std::string key;
    bool canMultipleChoice = false;
    int originDepth = 0;

    EventNormal OnTouchBegin;
    EventNormal OnTouchEnd;
    EventNormal OnDragOut;
    EventNormal OnClick;
    EventNormal OnReturnBack;
    EventMoving OnMoving;
    EventCollision OnMoveEnd;

protected:
    void Awake() override;
    void Start() override;

private:
    // Ends the touch's press and drag for the icon and the list and undoes
    // the press effect's scale.
    void EndTouch(DragObject* drag);
    // Takes the icon out of the list so that it follows the finger.
    void PullOut(DragObject* drag);
    void ShowIconSprite(const std::string& spriteName);
    void SetScrollDragEnabled(bool enabled);
    void BindIconDrag(DragObject* drag);
    bool CanDrag() const;

    State mCurState = State::Normal;
    engine::Ref<engine::Transform> mBoxsRoot;
    engine::Ref<engine::UISprite> mNew;
    engine::Ref<engine::UISprite> mGetFree;
    engine::Ref<engine::UISprite> mIcon;
    engine::Ref<engine::UISprite> mSelected;
    engine::Ref<engine::UISprite> mLevelBox;
    engine::Ref<engine::UILabel> mLevelLab;
    engine::Ref<engine::UISprite> mCostBox;
    engine::Ref<engine::UILabel> mCostLab;
    bool mIsMoved = false;
    bool mIsClick = false;
    engine::Vector2 mLastTouchPos;
    engine::Vector2 mDragValue;
};

}  // namespace NORVA
