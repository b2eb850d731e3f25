/*
 * Builds the tabs and their cells once in Awake, then keeps the cell states in line with what the
 * listeners report. Tab clicks, cell clicks, drag-outs and the repeating timer end in
 * RefreshCurScrollList, which passes the open type to ResetItemState; that asks OnQueryItem for
 * the worn key and leaves the decision to ScrollItemStates. Cell events are passed on to the
 * container's own events. MoveComplete comes later, from outside, and uses the position that
 * FindFirstNew stored during Awake. A listener may destroy the container, so code that goes on
 * after such a call first checks a Ref to itself.
 */
#include "characters/ScrollContainer.h"

#include "characters/ScrollItemStates.h"
#include "characters/ScrollItemTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Debug.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "framework/Common.h"
#include "framework/progress/GameProgressData.h"
#include "framework/QDNGUITools.h"
#include "framework/QDUtils.h"
#include "shell/scroll/ScrollCheckBox.h"

namespace NORVA {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr const char* kTypesName = "Types";
constexpr const char* kTabSound = "Common:006";

}  // namespace

ENGINE_IMPLEMENT_TYPE(ScrollContainer)

void ScrollContainer::Reflect(engine::TypeBuilder<ScrollContainer>& b) {
    b.Field("ScrollItemPrefabPath", &ScrollContainer::ScrollItemPrefabPath);
    b.Field("ItemOffset", &ScrollContainer::ItemOffset);
    b.Field("ItemSpace", &ScrollContainer::ItemSpace);
    b.Field("ItemDragValue", &ScrollContainer::ItemDragValue);
    // The cast picks the overload without a parameter. Awake hands this same name to
    // InvokeRepeating, so the two strings have to stay equal.
    b.Method("RefreshCurScrollList", static_cast<void (ScrollContainer::*)()>(&ScrollContainer::RefreshCurScrollList));
    b.Method("InitDressType", &ScrollContainer::InitDressType);
    b.Method("MoveComplete", &ScrollContainer::MoveComplete);
}

// ---- Set-up ------------------------------------------------------------------------

void ScrollContainer::Awake() {
    mTypesScrollView = QDUtils::FindComponent<engine::UIScrollView>(GetGameObject(), kTypesName);
    // The order of these three calls matters: BuildCells walks the entries made by BuildTabs, and
    // FindFirstNew reads the states that BuildCells has decided.
    BuildTabs();
    BuildCells();
    FindFirstNew();
    InvokeRepeating("RefreshCurScrollList", kRefreshInterval, kRefreshInterval);
}

void ScrollContainer::BuildTabs() {
    GameObject* types = QDUtils::FindGameObjectByName(GetGameObject(), kTypesName);
    if (!types) return;
    Transform* t = types->GetTransform();
    for (int i = 0; i < t->GetChildCount(); ++i) {
        ScrollCheckBox* tab = t->GetChild(i)->GetGameObject()->GetComponent<ScrollCheckBox>();
        if (!tab) continue;
        // Entries are looked up by type and the first match wins, so a second entry of the same
        // type could never be reached. The skipped tab gets no click handler and its page is left
        // as it is.
        if (FindEntry(tab->ScrollItemKey)) {
            engine::Debug::LogWarning("ScrollContainer: a second tab of type " + tab->ScrollItemKey + " is skipped");
            continue;
        }
        mEntries.push_back({tab->ScrollItemKey, Ref<ScrollCheckBox>(tab), {}});
        // A page starts transparent and inactive; OnClickTypeBtn or MoveComplete activates it when
        // its tab is opened.
        if (GameObject* page = tab->TargetPage.Get()) {
            if (auto* panel = page->GetComponent<engine::UIPanel>()) panel->SetAlpha(0.0f);
            if (auto* sv = page->GetComponent<engine::UIScrollView>()) sv->Press(false);
            page->SetActive(false);
        }
        tab->OnClick.Add(this, &ScrollContainer::OnClickTypeBtn);
    }
}

// Cells are laid out along the direction in which the tab list scrolls, downwards when there is no
// tab list view. With ItemSpace 100 and a vertical list, the third row (n = 2) sits at ItemOffset
// + (0, -200, 0).
void ScrollContainer::BuildCells() {
    const engine::UIScrollView* typesView = mTypesScrollView.Get();
    const Vector3 direction = typesView && typesView->GetMovement() == engine::UIScrollMovement::Horizontal
                                  ? Vector3(1.0f, 0.0f, 0.0f)
                                  : Vector3(0.0f, -1.0f, 0.0f);
    for (TypeEntry& entry : mEntries) {
        ScrollCheckBox* tab = entry.checkBox.Get();
        GameObject* page = tab ? tab->TargetPage.Get() : nullptr;
        if (page) {
            int n = 0;
            for (const ScrollItemTemplate* row : ScrollItemTemplate::RowsOfType(entry.type)) {
                const Vector3 pos = ItemOffset + direction * (static_cast<float>(n) * ItemSpace);
                // Counted before the cell is made, so a row whose cell cannot be created leaves a
                // gap and the later cells keep their places.
                ++n;
                ScrollItem* item =
                    ScrollItem::Generate(ScrollItemPrefabPath, row->key, page->GetTransform(), pos, ItemDragValue);
                if (!item) continue;
                item->OnTouchBegin.Add(this, &ScrollContainer::OnCellTouchBegin);
                item->OnTouchEnd.Add(this, &ScrollContainer::OnCellTouchEnd);
                item->OnClick.Add(this, &ScrollContainer::OnCellClick);
                item->OnDragOut.Add(this, &ScrollContainer::OnCellDragOut);
                item->OnMoving.Add(this, &ScrollContainer::OnCellMoving);
                item->OnMoveEnd.Add(this, &ScrollContainer::OnCellMoveEnd);
                item->OnReturnBack.Add(this, &ScrollContainer::OnCellReturnBack);
                entry.items.emplace_back(item);
            }
        }
        // States have to be decided here for every tab, not just the open one, because
        // FindFirstNew searches all of them.
        ResetItemState(entry.type);
    }
}

