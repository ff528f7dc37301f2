/*
 * Counts the clicks of a button, writing the count to a label and playing a sound. The
 * subscription lasts from OnEnable to OnDisable, while the count is kept across both.
 */
#include "game/ui/buttons/ClickCounter.h"

#include <string_view>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/audio/AudioSourceComponent.h"

namespace qf {

void ClickCounter::DescribeFields(engine::scene::FieldList<ClickCounter>& fields) {
    fields.Add("_button", &ClickCounter::_button)
        .Add("_label", &ClickCounter::_label)
        .Add("_clickSound", &ClickCounter::_clickSound)
        .Add("_clickedText", &ClickCounter::_clickedText);
}

std::string ClickCounter::LabelFor(int clicks) const {
    std::string label = _clickedText;
    constexpr std::string_view placeholder = "{0}";
    const std::string count = std::to_string(clicks);
    // The search resumes after the inserted digits, so they are not scanned again. With 12 clicks,
    // "{0}/{0}" is replaced at 0, searched from 2, replaced at 3 and ends as "12/12".
    for (std::size_t at = label.find(placeholder); at != std::string::npos;
         at = label.find(placeholder, at + count.size())) {
        label.replace(at, placeholder.size(), count);
    }
    return label;
}

void ClickCounter::OnEnable() {
    if (engine::ui::Button* button = _button.Get()) {
        const engine::scene::Handle<ClickCounter> self(this);
        _subscription = button->OnClick()->Subscribe([self](const engine::rx::Unit&) {
            if (self) self->OnClicked();
        });
    }
}

void ClickCounter::OnDisable() {
    // The field is emptied before disposal, so a second call finds nothing to dispose.
    if (auto subscription = std::exchange(_subscription, nullptr)) subscription->Dispose();
}

void ClickCounter::OnClicked() {
    ++_clicks;
    if (engine::ui::Text* label = _label.Get()) label->SetText(LabelFor(_clicks));
    if (AudioSourceComponent* sound = _clickSound.Get()) {
        const auto& source = sound->Source();
        if (source && source->Clip()) source->PlayOneShot(source->Clip());
    }
}

}  // namespace qf
