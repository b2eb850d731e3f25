/*
 * Stores a short queue of points and turns it into a ribbon of separate triangles. An owner sets
 * the look, adds points and calls Render, which builds the vertices, draws them and then lets the
 * oldest point expire. mLastIndex mirrors the size of mPaths, so code that changes the list has to
 * update both. Fewer than three points draw nothing.
 */
#include "components/trail/NVScratchRender.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ImmediateDraw.h"
#include "engine/runtime/Time.h"

namespace NORVA {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

NVScratchRender::NVScratchRender() : mRotationMatrix(engine::Matrix4x4::Rotate(engine::Quaternion::Euler(0, 0, 90))) {
    mPaths.reserve(MaxIndex + 1);
    mTempPoints.reserve(2 * MaxIndex);
}

void NVScratchRender::SetProperties(engine::AssetRef<engine::Material> mat, float with, float forwardLength,
                                    const Color& bottomColor, const Color& topColor, const Color& midColor,
                                    float zvalue, float dieoutTime, float minWith) {
    mMaterial = std::move(mat);
    mScratchWith = with;
    mForwardLength = forwardLength;
    mBottomColor = bottomColor;
    mTopColor = topColor;
    mMidColor = midColor;
    mZValue = zvalue;
    mDieoutTime = dieoutTime;
    mMinWith = minWith;
}

// Leaves IsUsed, Tag and the drop timer as they are; claiming a render is the owner's business.
void NVScratchRender::Clear() {
    mLastIndex = 0;
    mPaths.clear();
    if (engine::ParticleSystem* e = Effect.Get()) e->SetEmissionEnabled(false);
}

void NVScratchRender::AddNewPoint(Vector2 point) {
    // Drop the oldest point before adding, so the list never passes 12; the size of the vertex
    // arrays relies on this.
    if (static_cast<int>(mPaths.size()) >= MaxIndex) mPaths.erase(mPaths.begin());
    mPaths.push_back(point);
    mLastIndex = static_cast<int>(mPaths.size());
}

void NVScratchRender::AddScratch(Vector2 star, Vector2 end) {
    IsUsed = false;
    Clear();
    const Vector2 d = end - star;
    const Vector2 dir = d.Normalized();
    // Twelve points have eleven gaps, so the first lies on star and the last on end: a distance of
    // 0.22 gives steps of 0.02.
    const float step = d.Magnitude() / static_cast<float>(MaxIndex - 1);
    for (int i = 0; i < MaxIndex; ++i) AddNewPoint(star + dir * (static_cast<float>(i) * step));
}

// Returns the point at indexP1 shifted at right angles to the direction towards indexP2. The shift
// grows with the index, which makes the taper: for a length of 0.015, index 1 gives 0.00125 and
// index 10 gives 0.0125. A negative length shifts to the other side.
Vector2 NVScratchRender::CalcVerticalPoint(int indexP1, int indexP2, float length) const {
    const Vector2& p1 = mPaths[static_cast<size_t>(indexP1)];
    // Repeated points have no direction: the safe normalise gives no offset, not a NaN.
    const Vector2 dir = (mPaths[static_cast<size_t>(indexP2)] - p1).Normalized();
    // A quarter turn to the left: (1, 0) becomes (0, 1).
    const Vector2 turned(-dir.y, dir.x);
    const float along = static_cast<float>(indexP1) / static_cast<float>(MaxIndex) * length;
    const float c = length >= 0.0f ? std::max(along, mMinWith) : std::min(along, -mMinWith);
    return p1 + turned * c;
}

// Fills mVertexes and returns how many entries are valid, 12 * (n - 2) for n points: 12 for three
// points and 120 for the full twelve, within the 144 available.
int NVScratchRender::GenerateVextexes() {
    const int n = mLastIndex;
    if (n < 3) return 0;
    // Side points U[k] (left) and L[k] (right) for k = 1 .. n - 2, kept in mTempPoints as U, L pairs.
    mTempPoints.clear();
    for (int k = 1; k <= n - 2; ++k) {
        const Vector2 u = CalcVerticalPoint(k, k + 1, mScratchWith);
        const Vector2& p = mPaths[static_cast<size_t>(k)];
        mTempPoints.push_back(u);
        // Mirror the left point through the centre, so both sides have the same width.
        mTempPoints.push_back(p - (u - p));
    }
    // k starts at 1, so k = 1 maps to slots 0 and 1, and k = 2 to slots 2 and 3.
    auto U = [&](int k) { return mTempPoints[static_cast<size_t>(2 * (k - 1))]; };
    auto L = [&](int k) { return mTempPoints[static_cast<size_t>(2 * (k - 1) + 1)]; };
    auto P = [&](int k) { return mPaths[static_cast<size_t>(k)]; };
    // The newest point is no vertex itself; it sets the tip's direction and the place the tip is
    // measured from.
    const Vector2 head = P(n - 1) + (P(n - 1) - P(n - 2)).Normalized() * mForwardLength;
    const Color ends = mTopColor * 0.5f + mBottomColor * 0.5f;

    int count = 0;
    auto put = [&](Vector2 at, const Color& c) {
        mVertexes[static_cast<size_t>(count++)] = {Vector3(at.x, at.y, mZValue), c};
    };
    auto colorOfP = [&](int k) { return k == 0 ? ends : mMidColor; };
    put(P(0), ends), put(P(1), mMidColor), put(U(1), mTopColor);
    // Two triangles fill the left half between neighbouring points. With three points this loop
    // does not run, leaving just the tail and tip triangles.
    for (int k = 1; k <= n - 3; ++k) {
        put(P(k), mMidColor), put(P(k + 1), mMidColor), put(U(k), mTopColor);
        put(U(k), mTopColor), put(U(k + 1), mTopColor), put(P(k + 1), mMidColor);
    }
    put(P(n - 2), colorOfP(n - 2)), put(head, ends), put(U(n - 2), mTopColor);
    put(P(n - 2), colorOfP(n - 2)), put(head, ends), put(L(n - 2), mBottomColor);
    // The right half, built the same way from the L points and the bottom colour.
    for (int k = 1; k <= n - 3; ++k) {
        put(P(k), mMidColor), put(P(k + 1), mMidColor), put(L(k), mBottomColor);
        put(L(k), mBottomColor), put(L(k + 1), mBottomColor), put(P(k + 1), mMidColor);
    }
    put(P(0), ends), put(P(1), mMidColor), put(L(1), mBottomColor);
    return count;
}

void NVScratchRender::DrawVextexes(int vertexesCount) {
    for (int i = 0; i < vertexesCount; ++i) {
        mDrawPositions[static_cast<size_t>(i)] = mVertexes[static_cast<size_t>(i)].Vertexes;
        mDrawColors[static_cast<size_t>(i)] = mVertexes[static_cast<size_t>(i)].Color;
    }
    // The stand-in shaders have one pass.
    engine::ImmediateDraw::PushMatrix();
    engine::ImmediateDraw::LoadOrtho();
    engine::ImmediateDraw::DrawTriangles(
        std::span<const Vector3>(mDrawPositions.data(), static_cast<size_t>(vertexesCount)),
        std::span<const Color>(mDrawColors.data(), static_cast<size_t>(vertexesCount)), mMaterial.Get());
    engine::ImmediateDraw::PopMatrix();
}

// Drops at most one point per call and restarts the timer from zero. At 60 frames a second and an
// interval of 0.02, one frame (0.0167) is too short and the second (0.033) drops the point. An
// interval of zero drops one at each call.
void NVScratchRender::RemoveFirstPoint() {
    mDieoutTimeRec += engine::Time::DeltaTime();
    if (mDieoutTime <= mDieoutTimeRec) {
        mDieoutTimeRec = 0.0f;
        if (!mPaths.empty()) {
            mPaths.erase(mPaths.begin());
            mLastIndex = static_cast<int>(mPaths.size());
        }
    }
}

void NVScratchRender::Render() {
    // The last two points stay stored and stop ageing; the pool takes such a count as a finished
    // trail.
    if (mLastIndex <= 2) return;
    mLastVertexCount = GenerateVextexes();
    DrawVextexes(mLastVertexCount);
    // Runs after the drawing, so the points are shown once more before the oldest goes.
    RemoveFirstPoint();
}

}  // namespace NORVA
