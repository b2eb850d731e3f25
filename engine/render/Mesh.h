#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Triangle geometry: vertex positions with optional texture coordinates,
// colours and normals (each either empty or one per vertex), triangles as
// index triples split into submeshes (one material each), and local bounds.
// A skinned mesh also names one bone per vertex (an index into the renderer's
// bones, -1 for none) and a bind pose per bone: the matrix from the mesh's
// space into the bone's space at bind time. Meshes are assets, usually held
// by std::shared_ptr (see AssetRef).
class Mesh final : public Object, public std::enable_shared_from_this<Mesh> {
    ENGINE_TYPE(Mesh, Object)
public:
    Mesh() { SetName("Mesh"); }
    Mesh(const Mesh& other);

    // A width x height rectangle in the xy plane centred on the origin,
    // facing -z (towards a camera looking along +z), uv (0,0) bottom-left.
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    // {"quad": [w, h]} or {"vertices": [[x,y,z]...], "uv": [[u,v]...],
    // "colors": [[r,g,b,a]...], "triangles": [i...] or "submeshes": [[i...]...],
    // "boneIndices": [b...], "bindposes": [pose...]}, the name "Quad", or the
    // resource path of a mesh file. A bind pose is 16 numbers row by row, or
    // [x, y, z]: an unrotated bone at that point of the mesh's space.
    // Null (with an error naming `source`) when unusable.
    static std::shared_ptr<Mesh> FromJson(const nlohmann::json& j, const std::string& source);
    // Loads resources/<path>.json ({"mesh": {...}}) once and shares it while
    // it is in use; null with an error when the path is unsafe or unusable.
    static std::shared_ptr<Mesh> Load(const std::string& resourcePath);
    // Forgets the mesh files read by Load (Resources::ClearCache calls it).
    static void ClearLoadCache();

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
    // The same as SetVertices and SetNormals, copying into the arrays already
    // there, so a mesh rewritten every frame allocates nothing.
    void CopyVertices(std::span<const Vector3> vertices) {
        mVertices.assign(vertices.begin(), vertices.end());
        RecalculateBounds();
    }
    bool CopyNormals(std::span<const Vector3> normals) {
        if (!CheckPerVertex(normals.size(), "Normals")) return false;
        mNormals.assign(normals.begin(), normals.end());
        ++mStamp;
        return true;
    }
    // Area-weighted vertex normals from the triangles.
    void RecalculateNormals();
    // Every triangle of every submesh, in submesh order.
    const std::vector<int>& GetTriangles() const { return mTriangles; }
    // A multiple of 3 indices, each naming an existing vertex; otherwise an
    // error and no change. The mesh then has one submesh.
    bool SetTriangles(std::vector<int> triangles);
    int GetSubMeshCount() const { return static_cast<int>(mSubMeshes.size()); }
    // The triangles of one submesh (empty out of range).
    std::span<const int> GetSubMeshTriangles(int submesh) const;
    // Each list as SetTriangles checks it; otherwise an error and no change.
    bool SetSubMeshes(const std::vector<std::vector<int>>& submeshes);

    const std::vector<int>& GetBoneIndices() const { return mBoneIndices; }
    // Empty or one per vertex, each -1 or at least 0; otherwise an error and no change.
    bool SetBoneIndices(std::vector<int> boneIndices);
    const std::vector<Matrix4x4>& GetBindPoses() const { return mBindPoses; }
    void SetBindPoses(std::vector<Matrix4x4> bindPoses);

    const Bounds& GetBounds() const { return mBounds; }
    void SetBounds(const Bounds& b) {
        mBounds = b;
        ++mStamp;
    }
    void RecalculateBounds();
    // Removes all geometry.
    void Clear();
    // Changes whenever the geometry or bounds change (for cached derived data).
    uint32_t ChangeStamp() const { return mStamp; }

private:
    bool CheckPerVertex(size_t count, const char* what) const;
    bool CheckTriangles(const std::vector<int>& triangles) const;

    std::vector<Vector3> mVertices;
    std::vector<Vector2> mUV;
    std::vector<Color> mColors;
    std::vector<Vector3> mNormals;
    std::vector<int> mTriangles;
    struct SubMesh {
        size_t start;
        size_t count;
    };
    std::vector<SubMesh> mSubMeshes;
    std::vector<int> mBoneIndices;
    std::vector<Matrix4x4> mBindPoses;
    Bounds mBounds;
    uint32_t mStamp = 0;
};

}  // namespace engine
