#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteRenderer.h"

// Sets the alpha of a sprite's or an image's colour, keeping red, green and blue.
namespace qf::SpriteAlphaExtensions {

void SetAlpha(engine::ui::SpriteRenderer& spriteRenderer, float alpha);
void SetAlpha(engine::ui::Graphic& image, float alpha);

}  // namespace qf::SpriteAlphaExtensions
