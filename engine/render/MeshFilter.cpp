/*
 * Holds a mesh that may be shared and replaces it with a private copy when GetMesh is first
 * called. The flag mOwnCopy tells which of the two mMesh currently is.
 */
#include "engine/render/MeshFilter.h"

#include "engine/runtime/Debug.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(MeshFilter)

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& b) {
    b.Field("mesh", &MeshFilter::mMesh, [](MeshFilter& f, const nlohmann::json& j) {
        if (j.is_null()) {
            f.SetSharedMesh(nullptr);
            return;
        }
        // A resource path names its own mesh in messages; the place is joined only for the other forms.
        auto mesh =
            j.is_string() ? Mesh::FromJson(j, std::string()) : Mesh::FromJson(j, "MeshFilter on '" + f.GetName() + "'");
        // A mesh that could not be built leaves the filter's previous mesh in place.
        if (mesh) f.SetSharedMesh(std::move(mesh));
    });
}

void MeshFilter::SetSharedMesh(AssetRef<Mesh> mesh) {
    mMesh = std::move(mesh);
    // Cleared so that the next GetMesh copies this mesh instead of handing out the shared one for
    // changes.
    mOwnCopy = false;
}

Mesh* MeshFilter::GetMesh() {
    Mesh* shared = mMesh.Get();
    if (!shared) return nullptr;
    if (!mOwnCopy) {
        auto copy = std::make_shared<Mesh>(*shared);
        copy->SetName(shared->GetName() + " Instance");
        mMesh = std::move(copy);
        mOwnCopy = true;
    }
    return mMesh.Get();
}

void MeshFilter::SetMesh(AssetRef<Mesh> mesh) {
    mMesh = std::move(mesh);
    // Setting null leaves the flag false, as there is no mesh to own.
    mOwnCopy = mMesh.Get() != nullptr;
}

}  // namespace engine
