/*
 * Builds a new material on each call, so changing one cone's material leaves those of other cones
 * alone.
 */
#include "game/gameplay/lineofsight/LineOfSightMaterials.h"

namespace qf {

std::shared_ptr<engine::render::Material> CreateLineOfSightMaterial(engine::render::Color color) {
    auto material = std::make_shared<engine::render::Material>(engine::render::ShaderKind::Unlit, color);
    material->SetTransparent(true);
    material->SetDoubleSided(true);
    return material;
}

}  // namespace qf
