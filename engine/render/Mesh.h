#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Triangle geometry: vertex positions with optional texture coordinates,
// colours and normals (each either empty or one per vertex), triangles as
// index triples, and local bounds. Meshes are assets, usually held by
// std::shared_ptr (see AssetRef).
class Mesh final : public Object, public std::enable_shared_from_this<Mesh> {
    ENGINE_TYPE(Mesh, Object)
public:
    Mesh() { SetName("Mesh"); }
    Mesh(const Mesh& other);

    // A width x height rectangle in the xy plane centred on the origin,
    // facing -z (towards a camera looking along +z), uv (0,0) bottom-left.
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    // {"quad": [w, h]} or {"vertices": [[x,y,z]...], "uv": [[u,v]...],
    // "colors": [[r,g,b,a]...], "triangles": [i...]}, or the name "Quad".
    // Null (with an error naming `source`) when unusable.
    static std::shared_ptr<Mesh> FromJson(const nlohmann::json& j, const std::string& source);

    const std::vector<Vector3>& GetVertices() const { return mVertices; }
    // Also recalculates the bounds.
    void SetVertices(std::vector<Vector3> vertices);
    int GetVertexCount() const { return static_cast<int>(mVertices.size()); }
    const std::vector<Vector2>& GetUV() const { return mUV; }
    // Empty or one per vertex; otherwise an error and no change.
    bool SetUV(std::vector<Vector2> uv);
    const std::vector<Color>& GetColors() const { return mColors; }
    bool SetColors(std::vector<Color> colors);
    const std::vector<Vector3>& GetNormals() const { return mNormals; }
    bool SetNormals(std::vector<Vector3> normals);
    // Area-weighted vertex normals from the triangles.
    void RecalculateNormals();
    const std::vector<int>& GetTriangles() const { return mTriangles; }
    // A multiple of 3 indices, each naming an existing vertex; otherwise an
    // error and no change.
    bool SetTriangles(std::vector<int> triangles);

    const Bounds& GetBounds() const { return mBounds; }
    void SetBounds(const Bounds& b) { mBounds = b; ++mStamp; }
    void RecalculateBounds();
    // Removes all geometry.
    void Clear();
    // Changes whenever the geometry or bounds change (for cached derived data).
    uint32_t ChangeStamp() const { return mStamp; }

private:
    bool CheckPerVertex(size_t count, const char* what) const;

    std::vector<Vector3> mVertices;
    std::vector<Vector2> mUV;
    std::vector<Color> mColors;
    std::vector<Vector3> mNormals;
    std::vector<int> mTriangles;
    Bounds mBounds;
    uint32_t mStamp = 0;
};

}  // namespace engine