// Stores where the first new cell is, in tab order and then cell order. A new third cell in the
// second tab gives tab index 1 and item index 2. When nothing is new the key stays empty, which is
// what MoveComplete tests, and the indexes carry no meaning.
void ScrollContainer::FindFirstNew() {
    mCurItemType.clear();
    mNewCheckBoxIndex = 0;
    for (const TypeEntry& entry : mEntries) {
        mNewItemIndex = 0;
        for (const Ref<ScrollItem>& r : entry.items) {
            const ScrollItem* item = r.Get();
            if (item && item->GetCurState() == ScrollItem::State::New) {
                mNewCheckBoxKey = entry.type;
                break;
            }
            // Destroyed cells are counted too, so the index matches the position in entry.items.
            ++mNewItemIndex;
        }
        if (!mNewCheckBoxKey.empty()) return;
        ++mNewCheckBoxIndex;
    }
}

// ---- Lookups ------------------------------------------------------------------------

const ScrollContainer::TypeEntry* ScrollContainer::FindEntry(const std::string& type) const {
    // The returned pointer refers into mEntries and is good only until that vector changes.
    for (const TypeEntry& e : mEntries)
        if (e.type == type) return &e;
    return nullptr;
}

// Destroyed cells are left out, so a position in the result can differ from mNewItemIndex, which
// counts them.
std::vector<ScrollItem*> ScrollContainer::GetScrollItems(const std::string& itemType) const {
    std::vector<ScrollItem*> out;
    if (const TypeEntry* e = FindEntry(itemType))
        for (const Ref<ScrollItem>& r : e->items)
            if (ScrollItem* item = r.Get()) out.push_back(item);
    return out;
}

ScrollCheckBox* ScrollContainer::GetCheckBox(const std::string& itemType) const {
    const TypeEntry* e = FindEntry(itemType);
    return e ? e->checkBox.Get() : nullptr;
}

std::vector<std::string> ScrollContainer::GetTypes() const {
    std::vector<std::string> out;
    for (const TypeEntry& e : mEntries) out.push_back(e.type);
    return out;
}

engine::UIScrollView* ScrollContainer::PageScrollView(const ScrollCheckBox* tab) {
    GameObject* page = tab ? tab->TargetPage.Get() : nullptr;
    return page ? page->GetComponent<engine::UIScrollView>() : nullptr;
}

// ---- States ------------------------------------------------------------------------------

void ScrollContainer::RefreshCurScrollList() {
    if (!mCurItemType.empty()) ResetItemState(mCurItemType);
}

void ScrollContainer::RefreshCurScrollList(const std::string& /*unusedType*/) { RefreshCurScrollList(); }

void ScrollContainer::ResetItemState(const std::string& itemTypeStr) {
    const TypeEntry* entry = FindEntry(itemTypeStr);
    if (!entry) return;
    // Without a listener the worn key is empty, as it is for a type with nothing worn.
    const std::string worn = OnQueryItem.Empty() ? std::string() : OnQueryItem.Invoke(itemTypeStr);
    // A query listener may have changed the list; the entry is looked up again.
    entry = FindEntry(itemTypeStr);
    if (!entry) return;
    std::vector<Ref<ScrollItem>> nested;
    // Decide calls OnQueryLevel, whose listener may start another pass. Refilling mPassItems then
    // would change the vector the outer pass is still walking, so an inner pass (depth above 0)
    // uses the local one.
    std::vector<Ref<ScrollItem>>& items = mPassDepth == 0 ? mPassItems : nested;
    items.assign(entry->items.begin(), entry->items.end());
    ++mPassDepth;
    ScrollItemStates::Decide(items, worn, OnQueryLevel, ScrollItemStates::RowlessCell::SetNormal);
    --mPassDepth;
}

bool ScrollContainer::IsNewSign(const std::string& key) { return ScrollItemStates::IsNewSign(key); }

void ScrollContainer::SetIsNewSign(const std::string& key, bool isNew) { ScrollItemStates::SetIsNewSign(key, isNew); }

