/*
 * Builds mesh geometry from code or JSON, checks it on the way in and shares meshes loaded from
 * files. Load finds and reads a file, then hands its body to FromJson, which fills a new mesh
 * through the public setters. Those setters check against the current vertex count, so vertices
 * have to be set first. A rejected array leaves the mesh as it was, while an accepted one raises
 * the stamp that cached data is compared with.
 */
#include "engine/render/Mesh.h"

#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/core/JsonMath.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/ResourcePath.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {
// Meshes by file name, held weakly so that the map keeps none of them alive. The map is allocated
// once and not freed, so it stays usable while other statics are destroyed at exit.
std::unordered_map<std::string, std::weak_ptr<Mesh>>& LoadedMeshes() {
    static auto* s_loaded = new std::unordered_map<std::string, std::weak_ptr<Mesh>>();
    return *s_loaded;
}

struct MeshFile {
    std::filesystem::path file;
    // Kept as a string because Load uses it as the key into LoadedMeshes and as the source name in
    // messages.
    std::string fileName;  // file.string()
    std::shared_ptr<const nlohmann::json> body;
};
// Files already read, keyed by resource root, a newline and the resource path. Entries stay until
// ClearLoadCache.
std::unordered_map<std::string, MeshFile>& MeshFiles() {
    static auto* s_files = new std::unordered_map<std::string, MeshFile>();
    return *s_files;
}

// Throws on a wrong count or on non-numbers; FromJson catches that and reports the mesh as
// malformed.
Matrix4x4 BindPoseFromJson(const nlohmann::json& j) {
    const auto v = j.get<std::vector<float>>();
    // The matrix leads from the mesh's space into the bone's, hence the minus signs: for a bone at
    // [1, 2, 0] the mesh point (1, 2, 0) lands on the bone's origin.
    if (v.size() == 3) return Matrix4x4::Translate(Vector3(-v[0], -v[1], -v[2]));
    if (v.size() != 16) throw std::invalid_argument("a bind pose is 3 or 16 numbers");
    Matrix4x4 m;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) m.Set(row, col, v[static_cast<size_t>(row * 4 + col)]);
    return m;
}
}  // namespace

ENGINE_IMPLEMENT_TYPE_EMPTY(Mesh)

Mesh::Mesh(const Mesh& other)
    : Object(other),
      std::enable_shared_from_this<Mesh>(),
      mVertices(other.mVertices),
      mUV(other.mUV),
      mColors(other.mColors),
      mNormals(other.mNormals),
      mTriangles(other.mTriangles),
      mSubMeshes(other.mSubMeshes),
      mBoneIndices(other.mBoneIndices),
      mBindPoses(other.mBindPoses),
      mBounds(other.mBounds) {}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
    auto m = std::make_shared<Mesh>();
    m->SetName("Quad");
    const float hw = width * 0.5f, hh = height * 0.5f;
    // Vertices go in first, since SetUV, SetNormals and SetTriangles compare with their count. The
    // order is bottom-left, bottom-right, top-left, top-right; a 1 x 1 quad spans -0.5 to 0.5.
    m->SetVertices({{-hw, -hh, 0.0f}, {hw, -hh, 0.0f}, {-hw, hh, 0.0f}, {hw, hh, 0.0f}});
    m->SetUV({{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}});
    m->SetNormals({Vector3(0, 0, -1), Vector3(0, 0, -1), Vector3(0, 0, -1), Vector3(0, 0, -1)});
    // Both triangles are wound so that the cross product used by RecalculateNormals points to -z,
    // matching the normals set above.
    m->SetTriangles({0, 2, 1, 2, 3, 1});
    return m;
}

std::shared_ptr<Mesh> Mesh::FromJson(const nlohmann::json& j, const std::string& source) {
    try {
        if (j.is_string()) {
            const std::string& path = j.get_ref<const std::string&>();
            if (path == "Quad") return Quad();
            return Load(path);
        }
        if (!j.is_object()) {
            Debug::LogError(source + ": a mesh must be \"Quad\", a resource path or an object");
            return nullptr;
        }
        // A "quad" entry wins over any geometry beside it, and a value that is not an array gives
        // the 1 x 1 size.
        if (auto it = j.find("quad"); it != j.end()) {
            const Vector2 size = it->is_array() ? it->get<Vector2>() : Vector2(1.0f, 1.0f);
            return Quad(size.x, size.y);
        }
        auto m = std::make_shared<Mesh>();
        if (auto it = j.find("vertices"); it != j.end()) m->SetVertices(it->get<std::vector<Vector3>>());
        // Each setter stands before "&& ok" so that it runs even after an earlier failure, and one
        // load logs every array that does not fit.
        bool ok = true;
        if (auto it = j.find("uv"); it != j.end()) ok = m->SetUV(it->get<std::vector<Vector2>>()) && ok;
        if (auto it = j.find("colors"); it != j.end()) ok = m->SetColors(it->get<std::vector<Color>>()) && ok;
        if (auto it = j.find("triangles"); it != j.end()) ok = m->SetTriangles(it->get<std::vector<int>>()) && ok;
        // Read after "triangles", so when both are present the submeshes replace the single list.
        if (auto it = j.find("submeshes"); it != j.end())
            ok = m->SetSubMeshes(it->get<std::vector<std::vector<int>>>()) && ok;
        if (auto it = j.find("boneIndices"); it != j.end()) ok = m->SetBoneIndices(it->get<std::vector<int>>()) && ok;
        if (auto it = j.find("bindposes"); it != j.end()) {
            std::vector<Matrix4x4> poses;
            for (const auto& p : *it) poses.push_back(BindPoseFromJson(p));
            m->SetBindPoses(std::move(poses));
        }
        if (!ok) {
            Debug::LogError(source + ": the mesh data does not fit together");
            return nullptr;
        }
        return m;
    } catch (const std::exception& e) {
        Debug::LogError(source + ": malformed mesh: " + e.what());
        return nullptr;
    }
}

