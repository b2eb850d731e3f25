/*
 * Computes the value a running tween shows and hands it to the derived node's Write. Startup reads
 * the start value and fixes the end, so it must run before ApplyEased, which blends the two for an
 * eased fraction and a count of incremental loops.
 */
#include "engine/tween/ValueTween.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {
// Exact at both ends, so a finished tween holds its end value bit for bit.
template <typename T>
T LerpExact(const T& a, const T& b, float e) {
    if (e == 1.0f) return b;
    return a + (b - a) * e;
}

template <typename T>
T Interpolate(const T& start, const T& end, float e, int inc) {
    if (inc == 0) return LerpExact(start, end, e);
    // Each incremental loop moves both ends by the whole change: 2 to 5 with inc 2 runs from 8 to
    // 11.
    T change = end - start;
    float k = static_cast<float>(inc);
    return LerpExact(start + change * k, end + change * k, e);
}

template <>
int Interpolate<int>(const int& start, const int& end, float e, int inc) {
    // In double, because the difference of two ints can overflow int.
    double change = static_cast<double>(end) - static_cast<double>(start);
    double base = static_cast<double>(start) + change * inc;
    if (e == 1.0f) base += change;
    else base += change * e;
    // Nearest, halves to even; saturated to the int range.
    double r = std::nearbyint(base);
    // The negated test also catches NaN, whose cast to int would be undefined.
    if (!(r > static_cast<double>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}
}  // namespace

template <typename T>
bool ValueTweenBase<T>::Startup() {
    mStart = Read();
    mEnd = this->mRelative ? static_cast<T>(mStart + mEndGiven) : mEndGiven;
    return true;
}

template <typename T>
void ValueTweenBase<T>::ApplyEased(float eased, int inc) {
    Write(Interpolate<T>(mStart, mEnd, eased, inc));
}

template class ValueTweenBase<float>;
template class ValueTweenBase<int>;
template class ValueTweenBase<Vector2>;
template class ValueTweenBase<Vector3>;
template class ValueTweenBase<Color>;

}  // namespace engine
