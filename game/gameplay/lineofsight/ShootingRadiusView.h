#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace qf {

class LineOfSightView;

// The enemy's aim circle: a dashed ring on the floor sized to its view cone's reach, whose
// material shows whether the player is aiming at the enemy. It keeps a fixed world rotation so it
// never turns with the enemy.
//
// Authored fields: "_transform" (its own when empty), "_lineOfSight", "_renderer" (its own when
// empty), "_segmentLength", "_spaceLength", "_width", "_rotationSpeed" (not read), "_rotation"
// (Euler degrees, world), "Radius". The ring material is the renderer's own until SetMaterial.
class ShootingRadiusView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<ShootingRadiusView>& fields);

    // Scales the ring to the radius and writes the dash parameters on the current material.
    void SetRadius(float radius);
    void SetRadius() { SetRadius(Radius); }
    // Nothing without a renderer. Later dash parameters go to the new material only.
    void SetMaterial(std::shared_ptr<engine::render::Material> material);
    const std::shared_ptr<engine::render::Material>& GetMaterial() const noexcept { return _material; }

    float Radius = 1;

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    engine::scene::Transform& RingTransform() const;

    engine::scene::Handle<engine::scene::Transform> _transform;
    engine::scene::Handle<LineOfSightView> _lineOfSight;
    engine::scene::Handle<engine::render::MeshRenderer> _renderer;
    std::shared_ptr<engine::render::Material> _material;
    float _segmentLength = 0.3f;
    float _spaceLength = 0.2f;
    float _width = 0.05f;
    float _rotationSpeed = 0;
    glm::vec3 _rotation{0.0f};
};

}  // namespace qf
