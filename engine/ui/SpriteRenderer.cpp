/*
 * Draws a sprite in the world and keeps the list of enabled renderers. OnEnable adds the object to
 * a shared list of raw pointers, and OnDisable and the destructor take it out. The sprite is
 * looked up lazily: GetSprite compares the path with the one last resolved, and LocalRect and Draw
 * go through it.
 */
#include "engine/ui/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine::ui {

namespace {

std::vector<SpriteRenderer*>& EnabledList() {
    static std::vector<SpriteRenderer*> renderers;
    return renderers;
}

std::uint64_t nextEnableSequence = 1;

// Does nothing when the renderer is not listed, so the destructor may call it after OnDisable.
void Remove(SpriteRenderer* renderer) {
    auto& list = EnabledList();
    list.erase(std::remove(list.begin(), list.end(), renderer), list.end());
}

}  // namespace

SpriteRenderer::~SpriteRenderer() { Remove(this); }

void SpriteRenderer::DescribeFields(scene::FieldList<SpriteRenderer>& fields) {
    fields.Add("sprite", &SpriteRenderer::_spritePath)
        .Color("color", &SpriteRenderer::_color)
        .Add("sortingOrder", &SpriteRenderer::_sortingOrder);
}

const std::vector<SpriteRenderer*>& SpriteRenderer::Enabled() { return EnabledList(); }

void SpriteRenderer::OnEnable() {
    _enableSequence = nextEnableSequence++;
    EnabledList().push_back(this);
}

void SpriteRenderer::OnDisable() { Remove(this); }

const SpritePtr& SpriteRenderer::GetSprite() const {
    // Fields can change the path without SetSprite, hence the comparison. A failed lookup is
    // remembered too and not retried until the path changes.
    if (_spritePath != _resolvedPath) {
        _resolvedPath = _spritePath;
        _sprite = SpriteLibrary::Global().Resolve(_spritePath);
    }
    return _sprite;
}

void SpriteRenderer::SetSprite(SpritePtr sprite) {
    _spritePath = sprite && !sprite->Sheet.empty() ? sprite->Sheet + "/" + sprite->Name : std::string();
    // Marks the path as resolved, so GetSprite returns this very sprite, even one without a sheet.
    _resolvedPath = _spritePath;
    _sprite = std::move(sprite);
}

Rect SpriteRenderer::LocalRect() const {
    const SpritePtr& sprite = GetSprite();
    // A 200 by 100 sprite at 100 pixels per unit gives 2 by 1, placed at (-1, -0.5).
    const glm::vec2 size = sprite ? sprite->Size / sprite->PixelsPerUnit : glm::vec2(1);
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

glm::vec2 SpriteRenderer::WorldSize() const {
    const glm::vec3 scale = GetTransform().LossyScale();
    return LocalRect().Size() * glm::vec2(std::abs(scale.x), std::abs(scale.y));
}

void SpriteRenderer::Draw(const UiDrawContext& context, const ScreenMapping& mapping) const {
    const SpritePtr& sprite = GetSprite();
    if (sprite) {
        DrawSprite(context, mapping, LocalRect(), *sprite, _color);
    } else {
        DrawFilledRect(context, mapping, LocalRect(), _color);
    }
}

}  // namespace engine::ui
