/*
 * Colour blending, clamping and comparison, each done channel by channel.
 */
#include "engine/math/Color.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

Color Color::Lerp(const Color& from, const Color& to, float t) { return LerpUnclamped(from, to, Mathf::Clamp01(t)); }

Color Color::Clamped() const { return {Mathf::Clamp01(r), Mathf::Clamp01(g), Mathf::Clamp01(b), Mathf::Clamp01(a)}; }

bool operator==(const Color& x, const Color& y) {
    // Being close is not transitive, so this equality does not suit hashing or sorted keys.
    return std::fabs(x.r - y.r) < 1e-5f && std::fabs(x.g - y.g) < 1e-5f && std::fabs(x.b - y.b) < 1e-5f &&
           std::fabs(x.a - y.a) < 1e-5f;
}

}  // namespace engine
