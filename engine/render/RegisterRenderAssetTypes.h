#pragma once

namespace engine {

// Makes the texture, material, mesh and renderer types known by name (scene
// and template loader) and hooks their shared state into the engine reset.
void RegisterRenderAssetTypes();

}  // namespace engine
