/*
 * Plays a panel's show and hide tweens and switches its game object on and off. Show and Hide each
 * keep one tween, and building it reads the config, the rectangle and the slide offset at that
 * moment. The tween callbacks change visibility, so the presenter only has to await the returned
 * tween.
 */
#include "game/ui/panels/PanelView.h"

#include <stdexcept>
#include <utility>

#include "engine/scene/GameObject.h"

namespace qf {

engine::ui::RectTransform* PanelView::PanelRect() const {
    if (engine::ui::RectTransform* rect = _panelRect.Get()) return rect;
    return GetComponent<engine::ui::RectTransform>();
}

engine::scene::Transform* PanelView::CloseButtonTransform() const {
    ReactiveButton* button = _closeButton.Get();
    return button ? &button->GetTransform() : nullptr;
}

// False also when a parent object is inactive, even if this object was switched on; the
// presenter's close then returns without playing anything.
bool PanelView::Visible() const { return GetGameObject().ActiveInHierarchy(); }

void PanelView::SetVisible(bool visible) { GetGameObject().SetActive(visible); }

// Tweens already built are not rebuilt here, so new parts take effect only when a tween is next
// created.
void PanelView::SetParts(qf::PanelConfig* config, engine::ui::RectTransform* panelRect,
                         engine::ui::CanvasScaler* scaler, ReactiveButton* closeButton) {
    _panelConfig = config;
    _panelRect = panelRect;
    _canvasScaler = scaler;
    _closeButton = closeButton;
}

// The assigned scaler wins, then one found on the parents, then the default reference width, so a
// view without a canvas still gets a distance.
float PanelView::CalculateXOffsetPosition() const {
    if (const engine::ui::CanvasScaler* scaler = _canvasScaler.Get()) return scaler->ReferenceResolution().x;
    if (const auto* scaler = GetGameObject().GetComponentInParent<engine::ui::CanvasScaler>(true))
        return scaler->ReferenceResolution().x;
    return engine::ui::CanvasScaler::kDefaultReferenceResolution.x;
}

qf::PanelConfig& PanelView::RequireConfig() const {
    qf::PanelConfig* config = _panelConfig.Get();
    if (!config) throw std::logic_error("The panel view " + Name() + " has no panel config");
    return *config;
}

engine::ui::RectTransform& PanelView::RequirePanelRect() const {
    engine::ui::RectTransform* rect = PanelRect();
    if (!rect) throw std::logic_error("The panel view " + Name() + " has no panel rectangle");
    return *rect;
}

engine::tween::TweenPtr PanelView::Show() {
    // A tween killed behind our back is built again rather than replayed.
    if (!_showAnimation || !_showAnimation->IsActive()) {
        _showAnimation = CreateShowAnimation();
    } else {
        _showAnimation->Rewind();
    }
    _showAnimation->Play();
    return _showAnimation;
}

engine::tween::TweenPtr PanelView::Hide() {
    if (!_hideAnimation || !_hideAnimation->IsActive()) _hideAnimation = CreateHideAnimation();
    _hideAnimation->Rewind();
    _hideAnimation->Play();
    return _hideAnimation;
}

engine::tween::TweenPtr PanelView::CreateShowAnimation() {
    // The callback holds a handle instead of this, because the tween can outlive the view; it then
    // does nothing.
    engine::scene::Handle<PanelView> self(this);
    return RequireConfig().CreateShowAnimation(RequirePanelRect(), CalculateXOffsetPosition(), [self] {
        if (PanelView* view = self.Get()) view->SetVisible(true);
    });
}

engine::tween::TweenPtr PanelView::CreateHideAnimation() {
    engine::scene::Handle<PanelView> self(this);
    return RequireConfig().CreateHideAnimation(RequirePanelRect(), CalculateXOffsetPosition(), [self] {
        if (PanelView* view = self.Get()) view->SetVisible(false);
    });
}

void PanelView::OnDestroy() {
    // The member is emptied before the kill, so code run by the completion finds no stored tween.
    if (auto show = std::exchange(_showAnimation, nullptr)) show->Kill(true);
    if (auto hide = std::exchange(_hideAnimation, nullptr)) hide->Kill(true);
}

}  // namespace qf
