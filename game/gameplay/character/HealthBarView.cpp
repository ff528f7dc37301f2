/*
 * Shows a health fraction by shrinking a fill mesh along x while its left end stays put. Awake and
 * SetValue both end in Show, which measures the authored scale and position once and works out
 * each later pose from those.
 */
#include "game/gameplay/character/HealthBarView.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace qf {

void HealthBarView::DescribeFields(engine::scene::FieldList<HealthBarView>& fields) {
    fields.Add("_slider", &HealthBarView::_slider).Add("_width", &HealthBarView::_width);
}

// The presenter may set a value before the bar wakes up; the full size is taken only once.
void HealthBarView::Awake() { Show(); }

void HealthBarView::SetVisible(bool visible) { GetGameObject().SetActive(visible); }

void HealthBarView::SetValue(int currentHealth, int maxHealth) {
    const float fraction =
        maxHealth > 0 ? static_cast<float>(currentHealth) / static_cast<float>(maxHealth) : 0.0f;
    _value = std::clamp(fraction, 0.0f, 1.0f);
    Show();
}

void HealthBarView::Show() {
    engine::scene::Transform* fill = _slider.Get();
    if (!fill) return;
    if (!_measured) {
        _fullScale = fill->LocalScale();
        _fullPosition = fill->LocalPosition();
        _measured = true;
    }
    fill->SetLocalScale({_fullScale.x * _value, _fullScale.y, _fullScale.z});
    // Scaling acts about the centre, so the fill also moves left by half the length it lost: with
    // _width 2 and _value 0.25 it shifts by 0.75.
    fill->SetLocalPosition({_fullPosition.x - (1 - _value) * _width / 2, _fullPosition.y, _fullPosition.z});
}

}  // namespace qf
