// Rendering a camera on demand.
#include "engine/render/Camera.h"
#include "engine/render/Rasterizer.h"

namespace engine {

void Camera::Render() { Rasterizer::DrawCamera(*this); }

}  // namespace engine
