/*
 * Registers the renderer's fields, with meshName marked as the name of a mesh asset, allows one
 * renderer per object, and keeps it in its runtime's MediaRegistry from OnEnable until OnDisable.
 */
#include "engine/media/MeshRenderer.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Runtime.h"
#include "engine/media/MediaRegistry.h"

namespace engine {

SP_REGISTER_COMPONENT(MeshRenderer) {
  type.Field("mesh", &MeshRenderer::mesh);
  type.Field("meshName", &MeshRenderer::meshName).NamesAsset(AssetKind::Mesh);
  type.Field("material", &MeshRenderer::material);
  type.Field("castShadows", &MeshRenderer::castShadows);
  type.SinglePerObject();
  type.NoFrameSteps();
}

void MeshRenderer::OnEnable() { gameObject().runtime().GetSystem<MediaRegistry>().Add(*this); }
void MeshRenderer::OnDisable() { gameObject().runtime().GetSystem<MediaRegistry>().Remove(*this); }

}  // namespace engine