std::shared_ptr<Mesh> Mesh::Load(const std::string& resourcePath) {
    if (const char* reason = UnsafeDataPathReason(resourcePath)) {
        std::string shown = resourcePath;
        for (char& c : shown)
            if (c == '\0') c = '?';
        Debug::LogError("Mesh.Load: refusing the path '" + shown + "': " + reason);
        return nullptr;
    }
    // The file and its "mesh" body are kept by resource path, so a mesh laid
    // again after its last user went is rebuilt without a lookup or a read.
    auto& files = MeshFiles();
    // Built in a kept buffer: a mesh laid again allocates nothing to find its file.
    static std::string s_fileKey;
    // The root is part of the key, so the same path below another root gets its own entry. The
    // newline keeps the two parts apart.
    s_fileKey.assign(Resources::RootString()).append(1, '\n').append(resourcePath);
    const std::string& fileKey = s_fileKey;
    auto known = files.find(fileKey);
    // Failures in this block return before anything is stored, so the next call looks for the file
    // and reads it again.
    if (known == files.end()) {
        const std::filesystem::path found = Resources::ResolvePath(resourcePath, {".json"});
        if (found.empty()) {
            Debug::LogError("Mesh.Load: no mesh at '" + resourcePath + "'");
            return nullptr;
        }
        nlohmann::json doc;
        std::string error;
        if (!SceneLoader::ReadJsonFile(found, doc, error)) {
            Debug::LogError("Mesh.Load: cannot read '" + resourcePath + "': " + error);
            return nullptr;
        }
        auto body = doc.is_object() ? doc.find("mesh") : doc.end();
        // Only an object is accepted, so FromJson below takes its object branch and cannot come
        // back into Load through a string.
        if (body == doc.end() || !body->is_object()) {
            Debug::LogError("Mesh.Load: '" + resourcePath + "' is not a mesh file (no \"mesh\" object)");
            return nullptr;
        }
        known = files
                    .emplace(fileKey,
                             MeshFile{found, found.string(), std::make_shared<const nlohmann::json>(std::move(*body))})
                    .first;
    }
    const std::filesystem::path& file = known->second.file;
    auto& loaded = LoadedMeshes();
    const std::string& key = known->second.fileName;
    // Looked up by file name rather than resource path, so two paths that resolve to the same file
    // share one mesh.
    if (auto it = loaded.find(key); it != loaded.end()) {
        // lock() takes ownership in the same step as the test, so the mesh cannot go away before
        // it is returned.
        if (auto alive = it->second.lock()) return alive;
        loaded.erase(it);
    }
    const nlohmann::json* body = known->second.body.get();
    auto m = FromJson(*body, key);
    if (!m) return nullptr;
    m->SetName(file.stem().string());
    // Entries whose meshes are gone are dropped whenever a mesh is built, which keeps the map from
    // growing with dead names. erase returns the next iterator, so the loop must not advance after
    // it.
    for (auto e = loaded.begin(); e != loaded.end();) e = e->second.expired() ? loaded.erase(e) : std::next(e);
    loaded[key] = m;
    return m;
}

// Forgets only the file contents. A mesh still in use stays in LoadedMeshes and is returned by
// later loads, so changed file contents show once its last user has let go.
void Mesh::ClearLoadCache() { MeshFiles().clear(); }

// Raises the stamp through RecalculateBounds. The other arrays are neither resized nor checked
// again, so a caller that changes the vertex count has to set them anew.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
    mVertices = std::move(vertices);
    RecalculateBounds();
}

// Zero values pass, which is how a caller removes an optional array. With 4 vertices, 0 and 4 are
// accepted and 3 is an error.
bool Mesh::CheckPerVertex(size_t count, const char* what) const {
    if (count == 0 || count == mVertices.size()) return true;
    Debug::Errorf("Mesh.Set{}: {} values for {} vertices in '{}'", what, count, mVertices.size(), GetName());
    return false;
}

bool Mesh::SetUV(std::vector<Vector2> uv) {
    if (!CheckPerVertex(uv.size(), "UV")) return false;
    mUV = std::move(uv);
    ++mStamp;
    return true;
}

