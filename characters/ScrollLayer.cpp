/*
 * Fills one scroll list with a cell per catalogue row of a single type and relays the cells'
 * events to outside listeners. Awake places the cells along the scroll axis, hooks their events
 * and stores them in the vector that later passes walk. ResetItemState asks for the worn key and
 * leaves the decision to ScrollItemStates; it runs at the end of Awake, on a repeating timer, and
 * after a click or drag-out that had a listener. A listener may destroy this object, so code that
 * goes on after such a call first takes a Ref to itself.
 */
#include "characters/ScrollLayer.h"

#include "characters/ScrollItemStates.h"
#include "characters/ScrollItemTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Debug.h"
#include "engine/ui/UISprite.h"
#include "framework/QDNGUITools.h"
#include "framework/QDUtils.h"

namespace NORVA {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {
constexpr const char* kItemsListName = "ItemsList";
}  // namespace

ENGINE_IMPLEMENT_TYPE(ScrollLayer)

void ScrollLayer::Reflect(engine::TypeBuilder<ScrollLayer>& b) {
    // Scene data is matched by these strings, so renaming one cuts off the values already stored
    // under it.
    b.Field("ScrollItemPrefabPath", &ScrollLayer::ScrollItemPrefabPath);
    b.Field("ScrollItemType", &ScrollLayer::ScrollItemType);
    b.Field("ItemOffset", &ScrollLayer::ItemOffset);
    b.Field("ItemSpace", &ScrollLayer::ItemSpace);
    b.Field("ItemDragValue", &ScrollLayer::ItemDragValue);
    b.Field("moveMinDistance", &ScrollLayer::moveMinDistance);
    b.Field("enable", &ScrollLayer::enable);
    b.Method("RefreshCurScrollList", &ScrollLayer::RefreshCurScrollList);
    b.Method("MoveComplete", &ScrollLayer::MoveComplete);
}

void ScrollLayer::Awake() {
    GameObject* list = QDUtils::FindGameObjectByNameInAllChildren(GetGameObject(), kItemsListName);
    if (!list) {
        engine::Debug::LogError("ScrollLayer: no object \"ItemsList\" below " + GetGameObject()->GetName() +
                                "; the list stays empty");
        return;
    }
    mItemsList = list;
    mItemsScrollView = list->GetComponent<engine::UIScrollView>();
    const engine::UIScrollView* view = mItemsScrollView.Get();
    // A missing scroll view counts as vertical. With a zero ItemOffset and an ItemSpace of 100,
    // the third cell (n = 2) lands at (0, -200, 0), or at (200, 0, 0) in a horizontal list.
    const Vector3 direction = view && view->GetMovement() == engine::UIScrollMovement::Horizontal
                                  ? Vector3(1.0f, 0.0f, 0.0f)
                                  : Vector3(0.0f, -1.0f, 0.0f);
    int n = 0;
    for (const ScrollItemTemplate* row : ScrollItemTemplate::RowsOfType(ScrollItemType)) {
        const Vector3 pos = ItemOffset + direction * (static_cast<float>(n) * ItemSpace);
        ScrollItem* item =
            ScrollItem::Generate(ScrollItemPrefabPath, row->key, list->GetTransform(), pos, ItemDragValue);
        // A row that yields no cell still uses up its number, which leaves a gap in the list. If
        // the second of three rows fails, the third keeps index 2 but sits at position 1 of
        // mScrollItems, so the two must not be mixed.
        if (!item) {
            ++n;
            continue;
        }
        item->index = n++;
        item->moveMinDistance = moveMinDistance;
        item->OnTouchBegin.Add(this, &ScrollLayer::OnCellTouchBegin);
        item->OnTouchEnd.Add(this, &ScrollLayer::OnCellTouchEnd);
        item->OnClick.Add(this, &ScrollLayer::OnCellClick);
        item->OnDragOut.Add(this, &ScrollLayer::OnCellDragOut);
        item->OnMoving.Add(this, &ScrollLayer::OnCellMoving);
        item->OnMoveEnd.Add(this, &ScrollLayer::OnCellMoveEnd);
        item->OnReturnBack.Add(this, &ScrollLayer::OnCellReturnBack);
        mScrollItems.emplace_back(item);
    }
    // The first pass runs here because the timer waits a full interval before its first call. The
    // timer finds its method by the name registered in Reflect.
    ResetItemState();
    InvokeRepeating("RefreshCurScrollList", kRefreshInterval, kRefreshInterval);
}

void ScrollLayer::Enabled(bool value) {
    // The repeating refresh is not stopped here, so cell states go on updating while the list is
    // frozen.
    enable = value;
    for (const Ref<ScrollItem>& r : mScrollItems) {
        ScrollItem* item = r.Get();
        if (!item) continue;
        if (engine::UISprite* icon = item->GetIcon())
            if (auto* col = icon->GetGameObject()->GetComponent<engine::Collider>()) col->SetEnabled(value);
        if (engine::UIScrollView* sv = mItemsScrollView.Get()) sv->SetEnabled(value);
        else engine::Debug::LogError("No Drag Component");
    }
}

// Destroyed cells are left out, so a position in the result can differ from the cell's index.
std::vector<ScrollItem*> ScrollLayer::GetScrollItems() const {
    std::vector<ScrollItem*> out;
    out.reserve(mScrollItems.size());
    for (const Ref<ScrollItem>& r : mScrollItems)
        if (ScrollItem* item = r.Get()) out.push_back(item);
    return out;
}

void ScrollLayer::ResetItemState() {
    if (mScrollItems.empty()) return;
    const Ref<ScrollLayer> self(this);
    // Without a listener the worn key is empty.
    const std::string worn = OnQueryItem.Empty() ? std::string() : OnQueryItem.Invoke(ScrollItemType);
    if (!self.Get()) return;
    // A listener may change the list; the pass runs over a copy.
    const std::vector<Ref<ScrollItem>> items = mScrollItems;
    // The level query is passed on as the event itself, not as a number fetched here.
    ScrollItemStates::Decide(items, worn, OnQueryLevel, ScrollItemStates::RowlessCell::StopPass);
}

void ScrollLayer::RefreshCurScrollList() { ResetItemState(); }

// Marks are kept per item key in ScrollItemStates, so they do not belong to one list.
bool ScrollLayer::IsNewSign(const std::string& key) { return ScrollItemStates::IsNewSign(key); }

void ScrollLayer::SetIsNewSign(const std::string& key, bool isNew) { ScrollItemStates::SetIsNewSign(key, isNew); }

void ScrollLayer::MoveComplete() {
    QDNGUITools::ScrollViewAutoScroll(mItemsScrollView.Get(), kScrollHintStrength, 0.0f);
}

// ---- Cell events ----------------------------------------------------------------------------

void ScrollLayer::OnCellTouchBegin(ScrollItem* item) { OnItemTouchBegin.Invoke(item); }

void ScrollLayer::OnCellTouchEnd(ScrollItem* item) { OnItemTouchEnd.Invoke(item); }

void ScrollLayer::OnCellClick(ScrollItem* item) {
    if (OnItemClick.Empty()) return;
    const Ref<ScrollLayer> self(this);
    OnItemClick.Invoke(item);
    // Refreshing now shows a changed worn item without waiting for the next timer tick.
    if (self.Get()) ResetItemState();
}

void ScrollLayer::OnCellDragOut(ScrollItem* item) {
    if (OnItemDragOut.Empty()) return;
    const Ref<ScrollLayer> self(this);
    OnItemDragOut.Invoke(item);
    if (self.Get()) ResetItemState();
}

void ScrollLayer::OnCellMoving(ScrollItem* item, Vector3 pos) { OnItemDraMove.Invoke(item, pos); }

bool ScrollLayer::OnCellMoveEnd(ScrollItem* item, Vector3 pos) {
    // With no listener the cell is told false; otherwise it gets the listener's own answer.
    if (OnItemMoveEnd.Empty()) return false;
    return OnItemMoveEnd.Invoke(item, pos);
}

void ScrollLayer::OnCellReturnBack(ScrollItem* item) { OnItemBack.Invoke(item); }

}  // namespace NORVA
