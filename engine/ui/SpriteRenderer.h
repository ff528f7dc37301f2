#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Color.h"
#include "engine/scene/FieldList.h"
#include "engine/ui/Rect.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiDraw.h"

namespace engine::ui {

// A sprite standing in the world (menu decorations), centred on its object in the object's x-y
// plane: sprite size / pixels per unit world units, times the object's scale. The UI pass draws
// the enabled ones through the camera of the highest depth, under every canvas, in sorting
// order and then the order they were enabled in.
//
// Authored fields: "sprite" ("Sheet/name"), "color", "sortingOrder".
class SpriteRenderer final : public UiBehaviour {
  public:
    SpriteRenderer() : UiBehaviour(UiKind::Other) {}
    ~SpriteRenderer() override;
    static void DescribeFields(scene::FieldList<SpriteRenderer>& fields);

    const SpritePtr& GetSprite() const;
    void SetSprite(SpritePtr sprite);
    const render::Color& GetColor() const noexcept { return _color; }
    void SetColor(const render::Color& color) noexcept { _color = color; }
    int SortingOrder() const noexcept { return _sortingOrder; }
    void SetSortingOrder(int order) noexcept { _sortingOrder = order; }

    // In the object's own space, centred on it; 1×1 without a sprite.
    Rect LocalRect() const;
    // The world size of the sprite along x and y.
    glm::vec2 WorldSize() const;

    void Draw(const UiDrawContext& context, const ScreenMapping& mapping) const;

    static const std::vector<SpriteRenderer*>& Enabled();
    std::uint64_t EnableSequence() const noexcept { return _enableSequence; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::string _spritePath;
    render::Color _color{1, 1, 1, 1};
    int _sortingOrder = 0;
    mutable SpritePtr _sprite;
    mutable std::string _resolvedPath;
    std::uint64_t _enableSequence = 0;
};

}  // namespace engine::ui
