#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Ref.h"

namespace engine {

// A handle to an asset (texture, material, mesh). When the asset is owned by
// a shared_ptr the handle shares that ownership and keeps it alive; an asset
// owned some other way (a member, a unique_ptr) is only referred to, and the
// handle reads as null once it is gone. T derives from Object and from
// std::enable_shared_from_this of itself or of a base.
template <typename T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::nullptr_t) {}
    AssetRef(T* asset) : mRef(asset) {
        if (asset) mKeep = asset->weak_from_this().lock();
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    AssetRef(std::shared_ptr<U> asset) : mRef(static_cast<T*>(asset.get())), mKeep(std::move(asset)) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    AssetRef(const AssetRef<U>& other) : mRef(static_cast<T*>(other.Get())), mKeep(other.Keeper()) {}

    T* Get() const { return mRef.Get(); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Whether the handle shares ownership of the asset.
    bool Owns() const { return mKeep != nullptr && Get() != nullptr; }
    void Reset() {
        mRef.Reset();
        mKeep.reset();
    }

    bool operator==(const AssetRef& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    const std::shared_ptr<const void>& Keeper() const { return mKeep; }

private:
    Ref<T> mRef;
    std::shared_ptr<const void> mKeep;
};

}  // namespace engine
