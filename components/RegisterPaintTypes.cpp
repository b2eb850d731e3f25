/*
 * Runs the shader, immediate drawing and render texture registrations first, then touches the
 * static types of the mesh collider and the three paint components, in one straight pass.
 */
#include "components/RegisterPaintTypes.h"

#include "components/NVDrawingboard.h"
#include "components/RVCanvas.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/ImmediateDraw.h"
#include "engine/render/PaintShaders.h"
#include "engine/render/RenderTexturePool.h"

namespace NORVA {

void RegisterPaintTypes() {
    engine::RegisterPaintShaders();
    engine::ImmediateDraw::RegisterModule();
    engine::RenderTexturePool::RegisterModule();
    engine::MeshCollider::StaticType();
    NVPaintSurface::StaticType();
    RVCanvas::StaticType();
    NVDrawingboard::StaticType();
}

}  // namespace NORVA
