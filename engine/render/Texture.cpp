/*
 * Turns texture coordinates into colours for whatever storage a derived class supplies through
 * ReadTexel. Sample scales u and v to texel units, then takes the one texel they fall in or blends
 * four. Both routes go through GetTexel, which wraps x and y by the same mode, so ReadTexel is
 * handed positions inside the size fields.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Keeps texel arithmetic far from integer overflow for absurd coordinates.
constexpr double kCoordinateLimit = 1.0e9;

// NaN and infinity become 0, because converting them to an integer is undefined.
double SafeCoordinate(double v) {
    if (!std::isfinite(v)) return 0.0;
    return std::clamp(v, -kCoordinateLimit, kCoordinateLimit);
}
}  // namespace

ENGINE_IMPLEMENT_TYPE_EMPTY(Texture)

Texture::Texture(int width, int height) { SetSizeFields(width, height); }

void Texture::SetSizeFields(int width, int height) {
    mWidth = width > 0 ? width : 1;
    mHeight = height > 0 ? height : 1;
}

int Texture::WrapCoordinate(long long i, int size, TextureWrapMode mode) {
    if (size <= 1) return 0;
    const long long n = size;
    switch (mode) {
        case TextureWrapMode::Clamp: return static_cast<int>(std::clamp<long long>(i, 0, n - 1));
        case TextureWrapMode::Mirror: {
            // With n = 4 the period is 8: i = 5 reads 7 - 5 = 2, and i = -1 gives m = 7, which
            // reads 0.
            long long period = 2 * n;
            long long m = ((i % period) + period) % period;
            return static_cast<int>(m < n ? m : period - 1 - m);
        }
        case TextureWrapMode::MirrorOnce: {
            // Reflects once about the edge, so -1 reads 0 and -3 reads 2; further out the last
            // texel repeats.
            long long m = i < 0 ? -i - 1 : i;
            return static_cast<int>(std::clamp<long long>(m, 0, n - 1));
        }
        case TextureWrapMode::Repeat:
        // % keeps the sign of i, hence the second step: for n = 4, -1 becomes -1 + 4 = 3.
        default: return static_cast<int>(((i % n) + n) % n);
    }
}

Color Texture::GetTexel(long long x, long long y) const {
    return ReadTexel(WrapCoordinate(x, mWidth, mWrapMode), WrapCoordinate(y, mHeight, mWrapMode));
}

Color Texture::Sample(float u, float v) const {
    if (mFilterMode == FilterMode::Point) {
        const double fx = std::floor(SafeCoordinate(static_cast<double>(u) * mWidth));
        const double fy = std::floor(SafeCoordinate(static_cast<double>(v) * mHeight));
        return GetTexel(static_cast<long long>(fx), static_cast<long long>(fy));
    }
    return SampleBilinear(u, v);
}

Color Texture::SampleBilinear(float u, float v) const {
    // Texel centres sit at half-integer positions.
    const double fx = SafeCoordinate(static_cast<double>(u) * mWidth - 0.5);
    const double fy = SafeCoordinate(static_cast<double>(v) * mHeight - 0.5);
    // With width 4 and u = 0.5, fx is 1.5, so columns 1 and 2 blend with tx = 0.5.
    const double x0 = std::floor(fx), y0 = std::floor(fy);
    const float tx = static_cast<float>(fx - x0), ty = static_cast<float>(fy - y0);
    const long long ix = static_cast<long long>(x0), iy = static_cast<long long>(y0);
    const Color c00 = GetTexel(ix, iy), c10 = GetTexel(ix + 1, iy);
    const Color c01 = GetTexel(ix, iy + 1), c11 = GetTexel(ix + 1, iy + 1);
    return Color::LerpUnclamped(Color::LerpUnclamped(c00, c10, tx), Color::LerpUnclamped(c01, c11, tx), ty);
}

}  // namespace engine
