#pragma once
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Vector2.h"
#include "engine/runtime/Debug.h"
#include "engine/ui/UIWidget.h"
#include "framework/CallbackTypes.h"

namespace engine {
class GameObject;
class Transform;
class UIPanel;
class UIScrollView;
}  // namespace engine

namespace NORVA {

// Shows a long list of entries in a grid inside a scroll view with only as
// many item views as the visible cells need: a view is bound to an entry when
// its cell comes into view ("OnDataEnter" with the entry's show count, then
// "OnDataChanged" with its data, both sent by name to the view's object) and
// freed for reuse when it leaves. Removals are animated, with input blocked
// meanwhile. The owner's entry data are engine objects held shared.
class ScrollViewSwapper : public engine::Script {
    ENGINE_TYPE(ScrollViewSwapper, engine::Script)
public:
    struct DataInfo;
    // One pooled item view.
    struct BufferInfo {
        BufferInfo(engine::Transform* trans, DataInfo* dataRef);
        engine::Ref<engine::Transform> Trans;
        DataInfo* DataRef = nullptr;  // the entry shown, or null when free
    };
    // One entry of the list.
    struct DataInfo {
        DataInfo(engine::Vector2 position, std::shared_ptr<engine::Object> data);
        int ShowTimes = 0;
        BufferInfo* Buffer = nullptr;
        engine::Vector2 Position;
        std::shared_ptr<engine::Object> ItemData;
    };

    ED_0Param_Return<engine::GameObject*> OnCreateSubItem;
    bool IsDirty = true;

    ~ScrollViewSwapper() override;

    int MaxColumn() const { return mMaxColumn; }
    void SetMaxColumn(int value);
    float CellWidth() const { return mCellWidth; }
    void SetCellWidth(float value);
    float CellHeight() const { return mCellHeight; }
    void SetCellHeight(float value);

    void Add(std::shared_ptr<engine::Object> data);
    void Remove(const engine::Object* data);
    // Removes the entries of these data (the caller's list is left as it is).
    template <typename T>
    void RemoveList(const std::vector<std::shared_ptr<T>>& datas) {
        std::vector<const engine::Object*> copy;
        copy.reserve(datas.size());
        for (const auto& d : datas) copy.push_back(d.get());
        RemoveObjects(copy);
    }
    void ClearData();
    void ClearAll();
    void ExecuteImmediate();

    // The data of every entry, in order, of type T and accepted by the
    // callback; data of another type is an invalid-cast error and skipped.
    template <typename T>
    std::vector<std::shared_ptr<T>> Query(ED_1Param_Return<bool, std::shared_ptr<T>>& queryCallback) const {
        return QueryWith<T>([&](const std::shared_ptr<T>& t) { return queryCallback(t); });
    }
    template <typename T>
    std::vector<std::shared_ptr<T>> GetDataList() const {
        return QueryWith<T>([](const std::shared_ptr<T>&) { return true; });
    }

    // Read-only views for owners and tests.
    int DataCount() const { return static_cast<int>(mDatas.size()); }
    const DataInfo& DataAt(int index) const { return *mDatas[static_cast<size_t>(index)]; }
    int BufferCount() const { return static_cast<int>(mItemBuffer.size()); }
    const BufferInfo& BufferAt(int index) const { return *mItemBuffer[static_cast<size_t>(index)]; }
    bool IsRemoving() const { return mIsRemoving; }
    engine::UIWidget* BoundWidget() const { return mBoundWidget.Get(); }
    engine::GameObject* EventMask() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void DirtyTest();
    void SwapperUpdate(std::vector<BufferInfo*>* newBuffer);
    void ResetBufferToCanUse();
    void ResetCellRegion(bool resetScrollViewPosition, bool clearDataBuffer);
    BufferInfo* GetBuffer(DataInfo* dataRef, engine::Vector2 localPos);
    void FadeoutItem(engine::Transform* trans, float duration);
    void FadeinItem(engine::Transform* trans, float duration);
    void EnableEvent(bool b);
    // Removes from `datas` the elements that matched an entry.
    void RemoveList(std::vector<const engine::Object*>& datas);

private:
    template <typename T, typename F>
    std::vector<std::shared_ptr<T>> QueryWith(F accept) const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& d : mDatas) {
            if (!d->ItemData) continue;
            auto t = std::dynamic_pointer_cast<T>(d->ItemData);
            if (!t) {
                engine::Debug::LogError(
                    fmt::format("InvalidCastException: ScrollViewSwapper entry of type '{}' is no '{}'",
                                d->ItemData->GetTypeInfo().name, T::StaticType().name));
                continue;
            }
            if (accept(t)) out.push_back(std::move(t));
        }
        return out;
    }
    void RemoveObjects(std::vector<const engine::Object*> datas);
    void OnMovingCompleted();
    void OnRemovingCompleted();
    void MoveInvalidItemBufferToOutSide();
    engine::GameObject* VirtualCreateTempGameObject();
    void Release(DataInfo& d);

    int mMaxColumn = 512;
    float mCellWidth = 128.0f;
    float mCellHeight = 128.0f;
    std::vector<std::unique_ptr<BufferInfo>> mItemBuffer;
    std::vector<std::unique_ptr<DataInfo>> mDatas;
    engine::Ref<engine::UIScrollView> mScrollView;
    engine::Ref<engine::UIWidget> mBoundWidget;
    bool mIsRemoving = false;
    engine::Ref<engine::UIPanel> mEventMask;
    std::vector<BufferInfo*> mNewlyBound;
    // Removals asked for while one is animating, run when it ends.
    std::vector<std::vector<const engine::Object*>> mQueuedRemovals;
    bool mWarnedNoRoot = false;
};

}  // namespace NORVA
