/*
 * Builds the two tween sequences of the toast strip and sets its text. Each sequence runs a
 * sideways slide together with a fade; the show one makes the strip visible as it starts to play,
 * and the hide one makes it invisible on completion. Both are also kept in members so that
 * StopAnimations can reach them. The tween callbacks hold scene handles and test them, so they do
 * nothing once their object is gone.
 */
#include "game/ui/toasts/ToasterMessageView.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace qf {

using engine::scene::Handle;

namespace {

// Changes x alone and rereads the position at each step, so the strip's y is left as it is.
engine::tween::TweenerPtr<float> SlideX(const Handle<engine::ui::RectTransform>& rect, float from, float to,
                                        float duration) {
    auto tween = engine::tween::To<float>([rect] { return rect ? rect->AnchoredPosition().x : 0.0f; },
                                          [rect](const float& x) {
                                              if (!rect) return;
                                              glm::vec2 position = rect->AnchoredPosition();
                                              position.x = x;
                                              rect->SetAnchoredPosition(position);
                                          },
                                          to, duration);
    // A fixed start value makes a replay begin at `from`, wherever an interrupted run left the
    // strip.
    tween->From(from);
    return tween;
}

// Sets no start value itself; the show animation adds one and the hide animation does not.
engine::tween::TweenerPtr<float> Fade(const Handle<engine::ui::CanvasGroup>& group, float to,
                                      float duration) {
    return engine::tween::To<float>([group] { return group ? group->Alpha() : 0.0f; },
                                    [group](const float& alpha) {
                                        if (group) group->SetAlpha(alpha);
                                    },
                                    to, duration);
}

}  // namespace

void ToasterMessageView::DescribeFields(engine::scene::FieldList<ToasterMessageView>& fields) {
    // The inherited fields have to be described here as well, or the panel's own authored fields
    // would be left out.
    DescribePanelViewFields(fields);
    fields.Add("_text", &ToasterMessageView::_text).Add("_canvasGroup", &ToasterMessageView::_canvasGroup);
}

void ToasterMessageView::SetText(std::string_view message) {
    if (engine::ui::Text* text = _text.Get()) text->SetText(message);
}

void ToasterMessageView::StopAnimations() {
    // Both members are null until their animation is first built. Pausing, unlike completing, does
    // not run the hide's callback that makes the strip invisible.
    if (_show && _show->IsActive()) _show->Pause();
    if (_hide && _hide->IsActive()) _hide->Pause();
}

engine::tween::TweenPtr ToasterMessageView::CreateShowAnimation() {
    const qf::PanelConfig& config = RequireConfig();
    const Handle<engine::ui::RectTransform> rect(RequirePanelRect());
    const Handle<engine::ui::CanvasGroup> group = _canvasGroup;
    const float offset = CalculateXOffsetPosition();
    // With an offset of 800 the strip moves from x = -800 to 0 here, and from 0 to 800 in the hide
    // animation.
    auto slide = SlideX(rect, -offset, 0.0f, config.AnimateInDuration());
    slide->SetEase(config.AnimateInEase());
    auto fade = Fade(group, 1.0f, config.AnimateInDuration());
    // Starts from fully transparent even when the previous toast was stopped while partly visible.
    fade->From(0.0f);
    auto sequence = engine::tween::Sequence();
    // Join starts the fade together with the slide; both have the same duration, so they also end
    // together.
    sequence->Append(slide).Join(fade);
    const Handle<ToasterMessageView> self(this);
    // Tied to playing, not to building, so each replay brings back a strip that the last hide made
    // invisible.
    sequence->OnPlay([self] {
        if (self) self->SetVisible(true);
    });
    // Without this the sequence would be killed on completion and could not be replayed for the
    // next toast.
    sequence->SetAutoKill(false);
    _show = sequence;
    return sequence;
}

engine::tween::TweenPtr ToasterMessageView::CreateHideAnimation() {
    const qf::PanelConfig& config = RequireConfig();
    const Handle<engine::ui::RectTransform> rect(RequirePanelRect());
    const float offset = CalculateXOffsetPosition();
    auto slide = SlideX(rect, 0.0f, offset, config.AnimateOutDuration());
    slide->SetEase(config.AnimateOutEase());
    auto fade = Fade(_canvasGroup, 0.0f, config.AnimateOutDuration());
    auto sequence = engine::tween::Sequence();
    sequence->Append(slide).Join(fade);
    const Handle<ToasterMessageView> self(this);
    // Waits for the whole sequence, so the strip stays visible until it has slid out.
    sequence->OnComplete([self] {
        if (self) self->SetVisible(false);
    });
    sequence->SetAutoKill(false).SetUpdate(true);
    _hide = sequence;
    return sequence;
}

}  // namespace qf
