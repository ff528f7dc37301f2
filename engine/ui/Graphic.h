#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/FieldList.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiDraw.h"

namespace engine::ui {

class RectTransform;

// Something the UI draws in its rectangle: images and texts. Its colour is authored; transitions
// tint it with a separate cross-fade colour on top (so a button's pressed tint never overwrites
// the colour code gave it). Raycast targets catch touches. Under a RectMask2D a graphic that is
// scrolled out of the mask is culled: not drawn, not hit, and announced on OnCullStateChanged.
//
// Authored fields of every graphic: "color", "raycastTarget".
class Graphic : public UiBehaviour {
  public:
    const render::Color& GetColor() const noexcept { return _color; }
    virtual void SetColor(const render::Color& color) { _color = color; }
    bool RaycastTarget() const noexcept { return _raycastTarget; }
    void SetRaycastTarget(bool target) noexcept { _raycastTarget = target; }

    // Shared, as authored materials are: a change shows on every graphic using it. A material
    // with "_ShineLocation" draws a moving highlight at that place (0..1 across the rectangle).
    const std::shared_ptr<render::Material>& GetMaterial() const noexcept { return _material; }
    void SetMaterial(std::shared_ptr<render::Material> material) noexcept { _material = std::move(material); }

    // Blends the tint to `target` over `duration` seconds (0: at once). Without useAlpha the
    // tint keeps its alpha; without useRgb it keeps its red, green and blue.
    void CrossFadeColor(const render::Color& target, float duration, bool ignoreTimeScale, bool useAlpha,
                        bool useRgb = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    const render::Color& Tint() const noexcept { return _tint; }
    bool IsFading() const noexcept { return _fadeDuration > 0; }

    bool IsCulled() const noexcept { return _culled; }
    rx::Observable<bool> OnCullStateChanged() const { return _cullStateChanged; }

    RectTransform* GetRectTransform() const;

    // Draws the graphic for one UI pass. Only called with a draw list.
    virtual void Draw(const UiDrawContext& context, const DrawItem& item) const = 0;
    // Whether a touch at that local point hits; the rectangle by default.
    virtual bool HitsLocalPoint(glm::vec2 localPoint, const Rect& localRect) const {
        return localRect.Contains(localPoint);
    }

    // The UI pass drives these.
    void AdvanceFade(float unscaledDelta, float scaledDelta);
    void SetCulled(bool culled);

  protected:
    Graphic() : UiBehaviour(UiKind::Graphic) {}

    template <class T>
    static void DescribeGraphicFields(scene::FieldList<T>& fields) {
        fields.Color("color", &Graphic::_color).Add("raycastTarget", &Graphic::_raycastTarget);
    }

    // Colour × tint × the groups' alpha.
    render::Color DrawColor(const DrawItem& item) const;
    // The shine band of a shining material, over the rectangle.
    void DrawShine(const UiDrawContext& context, const DrawItem& item, const Rect& rect) const;

    render::Color _color{1, 1, 1, 1};
    bool _raycastTarget = true;

  private:
    std::shared_ptr<render::Material> _material;
    render::Color _tint{1, 1, 1, 1};
    render::Color _fadeFrom{1, 1, 1, 1};
    render::Color _fadeTo{1, 1, 1, 1};
    float _fadeElapsed = 0;
    float _fadeDuration = 0;
    bool _fadeUnscaled = true;
    bool _culled = false;
    std::shared_ptr<rx::Subject<bool>> _cullStateChanged = std::make_shared<rx::Subject<bool>>();
};

}  // namespace engine::ui
