/*
 * Keeps a dashed floor ring at a given radius and a fixed world rotation. Awake fills the empty
 * handles and takes the renderer's material before it sizes the ring from the line-of-sight view.
 * Dash values go to whichever material is current, so after SetMaterial a further SetRadius is
 * needed for the new one to receive them.
 */
#include "game/gameplay/lineofsight/ShootingRadiusView.h"

#include <cmath>

#include "engine/render/ShaderProperty.h"
#include "engine/scene/GameObject.h"
#include "game/gameplay/lineofsight/LineOfSightView.h"

namespace qf {

void ShootingRadiusView::DescribeFields(engine::scene::FieldList<ShootingRadiusView>& fields) {
    fields.Add("_transform", &ShootingRadiusView::_transform)
        .Add("_lineOfSight", &ShootingRadiusView::_lineOfSight)
        .Add("_renderer", &ShootingRadiusView::_renderer)
        .Add("_segmentLength", &ShootingRadiusView::_segmentLength)
        .Add("_spaceLength", &ShootingRadiusView::_spaceLength)
        .Add("_width", &ShootingRadiusView::_width)
        .Add("_rotationSpeed", &ShootingRadiusView::_rotationSpeed)
        .Add("_rotation", &ShootingRadiusView::_rotation)
        .Add("Radius", &ShootingRadiusView::Radius);
}

// Falls back to the component's own transform, so it also works before Awake has filled the
// handle.
engine::scene::Transform& ShootingRadiusView::RingTransform() const {
    engine::scene::Transform* transform = _transform.Get();
    return transform ? *transform : GetTransform();
}

void ShootingRadiusView::Awake() {
    if (!_transform) _transform = engine::scene::Handle<engine::scene::Transform>(GetTransform());
    if (!_renderer)
        _renderer = engine::scene::Handle<engine::render::MeshRenderer>(
            GetGameObject().GetComponent<engine::render::MeshRenderer>());
    if (engine::render::MeshRenderer* renderer = _renderer.Get(); renderer && !_material) {
        renderer->GetMaterial();
        _material = renderer->SharedMaterial();
    }
    // Comes last because SetRadius writes dashes only once _material is set. Without a
    // line-of-sight view, Radius is not applied here.
    if (const LineOfSightView* lineOfSight = _lineOfSight.Get()) SetRadius(lineOfSight->ViewRadius());
}

void ShootingRadiusView::SetRadius(float radius) {
    RingTransform().SetLocalScale(glm::vec3(2 * radius));
    const float circumference = 2 * radius * 3.1415927f;
    // A ring of no size has no dashes to lay out.
    if (!_material || circumference <= 0) return;
    // Floored to whole dash-and-gap pairs: radius 5 gives a circumference of about 31.42, and
    // 31.42 / (0.3 + 0.2) = 62.8 becomes 62.
    _material->SetFloat(engine::render::ShaderProperty::SegmentCount(),
                        std::floor(circumference / (_segmentLength + _spaceLength)));
    // Dividing by the circumference offsets the scale set above: at radius 5 the spacing is 0.4 /
    // 31.42, about 0.0127.
    _material->SetFloat(engine::render::ShaderProperty::SegmentSpacing(), 2 * _spaceLength / circumference);
    _material->SetFloat(engine::render::ShaderProperty::LineWidth(), 2 * _width / circumference);
    _material->SetFloat(engine::render::ShaderProperty::Radius(), 0.5f - 2 * _width / circumference);
}

void ShootingRadiusView::SetMaterial(std::shared_ptr<engine::render::Material> material) {
    engine::render::MeshRenderer* renderer = _renderer.Get();
    if (!renderer) return;
    _material = std::move(material);
    renderer->SetMaterial(_material);
}

void ShootingRadiusView::LateUpdate() { RingTransform().SetRotation(engine::scene::EulerDegrees(_rotation)); }

}  // namespace qf
