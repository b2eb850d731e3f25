/*
 * Asks for the static type of each render asset class so that it is registered, then connects the
 * shared screen buffer and the rasterizer to the engine's reset.
 */
#include "engine/render/RegisterRenderAssetTypes.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Player.h"

namespace engine {

void RegisterRenderAssetTypes() {
    (void)Texture::StaticType();
    (void)Texture2D::StaticType();
    (void)RenderTexture::StaticType();
    (void)Shader::StaticType();
    (void)Material::StaticType();
    (void)Mesh::StaticType();
    (void)MeshFilter::StaticType();
    (void)Renderer::StaticType();
    (void)MeshRenderer::StaticType();
    (void)SkinnedMeshRenderer::StaticType();
    // Keeps repeated calls from adding the handler again. Rasterizer::RegisterModule below has a
    // guard of its own, so it can be called each time.
    static bool s_hooked = false;
    if (!s_hooked) {
        s_hooked = true;
        Player::AddResetHandler([] { RenderTexture::ResetShared(); });
    }
    Rasterizer::RegisterModule();
}

}  // namespace engine
