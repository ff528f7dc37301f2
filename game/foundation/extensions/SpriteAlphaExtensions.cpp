/*
 * Reads the current colour, replaces its alpha and writes the whole colour back; alpha is passed
 * on as given, without clamping.
 */
#include "game/foundation/extensions/SpriteAlphaExtensions.h"

namespace qf::SpriteAlphaExtensions {

void SetAlpha(engine::ui::SpriteRenderer& spriteRenderer, float alpha) {
    engine::render::Color color = spriteRenderer.GetColor();
    color.a = alpha;
    spriteRenderer.SetColor(color);
}

void SetAlpha(engine::ui::Graphic& image, float alpha) {
    engine::render::Color color = image.GetColor();
    color.a = alpha;
    image.SetColor(color);
}

}  // namespace qf::SpriteAlphaExtensions
