/*
 * Keeps what one trail needs between frames: its points, its look, the timer for dropping points
 * and fixed vertex buffers. The owner claims it through IsUsed and Tag, supplies the look and the
 * points, and calls Render once per drawing. Those two marks do not affect drawing, so a released
 * trail can still fade out.
 */
#pragma once
#include <array>
#include <climits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/AssetRef.h"
#include "engine/render/Material.h"

namespace engine {
class ParticleSystem;
}

namespace NORVA {

// One swipe trail: up to 12 points in normalised screen coordinates, drawn as
// a tapering ribbon of immediate triangles; the oldest point drops at a fixed
// interval after each drawing.
class NVScratchRender {
public:
    static constexpr int MaxIndex = 12;
    // Room for more than the largest ribbon: twelve points make 12 * (12 - 2) = 120 vertices.
    static constexpr int kMaxVertexes = 144;
    struct ScratchVer {
        engine::Vector3 Vertexes;
        engine::Color Color;
    };

    NVScratchRender();

    void SetProperties(engine::AssetRef<engine::Material> mat, float with, float forwardLength,
                       const engine::Color& bottomColor, const engine::Color& topColor, const engine::Color& midColor,
                       float zvalue, float dieoutTime, float minWith);
    void Clear();
    void AddNewPoint(engine::Vector2 point);
    void AddScratch(engine::Vector2 star, engine::Vector2 end);
    bool CanRender() const { return mLastIndex > 2; }
    void Render();

    bool IsUsed = false;
    // ID of the touch feeding this trail; INT_MIN stands for none.
    int Tag = INT_MIN;
    engine::Ref<engine::ParticleSystem> Effect;

    int PointCount() const { return mLastIndex; }
    const std::vector<engine::Vector2>& Points() const { return mPaths; }
    // Entries from LastVertexCount() on may be left over from an earlier, longer ribbon.
    const ScratchVer& VertexAt(int i) const { return mVertexes[static_cast<size_t>(i)]; }
    int LastVertexCount() const { return mLastVertexCount; }
    float ScratchWidth() const { return mScratchWith; }
    // Rebuilds the vertices without drawing or ageing; LastVertexCount() is updated by Render, not
    // here.
    int GenerateVextexes();

protected:
    void DrawVextexes(int vertexesCount);
    engine::Vector2 CalcVerticalPoint(int indexP1, int indexP2, float length) const;
    void RemoveFirstPoint();

private:
    float mScratchWith = 1.0f;
    engine::Color mTopColor = engine::Color(1, 1, 1, 1);
    engine::Color mMidColor = engine::Color(1, 0, 0, 1);
    engine::Color mBottomColor = engine::Color(1, 1, 1, 1);
    float mForwardLength = 10.0f;
    // Kept equal to mPaths.size().
    int mLastIndex = 0;
    std::array<ScratchVer, kMaxVertexes> mVertexes{};
    engine::AssetRef<engine::Material> mMaterial;
    float mZValue = 0.0f;
    float mMinWith = 0.001f;
    float mDieoutTime = 0.0f;
    // Seconds gathered since the last drop; it advances just while the trail is being drawn.
    float mDieoutTimeRec = 0.0f;
    // Oldest point first, so the index also sets the width of the ribbon.
    std::vector<engine::Vector2> mPaths;
    engine::Matrix4x4 mRotationMatrix;
    std::vector<engine::Vector2> mTempPoints;
    // The drawn positions and colours side by side, as the immediate drawing takes them.
    std::array<engine::Vector3, kMaxVertexes> mDrawPositions{};
    std::array<engine::Color, kMaxVertexes> mDrawColors{};
    int mLastVertexCount = 0;
};

}  // namespace NORVA
