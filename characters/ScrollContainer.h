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
#include "shell/scroll/ScrollCheckBox.h"

namespace NORVA {

// The tabbed item list beside a character: the direct children of "Types"
// are the tabs (one item type each) and each tab's page holds one cell per
// catalogue row of that type, in catalogue order. The list decides each
// cell's state (worn, new, priced, free, level-gated), forwards the cells'
// touch events, refreshes the open tab every second and after each click, and
// once the scene has slid it in opens the tab of the first new item.
class ScrollContainer : public engine::Script {
    ENGINE_TYPE(ScrollContainer, engine::Script)
public:
    using BtnTypeEvent = engine::Event<void(const std::string& type)>;
    // The key of the item the character wears for that type; empty for none.
    using QueryScrollItemKeyByType = engine::Event<std::string(const std::string& type)>;
    // The player's level for level conditions.
    using QueryCurValue = engine::Event<int()>;

    // Preference prefix of an item's new sign: 1 (or absent) while new.
    static inline const std::string kNewSignPrefix = "IsNewSign_";
    static constexpr float kRefreshInterval = 1.0f;
    static constexpr float kScrollHintStrength = 3.0f;
    static constexpr float kMoveStrength = 2.0f;

    ScrollContainer() = default;

    // ---- Scene data -----------------------------------------------------------
    std::string ScrollItemPrefabPath;
    engine::Vector3 ItemOffset{0.0f, 0.0f, 0.0f};
    float ItemSpace = 0.0f;
    engine::Vector2 ItemDragValue{0.0f, 0.0f};

    // ---- Events and queries -----------------------------------------------------
    ScrollItem::EventNormal OnItemTouchBegin;
    ScrollItem::EventNormal OnItemTouchEnd;
    ScrollItem::EventNormal OnItemClick;
    ScrollItem::EventNormal OnItemDragOut;
    ScrollItem::EventNormal OnItemBack;
    ScrollItem::EventMoving OnItemDraMove;
    ScrollItem::EventCollision OnItemMoveEnd;
    BtnTypeEvent OnTypeChange;
    QueryScrollItemKeyByType OnQueryItem;
    QueryCurValue OnQueryLevel;

    // ---- Operations ---------------------------------------------------------------
    const std::string& GetCurItemType() const { return mCurItemType; }
    // The live cells of a type, in catalogue order; empty for a type without a tab.
    std::vector<ScrollItem*> GetScrollItems(const std::string& itemType) const;
    // The tab of a type, or null.
    ScrollCheckBox* GetCheckBox(const std::string& itemType) const;
    // The tab types in tab order.
    std::vector<std::string> GetTypes() const;

    // Recomputes the states of the open tab's cells (nothing while none is open).
    void RefreshCurScrollList();
    // The same; the type is not used.
    void RefreshCurScrollList(const std::string& unusedType);
    // Decides the state of every cell of the type.
    void ResetItemState(const std::string& itemTypeStr);

    static bool IsNewSign(const std::string& key);
    // Writes (and saves) only when the stored sign changes.
    static void SetIsNewSign(const std::string& key, bool isNew);

    // Opens the first tab.
    void InitDressType();
    // Opens the tab of the type and marks it selected.
    void SetItemType(const std::string& itemTypeStr);
    // The tabs' click handler, raised before the tab selects itself.
    void OnClickTypeBtn(ScrollCheckBox* sender);
    // Called by the scene once its slide-in of the list has finished.
    void MoveComplete();

    engine::UIScrollView* GetTypesScrollView() const { return mTypesScrollView.Get(); }
    const std::string& GetNewCheckBoxKey() const { return mNewCheckBoxKey; }
    int GetNewCheckBoxIndex() const { return mNewCheckBoxIndex; }
    int GetNewItemIndex() const { return mNewItemIndex; }

protected:
    void Awake() override;

private:
    struct TypeEntry {
        std::string type;
        engine::Ref<ScrollCheckBox> checkBox;
        std::vector<engine::Ref<ScrollItem>> items;
    };

    const TypeEntry* FindEntry(const std::string& type) const;
    void BuildTabs();
    void BuildCells();
    void FindFirstNew();
    static engine::UIScrollView* PageScrollView(const ScrollCheckBox* tab);

    // Cell event forwarding.
    void OnCellTouchBegin(ScrollItem* item);
    void OnCellTouchEnd(ScrollItem* item);
    void OnCellClick(ScrollItem* item);
    void OnCellDragOut(ScrollItem* item);
    void OnCellMoving(ScrollItem* item, engine::Vector3 pos);
    bool OnCellMoveEnd(ScrollItem* item, engine::Vector3 pos);
    void OnCellReturnBack(ScrollItem* item);

    // Tabs in child order, each with its cells (mLocationCheckBoxes and
    // mLocationScrollItems in one ordered list).
    std::vector<TypeEntry> mEntries;
    std::string mCurItemType;
    engine::Ref<engine::UIScrollView> mTypesScrollView;
    std::string mNewCheckBoxKey;
    int mNewCheckBoxIndex = 0;
    int mNewItemIndex = 0;
    // The cells a state pass walks, kept between passes so a refresh allocates
    // nothing; a pass started from inside another takes a copy of its own.
    std::vector<engine::Ref<ScrollItem>> mPassItems;
    int mPassDepth = 0;
};

}  // namespace NORVA
