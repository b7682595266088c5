/*
 * Binds text names to the shape, the colour and the emissive flag in one chain.
 */
#include "platform/graphics/MeshRenderer.h"

#include "platform/reflect/Declaration.h"

namespace esc {

void MeshRenderer::declare(Declaration<MeshRenderer>& d) {
  d.field("mesh", &MeshRenderer::mesh).field("color", &MeshRenderer::color).field("emissive", &MeshRenderer::emissive);
}

}  // namespace esc
