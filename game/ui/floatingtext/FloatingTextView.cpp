/*
 * Plays the life of one floating text on a sequence that is built once and restarted for each
 * show. Show first writes the new text and colour, then rewinds the animation, then returns a task
 * that follows it. The tweens work through handles, so a missing or destroyed part is skipped.
 */
#include "game/ui/floatingtext/FloatingTextView.h"

#include "engine/tween/AwaitCompletion.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace qf {

using engine::scene::Handle;
using engine::scene::Transform;

void FloatingTextView::DescribeFields(engine::scene::FieldList<FloatingTextView>& fields) {
    fields.Add("_transform", &FloatingTextView::_transform)
        .Add("_textTransform", &FloatingTextView::_textTransform)
        .Add("_text", &FloatingTextView::_text);
}

engine::task::Task<> FloatingTextView::Show(const std::string& text, const Color& color) {
    if (engine::ui::Text* label = _text.Get()) {
        // Setting the whole colour also restores the alpha, which the previous run faded to zero.
        label->SetText(text);
        label->SetColor(color);
    }
    if (!_sequence) BuildSequence();
    _sequence->Restart();
    return engine::tween::AwaitCompletion(_sequence);
}

void FloatingTextView::BuildSequence() {
    using namespace engine::tween;
    // Read before the scale is zeroed below: without an authored _transform the view scales
    // itself, and the full size would be read as zero.
    const glm::vec3 fullSize = GetTransform().LocalScale();
    const Handle<Transform> scaled(_transform ? _transform.Get() : &GetTransform());
    const Handle<Transform> rising = _textTransform;
    const Handle<engine::ui::Text> label = _text;
    scaled->SetLocalScale(glm::vec3(0.0f));

    auto getScale = [scaled] { return scaled ? scaled->LocalScale() : glm::vec3(0.0f); };
    auto setScale = [scaled](const glm::vec3& scale) {
        if (scaled) scaled->SetLocalScale(scale);
    };
    auto grow = To<glm::vec3>(getScale, setScale, fullSize, kGrowSeconds);
    // The start is fixed at zero rather than taken from whatever scale the object has when the
    // tween begins.
    grow->From(glm::vec3(0.0f));
    // Only y is animated; x and z are read afresh on each write and kept.
    auto rise = To<float>([rising] { return rising ? rising->LocalPosition().y : 0.0f; },
                          [rising](const float& y) {
                              if (!rising) return;
                              glm::vec3 position = rising->LocalPosition();
                              position.y = y;
                              rising->SetLocalPosition(position);
                          },
                          kRiseTo, kGrowSeconds);
    auto shrink = To<glm::vec3>(getScale, setScale, glm::vec3(0.0f), kFadeSeconds);
    auto fade = To<float>([label] { return label ? label->GetColor().a : 0.0f; },
                          [label](const float& alpha) {
                              if (!label) return;
                              Color color = label->GetColor();
                              color.a = alpha;
                              label->SetColor(color);
                          },
                          0.0f, kFadeSeconds);
    _sequence = Sequence();
    // Join runs a tween alongside the one appended before it: grow and rise from 0 to 0.3 s, a
    // hold until 0.6 s, shrink and fade until 1.1 s.
    _sequence->Append(grow).Join(rise).AppendInterval(kHoldSeconds).Append(shrink).Join(fade);
    // Without this a finished sequence would be killed, and the next Show could not restart it.
    _sequence->SetAutoKill(false);
}

void FloatingTextView::OnDestroy() {
    // The steps write to this view; nothing may run them once it is gone.
    if (_sequence) _sequence->Kill();
    _sequence.reset();
}

}  // namespace qf
