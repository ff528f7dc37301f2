/*
 * Moves a transform along its local x axis and puts it back on the right when it passes a limit on
 * the left. Start computes that limit once from the camera, the aspect ratio and the sprite's
 * width, so later changes to these are not picked up. Update only reads it.
 */
#include "game/foundation/components/SpriteHorizontalMovement.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/loop/FrameLoop.h"
#include "engine/render/components/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/screen/AspectRatioUtility.h"

namespace qf {

namespace {

// A tagged object without a camera does not end the search: any camera found by type is used
// instead, and the result can still be null.
engine::render::Camera* MainCamera(const engine::scene::SceneManager& scenes) {
    if (engine::scene::GameObject* tagged = scenes.FindWithTag("MainCamera")) {
        if (auto* camera = tagged->GetComponent<engine::render::Camera>()) return camera;
    }
    return scenes.FindObjectOfType<engine::render::Camera>();
}

// Our cameras are perspective: the orthographic size that matches is half the height of the
// view at the sprite's distance.
float OrthographicSizeAt(const engine::render::Camera& camera, const glm::vec3& point) {
    const engine::scene::Transform& eye = camera.GetTransform();
    // Depth along the view direction, not the straight distance, decides the view's height. A
    // depth of 10 and a 60 degree field of view give 10 * tan(30 degrees), about 5.77.
    const float distance = glm::dot(point - eye.Position(), eye.Forward());
    return std::abs(distance) * std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
}

}  // namespace

void SpriteHorizontalMovement::DescribeFields(engine::scene::FieldList<SpriteHorizontalMovement>& fields) {
    fields.Add("_speed", &SpriteHorizontalMovement::_speed)
        .Add("_transform", &SpriteHorizontalMovement::_transform)
        .Add("_spriteRenderer", &SpriteHorizontalMovement::_spriteRenderer);
}

void SpriteHorizontalMovement::Start() {
    if (!_transform) _transform = &GetTransform();
    const engine::render::Camera* camera = MainCamera(Manager());
    const engine::ui::SpriteRenderer* sprite = _spriteRenderer.Get();
    const float orthographicSize = camera ? OrthographicSizeAt(*camera, _transform->Position()) : 0.0f;
    _offScreenLimit = OffScreenLimit(orthographicSize, AspectRatioUtility::AspectRatio(),
                                     sprite ? sprite->WorldSize().x : 0.0f);
}

void SpriteHorizontalMovement::Update() {
    engine::scene::Transform* transform = _transform.Get();
    if (!transform) return;
    glm::vec3 local = transform->LocalPosition();
    // The sign of _speed sets the direction, so leftward travel needs a negative value: -2 moves x
    // by -1 per second.
    local.x += _speed * 0.5f * Manager().Loop().DeltaTime();
    // The wrap places x exactly at the limit, dropping any overshoot, and also resets local z to
    // 0.
    if (local.x < -_offScreenLimit) local = {_offScreenLimit, local.y, 0};
    transform->SetLocalPosition(local);
}

}  // namespace qf
