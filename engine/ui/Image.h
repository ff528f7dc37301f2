#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine::ui {

enum class ImageType : int { Simple = 0, Sliced = 1, Filled = 3 };
enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial360 = 4 };

// A sprite (or, without one, a plain rectangle) in the image's colour. Sliced images keep the
// sprite's corner roundings and line widths at their native size however large the image is;
// filled images show FillAmount of the rectangle from FillOrigin (0 left/bottom, 1
// right/top) or, radially, a pie from the top.
//
// Authored fields: those of Graphic, "sprite" ("Sheet/name"), "type", "fillMethod",
// "fillOrigin", "fillAmount", "fillClockwise", "preserveAspect".
class Image : public Graphic {
  public:
    Image() = default;
    static void DescribeFields(scene::FieldList<Image>& fields);

    const SpritePtr& GetSprite() const;
    void SetSprite(SpritePtr sprite);
    // "Sheet/name" as authored; empty for none.
    const std::string& SpritePath() const noexcept { return _spritePath; }
    // Shown instead of the sprite while set (sprite-swap transitions); not authored.
    const SpritePtr& OverrideSprite() const noexcept { return _overrideSprite; }
    void SetOverrideSprite(SpritePtr sprite) noexcept { _overrideSprite = std::move(sprite); }
    // The override sprite, else the sprite.
    const SpritePtr& ActiveSprite() const { return _overrideSprite ? _overrideSprite : GetSprite(); }

    ImageType Type() const noexcept { return _type; }
    void SetType(ImageType type) noexcept { _type = type; }
    FillMethod GetFillMethod() const noexcept { return _fillMethod; }
    void SetFillMethod(FillMethod method) noexcept { _fillMethod = method; }
    int FillOrigin() const noexcept { return _fillOrigin; }
    void SetFillOrigin(int origin) noexcept { _fillOrigin = origin; }
    float FillAmount() const noexcept { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount) noexcept;
    bool FillClockwise() const noexcept { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) noexcept { _fillClockwise = clockwise; }
    bool PreserveAspect() const noexcept { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) noexcept { _preserveAspect = preserve; }

    // The rectangle takes the sprite's size.
    void SetNativeSize();

    void Draw(const UiDrawContext& context, const DrawItem& item) const override;

  protected:
    void Awake() override;

  private:
    Rect DrawRect(const Rect& rect) const;

    std::string _spritePath;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    float _fillAmount = 1;
    bool _fillClockwise = true;
    bool _preserveAspect = false;

    mutable SpritePtr _sprite;
    SpritePtr _overrideSprite;
    mutable std::string _resolvedPath;
};

}  // namespace engine::ui
