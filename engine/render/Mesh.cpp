#include "engine/render/Mesh.h"

#include <string>

#include "engine/core/JsonMath.h"
#include "engine/runtime/Debug.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE_EMPTY(Mesh)

Mesh::Mesh(const Mesh& other)
    : Object(other),
      std::enable_shared_from_this<Mesh>(),
      mVertices(other.mVertices),
      mUV(other.mUV),
      mColors(other.mColors),
      mNormals(other.mNormals),
      mTriangles(other.mTriangles),
      mBounds(other.mBounds) {}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
    auto m = std::make_shared<Mesh>();
    m->SetName("Quad");
    const float hw = width * 0.5f, hh = height * 0.5f;
    m->SetVertices({{-hw, -hh, 0.0f}, {hw, -hh, 0.0f}, {-hw, hh, 0.0f}, {hw, hh, 0.0f}});
    m->SetUV({{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}});
    m->SetNormals({Vector3(0, 0, -1), Vector3(0, 0, -1), Vector3(0, 0, -1), Vector3(0, 0, -1)});
    m->SetTriangles({0, 2, 1, 2, 3, 1});
    return m;
}

std::shared_ptr<Mesh> Mesh::FromJson(const nlohmann::json& j, const std::string& source) {
    try {
        if (j.is_string()) {
            if (j.get<std::string>() == "Quad") return Quad();
            Debug::LogError(source + ": unknown built-in mesh '" + j.get<std::string>() + "'");
            return nullptr;
        }
        if (!j.is_object()) {
            Debug::LogError(source + ": a mesh must be \"Quad\" or an object");
            return nullptr;
        }
        if (auto it = j.find("quad"); it != j.end()) {
            const Vector2 size = it->is_array() ? it->get<Vector2>() : Vector2(1.0f, 1.0f);
            return Quad(size.x, size.y);
        }
        auto m = std::make_shared<Mesh>();
        if (auto it = j.find("vertices"); it != j.end()) m->SetVertices(it->get<std::vector<Vector3>>());
        bool ok = true;
        if (auto it = j.find("uv"); it != j.end()) ok = m->SetUV(it->get<std::vector<Vector2>>()) && ok;
        if (auto it = j.find("colors"); it != j.end()) ok = m->SetColors(it->get<std::vector<Color>>()) && ok;
        if (auto it = j.find("triangles"); it != j.end()) ok = m->SetTriangles(it->get<std::vector<int>>()) && ok;
        if (!ok) {
            Debug::LogError(source + ": the mesh data does not fit together");
            return nullptr;
        }
        return m;
    } catch (const nlohmann::json::exception& e) {
        Debug::LogError(source + ": malformed mesh: " + e.what());
        return nullptr;
    }
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    mVertices = std::move(vertices);
    RecalculateBounds();
}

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

bool Mesh::SetTriangles(std::vector<int> triangles) {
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
    mTriangles = std::move(triangles);
    ++mStamp;
    return true;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(mVertices.size(), Vector3::Zero());
    const size_t n = mVertices.size();
    for (size_t t = 0; t + 2 < mTriangles.size(); t += 3) {
        const size_t a = static_cast<size_t>(mTriangles[t]), b = static_cast<size_t>(mTriangles[t + 1]),
                     c = static_cast<size_t>(mTriangles[t + 2]);
        if (a >= n || b >= n || c >= n) continue;
        // The cross product's length is twice the area, so larger faces weigh more.
        const Vector3 face = Vector3::Cross(mVertices[b] - mVertices[a], mVertices[c] - mVertices[a]);
        normals[a] = normals[a] + face;
        normals[b] = normals[b] + face;
        normals[c] = normals[c] + face;
    }
    for (Vector3& v : normals) v = v.Normalized();
    mNormals = std::move(normals);
    ++mStamp;
}

void Mesh::RecalculateBounds() {
    if (mVertices.empty()) {
        mBounds = Bounds();
    } else {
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
    mBounds = Bounds();
    ++mStamp;
}

}  // namespace engine
