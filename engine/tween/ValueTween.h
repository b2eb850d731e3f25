#pragma once
#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/SingleTween.h"

namespace engine {

// Internal: tweens a value of type T (float, int, Vector2, Vector3, Color)
// through a getter and a setter. The start value is read when the tween
// starts (after its delay); with mRelative the end is start + the given end.
template <typename T>
class ValueTween final : public SingleTween {
public:
    ValueTween(std::function<T()> get, std::function<void(T)> set, T end)
        : mGet(std::move(get)), mSet(std::move(set)), mEndGiven(end) {}

protected:
    bool Startup() override;
    void ApplyEased(float eased, int incrementalLoops) override;

private:
    std::function<T()> mGet;
    std::function<void(T)> mSet;
    T mEndGiven;
    T mStart{};
    T mEnd{};
};

extern template class ValueTween<float>;
extern template class ValueTween<int>;
extern template class ValueTween<Vector2>;
extern template class ValueTween<Vector3>;
extern template class ValueTween<Color>;

}  // namespace engine
