/*
 * Turns an image's authored settings into ImGui draw calls. The sprite is looked up by path on
 * first use and kept until the path changes, so the setters, the authored fields and copies all go
 * through the same lazy lookup. Drawing first shrinks the rectangle if the sprite's aspect is to
 * be kept, then takes one of three routes: a radial pie, a partly filled rectangle, or the whole
 * rectangle. A sprite is drawn if there is one, otherwise a plain coloured rectangle.
 */
#include "engine/ui/Image.h"

#include <imgui.h>

#include <algorithm>

#include <cmath>
#include <glm/glm.hpp>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

constexpr int kRadialSegments = 48;
constexpr float kTwoPi = 6.28318530718f;

}  // namespace

void Image::DescribeFields(scene::FieldList<Image>& fields) {
    DescribeGraphicFields(fields);
    fields.Add("sprite", &Image::_spritePath)
        .Add("type", &Image::_type)
        .Add("fillMethod", &Image::_fillMethod)
        .Add("fillOrigin", &Image::_fillOrigin)
        .Add("fillAmount", &Image::_fillAmount)
        .Add("fillClockwise", &Image::_fillClockwise)
        .Add("preserveAspect", &Image::_preserveAspect);
}

void Image::Awake() {
    GetSprite();
    // The field list points at the member itself, so an authored amount has not passed through the
    // setter; this brings it into 0..1.
    SetFillAmount(_fillAmount);
}

const SpritePtr& Image::GetSprite() const {
    // The path is recorded before the lookup, so one that resolves to nothing is not looked up
    // again on each call. With no path both strings are empty and the stored pointer is returned
    // as it is.
    if (_spritePath != _resolvedPath) {
        _resolvedPath = _spritePath;
        _sprite = SpriteLibrary::Global().Resolve(_spritePath);
    }
    return _sprite;
}

void Image::SetSprite(SpritePtr sprite) {
    // Keeps the path in step so copies of the object show the same sprite.
    _spritePath = sprite && !sprite->Sheet.empty() ? sprite->Sheet + "/" + sprite->Name : std::string();
    // Marking the path as resolved stops GetSprite from replacing this pointer. It also lets a
    // sprite with no sheet, whose path is empty, stay in place.
    _resolvedPath = _spritePath;
    _sprite = std::move(sprite);
}

void Image::SetFillAmount(float amount) noexcept { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    const SpritePtr& sprite = GetSprite();
    RectTransform* rect = GetRectTransform();
    if (!sprite || !rect) return;
    // Bringing the anchors together removes the parent's share of the size, so sizeDelta alone is
    // the size. With anchors 0 and 1 in a parent 800 wide, a delta of 64 would give 864.
    rect->SetAnchorMax(rect->AnchorMin());
    rect->SetSizeDelta(sprite->Size);
}

Rect Image::DrawRect(const Rect& rect) const {
    const SpritePtr& sprite = ActiveSprite();
    if (!_preserveAspect || !sprite || !(rect.Width > 0) || !(rect.Height > 0)) return rect;
    const float aspect = sprite->Aspect();
    Rect fitted = rect;
    // The side that is too long shrinks and the rest is split evenly: a 200 by 100 rectangle with
    // aspect 1 becomes 100 wide and moves right by 50.
    if (rect.Width / rect.Height > aspect) {
        fitted.Width = rect.Height * aspect;
        fitted.X = rect.X + (rect.Width - fitted.Width) * 0.5f;
    } else {
        fitted.Height = rect.Width / aspect;
        fitted.Y = rect.Y + (rect.Height - fitted.Height) * 0.5f;
    }
    return fitted;
}

void Image::Draw(const UiDrawContext& context, const DrawItem& item) const {
    const render::Color color = DrawColor(item);
    if (!(color.a > 0) || !context.List) return;
    const Rect rect = DrawRect(item.LocalRect);
    const SpritePtr& sprite = ActiveSprite();
    const float unitScale = _type == ImageType::Sliced ? 1.0f : 0.0f;

    if (_type == ImageType::Filled && _fillMethod == FillMethod::Radial360) {
        if (!(_fillAmount > 0)) return;
        const glm::vec2 centre = rect.Center();
        const glm::vec2 radius = rect.Size() * 0.5f;
        const float sweep = kTwoPi * _fillAmount * (_fillClockwise ? -1.0f : 1.0f);
        // The segment count follows the amount, so arcs stay equally smooth: 0.25 gives 12
        // triangles, and 0.01 still gives one.
        const int segments = std::max(1, static_cast<int>(std::ceil(kRadialSegments * _fillAmount)));
        const ImU32 packed = ToImColor(color);
        const glm::vec2 c = context.ToList(item.Mapping.ToScreen(centre));
        const auto at = [&](float angle) {
            // Angle 0 is straight up, clockwise negative in the y-up local space.
            const glm::vec2 local =
                centre + glm::vec2(-std::sin(angle) * radius.x, std::cos(angle) * radius.y);
            return context.ToList(item.Mapping.ToScreen(local));
        };
        glm::vec2 previous = at(0);
        for (int i = 1; i <= segments; ++i) {
            const glm::vec2 next = at(sweep * static_cast<float>(i) / static_cast<float>(segments));
            context.List->AddTriangleFilled({c.x, c.y}, {previous.x, previous.y}, {next.x, next.y}, packed);
            previous = next;
        }
        return;
    }

    if (_type == ImageType::Filled) {
        if (!(_fillAmount > 0)) return;
        Rect filled = rect;
        if (_fillMethod == FillMethod::Horizontal) {
            filled.Width = rect.Width * _fillAmount;
            // Origin 1 keeps the right edge fixed: at width 200 and amount 0.25 the fill is 50
            // wide and starts 150 further right.
            if (_fillOrigin == 1) filled.X = rect.X + rect.Width - filled.Width;
        } else {
            filled.Height = rect.Height * _fillAmount;
            if (_fillOrigin == 1) filled.Y = rect.Y + rect.Height - filled.Height;
        }
        if (!sprite) {
            DrawFilledRect(context, item.Mapping, filled, color);
        } else {
            // The sprite is drawn at its full size and clipped, so a partial fill reveals it
            // instead of squeezing it. Clip rectangles are axis-aligned with min before max, and
            // the mapping can change which corner is lowest, hence the bounds of all four.
            glm::vec2 corners[4];
            ListCorners(context, item.Mapping, filled, corners);
            const glm::vec2 min =
                glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3]));
            const glm::vec2 max =
                glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3]));
            context.List->PushClipRect({min.x, min.y}, {max.x, max.y}, true);
            DrawSprite(context, item.Mapping, rect, *sprite, color, unitScale);
            context.List->PopClipRect();
        }
        DrawShine(context, item, filled);
        return;
    }

    if (sprite) {
        DrawSprite(context, item.Mapping, rect, *sprite, color, unitScale);
    } else {
        DrawFilledRect(context, item.Mapping, rect, color);
    }
    DrawShine(context, item, rect);
}

}  // namespace engine::ui