// ---- Tabs -------------------------------------------------------------------------------------

void ScrollContainer::InitDressType() {
    if (!mEntries.empty()) SetItemType(mEntries.front().type);
}

void ScrollContainer::SetItemType(const std::string& itemTypeStr) {
    ScrollCheckBox* tab = GetCheckBox(itemTypeStr);
    if (!tab) return;
    // The click handler runs before the tab is selected, because it plays the sound and opens the
    // page only for a tab not yet selected. Its listeners may destroy the tab, hence the Ref.
    const Ref<ScrollCheckBox> keep(tab);
    OnClickTypeBtn(tab);
    if (ScrollCheckBox* live = keep.Get()) live->SetIsSelected(true);
}

void ScrollContainer::OnClickTypeBtn(ScrollCheckBox* sender) {
    if (!sender) return;
    // Copied, since a listener of OnTypeChange may destroy the sender while the type is still in
    // use.
    const std::string type = sender->ScrollItemKey;
    if (mCurItemType == type) return;
    if (!sender->GetIsSelected()) {
        Common::PlaySoundEffect(kTabSound);
        // Activating the page and giving the scroll hint happen on the first opening only;
        // IsChoosed remembers that.
        if (!sender->IsChoosed) {
            if (GameObject* page = sender->TargetPage.Get()) page->SetActive(true);
            QDNGUITools::ScrollViewAutoScroll(PageScrollView(sender), kScrollHintStrength, 0.0f);
            sender->IsChoosed = true;
        }
    }
    const Ref<ScrollContainer> self(this);
    mCurItemType = type;
    OnTypeChange.Invoke(type);
    if (self.Get()) RefreshCurScrollList();
}

// Without a new item the first tab is opened like a click. Otherwise the tab is opened directly
// and both scroll views move towards the new item.
void ScrollContainer::MoveComplete() {
    if (mNewCheckBoxKey.empty()) {
        InitDressType();
        QDNGUITools::ScrollViewAutoScroll(mTypesScrollView.Get(), kScrollHintStrength, 0.0f);
        return;
    }
    // Set first, so that a click on this tab finds its type already current and returns early in
    // OnClickTypeBtn.
    mCurItemType = mNewCheckBoxKey;
    const TypeEntry* entry = FindEntry(mNewCheckBoxKey);
    ScrollCheckBox* tab = entry ? entry->checkBox.Get() : nullptr;
    if (!tab) return;
    tab->SetIsSelected(true);
    // Left unset so that the scroll hint is still given when the player comes back to this tab
    // from another one.
    tab->IsChoosed = false;
    if (GameObject* page = tab->TargetPage.Get()) page->SetActive(true);
    // Fractions of the content, in floating point (an integer quotient would
    // always be 0 and never show the new item).
    const size_t cellCount = entry->items.size();
    // Item index 3 of 12 cells gives 0.25. The index is below the count, so the fraction stays
    // under 1.
    const float itemFraction = cellCount > 0 ? static_cast<float>(mNewItemIndex) / static_cast<float>(cellCount) : 0.0f;
    const float tabFraction =
        static_cast<float>(mNewCheckBoxIndex) / static_cast<float>(mEntries.empty() ? 1 : mEntries.size());
    QDNGUITools::MoveScrollView(PageScrollView(tab), itemFraction, kMoveStrength);
    QDNGUITools::MoveScrollView(mTypesScrollView.Get(), tabFraction, kMoveStrength);
}

// ---- Cell events ----------------------------------------------------------------------------

void ScrollContainer::OnCellTouchBegin(ScrollItem* item) { OnItemTouchBegin.Invoke(item); }

void ScrollContainer::OnCellTouchEnd(ScrollItem* item) { OnItemTouchEnd.Invoke(item); }

// The refresh follows at once, so a changed worn item shows without waiting for the timer. With no
// listener nothing can have changed and it is skipped.
void ScrollContainer::OnCellClick(ScrollItem* item) {
    if (OnItemClick.Empty()) return;
    const Ref<ScrollContainer> self(this);
    OnItemClick.Invoke(item);
    if (self.Get()) RefreshCurScrollList();
}

void ScrollContainer::OnCellDragOut(ScrollItem* item) {
    if (OnItemDragOut.Empty()) return;
    const Ref<ScrollContainer> self(this);
    OnItemDragOut.Invoke(item);
    if (self.Get()) RefreshCurScrollList();
}

void ScrollContainer::OnCellMoving(ScrollItem* item, Vector3 pos) { OnItemDraMove.Invoke(item, pos); }

bool ScrollContainer::OnCellMoveEnd(ScrollItem* item, Vector3 pos) {
    // False tells the cell that the drop was not accepted, so without a listener the icon goes
    // back into its cell.
    if (OnItemMoveEnd.Empty()) return false;
    return OnItemMoveEnd.Invoke(item, pos);
}

void ScrollContainer::OnCellReturnBack(ScrollItem* item) { OnItemBack.Invoke(item); }

}  // namespace NORVA
