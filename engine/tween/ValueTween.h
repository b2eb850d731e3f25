#pragma once
#include <functional>

#include "engine/core/Ref.h"

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/SingleTween.h"

namespace engine {

// Internal: tweens a value of type T (float, int, Vector2, Vector3, Color)
// that a derived node reads and writes. The start value is read when the
// tween starts (after its delay); with mRelative the end is start + the given end.
template <typename T>
class ValueTweenBase : public SingleTween {
public:
    explicit ValueTweenBase(T end) : mEndGiven(end) {}

protected:
    bool Startup() override;
    void ApplyEased(float eased, int incrementalLoops) override;
    virtual T Read() = 0;
    virtual void Write(T value) = 0;

private:
    T mEndGiven;
    T mStart{};
    T mEnd{};
};

// Through a getter and a setter function.
template <typename T>
class ValueTween final : public ValueTweenBase<T> {
public:
    ValueTween(std::function<T()> get, std::function<void(T)> set, T end)
        : ValueTweenBase<T>(end), mGet(std::move(get)), mSet(std::move(set)) {}

protected:
    T Read() override { return mGet ? mGet() : T{}; }
    void Write(T value) override {
        if (mSet) mSet(value);
    }

private:
    std::function<T()> mGet;
    std::function<void(T)> mSet;
};

// Through a getter and a setter of an object (member function pointers or
// callables taking the object), kept in the node itself rather than in
// std::function wrappers too large to hold them inline. A destroyed owner
// reads as T{} and is not written.
template <typename T, typename Owner, typename Getter, typename Setter>
class MemberValueTween final : public ValueTweenBase<T> {
public:
    MemberValueTween(Ref<Owner> owner, Getter get, Setter set, T end)
        : ValueTweenBase<T>(end), mOwner(owner), mGet(get), mSet(set) {}

protected:
    T Read() override {
        Owner* o = mOwner.Get();
        return o ? static_cast<T>(std::invoke(mGet, o)) : T{};
    }
    void Write(T value) override {
        if (Owner* o = mOwner.Get()) std::invoke(mSet, o, value);
    }

private:
    Ref<Owner> mOwner;
    Getter mGet;
    Setter mSet;
};

extern template class ValueTweenBase<float>;
extern template class ValueTweenBase<int>;
extern template class ValueTweenBase<Vector2>;
extern template class ValueTweenBase<Vector3>;
extern template class ValueTweenBase<Color>;

}  // namespace engine