bool Mesh::SetColors(std::vector<Color> colors) {
    if (!CheckPerVertex(colors.size(), "Colors")) return false;
    mColors = std::move(colors);
    ++mStamp;
    return true;
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
    if (!CheckPerVertex(normals.size(), "Normals")) return false;
    mNormals = std::move(normals);
    ++mStamp;
    return true;
}

// Checks without changing anything, so callers can test all their input before storing it. An
// empty list passes.
bool Mesh::CheckTriangles(const std::vector<int>& triangles) const {
    if (triangles.size() % 3 != 0) {
        Debug::Errorf("Mesh.SetTriangles: {} indices is not a whole number of triangles in '{}'", triangles.size(),
                      GetName());
        return false;
    }
    const int n = GetVertexCount();
    for (int i : triangles) {
        if (i < 0 || i >= n) {
            Debug::Errorf("Mesh.SetTriangles: index {} names no vertex ({} vertices) in '{}'", i, n, GetName());
            return false;
        }
    }
    return true;
}

bool Mesh::SetTriangles(std::vector<int> triangles) {
    if (!CheckTriangles(triangles)) return false;
    mTriangles = std::move(triangles);
    // Runs after the move, so the size is that of the new list. An empty list still gives one
    // submesh, with no indices.
    mSubMeshes.assign(1, SubMesh{0, mTriangles.size()});
    ++mStamp;
    return true;
}

bool Mesh::SetSubMeshes(const std::vector<std::vector<int>>& submeshes) {
    // Every list is checked before the old triangles are cleared; otherwise a bad later list would
    // leave the mesh half replaced.
    for (const auto& list : submeshes)
        if (!CheckTriangles(list)) return false;
    mTriangles.clear();
    mSubMeshes.clear();
    for (const auto& list : submeshes) {
        // The start is taken before the list is appended. Lists of 6 and 3 indices give {0, 6} and
        // {6, 3}.
        mSubMeshes.push_back({mTriangles.size(), list.size()});
        mTriangles.insert(mTriangles.end(), list.begin(), list.end());
    }
    ++mStamp;
    return true;
}

// The result is a view into mTriangles, not a copy, so it must not be used after the triangles are
// changed or the mesh is destroyed.
std::span<const int> Mesh::GetSubMeshTriangles(int submesh) const {
    if (submesh < 0 || submesh >= GetSubMeshCount()) return {};
    const SubMesh& s = mSubMeshes[static_cast<size_t>(submesh)];
    return std::span<const int>(mTriangles).subspan(s.start, s.count);
}

bool Mesh::SetBoneIndices(std::vector<int> boneIndices) {
    if (!CheckPerVertex(boneIndices.size(), "BoneIndices")) return false;
    for (int b : boneIndices) {
        // There is no upper limit to check here, because the bones belong to the renderer and the
        // mesh does not know their number.
        if (b < -1) {
            Debug::Errorf("Mesh.SetBoneIndices: bone index {} in '{}'", b, GetName());
            return false;
        }
    }
    mBoneIndices = std::move(boneIndices);
    ++mStamp;
    return true;
}

void Mesh::SetBindPoses(std::vector<Matrix4x4> bindPoses) {
    mBindPoses = std::move(bindPoses);
    ++mStamp;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(mVertices.size(), Vector3::Zero());
    const size_t n = mVertices.size();
    for (size_t t = 0; t + 2 < mTriangles.size(); t += 3) {
        const size_t a = static_cast<size_t>(mTriangles[t]), b = static_cast<size_t>(mTriangles[t + 1]),
                     c = static_cast<size_t>(mTriangles[t + 2]);
        // Indices may name missing vertices if the vertices were replaced after the triangles were
        // set; such triangles are skipped.
        if (a >= n || b >= n || c >= n) continue;
        // The cross product's length is twice the area, so larger faces weigh more.
        const Vector3 face = Vector3::Cross(mVertices[b] - mVertices[a], mVertices[c] - mVertices[a]);
        normals[a] = normals[a] + face;
        normals[b] = normals[b] + face;
        normals[c] = normals[c] + face;
    }
    // Scaling to unit length waits until all faces are summed, since doing it per face would lose
    // the area weights.
    for (Vector3& v : normals) v = v.Normalized();
    mNormals = std::move(normals);
    ++mStamp;
}

void Mesh::RecalculateBounds() {
    if (mVertices.empty()) {
        mBounds = Bounds();
    } else {
        // Starting with a zero-sized box on the first vertex keeps the origin out of the bounds
        // when the mesh lies away from it.
        Bounds b(mVertices.front(), Vector3::Zero());
        for (const Vector3& v : mVertices) b.Encapsulate(v);
        mBounds = b;
    }
    ++mStamp;
}

void Mesh::Clear() {
    mVertices.clear();
    mUV.clear();
    mColors.clear();
    mNormals.clear();
    mTriangles.clear();
    mSubMeshes.clear();
    mBoneIndices.clear();
    mBindPoses.clear();
    mBounds = Bounds();
    ++mStamp;
}

}  // namespace engine
