/*
 * Shows a long list in a grid with a small pool of reused cell objects. A data entry and the cell
 * showing it point at each other, and both links must be set and cleared together. Each Update
 * first lays the grid out again if it is dirty, then frees cells that left the view and binds free
 * or new ones to entries that came into it. A removal pauses Update and blocks input while cells
 * fade and move; two timed calls, OnMovingCompleted and then OnRemovingCompleted, bring the list
 * back to normal.
 */
#include "shell/scroll/ScrollViewSwapper.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIDragScrollView.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/UIWidget.h"

namespace NORVA {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {
const std::string kOnDataEnter = "OnDataEnter";
const std::string kOnDataChanged = "OnDataChanged";
// These two names are used both in Reflect and by Invoke, so they must stay the names of listed
// methods.
const std::string kOnMovingCompleted = "OnMovingCompleted";
const std::string kOnRemovingCompleted = "OnRemovingCompleted";
constexpr float kFadeTime = 0.15f;
constexpr float kMoveTime = 0.3f;
// Added to the wait after a removal so that the tweens have ended before the cells are bound
// again.
constexpr float kSettle = 0.05f;
constexpr float kShrunk = 0.15f;
constexpr float kParked = 99999.0f;

// A float cell bound brought into int range (a far scroll must not overflow).
int CellIndex(double v) {
    constexpr double kLimit = 1.0e9;
    // The negated comparison also catches NaN. Casting a value outside int's range would be
    // undefined.
    if (!(v > -kLimit)) return -static_cast<int>(kLimit);
    if (!(v < kLimit)) return static_cast<int>(kLimit);
    return static_cast<int>(v);
}
}  // namespace

ENGINE_IMPLEMENT_TYPE(ScrollViewSwapper)

void ScrollViewSwapper::Reflect(engine::TypeBuilder<ScrollViewSwapper>& b) {
    // Loaded values go through the setters, so the minimum of 1 holds for them too and the layout
    // is marked dirty.
    b.Field("MaxColumn", &ScrollViewSwapper::mMaxColumn,
            [](ScrollViewSwapper& s, const nlohmann::json& j) { s.SetMaxColumn(engine::JsonToInteger<int>(j)); });
    b.Field("CellWidth", &ScrollViewSwapper::mCellWidth,
            [](ScrollViewSwapper& s, const nlohmann::json& j) { s.SetCellWidth(j.get<float>()); });
    b.Field("CellHeight", &ScrollViewSwapper::mCellHeight,
            [](ScrollViewSwapper& s, const nlohmann::json& j) { s.SetCellHeight(j.get<float>()); });
    b.Field("IsDirty", &ScrollViewSwapper::IsDirty);
    b.Method("ExecuteImmediate", &ScrollViewSwapper::ExecuteImmediate);
    b.Method("ClearData", &ScrollViewSwapper::ClearData);
    b.Method("ClearAll", &ScrollViewSwapper::ClearAll);
    b.Method(kOnMovingCompleted, &ScrollViewSwapper::OnMovingCompleted);
    b.Method(kOnRemovingCompleted, &ScrollViewSwapper::OnRemovingCompleted);
}

ScrollViewSwapper::BufferInfo::BufferInfo(Transform* trans, DataInfo* dataRef) : Trans(trans), DataRef(dataRef) {}

ScrollViewSwapper::DataInfo::DataInfo(Vector2 position, std::shared_ptr<engine::Object> data)
    : Position(position), ItemData(std::move(data)) {}

ScrollViewSwapper::~ScrollViewSwapper() = default;

void ScrollViewSwapper::SetMaxColumn(int value) {
    // At least one column, because the layout divides the index by this number.
    mMaxColumn = std::max(value, 1);
    IsDirty = true;
}

void ScrollViewSwapper::SetCellWidth(float value) {
    // The minimum keeps the divisions by the cell size in SwapperUpdate away from zero.
    mCellWidth = std::max(value, 1.0f);
    IsDirty = true;
}

void ScrollViewSwapper::SetCellHeight(float value) {
    mCellHeight = std::max(value, 1.0f);
    IsDirty = true;
}

engine::GameObject* ScrollViewSwapper::EventMask() const {
    engine::UIPanel* p = mEventMask.Get();
    return p ? p->GetGameObject() : nullptr;
}

// Without a scroll view above, SwapperUpdate returns early and no cell is made.
void ScrollViewSwapper::Awake() { mScrollView = GetComponentInParent<engine::UIScrollView>(); }

void ScrollViewSwapper::Update() {
    // During a removal the tweens own the cell positions, and a pass here would free or bind cells
    // halfway through.
    if (mIsRemoving) return;
    DirtyTest();
    SwapperUpdate(nullptr);
}

// Lets a caller that has just added data have it laid out and bound without waiting for the next
// frame.
void ScrollViewSwapper::ExecuteImmediate() {
    DirtyTest();
    SwapperUpdate(nullptr);
}

void ScrollViewSwapper::OnDestroy() {
    // The mask hangs below the UI root and not below this object, so it would outlive the list.
    if (GameObject* mask = EventMask()) engine::Object::Destroy(mask);
    mEventMask.Reset();
}

void ScrollViewSwapper::Add(std::shared_ptr<engine::Object> data) {
    // The zero position is a placeholder until ResetCellRegion runs; several additions in a row
    // share one layout pass.
    mDatas.push_back(std::make_unique<DataInfo>(Vector2(0.0f, 0.0f), std::move(data)));
    IsDirty = true;
}

void ScrollViewSwapper::Remove(const engine::Object* data) { RemoveObjects({data}); }

void ScrollViewSwapper::ClearData() {
    // The links are raw pointers into the entries destroyed next. The cell objects themselves stay
    // in the pool for reuse.
    for (auto& b : mItemBuffer) b->DataRef = nullptr;
    mDatas.clear();
    IsDirty = true;
}

void ScrollViewSwapper::ClearAll() {
    // Unlike ClearData, this destroys the cell objects too, so later data needs newly made ones.
    for (auto& b : mItemBuffer)
        if (Transform* t = b->Trans.Get()) engine::Object::Destroy(t->GetGameObject());
    mItemBuffer.clear();
    mDatas.clear();
    IsDirty = true;
}

void ScrollViewSwapper::DirtyTest() {
    if (!IsDirty) return;
    if (OnCreateSubItem.Empty()) OnCreateSubItem.Add(this, &ScrollViewSwapper::VirtualCreateTempGameObject);
    // Clears the cells' side of the links while the next call clears the entries' side. Every
    // entry in view is then bound again and its cell gets the data messages once more.
    ResetBufferToCanUse();
    ResetCellRegion(true, true);
    IsDirty = false;
}

engine::GameObject* ScrollViewSwapper::VirtualCreateTempGameObject() {
    engine::Debug::LogWarning("需要在事件回调OnCreateSubItem中加入创建子项对象的实现!!!!");
    return GameObject::Create("SubItem-Invalid");
}

void ScrollViewSwapper::ResetBufferToCanUse() {
    for (auto& b : mItemBuffer) b->DataRef = nullptr;
}

// Gives each entry its grid position and fits the background drag area to the grid. A removal
// passes false twice, to keep the scroll position and the links of the cells still shown.
void ScrollViewSwapper::ResetCellRegion(bool resetScrollViewPosition, bool clearDataBuffer) {
    if (mDatas.empty()) {
        if (engine::UIWidget* w = mBoundWidget.Get()) engine::Object::Destroy(w->GetGameObject());
        mBoundWidget.Reset();
        return;
    }
    // Positions are cell centres and the first lies at the origin, so the grid's edges start half
    // a cell to the left and above.
    const float left = -mCellWidth / 2.0f;
    const float top = mCellHeight / 2.0f;
    float maxX = left;
    float minY = top;
    for (size_t i = 0; i < mDatas.size(); ++i) {
        DataInfo& d = *mDatas[i];
        const size_t cols = static_cast<size_t>(mMaxColumn);
        // With 3 columns and cells of 100 by 50, entry 7 is in column 1 and row 2, at (100, -100).
        d.Position = Vector2(mCellWidth * static_cast<float>(i % cols), -mCellHeight * static_cast<float>(i / cols));
        if (clearDataBuffer) d.Buffer = nullptr;
        maxX = std::max(maxX, d.Position.x);
        minY = std::min(minY, d.Position.y);
    }
    float right = maxX + mCellWidth / 2.0f;
    float bottom = minY - mCellHeight / 2.0f;
    if (engine::UIScrollView* sv = mScrollView.Get()) {
        if (engine::UIPanel* panel = sv->panel()) {
            const Vector2 view = panel->GetViewSize();
            // A short list is stretched to the view, so the drag collider fills the window: top
            // 25, bottom -75 and a view height of 300 move the bottom to -275.
            if (sv->canMoveVertically() && view.y > top - bottom) bottom = top - view.y;
            if (sv->canMoveHorizontally() && view.x > right - left) right = left + view.x;
        }
    }

    engine::UIWidget* widget = mBoundWidget.Get();
    if (!widget) {
        GameObject* go = GameObject::Create("_BoundWidget", GetTransform());
        go->SetLayer(GetGameObject()->GetLayer());
        Transform* t = go->GetTransform();
        t->SetLocalRotation(engine::Quaternion::Identity());
        t->SetLocalScale(Vector3::One());
        widget = go->AddComponent<engine::UIWidget>();
        // The low depth keeps this background behind cells of depth 0 and above.
        widget->SetDepth(-1);
        go->AddComponent<engine::BoxCollider>();
        go->AddComponent<engine::UIDragScrollView>()->SetScrollView(mScrollView.Get());
        mBoundWidget = widget;
    }
    // The casts cut off fractions, and the collider below takes its size from the widget's whole
    // numbers.
    widget->SetDimensions(static_cast<int>(right - left), static_cast<int>(top - bottom));
    widget->GetTransform()->SetLocalPosition(Vector3((left + right) / 2.0f, (top + bottom) / 2.0f, 0.0f));
    if (auto* box = widget->GetGameObject()->GetComponent<engine::BoxCollider>())
        box->SetSize(Vector3(static_cast<float>(widget->GetWidth()), static_cast<float>(widget->GetHeight()), 0.0f));
    if (engine::UIScrollView* sv = mScrollView.Get()) {
        // The old bounds are dropped before the position is reset, as the region has just changed.
        sv->InvalidateBounds();
        if (resetScrollViewPosition) sv->ResetPosition();
    }
}

void ScrollViewSwapper::Release(DataInfo& d) {
    // The cell's side goes first, because it is reached through the pointer cleared next. The cell
    // object stays in the pool.
    if (d.Buffer) d.Buffer->DataRef = nullptr;
    d.Buffer = nullptr;
}

void ScrollViewSwapper::SwapperUpdate(std::vector<BufferInfo*>* newBuffer) {
    engine::UIScrollView* sv = mScrollView.Get();
    engine::UIPanel* panel = sv ? sv->panel() : nullptr;
    if (!panel) return;
    const auto corners = panel->worldCorners();
    Transform* self = GetTransform();
    // Corners 1 and 3 serve as top left and bottom right. They are brought into this object's
    // space, the one cell and entry positions use.
    const Vector3 tl = self->InverseTransformPoint(corners[1]);
    const Vector3 br = self->InverseTransformPoint(corners[3]);
    const float halfW = mCellWidth / 2.0f;
    const float halfH = mCellHeight / 2.0f;

    // Freeing comes before binding, so a cell that has just left the view can be reused in the
    // same pass.
    for (auto& b : mItemBuffer) {
        DataInfo* d = b->DataRef;
        Transform* t = b->Trans.Get();
        if (!d || !t) continue;
        const Vector3 p = t->GetLocalPosition();
        // Half a cell of margin means a cell is freed only when wholly outside: with width 100 and
        // a left edge at 0, its centre must be below -50.
        if (p.y > tl.y + halfH || p.y < br.y - halfH || p.x < tl.x - halfW || p.x > br.x + halfW) Release(*d);
    }

    // Turns the view's edges into cell numbers: with width 100 and a left edge at 120, floor(1.2 +
    // 0.5) = 1, the column reaching from 50 to 150.
    const int c0 = CellIndex(std::floor(static_cast<double>(tl.x) / mCellWidth + 0.5));
    const int c1 = CellIndex(std::floor(static_cast<double>(br.x) / mCellWidth + 0.5));
    // Rows go down as y falls: with height 50 and a top edge at -60, ceil(-0.5 + 1.2) = 1, the row
    // reaching from -25 to -75.
    const int r0 = CellIndex(std::ceil(-0.5 - static_cast<double>(tl.y) / mCellHeight));
    const int r1 = CellIndex(std::ceil(-0.5 - static_cast<double>(br.y) / mCellHeight));
    const long long count = static_cast<long long>(mDatas.size());
    for (int r = std::max(r0, 0); r <= r1; ++r) {
        // The product is taken in long long because a row number near the limit of CellIndex would
        // overflow int.
        if (static_cast<long long>(r) * mMaxColumn >= count) break;
        for (int c = std::max(c0, 0); c <= c1 && c < mMaxColumn; ++c) {
            const long long index = static_cast<long long>(r) * mMaxColumn + c;
            if (index >= count) break;
            DataInfo* d = mDatas[static_cast<size_t>(index)].get();
            // An entry that already has a cell keeps it and gets no new messages.
            if (d->Buffer) continue;
            BufferInfo* b = GetBuffer(d, d->Position);
            // Completes the link; GetBuffer has set only the cell's side.
            d->Buffer = b;
            // Counted before the message, so the first OnDataEnter carries 1.
            d->ShowTimes += 1;
            if (GameObject* go = b->Trans ? b->Trans->GetGameObject() : nullptr) {
                go->SendMessage(kOnDataEnter, d->ShowTimes, engine::SendMessageOptions::DontRequireReceiver);
                // Sent after OnDataEnter and, unlike it, with a receiver required: a cell needs a
                // script that takes the data.
                go->SendMessage(kOnDataChanged, static_cast<engine::Object*>(d->ItemData.get()),
                                engine::SendMessageOptions::RequireReceiver);
            }
            if (newBuffer) newBuffer->push_back(b);
        }
    }
}

// Takes the nearest free cell and makes a new one only when none is free. After a full layout a
// cell already standing at the wanted place has distance 0, so it is preferred and need not jump.
ScrollViewSwapper::BufferInfo* ScrollViewSwapper::GetBuffer(DataInfo* dataRef, Vector2 localPos) {
    BufferInfo* best = nullptr;
    float bestDist = std::numeric_limits<float>::infinity();
    for (auto& b : mItemBuffer) {
        if (b->DataRef) continue;
        Transform* t = b->Trans.Get();
        // A cell whose object has been destroyed cannot be reused.
        if (!t) continue;
        const Vector3 p = t->GetLocalPosition();
        const float dx = p.x - localPos.x;
        const float dy = p.y - localPos.y;
        const float dist = dx * dx + dy * dy;
        if (!best || dist < bestDist) {
            best = b.get();
            bestDist = dist;
        }
    }
    if (best) {
        best->DataRef = dataRef;
        best->Trans->SetLocalPosition(Vector3(localPos.x, localPos.y, 0.0f));
        return best;
    }
    GameObject* go = OnCreateSubItem();
    if (!go) go = VirtualCreateTempGameObject();  // a maker that made nothing
    if (!go->ActiveSelf()) go->SetActive(true);
    Transform* t = go->GetTransform();
    t->SetParent(GetTransform(), false);
    t->SetLocalRotation(engine::Quaternion::Identity());
    t->SetLocalScale(Vector3::One());
    t->SetLocalPosition(Vector3(localPos.x, localPos.y, 0.0f));
    // Entries keep raw pointers to the pool's elements; holding each by unique_ptr keeps its
    // address fixed when the vector grows.
    mItemBuffer.push_back(std::make_unique<BufferInfo>(t, dataRef));
    return mItemBuffer.back().get();
}

void ScrollViewSwapper::RemoveObjects(std::vector<const engine::Object*> datas) {
    // A second removal during the animation of one would start a second pair
    // of timers and unblock input early: it waits for the first to end.
    if (mIsRemoving) {
        mQueuedRemovals.push_back(std::move(datas));
        return;
    }
    RemoveList(datas);
}

// Drops the listed data, starts the fades and moves of the visible cells, and waits for them only
// if there are some.
void ScrollViewSwapper::RemoveList(std::vector<const engine::Object*>& datas) {
    float delay = 0.0f;
    for (size_t i = 0; i < mDatas.size();) {
        DataInfo& d = *mDatas[i];
        auto it = std::find(datas.begin(), datas.end(), d.ItemData.get());
        if (it == datas.end()) {
            ++i;
            continue;
        }
        // Each listed pointer removes one entry, so data added twice must be listed twice to go
        // completely.
        datas.erase(it);
        if (BufferInfo* b = d.Buffer) {
            // Read before the erase below, which frees the buffer record.
            Transform* view = b->Trans.Get();
            auto pos = std::find_if(mItemBuffer.begin(), mItemBuffer.end(),
                                    [b](const std::unique_ptr<BufferInfo>& e) { return e.get() == b; });
            // Out of the pool, the fading cell cannot be bound to other data; FadeoutItem destroys
            // its object.
            if (pos != mItemBuffer.end()) mItemBuffer.erase(pos);
            if (view) FadeoutItem(view, kFadeTime);
            delay = kFadeTime;
        }
        // The next entry slides into this index, so i is not advanced.
        mDatas.erase(mDatas.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Entries get their new positions while their cells still stand at the old ones; the loop
    // below closes that difference with tweens.
    ResetCellRegion(false, false);
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    for (auto& d : mDatas) {
        Transform* t = d->Buffer ? d->Buffer->Trans.Get() : nullptr;
        if (!t) continue;
        const Vector3 p = t->GetLocalPosition();
        if (p.x == d->Position.x && p.y == d->Position.y) continue;
        tweens.Move(t, Vector3(d->Position.x, d->Position.y, 0.0f), kMoveTime, true).SetEase(engine::Ease::InOutSine);
        // Moves outlast fades, so they set the wait: 0.3 + 0.05 = 0.35 seconds, against 0.15 +
        // 0.05 = 0.2 with fades alone.
        delay = kMoveTime;
    }
    if (delay > 0.0f) {
        mIsRemoving = true;
        EnableEvent(false);
        Invoke(kOnMovingCompleted, delay + kSettle);
    } else {
        // Nothing visible changed, so there is no animation to wait for and input stays open.
        MoveInvalidItemBufferToOutSide();
    }
}

// Closing the gaps can bring further entries into view. They are bound here and faded in, and the
// removal ends at once if there are none.
void ScrollViewSwapper::OnMovingCompleted() {
    mNewlyBound.clear();
    SwapperUpdate(&mNewlyBound);
    if (mNewlyBound.empty()) {
        OnRemovingCompleted();
        return;
    }
    for (BufferInfo* b : mNewlyBound)
        if (Transform* t = b->Trans.Get()) FadeinItem(t, kFadeTime);
    // The raw pointers are not kept, as a later removal may free the records behind them.
    mNewlyBound.clear();
    Invoke(kOnRemovingCompleted, kFadeTime);
}

void ScrollViewSwapper::OnRemovingCompleted() {
    MoveInvalidItemBufferToOutSide();
    // The flag is cleared and input reopened before the next queued removal starts, since
    // RemoveList may set both again for its own animation.
    mIsRemoving = false;
    if (engine::UIScrollView* sv = mScrollView.Get()) sv->Press(false);
    EnableEvent(true);
    if (!mQueuedRemovals.empty()) {
        std::vector<const engine::Object*> next = std::move(mQueuedRemovals.front());
        mQueuedRemovals.erase(mQueuedRemovals.begin());
        RemoveList(next);
    }
}

void ScrollViewSwapper::MoveInvalidItemBufferToOutSide() {
    engine::UIScrollView* sv = mScrollView.Get();
    const bool horizontal = sv && sv->GetMovement() == engine::UIScrollMovement::Horizontal;
    // Parks unused cells across the scroll direction, so that scrolling along the list cannot
    // bring them into view.
    const Vector3 far = horizontal ? Vector3(0.0f, kParked, 0.0f) : Vector3(kParked, 0.0f, 0.0f);
    for (auto& b : mItemBuffer)
        if (!b->DataRef)
            if (Transform* t = b->Trans.Get()) t->SetLocalPosition(far);
}

void ScrollViewSwapper::FadeoutItem(Transform* trans, float duration) {
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    GameObject* go = trans->GetGameObject();
    if (auto* w = go->GetComponent<engine::UIWidget>()) {
        // Earlier tweens on the same target would work against the new ones.
        tweens.Kill(w);
        engine::UITweens::Alpha(w, 0.0f, duration).SetEase(engine::Ease::Linear);
    }
    tweens.Kill(trans);
    // The object may be destroyed before the tween ends, so the callback holds a reference it can
    // test and not a raw pointer.
    const engine::Ref<GameObject> ref(go);
    // The end of the scale tween triggers the destruction, so a cell without a widget is removed
    // as well.
    tweens.Scale(trans, kShrunk, duration).SetEase(engine::Ease::InOutSine).OnComplete([ref] {
        if (GameObject* g = ref.Get()) engine::Object::Destroy(g);
    });
}

void ScrollViewSwapper::FadeinItem(Transform* trans, float duration) {
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    if (auto* w = trans->GetGameObject()->GetComponent<engine::UIWidget>()) {
        // Alpha and scale are set to their start values first, so a reused cell does not show at
        // full size before the fade.
        w->SetAlpha(0.0f);
        tweens.Kill(w);
        engine::UITweens::Alpha(w, 1.0f, duration).SetEase(engine::Ease::Linear);
    }
    trans->SetLocalRotation(engine::Quaternion::Identity());
    trans->SetLocalScale(Vector3(kShrunk, kShrunk, kShrunk));
    tweens.Kill(trans);
    tweens.Scale(trans, 1.0f, duration).SetEase(engine::Ease::InOutSine);
}

void ScrollViewSwapper::EnableEvent(bool b) {
    // The mask is made on first use and afterwards only switched on and off. While the root is not
    // found, each call searches again.
    if (!mEventMask) {
        GameObject* root = GameObject::Find("UI Root");
        if (!root) {
            // Logged once, and only when input was meant to be blocked.
            if (!b && !mWarnedNoRoot)
                engine::Debug::LogError("ScrollViewSwapper: no \"UI Root\" for the input mask; input stays open");
            mWarnedNoRoot = mWarnedNoRoot || !b;
            return;
        }
        GameObject* maskGo = GameObject::Create("ScrollView-Swapper-Event-Mask", root->GetTransform());
        maskGo->SetLayer(root->GetLayer());
        auto* panel = maskGo->AddComponent<engine::UIPanel>();
        panel->SetDepth(999);
        GameObject* blocker = GameObject::Create("Mask", maskGo->GetTransform());
        blocker->SetLayer(root->GetLayer());
        blocker->AddComponent<engine::UIWidget>();
        // The oversized collider catches the touches in front of the list.
        blocker->AddComponent<engine::BoxCollider>()->SetSize(Vector3(9999.0f, 9999.0f, 0.0f));
        mEventMask = panel;
    }
    // Inverted: enabling events hides the mask.
    if (GameObject* mask = EventMask()) mask->SetActive(!b);
}

}  // namespace NORVA
