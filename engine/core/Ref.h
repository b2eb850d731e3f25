#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A generation-checked handle to a scene object or component. It never keeps
// the object alive, and reads as null once the object has been destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) {
        if (obj) {
            mSlot = obj->GetSlot();
            mGen = obj->GetGeneration();
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const {
        if (mGen == 0) return nullptr;
        return static_cast<T*>(Object::Resolve(mSlot, mGen));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }
    void Reset() {
        mSlot = 0;
        mGen = 0;
    }

    // Identity comparison: two handles to the same object (live or not) are equal.
    template <typename U>
    bool operator==(const Ref<U>& o) const {
        return SameAs(o.RawSlot(), o.RawGen());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

    uint32_t RawSlot() const { return mSlot; }
    uint32_t RawGen() const { return mGen; }

private:
    bool SameAs(uint32_t s, uint32_t g) const {
        // A null handle equals a handle to a destroyed object, as the engine's null test does.
        bool liveA = Get() != nullptr;
        bool liveB = g != 0 && Object::Resolve(s, g) != nullptr;
        if (!liveA || !liveB) return liveA == liveB;
        return mSlot == s && mGen == g;
    }
    uint32_t mSlot = 0;
    uint32_t mGen = 0;
};

// The engine's null test for raw pointers that came from a live lookup.
template <typename T>
bool IsAlive(const Ref<T>& r) {
    return r.Get() != nullptr;
}

}  // namespace engine
