#pragma once
#include "engine/core/Component.h"
#include "engine/render/AssetRef.h"
#include "engine/render/Mesh.h"

namespace engine {

// Hands a mesh to the object's MeshRenderer. `sharedMesh` is the mesh as
// given (possibly shared with other objects); GetMesh gives this filter its
// own copy on first access, so that changes stay local.
// Template field: "mesh": "Quad", {"quad": [w, h]} or inline geometry (see Mesh::FromJson).
class MeshFilter : public Component {
    ENGINE_TYPE(MeshFilter, Component)
public:
    MeshFilter() = default;

    Mesh* GetSharedMesh() const { return mMesh.Get(); }
    void SetSharedMesh(AssetRef<Mesh> mesh);
    // This filter's own mesh (a copy of the shared one, made once); null without a mesh.
    Mesh* GetMesh();
    // Sets the mesh as this filter's own (GetMesh returns it as it is).
    void SetMesh(AssetRef<Mesh> mesh);

private:
    AssetRef<Mesh> mMesh;
    bool mOwnCopy = false;
};

}  // namespace engine
