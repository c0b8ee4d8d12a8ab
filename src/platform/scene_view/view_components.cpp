/*
 * Ties the public fields of the two view components to names and help texts, and enters both types
 * in the component registry. Each table pairs a name with a member pointer, so it belongs to the
 * type and holds no values of its own.
 */
#include "platform/scene_view/view_components.h"

namespace qv {

// The strike time and direction are left out of the table; they change only through markStruck.
void MeshRenderer::describe(FieldTableBuilder<MeshRenderer>& t) {
  t.field("model", &MeshRenderer::model, "model name under assets/models/")
      .field("color", &MeshRenderer::color, "RGBA tint, 0 to 1")
      .field("mainTexture", &MeshRenderer::mainTexture, "texture gameplay chose for the material")
      .field("unlit", &MeshRenderer::unlit, "flat colour, no sun or shadow")
      .field("castShadows", &MeshRenderer::castShadows, "drops a shadow on the ground")
      .field("scale", &MeshRenderer::scale, "model-space scale, before the object's transform");
}

void Camera::describe(FieldTableBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView, "vertical, degrees")
      .field("nearClipPlane", &Camera::nearClipPlane, "world units")
      .field("farClipPlane", &Camera::farClipPlane, "world units")
      .field("orthographicSize", &Camera::orthographicSize,
             "half height in world units; 0 for perspective")
      .field("depth", &Camera::depth, "the active camera of highest depth draws the main view")
      .field("minimap", &Camera::minimap, "draws into the HUD's minimap");
}

// The registry is shared, so this adds to whatever other components it holds.
void registerRenderComponents() {
  ComponentRegistry& r = componentRegistry();
  r.add<MeshRenderer>("MeshRenderer");
  r.add<Camera>("Camera");
}

}  // namespace qv
