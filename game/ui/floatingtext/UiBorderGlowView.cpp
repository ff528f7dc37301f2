/*
 * Flashes the border image by tweening its alpha up and down in one sequence. Each call drops the
 * previous sequence before it touches the image, since two of them would fight over the same
 * alpha.
 */
#include "game/ui/floatingtext/UiBorderGlowView.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/foundation/extensions/SpriteAlphaExtensions.h"

namespace qf {

using engine::scene::Handle;

void UiBorderGlowView::DescribeFields(engine::scene::FieldList<UiBorderGlowView>& fields) {
    fields.Add("_borderGlow", &UiBorderGlowView::_borderGlow).Add("_texture", &UiBorderGlowView::_texture);
}

void UiBorderGlowView::Glow(const Color& color, bool useTexture, float finalAlpha, float duration) {
    using namespace engine::tween;
    if (_glowSequence && _glowSequence->IsActive()) _glowSequence->Kill();
    _glowSequence.reset();
    engine::ui::Image* image = _borderGlow.Get();
    // Without an image there is no glow, and GlowSequence stays null.
    if (!image) return;
    image->SetSprite(useTexture && !_texture.empty() ? engine::ui::SpriteLibrary::Global().Resolve(_texture)
                                                     : nullptr);
    // The glow starts invisible and the alpha of the given colour is ignored; the peak comes from
    // finalAlpha.
    image->SetColor({color.r, color.g, color.b, 0.0f});

    const Handle<engine::ui::Image> target(image);
    auto getAlpha = [target] { return target ? target->GetColor().a : 0.0f; };
    auto setAlpha = [target](const float& alpha) {
        if (target) SpriteAlphaExtensions::SetAlpha(*target, alpha);
    };
    _glowSequence = Sequence();
    // The halves run one after the other, so a duration of 0.5 s makes a glow of 1 s.
    _glowSequence->Append(To<float>(getAlpha, setAlpha, finalAlpha, duration))
        .Append(To<float>(getAlpha, setAlpha, 0.0f, duration));
}

void UiBorderGlowView::OnDestroy() {
    if (_glowSequence && _glowSequence->IsActive()) _glowSequence->Kill();
    _glowSequence.reset();
}

}  // namespace qf
