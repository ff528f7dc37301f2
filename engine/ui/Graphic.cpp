/*
 * Holds the state graphics share: a tint that fades over time, a cull flag that announces its
 * changes, and the drawing of a shine band. CrossFadeColor only records a fade; AdvanceFade moves
 * the tint along on each call, and DrawColor and DrawShine read the result. A fade duration of 0
 * means that no fade is running.
 */
#include "engine/ui/Graphic.h"

#include <imgui.h>

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/render/ShaderProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

int ShineLocationId() {
    // The name is looked up once and the id kept for later calls.
    static const int id = render::ShaderProperty::ToId("_ShineLocation");
    return id;
}

}  // namespace

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::CrossFadeColor(const render::Color& target, float duration, bool ignoreTimeScale, bool useAlpha,
                             bool useRgb) {
    // Starting from the current tint leaves the channels that are not asked for as they are.
    render::Color goal = _tint;
    if (useRgb) goal.r = target.r, goal.g = target.g, goal.b = target.b;
    if (useAlpha) goal.a = target.a;
    if (!(duration > 0)) {
        _tint = goal;
        // Also cancels a fade in progress, which would otherwise overwrite the new tint.
        _fadeDuration = 0;
        return;
    }
    // A fade that replaces a running one starts from the tint reached so far, so the colour does
    // not jump.
    _fadeFrom = _tint;
    _fadeTo = goal;
    _fadeElapsed = 0;
    _fadeDuration = duration;
    _fadeUnscaled = ignoreTimeScale;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor({1, 1, 1, alpha}, duration, ignoreTimeScale, true, false);
}

void Graphic::AdvanceFade(float unscaledDelta, float scaledDelta) {
    if (!(_fadeDuration > 0)) return;
    _fadeElapsed += _fadeUnscaled ? unscaledDelta : scaledDelta;
    // The clamp makes a long frame land on the target: 0.3 s into a 0.2 s fade gives 1, not 1.5.
    const float t = std::clamp(_fadeElapsed / _fadeDuration, 0.0f, 1.0f);
    _tint = _fadeFrom + (_fadeTo - _fadeFrom) * t;
    if (t >= 1) _fadeDuration = 0;
}

void Graphic::SetCulled(bool culled) {
    if (_culled == culled) return;
    // Stored before the announcement, so a subscriber that asks IsCulled gets the new state.
    _culled = culled;
    _cullStateChanged->OnNext(culled);
}

render::Color Graphic::DrawColor(const DrawItem& item) const {
    render::Color color = _color * _tint;
    color.a *= item.Alpha;
    return color;
}

void Graphic::DrawShine(const UiDrawContext& context, const DrawItem& item, const Rect& rect) const {
    if (!_material || !_material->HasProperty(ShineLocationId()) || !context.List) return;
    const float location = _material->GetFloat(ShineLocationId());
    if (location <= 0 || location >= 1) return;
    const float alpha = 0.45f * _tint.a * _color.a * item.Alpha;
    if (!(alpha > 0)) return;
    // A slanted band sweeping left to right, clipped to the rectangle.
    const float bandWidth = std::max(rect.Width, rect.Height) * 0.18f;
    const float slant = rect.Height * 0.35f;
    // The path begins and ends outside the rectangle. For a 100 x 100 rectangle at X 0 the band is
    // 18 wide with slant 35, so the centre runs from -53 to 153 and is at 50 for location 0.5.
    const float centre = rect.X - bandWidth - slant + (rect.Width + 2 * (bandWidth + slant)) * location;
    const glm::vec2 local[4] = {{centre - bandWidth * 0.5f - slant, rect.Y},
                                {centre - bandWidth * 0.5f + slant, rect.Y + rect.Height},
                                {centre + bandWidth * 0.5f + slant, rect.Y + rect.Height},
                                {centre + bandWidth * 0.5f - slant, rect.Y}};
    glm::vec2 clipCorners[4];
    ListCorners(context, item.Mapping, rect, clipCorners);
    // A clip rectangle cannot be rotated, so a turned graphic is clipped to the box around its
    // four corners. The last argument of PushClipRect also keeps the band inside the clip already
    // in force.
    const glm::vec2 clipMin =
        glm::min(glm::min(clipCorners[0], clipCorners[1]), glm::min(clipCorners[2], clipCorners[3]));
    const glm::vec2 clipMax =
        glm::max(glm::max(clipCorners[0], clipCorners[1]), glm::max(clipCorners[2], clipCorners[3]));
    context.List->PushClipRect({clipMin.x, clipMin.y}, {clipMax.x, clipMax.y}, true);
    ImVec2 points[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p = context.ToList(item.Mapping.ToScreen(local[i]));
        points[i] = {p.x, p.y};
    }
    context.List->AddQuadFilled(points[0], points[1], points[2], points[3], ToImColor({1, 1, 1, alpha}));
    context.List->PopClipRect();
}

}  // namespace engine::ui
