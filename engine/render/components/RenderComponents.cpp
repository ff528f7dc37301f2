/*
 * Binds three component types to the names content uses for them, so that a registry can look them
 * up by string.
 */
#include "engine/render/components/RenderComponents.h"

#include "engine/render/components/Camera.h"
#include "engine/render/components/Light.h"
#include "engine/render/components/MeshRenderer.h"

namespace engine::render {

void RegisterRenderComponents(scene::ComponentRegistry& registry) {
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Camera>("Camera");
    registry.Register<Light>("Light");
}

}  // namespace engine::render
