#pragma once
#include <string>
#include <vector>

#include "characters/ScrollItem.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UIScrollView.h"

namespace NORVA {

// A single scrolling list of the cells of one catalogue type below the
// object "ItemsList", with a switch that freezes the whole list. It decides
// the cells' states like the tabbed container (refreshed every second and
// after each click or drag-out that someone listens to) and forwards the
// cells' events.
class ScrollLayer : public engine::Script {
    ENGINE_TYPE(ScrollLayer, engine::Script)
public:
    using QueryScrollItemKeyByType = engine::Event<std::string(const std::string& type)>;
    using QueryCurValue = engine::Event<int()>;

    static constexpr float kRefreshInterval = 1.0f;
    static constexpr float kScrollHintStrength = 3.0f;

    ScrollLayer() = default;

    // ---- Scene data -----------------------------------------------------------
    std::string ScrollItemPrefabPath;
    std::string ScrollItemType;
    engine::Vector3 ItemOffset{0.0f, 0.0f, 0.0f};
    float ItemSpace = 0.0f;
    engine::Vector2 ItemDragValue{0.0f, 0.0f};
    float moveMinDistance = 10.0f;

    // ---- Events and queries -----------------------------------------------------
    ScrollItem::EventNormal OnItemTouchBegin;
    ScrollItem::EventNormal OnItemTouchEnd;
    ScrollItem::EventNormal OnItemClick;
    ScrollItem::EventNormal OnItemDragOut;
    ScrollItem::EventNormal OnItemBack;
    ScrollItem::EventMoving OnItemDraMove;
    ScrollItem::EventCollision OnItemMoveEnd;
    QueryScrollItemKeyByType OnQueryItem;
    QueryCurValue OnQueryLevel;

    // ---- Operations ---------------------------------------------------------------
    // The list's own switch (the property `Enabled`), apart from the
    // component's enabled flag: it reacts to touches.
    bool Enabled() const { return enable; }
    // Stores the switch, then switches every cell's icon collider and the list's scroll view.
    void Enabled(bool value);
    // The live cells in catalogue order.
    std::vector<ScrollItem*> GetScrollItems() const;

    void ResetItemState();
    void RefreshCurScrollList();
    static bool IsNewSign(const std::string& key);
    static void SetIsNewSign(const std::string& key, bool isNew);
    // Gives the list its scroll hint.
    void MoveComplete();

    engine::UIScrollView* GetItemsScrollView() const { return mItemsScrollView.Get(); }

protected:
    void Awake() override;

private:
    void OnCellTouchBegin(ScrollItem* item);
    void OnCellTouchEnd(ScrollItem* item);
    void OnCellClick(ScrollItem* item);
    void OnCellDragOut(ScrollItem* item);
    void OnCellMoving(ScrollItem* item, engine::Vector3 pos);
    bool OnCellMoveEnd(ScrollItem* item, engine::Vector3 pos);
    void OnCellReturnBack(ScrollItem* item);

    bool enable = true;
    std::vector<engine::Ref<ScrollItem>> mScrollItems;
    engine::Ref<engine::GameObject> mItemsList;
    engine::Ref<engine::UIScrollView> mItemsScrollView;
};

}  // namespace NORVA
